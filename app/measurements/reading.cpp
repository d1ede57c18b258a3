#include "reading.h"

#include "angle_text.h"
#include "number_text.h"
#include "reading_error.h"
#include "row_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace morvo {
namespace {

constexpr std::size_t role_count = 6;
constexpr std::array<std::string_view, role_count> role_titles = {"dip direction", "strike", "dip",
                                                                  "trend",         "plunge", "rake"};
constexpr std::array<std::string_view, role_count> role_keys = {"dip_direction", "strike", "dip",
                                                                "trend",         "plunge", "rake"};

std::size_t at(Role role) { return static_cast<std::size_t>(role); }

std::string title(Role role) { return std::string(role_titles[at(role)]); }

// How many of the rows passed over a note tells by their lines.
constexpr std::size_t lines_told = 5;

// Where the rows come from: a line of a source, or an inline text (line 0).
struct Place {
    std::string_view source;
    std::int64_t line;
    bool decimal_comma = false;  // the fields are not separated by commas: "45,5" is 45.5
};

struct Field {
    std::string_view text;
    std::int64_t column;  // from 1; 0 for an inline text
};

[[noreturn]] void fail(const Place& place, std::int64_t column, std::string_view message)
{
    throw reading_error(place.source, place.line, column, message);
}

// Runs a reading of one field, telling where it failed.
template <class Read>
auto in_field(const Place& place, const Field& field, Read read)
{
    try {
        return read();
    } catch (const FieldError& error) {
        fail(place, field.column, error.what());
    }
}

// Room for a number whose decimal comma is read as a point; a longer
// field is no angle, and is read as it is, to be refused.
using PointScratch = std::array<char, 32>;

// A field's number with a decimal comma read as a point, where the fields
// are not separated by commas (a spreadsheet's "120,5;45,2").
std::string_view with_point(const Field& field, const Place& place, PointScratch& scratch)
{
    if (!place.decimal_comma)
        return field.text;
    const std::size_t comma = field.text.find(',');
    if (comma == std::string_view::npos || field.text.find(',', comma + 1) != std::string_view::npos
        || field.text.size() > scratch.size())
        return field.text;
    std::copy(field.text.begin(), field.text.end(), scratch.begin());
    scratch[comma] = '.';
    return {scratch.data(), field.text.size()};
}

// A name as names are compared: in lower case, without blanks, "_" or "-".
std::string compared_name(std::string_view name)
{
    std::string compared;
    compared.reserve(name.size());
    for (const char c : name) {
        if (c == ' ' || c == '\t' || c == '_' || c == '-')
            continue;
        compared += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return compared;
}

enum class Kind { planes, lines };

// The role a header's name gives its column in a text of the kind.
// "Azimuth" is the dip direction of a plane and the trend of a line.
std::optional<Role> role_in_header(std::string_view name, Kind kind)
{
    const std::string n = compared_name(name);
    if (n == "azimuth")
        return kind == Kind::planes ? Role::dip_direction : Role::trend;
    if (n == "bearing")
        return Role::trend;
    return role_named(n);
}

// The columns of a row: named by a header or placed by the options, or
// (plain) the orientation's two fields and nothing else.
struct Layout {
    bool header = false;
    bool placed = false;
    std::array<int, role_count> index = {-1, -1, -1, -1, -1, -1};
    int where = -1;
    int label = -1;
    int group = -1;

    bool has(Role role) const { return index[at(role)] >= 0; }
};

int index_of(const ColumnName& column) { return static_cast<int>(column.place - 1); }

// Whether the options name a column by a header's name, which the text
// must then have; and whether they place any column.
bool names_any_column(const ReadingOptions& options)
{
    const auto named = [](const ColumnName& c) { return c.place == 0; };
    return std::any_of(options.columns.begin(), options.columns.end(), [&](const auto& c) { return named(c.second); })
           || (options.where && named(options.where->column)) || (options.label && named(*options.label))
           || (options.group && named(*options.group));
}

bool places_any_column(const ReadingOptions& options)
{
    return !options.columns.empty() || options.where || options.label || options.group;
}

// The field of the first row an option names, or a failure saying the
// header has no such column.
int column_in(const std::vector<std::string_view>& header, const ColumnName& column, std::string_view option,
              const Place& place)
{
    if (column.place > 0)
        return index_of(column);
    const std::string wanted = compared_name(column.name);
    for (std::size_t i = 0; i < header.size(); ++i)
        if (compared_name(header[i]) == wanted)
            return static_cast<int>(i);
    fail(place, 0,
         "the header has no column " + quoted(column.name) + " (named by " + std::string(option) + ")");
}

// The first row's layout: a header when the options name a column, when
// it names a column the reading knows, or when it holds no number.
Layout layout_of(const std::vector<std::string_view>& fields, const ReadingOptions& options, Kind kind,
                 const Place& place)
{
    Layout layout;
    const bool knows_a_name = std::any_of(fields.begin(), fields.end(),
                                          [kind](std::string_view f) { return role_in_header(f, kind).has_value(); });
    const bool holds_a_number = std::any_of(fields.begin(), fields.end(), is_numeric_field);
    layout.header = names_any_column(options) || knows_a_name || !holds_a_number;
    if (!layout.header && !places_any_column(options))
        return layout;
    layout.placed = true;
    const auto given = [&options](Role role) {
        return std::any_of(options.columns.begin(), options.columns.end(),
                           [role](const auto& c) { return c.first == role; });
    };
    if (layout.header) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const auto role = role_in_header(fields[i], kind);
            if (!role || given(*role))
                continue;
            if (layout.has(*role))
                fail(place, static_cast<std::int64_t>(i + 1),
                     "the header names the " + title(*role) + " column twice: choose one with --columns "
                         + std::string(role_keys[at(*role)]) + "=NAME");
            layout.index[at(*role)] = static_cast<int>(i);
        }
    } else if (options.columns.empty()) {
        // Placed only for a label, a group or a choice of rows: the
        // orientation is the first two fields.
        layout.index[at(kind == Kind::lines ? Role::trend : options.strike ? Role::strike : Role::dip_direction)] = 0;
        layout.index[at(kind == Kind::lines ? Role::plunge : Role::dip)] = 1;
    }
    for (const auto& [role, column] : options.columns)
        layout.index[at(role)] = column_in(fields, column, "--columns", place);
    if (options.where)
        layout.where = column_in(fields, options.where->column, "--where", place);
    if (options.label)
        layout.label = column_in(fields, *options.label, "--label", place);
    if (options.group)
        layout.group = column_in(fields, *options.group, "--colour-by", place);
    return layout;
}

