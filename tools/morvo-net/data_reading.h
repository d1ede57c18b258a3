#pragma once

// Reading the data sets the command line names, once it is whole: files
// (or standard input for "-") and inline measurements.

#include "data_sets.h"
#include "reading.h"

#include <optional>
#include <string>
#include <vector>

namespace morvo {

// Reads every data set's measurements; the reason, naming the file, line
// and column, when one cannot be read.
std::optional<std::string> read_data_sets(std::vector<DataSet>& sets, const ReadingOptions& options);

}  // namespace morvo
