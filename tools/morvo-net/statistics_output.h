#pragma once

// Where --stats puts the statistics of the data sets: JSON in a file,
// written as the figure's file is (a regular file replaced whole, or left
// as it was), or for "-" a table to read on standard error.

#include "orientation_statistics.h"
#include "output_file.h"

#include <optional>
#include <span>
#include <string>

namespace morvo {

class StatisticsOutput {
public:
    // Opens the file, unless it is "-". Throws OutputError naming it.
    explicit StatisticsOutput(const std::string& path);

    // Writes the statistics: the table at once, the JSON into its file,
    // which commit() then puts in place. Throws OutputError naming what
    // could not be written.
    void write(std::span<const OrientationStatistics> statistics);
    void commit();

private:
    std::optional<OutputFile> file_;
};

}  // namespace morvo