void require(const Layout& layout, Role role, const Place& place)
{
    if (layout.has(role))
        return;
    const std::string key(role_keys[at(role)]);
    fail(place, 0,
         layout.header ? "the header has no " + title(role) + " column: name one in the header, or give --columns "
                             + key + "=NAME"
                       : "no column holds the " + title(role) + ": give --columns " + key + "=N");
}

// The text of the field in a column; empty when the row stops short of it.
std::string_view text_in(const std::vector<std::string_view>& fields, int index)
{
    return index < 0 || static_cast<std::size_t>(index) >= fields.size() ? std::string_view()
                                                                            : fields[static_cast<std::size_t>(index)];
}

// The field in a placed column; none when the row stops short of it or
// leaves it empty.
std::optional<Field> field_in(const std::vector<std::string_view>& fields, const Layout& layout, Role role)
{
    const int i = layout.index[at(role)];
    const std::string_view text = text_in(fields, i);
    if (text.empty())
        return std::nullopt;
    return Field{text, i + 1};
}

Field needed_field(const std::vector<std::string_view>& fields, const Layout& layout, Role role, const Place& place)
{
    const auto field = field_in(fields, layout, role);
    if (!field)
        fail(place, layout.index[at(role)] + 1, "the row has no " + title(role));
    return *field;
}

