#pragma once

// Why a density or a statistic cannot be had, as the user reads it.

#include <stdexcept>

namespace morvo {

class StatisticsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace morvo
