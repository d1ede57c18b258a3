// Replays the fuzz targets' seed corpora and every input that once broke
// one of them (kept in fuzz/regressions by scripts/fuzz).
#include "targets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Target = int (*)(const std::uint8_t*, std::size_t);

void replay(const std::string& name, Target target)
{
    int inputs = 0;
    for (const char* kind : {"corpus", "regressions"}) {
        const fs::path folder = fs::path(MORVO_FUZZ_DIR) / kind / name;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (!entry.is_regular_file() || entry.path().filename().string().starts_with("."))
                continue;
            std::ifstream file(entry.path(), std::ios::binary);
            const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            SCOPED_TRACE(entry.path().string());
            EXPECT_EQ(target(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
            ++inputs;
        }
    }
    EXPECT_GT(inputs, 0) << "no inputs for " << name;
}

TEST(FuzzReplay, StepText) { replay("step_text", morvo::fuzz::step_text); }
TEST(FuzzReplay, RadiusText) { replay("radius_text", morvo::fuzz::radius_text); }
TEST(FuzzReplay, Construction) { replay("construction", morvo::fuzz::construction); }

}  // namespace