// The orientation of a row without a header: its first two fields, in
// their places, and nothing else in the row, so that no other number (a
// station, a latitude) is ever taken for an angle.
std::array<Field, 2> orientation_fields(const std::vector<std::string_view>& fields, Role first, Role second,
                                        const Place& place)
{
    std::size_t filled = 0, numbers = 0;
    bool more = false;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].empty())
            continue;
        ++filled;
        numbers += is_numeric_field(fields[i]) ? 1 : 0;
        more = more || i >= 2;
    }
    const auto no_header = [&](std::size_t count, const char* what) {
        fail(place, 0,
             std::to_string(count) + what + " and no header: name the columns in a header row or with --columns, or "
                 + "keep only the " + title(first) + " and the " + title(second) + " in each row");
    };
    if (numbers > 2)
        no_header(numbers, " numbers");
    const std::string_view one = fields.empty() ? std::string_view() : fields[0];
    const std::string_view two = fields.size() < 2 ? std::string_view() : fields[1];
    if (one.empty())
        fail(place, 1, "the row has no " + title(first));
    if (!is_numeric_field(one))
        fail(place, 1, title(first) + " " + quoted(one) + " is not a number");
    if (two.empty())
        fail(place, 2, "the row has no " + title(second) + " after " + title(first) + " " + quoted(one));
    if (!is_numeric_field(two))
        fail(place, 2, title(second) + " " + quoted(two) + " is not a number");
    if (more)
        no_header(filled, " fields");
    return {Field{one, 1}, Field{two, 2}};
}

// The fields a plane is read from.
struct PlaneFields {
    Field azimuth;
    bool strike;  // the azimuth is the strike (right-hand rule), not the dip direction
    Field dip;
    std::optional<Field> strike_check;  // a strike given beside the dip direction
};

Plane plane_from(const PlaneFields& f, const Place& place)
{
    PointScratch scratch;
    const double azimuth = in_field(place, f.azimuth, [&] {
        return read_azimuth(with_point(f.azimuth, place, scratch), f.strike ? "strike" : "dip direction");
    });
    const Dip dip = in_field(place, f.dip, [&] { return read_dip(with_point(f.dip, place, scratch)); });
    double dip_direction = azimuth;
    if (f.strike) {
        dip_direction = normalised_azimuth(azimuth + 90.0);
        if (dip.towards) {
            const double off = azimuth_difference(dip_direction, *dip.towards);
            if (off == 90.0)
                fail(place, f.dip.column,
                     "dip " + quoted(f.dip.text) + " points along strike " + quoted(f.azimuth.text)
                         + ", not to one side of it");
            if (off > 90.0)
                dip_direction = normalised_azimuth(azimuth - 90.0);
        }
    } else {
        if (dip.towards && !(azimuth_difference(dip_direction, *dip.towards) < 90.0))
            fail(place, f.dip.column,
                 "dip " + quoted(f.dip.text) + " contradicts dip direction " + quoted(f.azimuth.text));
        if (f.strike_check) {
            const Field& s = *f.strike_check;
            const double strike =
                in_field(place, s, [&] { return read_azimuth(with_point(s, place, scratch), "strike"); });
            // By the right-hand rule the plane dips 90 degrees clockwise of
            // its strike; a degree either way is a reading's rounding.
            const double implied = normalised_azimuth(strike + 90.0);
            if (azimuth_difference(dip_direction, implied) > 1.0)
                fail(place, s.column,
                     "strike " + quoted(s.text) + " contradicts dip direction " + quoted(f.azimuth.text)
                         + ": by the right-hand rule it makes the dip direction " + number_text(implied));
        }
    }
    return {dip_direction, dip.degrees};
}

