#pragma once

// How tests show planes and lines when an expectation fails.

#include "measurement.h"

#include <ostream>

namespace morvo {

inline void PrintTo(const Plane& plane, std::ostream* out)
{
    *out << "plane " << plane.dip_direction << "/" << plane.dip;
}

inline void PrintTo(const Line& line, std::ostream* out)
{
    *out << "line " << line.trend << "/" << line.plunge;
}

}  // namespace morvo
