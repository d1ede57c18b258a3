#include "data_reading.h"

#include "reading_error.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <istream>
#include <new>
#include <system_error>

namespace morvo {
namespace {

// Room for the points of a file of `bytes`, taken at once rather than
// grown and copied again and again. It is only reserved: rows longer than
// the guess grow it as usual, and the memory never written to is never
// touched.
void make_room(DataSet& set, std::uintmax_t bytes)
{
    constexpr std::uintmax_t shortest_usual_row = 8;  // "120,45\r\n"
    constexpr std::uintmax_t most_rows = 1 << 24;
    const auto rows = static_cast<std::size_t>(std::min(bytes / shortest_usual_row, most_rows));
    try {
        if (set.kind == DataKind::planes)
            set.planes.reserve(set.planes.size() + rows);
        else
            set.lines.reserve(set.lines.size() + rows);
    } catch (const std::bad_alloc&) {
        // Then the points are read into what memory there is, as they come.
    }
}

void read_from(std::istream& in, DataSet& set, const std::string& source, const ReadingOptions& options)
{
    if (set.kind == DataKind::planes)
        read_planes(in, source, options, set.planes);
    else
        read_lines(in, source, set.lines);
}

std::optional<ReadingFailure> read_data_sets(std::vector<DataSet>& sets, const ReadingOptions& options)
{
    for (DataSet& set : sets) {
        try {
            if (set.inline_text) {
                const std::string option = set.kind == DataKind::planes ? "--plane" : "--line";
                if (set.kind == DataKind::planes)
                    set.planes.push_back(plane_from_text(*set.inline_text, option, options));
                else
                    set.lines.push_back(line_from_text(*set.inline_text, option));
            } else if (set.path == "-") {
                read_from(std::cin, set, "standard input", options);
                if (std::cin.bad())
                    return ReadingFailure{"cannot read standard input", errno};
            } else {
                std::ifstream file(set.path, std::ios::binary);
                if (!file.is_open())
                    return ReadingFailure{"cannot read " + set.path, errno};
                std::error_code error;
                if (std::filesystem::is_regular_file(set.path, error)) {
                    const std::uintmax_t bytes = std::filesystem::file_size(set.path, error);
                    if (!error)
                        make_room(set, bytes);
                }
                read_from(file, set, set.path, options);
                if (file.bad())
                    return ReadingFailure{"cannot read " + set.path, errno};
            }
        } catch (const ReadingError& e) {
            return ReadingFailure{e.what()};
        }
    }
    return std::nullopt;
}

}  // namespace

std::string ReadingFailure::message() const
{
    return system_error == 0 ? text : text + ": " + std::strerror(system_error);
}

std::future<std::optional<ReadingFailure>> read_data_sets_aside(std::vector<DataSet>& sets,
                                                                const ReadingOptions& options)
{
    const auto read = [&sets, &options] { return read_data_sets(sets, options); };
    try {
        return std::async(std::launch::async, read);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, read);
    }
}

}  // namespace morvo
