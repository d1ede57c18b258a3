#pragma once

// A direction as the trend and plunge of its lower-hemisphere end.

#include "geometry.h"
#include "measurement.h"

namespace morvo {

// The direction or its opposite, whichever points downward (down >= 0).
Direction lower_hemisphere(const Direction& d);

// Trend (0 <= trend < 360) and plunge (0 <= plunge <= 90) in degrees of the
// lower-hemisphere end of a non-zero vector; a vertical one trends 0.
Line trend_plunge(const Direction& d);

}  // namespace morvo
