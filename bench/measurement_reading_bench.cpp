// Reading a million planes from a CSV file, as morvo-net's --planes does.
#include "measurement.h"
#include "measurement_rows.h"
#include "reading.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdlib.h>
#include <string>
#include <system_error>
#include <vector>

using namespace morvo;

namespace {

// A file of that many rows in a temporary folder of its own, removed at the
// end.
class RowsFile {
public:
    explicit RowsFile(std::int64_t rows)
    {
        std::string folder = (std::filesystem::temp_directory_path() / "morvo-bench-XXXXXX").string();
        if (!mkdtemp(folder.data()))
            throw std::filesystem::filesystem_error("mkdtemp", folder, std::error_code(errno, std::generic_category()));
        folder_ = folder;
        path_ = folder_ / "planes.csv";
        std::ofstream out(path_);
        write_measurement_rows(out, rows);
        out.close();
        if (!out)
            throw std::filesystem::filesystem_error("writing", path_, std::make_error_code(std::errc::io_error));
    }
    ~RowsFile() { std::filesystem::remove_all(folder_); }
    RowsFile(const RowsFile&) = delete;
    RowsFile& operator=(const RowsFile&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path path_;
};

void read_planes_file(benchmark::State& state)
{
    // Written once for every run of the benchmark.
    static const RowsFile file(state.range(0));
    for (auto _ : state) {
        std::ifstream in(file.path());
        std::vector<Plane> planes;
        read_planes(in, "planes.csv", {}, planes);
        if (static_cast<std::int64_t>(planes.size()) != state.range(0))
            state.SkipWithError("not every row was read");
        benchmark::DoNotOptimize(planes.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(read_planes_file)->Arg(1000000)->ArgName("rows")->Unit(benchmark::kMillisecond);

}  // namespace
