#include "data_reading.h"

#include "reading_error.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <istream>

namespace morvo {
namespace {

void read_from(std::istream& in, DataSet& set, const std::string& source, const ReadingOptions& options)
{
    if (set.kind == DataKind::planes)
        read_planes(in, source, options, set.planes);
    else
        read_lines(in, source, set.lines);
}

}  // namespace

std::optional<std::string> read_data_sets(std::vector<DataSet>& sets, const ReadingOptions& options)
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
                    return "cannot read standard input: " + std::string(std::strerror(errno));
            } else {
                std::ifstream file(set.path, std::ios::binary);
                if (!file.is_open())
                    return "cannot read " + set.path + ": " + std::strerror(errno);
                read_from(file, set, set.path, options);
                if (file.bad())
                    return "cannot read " + set.path + ": " + std::strerror(errno);
            }
        } catch (const ReadingError& e) {
            return std::string(e.what());
        }
    }
    return std::nullopt;
}

}  // namespace morvo