Line line_from(const Field& trend_field, const Field& plunge_field, const Place& place)
{
    PointScratch scratch;
    double azimuth =
        in_field(place, trend_field, [&] { return read_azimuth(with_point(trend_field, place, scratch), "trend"); });
    double down = in_field(place, plunge_field, [&] { return read_plunge(with_point(plunge_field, place, scratch)); });
    if (down < 0) {
        azimuth = normalised_azimuth(azimuth + 180.0);
        down = -down;
    }
    return {azimuth, down + 0.0};
}

// An inline text's two parts, around its "/", without blanks.
std::optional<std::array<Field, 2>> inline_parts(std::string_view text)
{
    const auto trimmed = [](std::string_view s) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
            s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
            s.remove_suffix(1);
        return s;
    };
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos || text.find('/', slash + 1) != std::string_view::npos)
        return std::nullopt;
    const std::string_view first = trimmed(text.substr(0, slash));
    const std::string_view second = trimmed(text.substr(slash + 1));
    if (first.empty() || second.empty())
        return std::nullopt;
    return std::array<Field, 2>{Field{first, 0}, Field{second, 0}};
}

std::string inline_source(std::string_view text, std::string_view source)
{
    return std::string(source) + " " + quoted(text);
}

using Fields = std::vector<std::string_view>;

// Whether a row is one the options choose.
bool chosen(const Fields& fields, const Layout& layout, const ReadingOptions& options)
{
    if (!options.where)
        return true;
    const std::string text = compared_name(text_in(fields, layout.where));
    return std::any_of(options.where->values.begin(), options.where->values.end(),
                       [&text](const std::string& value) { return compared_name(value) == text; });
}

// Reads a text's rows: the first, when it is a header, is checked by
// check_header; each other row the options choose gives one measurement,
// read by placed_row where the columns are known and by plain_row where
// not. A row whose orientation fields (the roles) are all empty is passed
// over and noted.
template <class Measurement, class CheckHeader, class Roles, class PlacedRow, class PlainRow>
void read_rows(std::istream& in, std::string_view source, const ReadingOptions& options, Kind kind,
               std::vector<Measurement>& out, ReadingNotes* notes, CheckHeader check_header, Roles roles,
               PlacedRow placed_row, PlainRow plain_row)
{
    RowReader rows(in, source);
    std::optional<Layout> layout;
    std::vector<int> orientation;  // the columns of the roles the reading needs
    while (rows.next()) {
        const Place place{source, rows.line(), rows.decimal_comma()};
        const Fields& fields = rows.fields();
        if (!layout) {
            layout = layout_of(fields, options, kind, place);
            if (layout->placed) {
                check_header(*layout, place);
                for (const Role role : roles(*layout))
                    orientation.push_back(layout->index[at(role)]);
            }
            if (layout->header)
                continue;
        }
        if (!layout->placed) {
            out.push_back(plain_row(fields, place));
            continue;
        }
        if (options.where && !chosen(fields, *layout, options))
            continue;
        // The first column the row needs tells at once of most rows.
        bool reading = !text_in(fields, orientation.front()).empty();
        for (std::size_t i = 1; i < orientation.size() && !reading; ++i)
            reading = !text_in(fields, orientation[i]).empty();
        if (!reading) {
            if (notes != nullptr) {
                if (notes->first_lines_without_reading.size() < lines_told)
                    notes->first_lines_without_reading.push_back(place.line);
                ++notes->rows_without_reading;
            }
            continue;
        }
        out.push_back(placed_row(fields, *layout, place));
        if (notes != nullptr && layout->label >= 0)
            notes->labels.emplace_back(text_in(fields, layout->label));
        if (notes != nullptr && layout->group >= 0)
            notes->groups.emplace_back(text_in(fields, layout->group));
    }
}

// "6, 9, 12", and "…" after them when more were counted.
std::string lines_text(std::int64_t count, const std::vector<std::int64_t>& first_lines)
{
    std::string text;
    for (std::size_t i = 0; i < first_lines.size(); ++i)
        text += (i == 0 ? "" : ", ") + std::to_string(first_lines[i]);
    if (static_cast<std::size_t>(count) > first_lines.size())
        text += ", …";
    return text;
}

