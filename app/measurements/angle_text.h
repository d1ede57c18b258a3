#pragma once

// One field's text as an angle in degrees, always with "." as the decimal
// point. A text that cannot be read throws FieldError, whose message tells
// what is wrong without saying where: the reader adds that.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace morvo {

class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whether a field of a row without a header is one of the numbers read: it
// starts as a number does, or it is a quadrant bearing.
bool is_numeric_field(std::string_view text);

// An azimuth from 0 to 360, or a quadrant bearing (N30E, S45W), normalised
// to 0 <= azimuth < 360. `name` names it in messages ("strike").
double read_azimuth(std::string_view text, std::string_view name);

// A dip from 0 to 90, which may carry the direction it dips to (45SE).
struct Dip {
    double degrees;
    std::optional<double> towards;  // the azimuth of its direction letters
};
Dip read_dip(std::string_view text);

// A plunge from -90 (upward) to 90.
double read_plunge(std::string_view text);

// A rake from 0 to 180, or a pitch from 0 to 90 with the side of the
// strike it is measured from (35NE).
struct Rake {
    double degrees;
    std::optional<double> from;  // the azimuth of its side's letters
};
Rake read_rake(std::string_view text);

// The angle between two azimuths, 0 to 180.
double azimuth_difference(double a, double b);

}  // namespace morvo
