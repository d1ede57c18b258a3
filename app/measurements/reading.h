#pragma once

// Reading planes and lines from a text, one measurement a row, or from one
// inline text such as "120/45".
//
// A row's fields are separated by commas, semicolons, tabs or blanks (see
// row_reader.h). An optional first row names the columns, compared without
// regard to case, blanks, "_" or "-": dip direction (dip_direction, dipdir,
// dd, dip azimuth; azimuth for planes), dip (dip angle), strike, trend
// (azimuth or bearing for lines), plunge (inclination), rake (pitch);
// others, such as site or note, are left alone unless the options name
// them (the rake only when the options ask for rakes). A first row without a number is a header too. Without a header, a
// row holds the orientation and nothing else: its two fields, in their
// places (a row with more, such as a station or a latitude first, is
// refused rather than guessed at), unless the options place the columns.
// Rows whose orientation fields are all empty are passed over and counted.
// Planes are dip direction/dip, or strike/dip by the
// right-hand rule (dip direction = strike + 90) when the header names a
// strike column or the options ask for it; a dip may name the side it dips
// to (45SE), which decides whatever the rule. Azimuths may be quadrant
// bearings (N30E). Lines are trend/plunge; an upward (negative) plunge is
// kept as the opposite, downward line.

#include "measurement.h"

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace morvo {

// What a column holds.
enum class Role { dip_direction, strike, dip, trend, plunge, rake };

// The role a name stands for ("dip_direction", "dip direction", "plunge"),
// compared as header names are.
std::optional<Role> role_named(std::string_view name);
std::string_view role_title(Role role);  // "dip direction"

// A column as a command line names it: by the name its header gives it,
// compared without regard to case, blanks, "_" or "-", or by its place in
// the row, from 1 (a text of digits).
struct ColumnName {
    std::string name;
    std::int64_t place = 0;  // 0: by name

    static ColumnName from_text(std::string_view text);
    std::string as_given() const;
};

// The rows to keep: those whose column holds one of the values.
struct RowChoice {
    ColumnName column;
    std::vector<std::string> values;
};

struct ReadingOptions {
    // Planes whose columns are not named are strike/dip, not dip direction/dip.
    bool strike = false;
    // Columns named for their roles, over the names a header may give.
    std::vector<std::pair<Role, ColumnName>> columns = {};
    std::optional<RowChoice> where = {};
    // Columns whose text each measurement keeps: a label, and the group
    // the measurement goes with.
    std::optional<ColumnName> label = {};
    std::optional<ColumnName> group = {};
    // Planes are read with their rakes (a rake column, from the strike by
    // the right-hand rule, 0 to 180, or a pitch with its side: 35NE).
    bool rakes = false;
};

// What a reading gives besides the measurements.
struct ReadingNotes {
    std::vector<std::string> labels;  // each measurement's label, when one is asked for
    std::vector<std::string> groups;  // each measurement's group, when one is asked for
    // Rows whose orientation fields are all empty, passed over, and the
    // lines of the first of them.
    std::int64_t rows_without_reading = 0;
    std::vector<std::int64_t> first_lines_without_reading;
    // Each plane's rake in degrees from its strike, when rakes are asked
    // for; none where the row leaves it empty. Those rows are counted, and
    // the lines of the first of them kept.
    std::vector<std::optional<double>> rakes;
    std::int64_t rows_without_rake = 0;
    std::vector<std::int64_t> first_lines_without_rake;
};

// "notebook.csv: 3 rows without a reading passed over (lines 6, 9, 12)";
// empty when every row had one.
std::string rows_passed_over_text(std::string_view source, const ReadingNotes& notes);

// "faults.csv: 2 planes without a rake give no line (lines 4, 7)"; empty
// when every plane had one.
std::string rows_without_rake_text(std::string_view source, const ReadingNotes& notes);

// Appends the planes of a text to `planes`; `source` names the text in
// messages. Throws ReadingError on the first row that cannot be read,
// naming the source, the line and the field: the planes of the rows before
// it are appended.
void read_planes(std::istream& in, std::string_view source, const ReadingOptions& options, std::vector<Plane>& planes,
                 ReadingNotes* notes = nullptr);

// The same for lines.
void read_lines(std::istream& in, std::string_view source, const ReadingOptions& options, std::vector<Line>& lines,
                ReadingNotes* notes = nullptr);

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