// The rake of a row's plane in degrees from its strike: a rake as it is, a
// pitch from the end of the strike its side names.
double rake_from(const Field& field, const Plane& plane, const Place& place)
{
    PointScratch scratch;
    const Rake rake = in_field(place, field, [&] { return read_rake(with_point(field, place, scratch)); });
    if (!rake.from)
        return rake.degrees;
    const double off = azimuth_difference(plane.dip_direction - 90.0, *rake.from);
    if (off == 90.0)
        fail(place, field.column,
             "pitch " + quoted(field.text) + " names no end of the strike of the plane "
                 + number_text(plane.dip_direction) + "/" + number_text(plane.dip) + ": its side lies across it");
    return off < 90.0 ? rake.degrees : 180.0 - rake.degrees;
}

}  // namespace

std::optional<Role> role_named(std::string_view name)
{
    const std::string n = compared_name(name);
    if (n == "dipdirection" || n == "dipdir" || n == "dd" || n == "dipazimuth")
        return Role::dip_direction;
    if (n == "dip" || n == "dipangle")
        return Role::dip;
    if (n == "strike")
        return Role::strike;
    if (n == "trend")
        return Role::trend;
    if (n == "plunge" || n == "inclination")
        return Role::plunge;
    if (n == "rake" || n == "pitch")
        return Role::rake;
    return std::nullopt;
}

std::string_view role_title(Role role) { return role_titles[at(role)]; }

ColumnName ColumnName::from_text(std::string_view text)
{
    const bool digits = !text.empty() && text.size() <= 9
                        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    ColumnName column;
    if (digits && text.find_first_not_of('0') != std::string_view::npos) {
        for (const char c : text)
            column.place = column.place * 10 + (c - '0');
    } else {
        column.name = text;
    }
    return column;
}

std::string ColumnName::as_given() const { return place > 0 ? std::to_string(place) : name; }

namespace {

// "SOURCE: COUNT rows … (lines A, B, …)", worded for one row or more;
// empty for none.
std::string rows_told(std::string_view source, std::int64_t count, const char* one, const char* many,
                      const std::vector<std::int64_t>& first_lines)
{
    if (count == 0)
        return {};
    return std::string(source) + ": " + std::to_string(count) + (count == 1 ? one : many)
           + lines_text(count, first_lines) + ")";
}

}  // namespace

std::string rows_passed_over_text(std::string_view source, const ReadingNotes& notes)
{
    return rows_told(source, notes.rows_without_reading, " row without a reading passed over (line ",
                     " rows without a reading passed over (lines ", notes.first_lines_without_reading);
}

std::string rows_without_rake_text(std::string_view source, const ReadingNotes& notes)
{
    return rows_told(source, notes.rows_without_rake, " plane without a rake gives no line (line ",
                     " planes without a rake give no line (lines ", notes.first_lines_without_rake);
}

