#pragma once

// The statistics of data sets as JSON:
// {"datasets": [{"name", "kind": "planes"|"lines", "n",
//   "eigenvalues": [S1, S2, S3], "eigenvectors": [[trend, plunge], ...],
//   "K", "C", "mean": [trend, plunge], "R", "kappa", "alpha95",
//   "fold_axis": [trend, plunge], "rotations": ["unfold 120/45", ...]}]}
// in degrees, null for what is undefined or does not apply.

#include "orientation_statistics.h"

#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace morvo {

// A JSON string: quotes, backslashes and control characters escaped, and
// any byte that is not part of valid UTF-8 written as U+FFFD.
std::string json_string(std::string_view text);

// Throws StatisticsError when the stream fails.
void write_statistics_json(std::ostream& out, std::span<const OrientationStatistics> datasets);

}  // namespace morvo
