#include "data_reading.h"

#include "descriptor_input.h"
#include "reading_error.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <future>
#include <istream>
#include <new>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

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

void read_from(std::istream& in, DataSet& set, const std::string& source, std::vector<std::string>& told)
{
    ReadingNotes notes;
    if (set.kind == DataKind::planes)
        read_planes(in, source, set.reading, set.planes, &notes);
    else
        read_lines(in, source, set.reading, set.lines, &notes);
    set.labels = std::move(notes.labels);
    set.groups = std::move(notes.groups);
    set.rakes = std::move(notes.rakes);
    if (std::string passed_over = rows_passed_over_text(source, notes); !passed_over.empty())
        told.push_back(std::move(passed_over));
    if (std::string without_rake = rows_without_rake_text(source, notes); !without_rake.empty())
        told.push_back(std::move(without_rake));
}

std::optional<ReadingFailure> read_data_sets(std::vector<DataSet>& sets, const ReadingOptions& options,
                                             std::vector<std::string>& told)
{
    for (DataSet& set : sets) {
        // Made from another data set's planes once all are read.
        if (set.derived != Derived::none)
            continue;
        if (set.given_inline()) {
            try {
                const std::string option = set.kind == DataKind::planes ? "--plane" : "--line";
                for (const std::string& text : set.inline_texts) {
                    if (set.kind == DataKind::planes)
                        set.planes.push_back(plane_from_text(text, option, options));
                    else
                        set.lines.push_back(line_from_text(text, option));
                }
            } catch (const ReadingError& e) {
                return ReadingFailure{e.what()};
            }
            continue;
        }
        const std::string name = set.path == "-" ? "standard input" : set.path;
        DescriptorInput input(set.path);
        if (input.error() != 0)
            return ReadingFailure{"cannot read " + name, input.error()};
        make_room(set, input.regular_size());
        try {
            read_from(input, set, name, told);
        } catch (const ReadingError& e) {
            // A read the system refused is told with its reason, wherever
            // in the text it came.
            if (input.error() != 0)
                return ReadingFailure{"cannot read " + name, input.error()};
            return ReadingFailure{e.what()};
        }
        if (input.error() != 0)
            return ReadingFailure{"cannot read " + name, input.error()};
    }
    return std::nullopt;
}

}  // namespace

std::string ReadingFailure::message() const
{
    return system_error == 0 ? text : text + ": " + std::strerror(system_error);
}

std::future<std::optional<ReadingFailure>> read_data_sets_aside(std::vector<DataSet>& sets,
                                                                const ReadingOptions& options,
                                                                std::vector<std::string>& told)
{
    const auto read = [&sets, &options, &told] { return read_data_sets(sets, options, told); };
    try {
        return std::async(std::launch::async, read);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, read);
    }
}

}  // namespace morvo