void read_planes(std::istream& in, std::string_view source, const ReadingOptions& options, std::vector<Plane>& planes,
                 ReadingNotes* notes)
{
    read_rows(
        in, source, options, Kind::planes, planes, notes,
        [&options](const Layout& layout, const Place& place) {
            if (options.rakes)
                require(layout, Role::rake, place);
            if (!layout.has(Role::dip_direction) && !layout.has(Role::strike))
                fail(place, 0,
                     layout.header ? "the header has no dip direction or strike column: name one in the header, or "
                                     "give --columns dip_direction=NAME"
                                   : "no column holds the dip direction or the strike: give --columns "
                                     "dip_direction=N");
            require(layout, Role::dip, place);
        },
        [](const Layout& layout) {
            return layout.has(Role::dip_direction)
                       ? std::vector<Role>{Role::dip_direction, Role::strike, Role::dip}
                       : std::vector<Role>{Role::strike, Role::dip};
        },
        [&options, notes](const Fields& fields, const Layout& layout, const Place& place) {
            const bool by_strike = !layout.has(Role::dip_direction);
            const Plane plane =
                plane_from({needed_field(fields, layout, by_strike ? Role::strike : Role::dip_direction, place),
                            by_strike, needed_field(fields, layout, Role::dip, place),
                            by_strike ? std::nullopt : field_in(fields, layout, Role::strike)},
                           place);
            if (options.rakes) {
                const auto field = field_in(fields, layout, Role::rake);
                const auto rake = field ? std::optional(rake_from(*field, plane, place)) : std::nullopt;
                if (notes == nullptr)
                    return plane;
                notes->rakes.push_back(rake);
                if (!field) {
                    if (notes->first_lines_without_rake.size() < lines_told)
                        notes->first_lines_without_rake.push_back(place.line);
                    ++notes->rows_without_rake;
                }
            }
            return plane;
        },
        [&options](const Fields& fields, const Place& place) {
            if (options.rakes)
                fail(place, 0, "no column holds the rake: name the columns in a header row, or give --columns "
                               "dip_direction=N,dip=N,rake=N");
            const auto numbers =
                orientation_fields(fields, options.strike ? Role::strike : Role::dip_direction, Role::dip, place);
            return plane_from({numbers[0], options.strike, numbers[1], std::nullopt}, place);
        });
}

void read_lines(std::istream& in, std::string_view source, const ReadingOptions& options, std::vector<Line>& lines,
                ReadingNotes* notes)
{
    read_rows(
        in, source, options, Kind::lines, lines, notes,
        [](const Layout& layout, const Place& place) {
            require(layout, Role::trend, place);
            require(layout, Role::plunge, place);
        },
        [](const Layout&) { return std::vector<Role>{Role::trend, Role::plunge}; },
        [](const Fields& fields, const Layout& layout, const Place& place) {
            return line_from(needed_field(fields, layout, Role::trend, place),
                             needed_field(fields, layout, Role::plunge, place), place);
        },
        [](const Fields& fields, const Place& place) {
            const auto numbers = orientation_fields(fields, Role::trend, Role::plunge, place);
            return line_from(numbers[0], numbers[1], place);
        });
}

HeaderSays what_header_says(std::istream& in)
{
    std::array<bool, role_count> as_planes{}, as_lines{};
    try {
        RowReader rows(in, "");
        if (!rows.next())
            return HeaderSays::nothing;
        for (const std::string_view field : rows.fields()) {
            if (const auto role = role_in_header(field, Kind::planes))
                as_planes[at(*role)] = true;
            if (const auto role = role_in_header(field, Kind::lines))
                as_lines[at(*role)] = true;
        }
    } catch (const ReadingError&) {
        return HeaderSays::nothing;
    }
    const bool planes = (as_planes[at(Role::dip_direction)] || as_planes[at(Role::strike)]) && as_planes[at(Role::dip)];
    const bool lines = as_lines[at(Role::trend)] && as_lines[at(Role::plunge)];
    if (planes == lines)
        return HeaderSays::nothing;
    return planes ? HeaderSays::planes : HeaderSays::lines;
}
Plane plane_from_text(std::string_view text, std::string_view source, const ReadingOptions& options)
{
    const std::string where = inline_source(text, source);
    const Place place{where, 0};
    const auto parts = inline_parts(text);
    if (!parts)
        fail(place, 0, options.strike ? "give strike/dip, such as 30/45" : "give dip direction/dip, such as 120/45");
    return plane_from({(*parts)[0], options.strike, (*parts)[1], std::nullopt}, place);
}

Line line_from_text(std::string_view text, std::string_view source)
{
    const std::string where = inline_source(text, source);
    const Place place{where, 0};
    const auto parts = inline_parts(text);
    if (!parts)
        fail(place, 0, "give trend/plunge, such as 30/20");
    return line_from((*parts)[0], (*parts)[1], place);
}

}  // namespace morvo
