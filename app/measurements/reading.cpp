#include "reading.h"

#include "angle_text.h"
#include "number_text.h"
#include "reading_error.h"
#include "row_reader.h"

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

enum Column { dip_direction, strike, dip, trend, plunge, column_count };

constexpr std::array<std::string_view, column_count> column_titles = {"dip direction", "strike", "dip", "trend",
                                                                      "plunge"};

// Where the rows come from: a line of a source, or an inline text (line 0).
struct Place {
    std::string_view source;
    std::int64_t line;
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

std::optional<Column> column_named(std::string_view name)
{
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t'))
        name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
        name.remove_suffix(1);
    std::string lower;
    for (const char c : name)
        lower += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower == "dip_direction" || lower == "dipdir" || lower == "dd")
        return dip_direction;
    if (lower == "dip")
        return dip;
    if (lower == "strike")
        return strike;
    if (lower == "trend")
        return trend;
    if (lower == "plunge")
        return plunge;
    return std::nullopt;
}

// Where a row's values are: in the columns a header names, or (without a
// header) in the first two numeric fields.
struct Layout {
    bool named = false;
    std::array<int, column_count> index = {-1, -1, -1, -1, -1};

    bool has(Column c) const { return index[c] >= 0; }
};

// The first row's layout: named when it names any column.
Layout layout_of(const std::vector<std::string_view>& fields, const Place& place)
{
    Layout layout;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto column = column_named(fields[i]);
        if (!column)
            continue;
        const auto number = static_cast<std::int64_t>(i + 1);
        if (layout.has(*column))
            fail(place, number, "the header names the " + std::string(column_titles[*column]) + " column twice");
        layout.index[*column] = static_cast<int>(i);
        layout.named = true;
    }
    return layout;
}

void require(const Layout& layout, Column column, const Place& place)
{
    if (!layout.has(column))
        fail(place, 0, "the header has no " + std::string(column_titles[column]) + " column");
}

// The field in a named column; none when the row stops short of it or
// leaves it empty.
std::optional<Field> field_in(const std::vector<std::string_view>& fields, const Layout& layout, Column column)
{
    const int i = layout.index[column];
    if (i < 0 || static_cast<std::size_t>(i) >= fields.size() || fields[i].empty())
        return std::nullopt;
    return Field{fields[i], i + 1};
}

Field needed_field(const std::vector<std::string_view>& fields, const Layout& layout, Column column,
                   const Place& place)
{
    const auto field = field_in(fields, layout, column);
    if (!field)
        fail(place, layout.index[column] + 1, "the row has no " + std::string(column_titles[column]));
    return *field;
}

// The orientation of a row without a header: its first two fields, in
// their places, and nothing else in the row, so that no other number (a
// station, a latitude) is ever taken for an angle.
std::array<Field, 2> orientation_fields(const std::vector<std::string_view>& fields, Column first, Column second,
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
             std::to_string(count) + what + " and no header: name the columns in a header row, or keep only the "
                 + std::string(column_titles[first]) + " and the " + std::string(column_titles[second])
                 + " in each row");
    };
    if (numbers > 2)
        no_header(numbers, " numbers");
    const std::string_view one = fields.empty() ? std::string_view() : fields[0];
    const std::string_view two = fields.size() < 2 ? std::string_view() : fields[1];
    if (one.empty())
        fail(place, 1, "the row has no " + std::string(column_titles[first]));
    if (!is_numeric_field(one))
        fail(place, 1, std::string(column_titles[first]) + " " + quoted(one) + " is not a number");
    if (two.empty())
        fail(place, 2,
             "the row has no " + std::string(column_titles[second]) + " after " + std::string(column_titles[first])
                 + " " + quoted(one));
    if (!is_numeric_field(two))
        fail(place, 2, std::string(column_titles[second]) + " " + quoted(two) + " is not a number");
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
    const double azimuth =
        in_field(place, f.azimuth, [&] { return read_azimuth(f.azimuth.text, f.strike ? "strike" : "dip direction"); });
    const Dip dip = in_field(place, f.dip, [&] { return read_dip(f.dip.text); });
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
            const double strike = in_field(place, s, [&] { return read_azimuth(s.text, "strike"); });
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
    double azimuth = in_field(place, trend_field, [&] { return read_azimuth(trend_field.text, "trend"); });
    double down = in_field(place, plunge_field, [&] { return read_plunge(plunge_field.text); });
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

// Reads a text's rows: the first, when it names any column, is the header,
// which check_header checks; each other row gives one measurement, read by
// named_row under a header and by plain_row without one.
template <class Measurement, class CheckHeader, class NamedRow, class PlainRow>
void read_rows(std::istream& in, std::string_view source, std::vector<Measurement>& out, CheckHeader check_header,
               NamedRow named_row, PlainRow plain_row)
{
    RowReader rows(in, source);
    std::optional<Layout> layout;
    while (rows.next()) {
        const Place place{source, rows.line()};
        const Fields& fields = rows.fields();
        if (!layout) {
            layout = layout_of(fields, place);
            if (layout->named) {
                check_header(*layout, place);
                continue;
            }
        }
        out.push_back(layout->named ? named_row(fields, *layout, place) : plain_row(fields, place));
    }
}

}  // namespace

void read_planes(std::istream& in, std::string_view source, const ReadingOptions& options, std::vector<Plane>& planes)
{
    read_rows(
        in, source, planes,
        [](const Layout& layout, const Place& place) {
            require(layout, dip, place);
            if (!layout.has(dip_direction) && !layout.has(strike))
                fail(place, 0, "the header has no dip direction or strike column");
        },
        [](const Fields& fields, const Layout& layout, const Place& place) {
            const bool by_strike = !layout.has(dip_direction);
            return plane_from({needed_field(fields, layout, by_strike ? strike : dip_direction, place), by_strike,
                               needed_field(fields, layout, dip, place),
                               by_strike ? std::nullopt : field_in(fields, layout, strike)},
                              place);
        },
        [&options](const Fields& fields, const Place& place) {
            const auto numbers = orientation_fields(fields, options.strike ? strike : dip_direction, dip, place);
            return plane_from({numbers[0], options.strike, numbers[1], std::nullopt}, place);
        });
}

void read_lines(std::istream& in, std::string_view source, std::vector<Line>& lines)
{
    read_rows(
        in, source, lines,
        [](const Layout& layout, const Place& place) {
            require(layout, trend, place);
            require(layout, plunge, place);
        },
        [](const Fields& fields, const Layout& layout, const Place& place) {
            return line_from(needed_field(fields, layout, trend, place), needed_field(fields, layout, plunge, place),
                             place);
        },
        [](const Fields& fields, const Place& place) {
            const auto numbers = orientation_fields(fields, trend, plunge, place);
            return line_from(numbers[0], numbers[1], place);
        });
}

HeaderSays what_header_says(std::istream& in)
{
    std::array<bool, column_count> named{};
    try {
        RowReader rows(in, "");
        if (!rows.next())
            return HeaderSays::nothing;
        for (const std::string_view field : rows.fields())
            if (const auto column = column_named(field))
                named[*column] = true;
    } catch (const ReadingError&) {
        return HeaderSays::nothing;
    }
    const bool planes = (named[dip_direction] || named[strike]) && named[dip];
    const bool lines = named[trend] && named[plunge];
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
