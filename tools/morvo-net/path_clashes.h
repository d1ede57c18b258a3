#pragma once

// The files one run reads and writes, told apart before any is touched: no
// output may be another output, nor a file the run reads, and standard
// input is read once.

#include "options.h"

#include <optional>
#include <string>

namespace morvo {

// Why the paths of the options cannot be used together, naming both
// options; none when every path is told apart.
std::optional<std::string> path_clash(const Options& options);

}  // namespace morvo
