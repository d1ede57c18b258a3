#pragma once

// Reading planes and lines from a text, one measurement a row, or from one
// inline text such as "120/45".
//
// A row's fields are separated by commas, semicolons, tabs or blanks (see
// row_reader.h). An optional first row names the columns, in any case:
// dip_direction, dipdir or dd; dip; strike; trend; plunge (others, such as
// site or note, are left alone). Without it, a row holds the orientation
// and nothing else: its two fields, in their places (a row with more, such
// as a station or a latitude first, is refused rather than guessed at).
// Planes are dip direction/dip, or strike/dip by the
// right-hand rule (dip direction = strike + 90) when the header names a
// strike column or the options ask for it; a dip may name the side it dips
// to (45SE), which decides whatever the rule. Azimuths may be quadrant
// bearings (N30E). Lines are trend/plunge; an upward (negative) plunge is
// kept as the opposite, downward line.

#include "measurement.h"

#include <istream>
#include <string_view>
#include <vector>

namespace morvo {

struct ReadingOptions {
    // Planes whose columns are not named are strike/dip, not dip direction/dip.
    bool strike = false;
};

// Appends the planes of a text to `planes`; `source` names the text in
// messages. Throws ReadingError on the first row that cannot be read,
// naming the source, the line and the field: the planes of the rows before
// it are appended.
void read_planes(std::istream& in, std::string_view source, const ReadingOptions& options, std::vector<Plane>& planes);

// The same for lines.
void read_lines(std::istream& in, std::string_view source, std::vector<Line>& lines);

// What a text's header says it holds: planes (a dip direction or a strike,
// and a dip), lines (a trend and a plunge), or nothing it tells apart (no
// header, or columns of both). Reads the first row only; a text that cannot
// be read says nothing.
enum class HeaderSays { nothing, planes, lines };
HeaderSays what_header_says(std::istream& in);

// One plane or line written as "120/45" (or "N30E/45SE", "30/-20"); `source`
// names it in messages ("--plane"). Throws ReadingError.
Plane plane_from_text(std::string_view text, std::string_view source, const ReadingOptions& options);
Line line_from_text(std::string_view text, std::string_view source);

}  // namespace morvo
