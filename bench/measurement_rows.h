#pragma once

// The measurements the reading benchmarks read: a named-column CSV of
// planes as a field notebook's export has it, written row by row.

#include <charconv>
#include <cstdint>
#include <ostream>
#include <string>

namespace morvo {

inline void write_measurement_rows(std::ostream& out, std::int64_t rows)
{
    out << "site,dip_direction,dip,note\n";
    std::string row;
    char number[24];
    for (std::int64_t i = 0; i < rows; ++i) {
        row.clear();
        row += 'S';
        row.append(number, std::to_chars(number, number + sizeof number, i).ptr);
        row += ',';
        row.append(number, std::to_chars(number, number + sizeof number, (i * 7919) % 3600 / 10.0).ptr);
        row += ',';
        row.append(number, std::to_chars(number, number + sizeof number, (i * 104729) % 900 / 10.0).ptr);
        row += ",bedding\n";
        out << row;
    }
}

}  // namespace morvo
