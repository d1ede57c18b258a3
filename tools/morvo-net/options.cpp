/*
 * Turns the command line into a Parsed request, or into the reason it cannot be used, and writes
 * the usage and help texts from the same table of options. getopt walks the line in order, and the
 * function in the option's table row writes the value into the Parsed object. Order matters:
 * style, contour and turning options change the data set given just before them, or a shared
 * default when none has been given yet. Once the whole line is read, a last pass settles what
 * depends on several options at once: it picks the format, hands the shared defaults down to the
 * data sets and refuses combinations that make no sense. That pass relies on values already found
 * usable, so it runs only when no value was refused.
 */
#include "options.h"

#include "angle_text.h"
#include "azimuth_bins.h"
#include "conversions.h"
#include "measurement.h"
#include "number_text.h"
#include "reading_error.h"
#include "rotation.h"

#include <QColor>
#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include <getopt.h>
#include <unistd.h>

namespace morvo {
namespace {

// Which targets take an option.
enum class Targets { all, screen_and_paper, paper };

// Takes a switch that turns one of the options on.
template <bool Options::*option>
std::optional<std::string> switch_on(Parsed& parsed, const std::string&)
{
    // The member to set is a template argument rather than a captured variable, so each
    // instantiation is an ordinary function whose address fits the plain function pointer in
    // OptionSpec.
    parsed.options.*option = true;
    return std::nullopt;
}

// Takes a switch that turns one of the figure's parts on.
template <bool FigureRequest::*part>
std::optional<std::string> figure_switch_on(Parsed& parsed, const std::string&)
{
    // Works as switch_on does, but on the FigureRequest inside the options, which main later hands
    // to build_figure.
    parsed.options.figure.*part = true;
    return std::nullopt;
}

// One option of the command line: its names, what it takes, its help, the
// targets it is for, and what it does to the parsed command line. Options
// take effect in the order they are given, so an option that qualifies
// another (a style for the data set given just before it, say) finds that
// one already in the parsed command line.
struct OptionSpec {
    // check_together looks options up by this name when it asks whether one was given, so a
    // renamed option must be renamed there and in the rose diagram's list too.
    const char* name;        // the long name; nullptr for a short option only
    // Zero doubles as the mark for no short name, so lookups by letter test for it before they
    // compare.
    char short_name;         // 0 for none
    // Also decides how getopt treats the option: with a text here a value is required, with
    // nullptr none is accepted.
    const char* argument;    // what it takes, as the help shows it; nullptr for a switch
    // Not looked at while the option is taken, because --target may come later on the line;
    // check_together compares it with the final target.
    Targets targets;
    // The heading belongs to the row it stands in, so moving or removing that row moves or removes
    // the heading of the whole group in the help.
    const char* heading;     // what the help writes before it, or nullptr
    // The line breaks inside are kept, and help_text indents the lines after the first to the same
    // column, so the text has to be broken by hand to a width that suits.
    const char* help;        // its help, one line of the help a line
    // Takes the option's value (empty for a switch) into the command line;
    // gives the reason it cannot.
    std::optional<std::string> (*take)(Parsed& parsed, const std::string& value);
    // Options that apply to one data set at a time are repeatable here, and the functions that
    // store them refuse a second value for the same data set themselves.
    bool repeatable = false;  // else an error when given twice
    // False leaves the option out of the short usage line only; the full help still lists it.
    bool in_usage = true;
};

// The comparison is exact, so --format PNG is refused, while a file named net.PNG works because
// extension_of lowers its letters before they get here.
std::optional<Format> format_named(std::string_view name)
{
    if (name == "png") return Format::png;
    if (name == "svg") return Format::svg;
    if (name == "pdf") return Format::pdf;
    if (name == "trace") return Format::trace;
    if (name == "density") return Format::density;
    return std::nullopt;
}

// The format an output file's extension names.
std::optional<Format> format_of_extension(std::string_view extension)
{
    // The density grid is written as CSV, so its extension is csv. The word density is a value of
    // --format only, and net.density is therefore refused instead of being taken for a grid.
    if (extension == "csv") return Format::density;
    if (extension == "density") return std::nullopt;
    return format_named(extension);
}

// Knows four sheets by name in any letter case, and otherwise reads a size such as 250x353mm. The
// sheet comes back with its shorter side first whichever way it was typed; --orientation, not the
// order of the two numbers, decides how it lies.
std::optional<Paper> paper_named(const std::string& text)
{
    const QString name = QString::fromStdString(text);
    const QString lower = name.toLower();
    if (lower == "a4") return Paper{"A4", 210, 297};
    if (lower == "letter") return Paper{"Letter", 215.9, 279.4};
    if (lower == "a3") return Paper{"A3", 297, 420};
    if (lower == "legal") return Paper{"Legal", 215.9, 355.6};
    // The pattern is anchored at both ends, so a size without its mm, with blanks in it or with a
    // sign does not match. Being static, it is built once, on the first text that is not a known
    // name.
    static const QRegularExpression size("^(\\d+(?:\\.\\d+)?)x(\\d+(?:\\.\\d+)?)mm$");
    const QRegularExpressionMatch match = size.match(lower);
    if (!match.hasMatch())
        return std::nullopt;
    // QString reads numbers in the C locale.
    const double width = match.captured(1).toDouble(), height = match.captured(2).toDouble();
    // Both sides must lie between 10 and 10000 mm, the limits included: 5x300mm is refused
    // although its longer side is in range.
    if (!(width >= 10 && height >= 10 && width <= 10000 && height <= 10000))
        return std::nullopt;
    // 353x250mm gives the same sides as 250x353mm, 250 and then 353, but each sheet keeps the text
    // as typed for its name.
    return Paper{text, std::min(width, height), std::max(width, height)};
}

// A positive length in millimetres, at most a metre.
std::optional<double> millimetres(const std::string& text)
{
    bool ok = false;
    // A text that is not wholly a number sets ok to false, so a unit typed after the number, as in
    // 2mm, is refused.
    const double value = QString::fromStdString(text).toDouble(&ok);
    // The range is tested in the positive and then negated, so that a value that is not a number,
    // for which every comparison is false, is refused as well. Zero is refused and 1000 is
    // accepted.
    if (!ok || !(value > 0 && value <= 1000))
        return std::nullopt;
    return value;
}

// Compares exactly and in lower case. The three names are the ones that --target's own error
// message lists.
std::optional<Target> target_named(std::string_view name)
{
    if (name == "screen") return Target::screen;
    if (name == "paper") return Target::paper;
    if (name == "printer") return Target::printer;
    return std::nullopt;
}

// A whole number in full, nothing after it.
std::optional<int> whole_number(const std::string& text)
{
    int value = 0;
    const char* last = text.data() + text.size();
    // from_chars skips no leading blanks and takes no plus sign, so " 5" and "+5" are refused
    // along with "5x". A minus sign is read, which leaves the range to the caller.
    const auto [end, error] = std::from_chars(text.data(), last, value);
    // The error covers an empty text and a number too large for an int; the end pointer catches
    // anything left after the digits, such as the .5 of 7.5.
    if (error != std::errc{} || end != last)
        return std::nullopt;
    return value;
}

// Contour levels as "2,4,6,8": finite numbers, read the same in every
// locale, each above the one before; or why they cannot be used.
std::variant<std::vector<double>, std::string> levels_from(const std::string& text)
{
    // Put together before the loop because each failure below starts with it and adds only its own
    // reason.
    const std::string takes = "--levels takes rising numbers separated by commas, such as 2,4,6,8, not \"" + text + "\": ";
    std::vector<double> levels;
    std::string_view rest = text;
    for (;;) {
        // With no comma left, find gives npos and substr takes the whole rest, so the last level
        // needs no case of its own. For "2,4" the items are "2" and then "4".
        const std::string_view item = rest.substr(0, rest.find(','));
        double value = 0;
        const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), value);
        if (item.empty())
            return takes + "a level is missing";
        // from_chars reads the words inf and nan as numbers, so a finite value has to be asked for
        // separately.
        if (error != std::errc{} || end != item.data() + item.size() || !std::isfinite(value)) {
            std::string reason = takes + '\'';
            reason += item;
            return reason + "' is not a number";
        }
        // Equal levels are refused too: "2,2" fails because the second 2 is not above the first.
        // Zero and negative levels pass as long as they rise.
        if (!levels.empty() && !(value > levels.back()))
            return takes + number_text(value) + " does not rise above " + number_text(levels.back());
        levels.push_back(value);
        // An item as long as the rest is the last one, as no comma followed it.
        if (item.size() == rest.size())
            return levels;
        // Drops the item and its comma. After "2,4," this leaves an empty rest, so the next turn
        // finds an empty item and reports a missing level instead of ending quietly.
        rest.remove_prefix(item.size() + 1);
    }
}

// A step or radius must be one number with nothing after it, where the
// window's field would read the digits before anything else; an empty text
// is the empty field, read as 0.
std::optional<std::string> number_text_error(const char* option, const std::string& text, bool whole_degrees)
{
    // whole_degrees picks the reading: whole numbers for --step, real ones for --radius, so 7.5 is
    // refused for the first and accepted for the second.
    if (text.empty() || (whole_degrees ? is_whole_int_text(text) : is_whole_real_text(text)))
        return std::nullopt;
    std::string read_as;
    try {
        // The reading is repeated with the window's own conversion, so the message can show the
        // number the user would have got there.
        read_as = whole_degrees ? std::to_string(text_to_int(text)) : number_text(text_to_real(text));
    } catch (const std::exception& e) {
        // The conversion may throw on a text it can make nothing of; its message then takes the
        // place of the number, and the refusal is still reported.
        read_as = std::string("nothing: ") + e.what();
    }
    return std::string(option) + ' ' + quoted_argument(text) + (whole_degrees ? ": not a whole number" : ": not a number")
           + "; the window's field would read it as " + read_as;
}

// "1, 2, 3 ... 180 or 360": the widths of bins that tile the arc.
std::string bin_widths(std::int32_t arc_degrees)
{
    // Lists the widths below the arc that tile it, with a comma after each, and then the arc
    // itself after "or". Both callers pass a round arc, 180 or 360, for which a width of 1 is
    // always among them.
    std::string widths;
    for (std::int32_t width = 1; width < arc_degrees; ++width)
        if (bins_tile(width, arc_degrees))
            widths += std::to_string(width) + ", ";
    // Cuts the last comma and blank. At least one width must have been added, since an empty text
    // has no two characters to lose.
    widths.resize(widths.size() - 2);
    return widths + " or " + std::to_string(arc_degrees);
}

// Builds the refusal shared by the options that take one word out of a fixed list; the choices are
// passed as prose and must be kept in step with the comparisons beside the call.
std::string not_one_of(const char* option, const char* choices, const std::string& value)
{
    return std::string(option) + " takes " + choices + ", not \"" + value + "\"";
}

// A data set for a file ("-": standard input) or a measurement given
// inline; inline measurements of one kind given one after another, with
// no other option between them, are one data set, named "planes" or
// "lines".
std::optional<std::string> add_data_set(Parsed& p, DataKind kind, const std::string& value, bool given_inline)
{
    std::vector<DataSet>& sets = p.options.figure.data_sets;
    // parse_command_line counts each option before calling its function, so two neighbouring
    // inline options have counts one apart. For --plane A --plane B the first is noted as 1 and 1
    // + 1 equals the second's count, 2; with --colour red between them the second is 3 and starts
    // a new set. Zero means no inline measurement yet.
    const bool follows_inline = p.inline_taken_at != 0 && p.inline_taken_at + 1 == p.options_taken;
    if (given_inline) {
        // Noted after the comparison above has used the old value; set earlier, every inline
        // option would seem to follow itself.
        p.inline_taken_at = p.options_taken;
        // The kind has to match as well, so --plane followed at once by --line makes two data
        // sets.
        if (follows_inline && !sets.empty() && sets.back().given_inline() && sets.back().kind == kind) {
            sets.back().inline_texts.push_back(value);
            // The name changes from "plane 120/45" to "planes" once a second measurement joins,
            // because it no longer stands for one orientation.
            sets.back().source = kind == DataKind::planes ? "planes" : "lines";
            return std::nullopt;
        }
    }
    DataSet set;
    set.kind = kind;
    if (given_inline) {
        set.inline_texts.push_back(value);
        set.source = (kind == DataKind::planes ? "plane " : "line ") + value;
    } else {
        // Only the path is kept here. The file itself is opened later, when the whole command line
        // has been accepted and main starts the reading.
        set.path = value;
        // The file's own name, without its folders (npos + 1 is 0).
        set.source = value == "-" ? "standard input" : value.substr(value.find_last_of('/') + 1);
    }
    // Appending makes this the set that later style, contour, column and turning options apply to.
    // It can also move the whole vector, so no reference to an earlier set may be held across it.
    sets.push_back(std::move(set));
    return std::nullopt;
}

// How a message names what an option was given for.
std::string where_set(const Parsed& p)
{
    const auto& sets = p.options.figure.data_sets;
    // Reads as the end of a sentence in both cases: "is given more than once for bedding.csv", or
    // "before any data set".
    return sets.empty() ? std::string("before any data set") : sets.back().source;
}

// The style a style option sets: the data set given just before it, or,
// before any, every data set's.
DataStyle& style_to_set(Parsed& p)
{
    // Gives a reference into the last data set or into the shared style, good only until another
    // set is added; set_style uses it at once.
    return p.options.figure.data_sets.empty() ? p.options.figure.common_style : p.options.figure.data_sets.back().style;
}

// Sets a part of the style a style option sets, once: a repeated option
// is refused, as the help says of every option.
template <class T>
std::optional<std::string> set_style(Parsed& p, std::optional<T> DataStyle::*part, T value, const char* option)
{
    // Because the shared style and each set's own are separate objects, --colour red --planes
    // a.csv --colour blue is accepted: each of the two is set once.
    DataStyle& style = style_to_set(p);
    // Asks whether a value was given, not what it is, so an empty --name still counts and a second
    // one is refused.
    if (style.*part) {
        const auto& sets = p.options.figure.data_sets;
        return std::string(option) + " is given more than once " + (sets.empty() ? "" : "for ") + where_set(p)
               + ": give each style once for a data set";
    }
    style.*part = std::move(value);
    return std::nullopt;
}

// Sets a part of the contours a contour option sets: of the data set given
// just before it, or, before any, of every data set together and of each
// set's own where they do not say. Once for each, as set_style.
template <class T>
std::optional<std::string> set_contours(Parsed& p, std::optional<T> ContourOptions::*part, T value, const char* option)
{
    const auto& sets = p.options.figure.data_sets;
    // Starts at the options shared by every data set and moves to the last set's own only if there
    // is one.
    ContourOptions* contours = &p.options.common_contours;
    if (!sets.empty()) {
        // set_contours runs parallel to the data sets: element i belongs to set i. It grows only
        // when a contour option is met, so sets without one get empty entries, and it may stay
        // shorter than the list of sets at the end.
        p.options.set_contours.resize(sets.size());
        contours = &p.options.set_contours.back();
    }
    if (contours->*part) {
        return std::string(option) + " is given more than once "
               + (sets.empty() ? std::string("before any data set") : "for " + sets.back().source)
               + ": give it once before any data set, and once after each";
    }
    // Only the part is stored here. Whether a method was ever given for it is checked at the end,
    // since --grid may come before or after its --contours.
    contours->*part = std::move(value);
    return std::nullopt;
}

// An SVG colour name or #RRGGBB, as Qt reads them.
std::optional<Colour> colour_named(const std::string& value)
{
    // Qt reads further spellings than the two the help names; what counts is whether it finds the
    // colour valid.
    const QColor colour = QColor::fromString(QString::fromStdString(value));
    if (!colour.isValid())
        return std::nullopt;
    // Only red, green and blue are carried over, so the result holds no transparency.
    return rgb(static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
               static_cast<std::uint8_t>(colour.blue()));
}

// The reading options an option sets: those of the file given just
// before it, or, before any data set, every file's.
std::variant<ReadingOptions*, std::string> reading_to_set(Parsed& p, const char* option)
{
    // Gives a pointer to the options to change or a reason to refuse. The pointer leads into the
    // data set itself, so it has to be used before another set is added.
    auto& sets = p.options.figure.data_sets;
    if (sets.empty())
        return &p.options.reading;
    // Inline measurements and sets made from planes have no columns of their own. It follows that
    // --columns rake=NAME has to come before --rakes, which puts a derived set last.
    if (sets.back().given_inline() || sets.back().derived != Derived::none)
        return std::string(option) + " is for a file's columns, not for " + sets.back().source
               + ": give it after --planes or --lines";
    return &sets.back().reading;
}

// The counterpart of set_style for options about a file's columns; the difference is that the
// place to store the value may itself be refused, which is passed on as the reason.
template <class T>
std::optional<std::string> set_reading(Parsed& p, std::optional<T> ReadingOptions::*part, T value, const char* option)
{
    auto reading = reading_to_set(p, option);
    if (auto* reason = std::get_if<std::string>(&reading))
        return *reason;
    ReadingOptions& options = *std::get<ReadingOptions*>(reading);
    // Checks the chosen place only. A value given before any data set does not stop a file from
    // having its own, which check_together then prefers.
    if (options.*part)
        return std::string(option) + " is given more than once for " + where_set(p) + ": give it once";
    options.*part = std::move(value);
    return std::nullopt;
}

// A column as an option gives it: a name, or a place from 1.
std::optional<ColumnName> column_given(std::string_view text)
{
    // Blanks and tabs around the name are dropped, so "dip = 4" works after the equals sign;
    // blanks inside a name are kept.
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    // An empty name is refused here, before ColumnName is asked to tell a name from a place.
    if (text.empty())
        return std::nullopt;
    return ColumnName::from_text(text);
}

// "--columns dip_direction=Fallrichtung,dip=4".
std::optional<std::string> take_columns(Parsed& p, const std::string& value)
{
    // Splits the value at its commas and each piece at its first equals sign, collecting pairs in
    // a local list. Nothing is stored until the whole value has been found good, so a refusal
    // leaves the reading options as they were.
    const std::string takes = "--columns takes ROLE=COLUMN pairs separated by commas, such as "
                              "dip_direction=Fallrichtung,dip=Fallwinkel or dip_direction=3,dip=4, not \""
                              + value + "\": ";
    std::vector<std::pair<Role, ColumnName>> columns;
    std::string_view rest = value;
    for (;;) {
        // Commas always separate pairs, so a column whose header holds a comma cannot be named
        // here and has to be given by its place.
        const std::string_view item = rest.substr(0, rest.find(','));
        const std::size_t equals = item.find('=');
        if (equals == std::string_view::npos)
            return takes + "'" + std::string(item) + "' has no '='";
        // The role is looked up exactly as typed, with no trimming, unlike the column after the
        // equals sign.
        const auto role = role_named(item.substr(0, equals));
        if (!role)
            return takes + "'" + std::string(item.substr(0, equals))
                   + "' is not dip_direction, strike, dip, trend, plunge or rake";
        const auto column = column_given(item.substr(equals + 1));
        if (!column)
            return takes + "the " + std::string(role_title(*role)) + "'s column is missing";
        // A role may be given one column only; the same column under two roles is not refused
        // here.
        for (const auto& given : columns)
            if (given.first == *role)
                return takes + "the " + std::string(role_title(*role)) + " is named twice";
        columns.emplace_back(*role, *column);
        // The last pair was not followed by a comma. As with the levels, a trailing comma leads to
        // one more, empty piece, which is refused for having no equals sign.
        if (item.size() == rest.size())
            break;
        rest.remove_prefix(item.size() + 1);
    }
    // The place is found only now, so a badly written value is reported before a badly placed
    // option.
    auto reading = reading_to_set(p, "--columns");
    if (auto* reason = std::get_if<std::string>(&reading))
        return *reason;
    ReadingOptions& options = *std::get<ReadingOptions*>(reading);
    // The list itself tells whether the option was given: the loop above adds at least one pair,
    // so a stored list is never empty.
    if (!options.columns.empty())
        return "--columns is given more than once for " + where_set(p) + ": give every column in one";
    options.columns = std::move(columns);
    return std::nullopt;
}

// "--where Type=bedding,S0".
std::optional<std::string> take_where(Parsed& p, const std::string& value)
{
    // The first equals sign separates the two sides, so a value may hold another one, while a
    // column's name cannot.
    const std::size_t equals = value.find('=');
    // Without an equals sign an empty column text is passed on, which column_given refuses, so one
    // test below covers a missing sign and a missing name.
    const auto column = column_given(std::string_view(value).substr(0, equals == std::string::npos ? 0 : equals));
    // The last test refuses "Type=", where no value follows at all.
    if (equals == std::string::npos || !column || equals + 1 == value.size())
        return "--where takes COLUMN=VALUE[,VALUE...], such as Type=bedding,S0, not \"" + value + "\"";
    // For "Type=bedding,S0" the choice holds the column Type and the values bedding and S0; a row
    // has to match one of them, not all.
    RowChoice choice{*column, {}};
    std::string_view rest = std::string_view(value).substr(equals + 1);
    for (;;) {
        const std::string_view item = rest.substr(0, rest.find(','));
        // Values are taken as they stand, blanks included, and an empty one between two commas is
        // kept as an empty value.
        choice.values.emplace_back(item);
        if (item.size() == rest.size())
            break;
        rest.remove_prefix(item.size() + 1);
    }
    // The choice is stored as one value, so a second --where for the same file is refused and not
    // added to the first.
    return set_reading(p, &ReadingOptions::where, std::move(choice), "--where");
}

// Shared by --label and --colour-by, which differ only in the member they set. The option's name
// is passed at run time because it is needed just for messages.
template <std::optional<ColumnName> ReadingOptions::*part>
std::optional<std::string> take_column_option(Parsed& p, const std::string& value, const char* option)
{
    const auto column = column_given(value);
    if (!column)
        return std::string(option) + " takes a column's name from the header, or its place such as 3";
    return set_reading(p, part, *column, option);
}

// A number in full ("45", "-12.5"), read the same in every locale.
std::optional<double> angle_number(std::string_view text)
{
    // Built on from_chars, so a decimal comma is refused whatever the user's locale says.
    double value = 0;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    // An infinite value or one that is not a number is refused along with a text that has
    // something left after its digits.
    if (error != std::errc{} || end != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Gives a view into the same characters, so the text passed in has to outlive the result.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// An axis and an angle as "T/P/ANGLE" give them, degrees; the plunge may be
// upward (below 0).
struct AxisAndAngle {
    double trend;
    double plunge;
    double degrees;
};

// The axis and angle of an option's value, the angle from `least` to
// `most` (each left out unless `closed`); or why they cannot be used.
std::variant<AxisAndAngle, std::string> axis_and_angle(const std::string& value, const char* option, double least,
                                                       double most, bool closed)
{
    // Splits the value at its slashes, reads the first part as an azimuth, the second as a plunge
    // and the third as a plain number in the asked range. "30/20/45" becomes trend 30, plunge 20
    // and 45 degrees.
    const std::string takes = std::string(option) + " takes TREND/PLUNGE/ANGLE, such as 30/20/45, not "
                              + quoted_argument(value);
    std::vector<std::string_view> parts;
    std::string_view rest = value;
    for (;;) {
        // The parts are collected without a limit and counted afterwards, so 30/20/45/10 is
        // refused as a whole instead of having its last part ignored.
        const std::size_t slash = rest.find('/');
        parts.push_back(trimmed(rest.substr(0, slash)));
        if (slash == std::string_view::npos)
            break;
        rest.remove_prefix(slash + 1);
    }
    // A missing part is caught here with the plain reminder of the form; the more exact reasons
    // below are for parts that are there but cannot be read.
    if (parts.size() != 3 || std::any_of(parts.begin(), parts.end(), [](std::string_view p) { return p.empty(); }))
        return takes;
    AxisAndAngle read{};
    try {
        // Read by the same functions as measurements, which report a bad field by throwing; the
        // catch turns that into a reason to return, so no exception leaves the parser this way.
        read.trend = read_azimuth(parts[0], "trend");
        read.plunge = read_plunge(parts[1]);
    } catch (const FieldError& e) {
        return takes + ": " + e.what();
    }
    const auto angle = angle_number(parts[2]);
    // The limits belong to the range for --rotate, where -360 and 360 are usable turns, and not
    // for --small-circle, where 0 and 180 would leave no circle but a point.
    const bool inside = angle && (closed ? *angle >= least && *angle <= most : *angle > least && *angle < most);
    if (!inside)
        return takes + ": the angle " + quoted(parts[2]) + " is not a number " + (closed ? "from " : "between ")
               + number_text(least) + (closed ? " to " : " and ") + number_text(most);
    read.degrees = *angle;
    return read;
}

// Where a turn goes: the data set given just before, or every data set's
// when given before any.
std::optional<std::string> add_rotation(Parsed& p, Rotation rotation, std::string as_given)
{
    auto& sets = p.options.figure.data_sets;
    // A turn given after a data set is kept with that set alone. Those given before any are held
    // apart and put in front of each set's own by check_together.
    auto& rotations = sets.empty() ? p.options.rotations : sets.back().rotations;
    // Turns pile up in the order given, and that order counts, as two turns about different axes
    // give different results when swapped. The text is kept beside the rotation so that it can be
    // told later what was asked.
    rotations.push_back({rotation, std::move(as_given)});
    return std::nullopt;
}

// Reads the axis and angle with both limits allowed, and leaves the placing of the turn to
// add_rotation.
std::optional<std::string> take_rotate(Parsed& p, const std::string& value)
{
    auto read = axis_and_angle(value, "--rotate", -360, 360, true);
    if (auto* reason = std::get_if<std::string>(&read))
        return *reason;
    const AxisAndAngle& r = std::get<AxisAndAngle>(read);
    // The text is made from the numbers as read, not from what was typed, so that equal turns are
    // told alike however they were written.
    return add_rotation(p, rotation_about(r.trend, r.plunge, r.degrees),
                        "rotate " + number_text(r.trend) + "/" + number_text(r.plunge) + "/" + number_text(r.degrees));
}

// A bed is read as an inline plane is, and the turn that lays it flat is stored like any other, so
// it can be mixed with --rotate and --unplunge.
std::optional<std::string> take_unfold(Parsed& p, const std::string& value)
{
    try {
        // Passes fresh reading options instead of those on the command line, so --strike, which
        // says how files' columns are read, does not change how this bed is read.
        const Plane bed = plane_from_text(value, "--unfold", ReadingOptions{});
        return add_rotation(p, unfolding(bed),
                            "unfold " + number_text(bed.dip_direction) + "/" + number_text(bed.dip));
    } catch (const ReadingError& e) {
        // A bed that cannot be read becomes a returned reason, as the functions in the table
        // report failure by value.
        return std::string(e.what());
    }
}

// The line is read as an inline line is; unlike --unfold it takes no reading options at all.
std::optional<std::string> take_unplunge(Parsed& p, const std::string& value)
{
    try {
        const Line line = line_from_text(value, "--unplunge");
        return add_rotation(p, unplunging(line), "unplunge " + number_text(line.trend) + "/" + number_text(line.plunge));
    } catch (const ReadingError& e) {
        return std::string(e.what());
    }
}

// The limits are left out, so the half-angle lies strictly between 0 and 180. The circle belongs
// to the figure and not to a data set, so its place on the command line does not matter.
std::optional<std::string> take_small_circle(Parsed& p, const std::string& value)
{
    auto read = axis_and_angle(value, "--small-circle", 0, 180, false);
    if (auto* reason = std::get_if<std::string>(&read))
        return *reason;
    // An upward axis 30/-20 becomes 210/20 with the same half-angle. In the other case, adding 0.0
    // turns a plunge of minus zero, which is not below 0, into plain zero, so that it is not
    // written with a sign.
    const AxisAndAngle& r = std::get<AxisAndAngle>(read);
    // An upward axis is drawn by its downward end, the cone with it.
    const Line axis = r.plunge < 0 ? Line{normalised_azimuth(r.trend + 180.0), -r.plunge} : Line{r.trend, r.plunge + 0.0};
    p.options.figure.small_circles.push_back({axis, r.degrees});
    return std::nullopt;
}

// Kept with the data set, so the cones go round its lines once they are read and turned. Sets made
// by --intersections or --rakes are lines too and are accepted.
std::optional<std::string> take_cone(Parsed& p, const std::string& value)
{
    auto& sets = p.options.figure.data_sets;
    if (sets.empty() || sets.back().kind != DataKind::lines)
        return "--cone is drawn about each line of the data set before it, not "
               + (sets.empty() ? std::string("before any") : "about the planes of " + sets.back().source)
               + ": give it after --lines, --line, --intersections or --rakes";
    // The angle lies strictly between 0 and 180; giving the option again adds another cone instead
    // of being refused.
    const auto angle = angle_number(trimmed(value));
    if (!angle || !(*angle > 0 && *angle < 180))
        return "--cone takes a half-angle between 0 and 180 degrees, such as 30, not " + quoted_argument(value);
    // The message above tells an empty command line from a set of planes, so sets is known to have
    // a last element of lines here.
    sets.back().cones.push_back(*angle);
    return std::nullopt;
}

// A data set of lines made from the planes of the data set before it.
std::optional<std::string> add_derived(Parsed& p, Derived derived, const char* option)
{
    // Adds an empty set of lines that points back at the planes it is made from. The lines
    // themselves cannot be made yet, as no file has been read. From here on the new set is the
    // last one, so a style or turn that follows applies to it and no longer to the planes.
    auto& sets = p.options.figure.data_sets;
    // False for an empty list as well, so both checks below also make sure that there is a last
    // set to refer to.
    const bool planes = !sets.empty() && sets.back().kind == DataKind::planes;
    if (derived == Derived::intersections && !planes)
        return std::string(option) + " is for the data set of planes before it: give it after --planes or --plane";
    // Inline planes are refused because a rake comes from a column, which only a file has.
    if (derived == Derived::rakes && (!planes || sets.back().given_inline()))
        return std::string(option) + " is for the file of planes before it, whose rake column it reads: give it "
               "after --planes FILE";
    DataSet set;
    set.kind = DataKind::lines;
    set.derived = derived;
    // An index and not a pointer, since adding sets can move them in memory. Sets are only ever
    // appended while parsing, so the index stays right, and it is always lower than the new set's
    // own.
    set.derived_from = sets.size() - 1;
    if (derived == Derived::rakes) {
        // Tells the reading of the planes' file to read its rake column too; that file is read
        // once for both sets.
        sets.back().reading.rakes = true;
        set.source = "rakes in " + sets.back().source;
    } else {
        set.source = "\u03b2";
    }
    sets.push_back(std::move(set));
    return std::nullopt;
}

// The order of the rows is the order of the usage and the help. A row's index also serves as its
// getopt code and as its place in the list of counts, so rows can be added or moved freely as long
// as nothing stores an index of its own. Lambdas here capture nothing, as they have to turn into
// plain function pointers.
const OptionSpec option_table[] = {
    {"step", 0, "TEXT", Targets::all, nullptr,
     "the step in whole degrees, read as the window's step field reads it\n"
     "(default \"10\"); example: --step 5, or --step '$0A' for 10; a text with\n"
     "anything after its number (7.5, 1e9, '10 ') is refused",
     [](Parsed& p, const std::string& value) {
         // Kept as text, as the window's field keeps it. check_together turns it into a number
         // only to compare it with --major.
         p.options.step = value;
         return number_text_error("--step", value, true);
     }},
    {"radius", 0, "TEXT", Targets::all, nullptr,
     "the printed radius in centimetres, read as the radius field reads it\n"
     "(default \"8\"); used by the paper and printer targets; example: --radius 7.5;\n"
     "a text with anything after its number (7,5, '7.5 ', 7.5cm) is refused",
     [](Parsed& p, const std::string& value) {
         // Stored before it is checked; a refused value does no harm, because a reason returned
         // here stops the run once the line has been read.
         p.options.radius = value;
         return number_text_error("--radius", value, false);
     }},
    {"target", 0, "screen|paper|printer", Targets::all, nullptr,
     "screen: the 680 x 680 picture of the window at a radius of 300 pixels\n"
     "(default); paper: the printed page's drawing at true size, 117.66 units\n"
     "per centimetre on a landscape A4 sheet with no margins; printer: exactly\n"
     "the page the window's Print sends to the default printer, on its paper,\n"
     "inside its margins, at 300 units per inch; example: --target paper",
     [](Parsed& p, const std::string& value) -> std::optional<std::string> {
         const auto named = target_named(value);
         if (!named)
             return not_one_of("--target", "screen, paper or printer", value);
         // May still be changed at the end: --print sets the printer target by itself, and refuses
         // any other target given beside it.
         p.options.target = *named;
         return std::nullopt;
     }},
    {"format", 0, "png|svg|pdf|trace|density", Targets::all, nullptr,
     "the kind of file; by default the output file's extension (.png, .svg,\n"
     ".pdf, .trace, .csv for density), else trace. trace lists the drawing\n"
     "operations, one a line, in device units; density writes the grid of\n"
     "--contours as CSV, a node within the outer circle a row:\n"
     "x,y,trend,plunge,density, x and y in the target's device units (the\n"
     "trace's); example: --format svg",
     [](Parsed& p, const std::string& value) -> std::optional<std::string> {
         const auto named = format_named(value);
         if (!named)
             return not_one_of("--format", "png, svg, pdf, trace or density", value);
         p.options.format = *named;
         // Keeps the output file's extension from deciding: --format pdf -o net.svg writes a PDF
         // into that file. Messages about the density grid use it too, to name what the user
         // actually typed.
         p.format_given = true;
         return std::nullopt;
     }},
    {"projection", 0, "equal-angle|equal-area", Targets::all,
     "\nHow the net is drawn (screen and paper targets):\n",
     "equal-angle: the stereographic (Wulff) net (default); equal-area: the\n"
     "Lambert (Schmidt) net, same lines, areas kept; example: --projection equal-area",
     [](Parsed& p, const std::string& value) -> std::optional<std::string> {
         if (value != "equal-angle" && value != "equal-area")
             return not_one_of("--projection", "equal-angle or equal-area", value);
         // The check above leaves just two possible texts, so one comparison settles which it is.
         p.options.figure.projection = value == "equal-area" ? Projection::equal_area : Projection::equal_angle;
         return std::nullopt;
     }},
    {"hemisphere", 0, "lower|upper", Targets::all, nullptr,
     "where the data are seen, from above, north up: lower, each line by its\n"
     "downward end and each plane by the lower half of its great circle\n"
     "(default); upper, by the upward end and the upper half: every data set,\n"
     "cone, statistics' mark and contour turned half a turn about the centre,\n"
     "\"upper hemisphere\" written under the net and \"hemisphere upper\" atop\n"
     "the trace, whose datum lines, as --stats, still name each orientation by\n"
     "its downward end; the net is the same; example: --hemisphere upper",
     [](Parsed& p, const std::string& value) -> std::optional<std::string> {
         if (value != "lower" && value != "upper")
             return not_one_of("--hemisphere", "lower or upper", value);
         // Stored for the whole figure, so it applies to every data set wherever it stands on the
         // command line.
         p.options.figure.hemisphere = value == "upper" ? Hemisphere::upper : Hemisphere::lower;
         return std::nullopt;
     }},
    {"major", 0, "N", Targets::screen_and_paper, nullptr,
     "meridians and parallels at multiples of N degrees (a multiple of the\n"
     "step) take the major pen, the others the minor one; example: --major 10",
     [](Parsed& p, const std::string& value) -> std::optional<std::string> {
         const char* first = value.data();
         const char* last = first + value.size();
         // Reads straight into the option. Zero stands for no major lines in the later checks, so
         // a value of 0 is refused here rather than accepted as a way of saying none.
         const auto [end, error] = std::from_chars(first, last, p.options.major);
         // Only the number itself is judged here. Whether it is a multiple of the step waits for
         // check_together, because --step may come later.
         if (error != std::errc{} || end != last || p.options.major <= 0)
             return "--major takes a whole number of degrees that is a multiple of the step, not \"" + value + "\"";
         return std::nullopt;
     }},
    {"labels", 0, "all|major|none|azimuth", Targets::screen_and_paper, nullptr,
     "which parallels are labelled (default all; major needs --major), or\n"
     "azimuth: the outer circle labelled 0 to 330 clockwise from N, every 30\n"
     "degrees, in place of the parallels' values",
     [](Parsed& p, const std::string& value) -> std::optional<std::string> {
         // The value major is accepted here even if --major has not been seen yet; check_together
         // asks for it once the whole line is known.
         if (value == "all") p.options.labels = Labels::all;
         else if (value == "major") p.options.labels = Labels::major;
         else if (value == "none") p.options.labels = Labels::none;
         else if (value == "azimuth") p.options.labels = Labels::azimuth;
         else return not_one_of("--labels", "all, major, none or azimuth", value);
         return std::nullopt;
     }},
    {"ticks", 0, nullptr, Targets::screen_and_paper, nullptr,
     "ticks on the outer circle every degree, longer every 5 and 10 degrees",
     switch_on<&Options::ticks>},
    {"line-width", 0, "MM", Targets::all, nullptr,
     "the minor pen on paper, in millimetres (default one unit, 0.085 mm);\n"
     "after a data set, the width of its lines and symbols' outlines (pixels\n"
     "on screen; default 0.25 mm, 1 pixel)",
     [](Parsed& p, const std::string& value) -> std::optional<std::string> {
         // One option with two meanings, told apart by its place: before any data set it is also
         // the net's pen, after one it is the width of that set's lines.
         const auto width = millimetres(value);
         if (!width)
             return "--line-width takes a width in millimetres, not \"" + value + "\"";
         // Given before any data set, the width goes both here and into the shared style below.
         // Having a value here is also what limits that use to the paper target.
         if (p.options.figure.data_sets.empty())
             p.options.line_width_mm = width;
         return set_style(p, &DataStyle::line_width, *width, "--line-width");
     }, true},
    {"major-width", 0, "MM", Targets::paper, nullptr,
     "the major pen on paper (default three times the minor); on screen the\n"
     "major pen is 2 pixels",
     [](Parsed& p, const std::string& value) -> std::optional<std::string> {
         // Left empty when the text is unusable, which the next test relies on; a usable width is
         // always above zero.
         p.options.major_width_mm = millimetres(value);
         if (!p.options.major_width_mm)
             return "--major-width takes a width in millimetres, not \"" + value + "\"";
         return std::nullopt;
     }},
    {"paper", 0, "a4|letter|a3|legal|WxHmm", Targets::paper, "\nThe paper target's sheet:\n",
     "the paper (default a4); example: --paper 250x353mm",
     [](Parsed& p, const std::string& value) -> std::optional<std::string> {
         const auto named = paper_named(value);
         if (!named)
             return "--paper takes a4, letter, a3, legal or a size such as 250x353mm, not \"" + value + "\"";
         // Replaces the whole sheet, name and both sides, so no part of the default paper is left
         // over.
         p.options.paper = *named;
         return std::nullopt;
     }},
    {"orientation", 0, "landscape|portrait", Targets::paper, nullptr, "(default landscape)",
     [](Parsed& p, const std::string& value) -> std::optional<std::string> {
         if (value != "landscape" && value != "portrait")
             return not_one_of("--orientation", "landscape or portrait", value);
         // Applied to a sheet whose shorter side comes first, so it means the same for named
         // papers and for sizes typed in either order.
         p.options.portrait = value == "portrait";
         return std::nullopt;
     }},
    {"place", 0, "left|centre", Targets::paper, nullptr,
     "left: the centre radius + 2 cm from the left edge and 10.5 cm from the\n"
     "top, as printed (default); centre: at the centre of the sheet (with a\n"
     "legend under it, the two together)",
     [](Parsed& p, const std::string& value) -> std::optional<std::string> {
         if (value != "left" && value != "centre")
             return not_one_of("--place", "left or centre", value);
         p.options.centred = value == "centre";
         return std::nullopt;
     }},
    {"caption", 0, nullptr, Targets::paper, nullptr, "a line under the net telling its projection, step and radius",
     switch_on<&Options::caption>},
    {"allow-clip", 0, nullptr, Targets::paper, nullptr,
     "write a net that runs off the sheet; without it a net whose lines,\n"
     "labels or caption come closer than 5 mm to an edge (what printers\n"
     "cannot print on) is an error that tells the largest radius that fits",
     switch_on<&Options::allow_clip>},
    {"planes", 0, "FILE", Targets::all, "\nMeasurements drawn over the net (every target):\n",
     "planes from a file ('-': standard input), one a row: dip direction and\n"
     "dip, or strike and dip by the right-hand rule (a strike column, or\n"
     "--strike). Fields are separated by commas, semicolons, tabs or blanks:\n"
     "a file has one, which its first row tells; where it is not a comma, a\n"
     "decimal comma is read (120,5;45,2). Quoted fields as in CSV, # comments,\n"
     "an optional header naming the columns in any case, with or without\n"
     "blanks, _ or - (dip direction, dipdir, dd, dip azimuth or azimuth; dip\n"
     "or dip angle; strike; trend, azimuth or bearing; plunge or inclination;\n"
     "rake or pitch, read with --rakes; others are left alone unless\n"
     "--columns names them); without one, each row holds the two angles and\n"
     "nothing else (a row with more is refused, never guessed at). Rows whose\n"
     "orientation is left empty are passed over and counted on standard\n"
     "error. UTF-8, or UTF-16 with its byte-order mark. Azimuths may be\n"
     "bearings such as N30E, dips may name their side (45SE). Drawn as great\n"
     "circles, lower hemisphere (or --hemisphere), north up; example: --planes\n"
     "bedding.csv",
     [](Parsed& p, const std::string& value) { return add_data_set(p, DataKind::planes, value, false); }, true},
    {"lines", 0, "FILE", Targets::all, nullptr,
     "lines from a file, trend and plunge a row (an upward plunge is drawn as\n"
     "its downward opposite), read as --planes reads; example: --lines lin.csv",
     [](Parsed& p, const std::string& value) { return add_data_set(p, DataKind::lines, value, false); }, true},
    {"plane", 0, "DD/D", Targets::all, nullptr, "one plane given inline; example: --plane 120/45; planes given one\nafter another are one data set, named \"planes\"",
     [](Parsed& p, const std::string& value) { return add_data_set(p, DataKind::planes, value, true); }, true},
    {"line", 0, "T/P", Targets::all, nullptr, "one line given inline; example: --line 30/20; lines given one after\nanother are one data set, named \"lines\"",
     [](Parsed& p, const std::string& value) { return add_data_set(p, DataKind::lines, value, true); }, true},
    {"strike", 0, nullptr, Targets::all, nullptr,
     "planes whose columns are not named are strike/dip (right-hand rule)",
     [](Parsed& p, const std::string&) -> std::optional<std::string> {
         // Always set on the options shared by every file, even after a data set. check_together
         // copies it to them all, so unlike --columns it cannot be given for one file alone.
         p.options.reading.strike = true;
         return std::nullopt;
     }},
    {"columns", 0, "ROLE=COLUMN,...", Targets::all, nullptr,
     "the columns of the file given just before (of every file when given\n"
     "before any) that hold the orientation, for names a header may give\n"
     "that are not known: ROLE is dip_direction, strike, dip, trend, plunge or\n"
     "rake; COLUMN a header's name (case, blanks, _ and - left aside) or a\n"
     "place from 1 in rows without a header; example: --columns\n"
     "dip_direction=Fallrichtung,dip=Fallwinkel, or --columns dip_direction=3,dip=4",
     take_columns, true},
    {"where", 0, "COLUMN=VALUE,...", Targets::all, nullptr,
     "read only the rows whose column holds one of the values (compared as\n"
     "header names are), of the file given just before: planes and lines\n"
     "from one notebook; example: --planes notebook.csv --where Type=bedding,S0\n"
     "--lines notebook.csv --where Type=lineation",
     take_where, true},
    {"label", 0, "COLUMN", Targets::all, nullptr,
     "write each measurement's text in that column beside its symbol (a great\n"
     "circle's at its lowest point); example: --label Station",
     [](Parsed& p, const std::string& value) {
         // The member is fixed at compile time and the option's name passed for the messages; a
         // lambda is needed because the table's functions take two arguments.
         return take_column_option<&ReadingOptions::label>(p, value, "--label");
     }, true},
    {"colour-by", 0, "COLUMN", Targets::all, nullptr,
     "split the data set into one a value of that column, each in the next\n"
     "colour, with a legend entry of its own (\"bedding: S0 (12)\"); example:\n"
     "--colour-by Type",
     [](Parsed& p, const std::string& value) {
         // A data set split this way cannot also have contours of its own. That is refused at the
         // end, when shared column options have been handed down.
         return take_column_option<&ReadingOptions::group>(p, value, "--colour-by");
     }, true},
    {"as", 0, "circles|poles|both", Targets::all, "\nThe style of the data set given just before (of every data set when given\nbefore any):\n",
     "planes as great circles (default), as their poles, or both",
     [](Parsed& p, const std::string& value) -> std::optional<std::string> {
         // Before any data set the option is allowed, as it then sets the shared style, which may
         // reach planes given later. Lines made by --intersections or --rakes count as lines here.
         if (!p.options.figure.data_sets.empty() && p.options.figure.data_sets.back().kind != DataKind::planes)
             return std::string("--as is for planes, not for the lines given before it");
         // The longer spelling is accepted as well, though neither the help nor the error message
         // lists it.
         if (value == "circles" || value == "great-circles")
             return set_style(p, &DataStyle::as, PlaneDrawing::great_circles, "--as");
         if (value == "poles")
             return set_style(p, &DataStyle::as, PlaneDrawing::poles, "--as");
         if (value == "both")
             return set_style(p, &DataStyle::as, PlaneDrawing::both, "--as");
         return not_one_of("--as", "circles, poles or both", value);
     }, true},
    {"symbol", 0, "NAME", Targets::all, nullptr,
     "circle, square, triangle, diamond, cross, plus or dot (default circle\n"
     "for poles, triangle for lines)",
     [](Parsed& p, const std::string& value) -> std::optional<std::string> {
         // Static, so the table is built once and not at each use; the names must match the list
         // in the refusal below and in the help.
         static const std::pair<const char*, Symbol> names[] = {
             {"circle", Symbol::circle}, {"square", Symbol::square}, {"triangle", Symbol::triangle},
             {"diamond", Symbol::diamond}, {"cross", Symbol::cross}, {"plus", Symbol::plus}, {"dot", Symbol::dot}};
         for (const auto& [name, symbol] : names)
             if (value == name)
                 return set_style(p, &DataStyle::symbol, symbol, "--symbol");
         return not_one_of("--symbol", "circle, square, triangle, diamond, cross, plus or dot", value);
     }, true},
    {"symbol-size", 0, "MM", Targets::all, nullptr,
     "the symbols' size in millimetres, in pixels on screen (default 2 mm, 6 pixels)",
     [](Parsed& p, const std::string& value) -> std::optional<std::string> {
         // The same range serves both units, so on screen the number is taken as pixels but still
         // has to be above 0 and at most 1000.
         const auto size = millimetres(value);
         if (!size)
             return "--symbol-size takes a size in millimetres (pixels on screen), not \"" + value + "\"";
         return set_style(p, &DataStyle::symbol_size, *size, "--symbol-size");
     }, true},
    {"colour", 0, "NAME|#RRGGBB", Targets::all, nullptr,
     "the data set's colour: an SVG colour name or #RRGGBB; by default each\n"
     "data set takes the next of a palette that readers who do not see every\n"
     "colour tell apart (#0072b2, #d55e00, #009e73, #cc79a7, #e69f00,\n"
     "#56b4e9, black), as the window's do",
     [](Parsed& p, const std::string& value) -> std::optional<std::string> {
         const auto colour = colour_named(value);
         if (!colour)
             return "--colour takes a colour name such as red or a value such as #1f77b4, not \"" + value + "\"";
         return set_style(p, &DataStyle::colour, *colour, "--colour");
     }, true},
    {"name", 0, "TEXT", Targets::all, nullptr, "the data set's name in the legend (default its file's name)",
     [](Parsed& p, const std::string& value) -> std::optional<std::string> {
         // Any text is accepted, an empty one too, since there is no form a name has to follow.
         return set_style(p, &DataStyle::name, value, "--name");
     }, true},
    {"mark-colour", 0, "NAME|#RRGGBB", Targets::all, nullptr,
     "the colour of the data set's mean, fold axis and pi-girdle (default\n"
     "black), drawn over an outline of black or white, whichever contrasts\n"
     "with it; example: --mark-colour '#cc0000'",
     [](Parsed& p, const std::string& value) -> std::optional<std::string> {
         const auto colour = colour_named(value);
         if (!colour)
             return "--mark-colour takes a colour name such as red or a value such as #1f77b4, not \"" + value + "\"";
         // A separate part of the style from --colour, so a data set can have both without either
         // counting as a repeat.
         return set_style(p, &DataStyle::mark_colour, *colour, "--mark-colour");
     }, true},
    {"rotate", 0, "T/P/ANGLE", Targets::all,
     "\nTurning the data set given just before (every data set when given before\nany; in the order given), and lines made from planes (every target):\n",
     "turn the measurements by ANGLE degrees (-360 to 360) about the axis of\n"
     "trend T and plunge P, clockwise as seen looking down the axis in the\n"
     "direction it plunges; what is drawn, counted, contoured and summed is\n"
     "the turned data, and the trace's datum lines give it; --stats lists\n"
     "the turns of each data set; example: --rotate 30/20/45",
     take_rotate, true},
    {"unfold", 0, "DD/D", Targets::all, nullptr,
     "turn the measurements so that the bedding DD/D becomes horizontal: about\n"
     "its strike, by its dip; example: --planes limbs.csv --unfold 120/40",
     take_unfold, true},
    {"unplunge", 0, "T/P", Targets::all, nullptr,
     "turn the measurements so that the line T/P (a fold axis) becomes\n"
     "horizontal at trend T: about the horizontal line square to it, by its\n"
     "plunge; example: --unplunge 30/20",
     take_unplunge, true},
    {"intersections", 0, nullptr, Targets::all, nullptr,
     "the line in which each pair of the planes of the data set before it\n"
     "meet (the beta-diagram of a fold's bedding), as a data set of lines of\n"
     "its own named with the Greek beta, styled, contoured and reckoned as\n"
     "any; pairs closer than 1 degree to parallel are left out and counted\n"
     "on standard error; at most 1000000 pairs; example: --planes bedding.csv\n"
     "--intersections",
     [](Parsed& p, const std::string&) { return add_derived(p, Derived::intersections, "--intersections"); }, true},
    {"rakes", 0, nullptr, Targets::all, nullptr,
     "the line each row of the planes file before it gives by its rake (a\n"
     "rake or pitch column, or --columns rake=NAME): 0 to 180 degrees in the\n"
     "plane from its strike by the right-hand rule, or a pitch with the side of\n"
     "the strike it is measured from (35NE); as a data set of lines of its\n"
     "own, named \"rakes in FILE\", turned with its planes; rows without a\n"
     "rake keep their plane and are counted on standard error; example:\n"
     "--planes faults.csv --rakes",
     [](Parsed& p, const std::string&) { return add_derived(p, Derived::rakes, "--rakes"); }, true},
    {"cone", 0, "ANGLE", Targets::all, nullptr,
     "a small circle of half-angle ANGLE (0 to 180) about each line of the\n"
     "data set before it, in its colour; where a cone rises above the\n"
     "horizontal it goes on from the opposite side of the net, as the lines\n"
     "it stands for do; example: --line 30/20 --cone 25",
     take_cone, true},
    {"small-circle", 0, "T/P/ANGLE", Targets::all, nullptr,
     "a small circle of half-angle ANGLE (0 to 180) about the axis T/P, in\n"
     "black; each small circle is marked \"small_circle T P ANGLE\" in the\n"
     "trace; example: --small-circle 30/20/40",
     take_small_circle, true},
    {"contours", 0, "schmidt|kamb|exponential-kamb", Targets::all,
     "\nDensity and statistics of the measurements (every target):\n",
     "contour the density (planes by their poles, lines as they are) on the\n"
     "net's projection: given before any data set, of all the data sets\n"
     "together, in black; given after one, of that set alone, in its colour\n"
     "(give it after each set to contour). schmidt counts in a cone of 1 % of\n"
     "the hemisphere, in % per 1 % area; kamb in Kamb's cone of three\n"
     "standard deviations, in multiples of sigma; exponential-kamb weighs\n"
     "each datum by exp(k (|cos t| - 1)), k = 2 (1 + n / 9), t its angle to\n"
     "the node, in multiples of sigma as kamb but smooth where kamb's counts\n"
     "step. Each contour is marked \"contour LEVEL\" in the trace, \"contour\n"
     "LEVEL K\" for the Kth data set's alone; example: --contours kamb",
     [](Parsed& p, const std::string& value) -> std::optional<std::string> {
         // The one option that starts a density: --grid, --levels and --fill only adjust one, and
         // are refused at the end when no method was given to go with them.
         static const std::pair<const char*, DensityMethod> names[] = {
             {"schmidt", DensityMethod::schmidt},
             {"kamb", DensityMethod::kamb},
             {"exponential-kamb", DensityMethod::exponential_kamb}};
         for (const auto& [name, method] : names)
             if (value == name)
                 return set_contours(p, &ContourOptions::method, method, "--contours");
         return not_one_of("--contours", "schmidt, kamb or exponential-kamb", value);
     }, true},
    {"grid", 0, "N", Targets::all, nullptr,
     "the density's grid: N x N nodes over the outer circle's square, from\n"
     "2 to 1001 (default 101); as --contours, before any data set for every\n"
     "density, after one for that set's; example: --grid 201",
     [](Parsed& p, const std::string& value) -> std::optional<std::string> {
         const auto size = whole_number(value);
         // Both limits are allowed. The constants are used in the message too, so that it stays
         // true if they change; the help's text has them written out and does not follow.
         if (!size || *size < smallest_grid || *size > largest_grid)
             return "--grid takes a whole number of nodes from " + std::to_string(smallest_grid) + " to "
                    + std::to_string(largest_grid) + ", not \"" + value + "\"";
         return set_contours(p, &ContourOptions::grid_size, *size, "--grid");
     }, true},
    {"levels", 0, "LIST", Targets::all, nullptr,
     "the contour levels in the method's unit, rising, separated by commas\n"
     "(default: whole steps up to the highest density, 1, 2, 5, 10 ... % for\n"
     "schmidt, 2, 4, 10 ... sigma for kamb and exponential-kamb); as\n"
     "--contours, before any data set for every density, after one for that\n"
     "set's; example: --levels 2,4,6,8",
     [](Parsed& p, const std::string& value) -> std::optional<std::string> {
         auto levels = levels_from(value);
         if (auto* reason = std::get_if<std::string>(&levels))
             return *reason;
         // Moves the list out of the variant, which is safe as the reason has been ruled out and
         // levels is not used again.
         return set_contours(p, &ContourOptions::levels, std::get<std::vector<double>>(std::move(levels)), "--levels");
     }, true},
    {"fill", 0, nullptr, Targets::all, nullptr,
     "fill the bands between the levels, light to dark (yellow to red, in\n"
     "order in grey too), under the net, the contour lines and the data; as\n"
     "--contours, before any data set for every density, after one for that\n"
     "set's (a set's bands cover those drawn before); each band is marked\n"
     "\"band LOWER UPPER\" in the trace (UPPER inf for the last)",
     [](Parsed& p, const std::string&) { return set_contours(p, &ContourOptions::fill, true, "--fill"); }, true},
    {"girdle", 0, nullptr, Targets::all, nullptr,
     "for each data set of planes, the pi-girdle (the great circle whose pole\n"
     "is the least eigenvector of the poles' orientation tensor) and that\n"
     "pole, the fold axis, marked by a square, in the mark colour; in the\n"
     "trace \"girdle\" and \"axis T P\". Poles that leave it undefined (fewer\n"
     "than two, or no single least eigenvector) are told on standard error,\n"
     "the rest drawn",
     figure_switch_on<&FigureRequest::girdle>},
    {"mean", 0, nullptr, Targets::all, nullptr,
     "for each data set, Fisher's mean direction of its lines, or of its\n"
     "planes' poles, taken as axes (each turned to the side of the principal\n"
     "axis), marked by a diamond in the mark colour, and its 95 % confidence\n"
     "cone (alpha95) as a small circle; in the trace \"mean T P\". Data that\n"
     "leave either undefined (the cone for fewer than two or all alike) are\n"
     "told on standard error, the rest drawn",
     figure_switch_on<&FigureRequest::mean>},
    {"stats", 0, "FILE", Targets::all, nullptr,
     "also write the statistics of each data set as JSON: the orientation\n"
     "tensor's eigenvalues and eigenvectors, Woodcock's K and C, Fisher's\n"
     "mean, R, kappa and alpha95 (of planes, their poles'), for planes the\n"
     "fold axis; null where undefined. Written as -o writes a file; '-': a\n"
     "table to read on standard error; example: --stats bedding.json",
     [](Parsed& p, const std::string& value) -> std::optional<std::string> {
         // An empty text is how the options say that no statistics were asked for, so an empty
         // file name would be passed over in silence if it were not refused.
         if (value.empty())
             return std::string("--stats takes a file name, or '-' for standard error");
         p.options.stats = value;
         return std::nullopt;
     }},
    {"net", 0, "full|none", Targets::all, "\nThe figure:\n",
     "none: an overlay to lay over a printed net of the same radius: the\n"
     "outer circle with short marks outside N, E, S and W, a cross at the\n"
     "centre, \"N\", and --ticks and --labels azimuth when given (default full)",
     [](Parsed& p, const std::string& value) -> std::optional<std::string> {
         if (value != "full" && value != "none")
             return not_one_of("--net", "full or none", value);
         // Concerns the net's lines only; the outer circle and the marks that the help names are
         // drawn in either case.
         p.options.figure.grid = value == "full";
         return std::nullopt;
     }},
    {"rose", 0, nullptr, Targets::all, nullptr,
     "in place of the net, a rose diagram of the data sets' strikes (planes,\n"
     "dip direction - 90 degrees, counted at both ends, so that their rose is\n"
     "symmetric) and trends (lines), in bins of --bin degrees from N clockwise:\n"
     "each bin's count a petal from the centre spanning it, the largest\n"
     "reaching the outer circle of the net of that radius and place, rings at\n"
     "round counts labelled with them, N at the top. One data set is drawn in\n"
     "filled petals outlined in black, several in outlined petals, each in its\n"
     "colour and line width; --colour, --line-width, --name, --legend,\n"
     "--caption and --net-colour (the rings) apply, the net's and the\n"
     "symbols' options and the density's and statistics' figures do not. The\n"
     "trace writes \"petals K\" before the Kth data set's petals, \"petal FROM\n"
     "TO COUNT\" before each petal (an empty bin draws nothing and writes no\n"
     "line) and \"ring COUNT\" before each ring; example: --planes faults.csv\n"
     "--rose --bin 15",
     switch_on<&Options::rose>},
    {"bin", 0, "DEG", Targets::all, nullptr,
     "the rose's bins in whole degrees, from 0 (N) clockwise, a divisor of 360,\n"
     "and of 180 where planes are counted (default 10); an azimuth on an edge\n"
     "falls in the bin it begins, 360 in the first; example: --bin 15",
     [](Parsed& p, const std::string& value) -> std::optional<std::string> {
         const auto width = whole_number(value);
         // Checked against the full circle only, since it is not yet known whether planes will be
         // counted. A width of 8 passes, as 360 / 8 is 45, but rose_together refuses it beside
         // planes because 180 / 8 is 22.5.
         if (!width || !bins_tile(*width, 360))
             return "--bin takes a whole number of degrees that divides 360: " + bin_widths(360) + ", not "
                    + quoted_argument(value);
         p.options.bin = *width;
         return std::nullopt;
     }},
    {"rose-scale", 0, "area|linear", Targets::all, nullptr,
     "area: a petal's radius as the square root of its count, so that its area\n"
     "tells the count (default); linear: its radius as the count",
     [](Parsed& p, const std::string& value) -> std::optional<std::string> {
         if (value != "area" && value != "linear")
             return not_one_of("--rose-scale", "area or linear", value);
         // Stored as an optional with no value until given, so rose_together supplies the default
         // of area.
         p.options.rose_scale = value == "area" ? RoseScale::area : RoseScale::linear;
         return std::nullopt;
     }},
    {"net-colour", 0, "NAME|#RRGGBB", Targets::screen_and_paper, nullptr,
     "the colour of the net's lines (default black, and a light grey when\n"
     "measurements or contours are drawn over a full net, so that they read\n"
     "first); example: --net-colour black",
     [](Parsed& p, const std::string& value) -> std::optional<std::string> {
         const auto colour = colour_named(value);
         if (!colour)
             return "--net-colour takes a colour name such as black or a value such as #808080, not "" + value + """;
         p.options.figure.net_colour = *colour;
         return std::nullopt;
     }},
    {"legend", 0, nullptr, Targets::all, nullptr,
     "names each data set with its symbol and count, the girdles, fold axes\n"
     "and means drawn with their values (\"Fold axis 118/22\", \"Mean 296/15,\n"
     "alpha95 4.2 degrees\"), and the contour levels with their unit (and\n"
     "colours with --fill): on paper beside the net, or under it in columns\n"
     "where the sheet has no room beside; in the top-left corner on screen",
     figure_switch_on<&FigureRequest::legend>},
    {"font-size", 0, "PT", Targets::paper, nullptr,
     "the legend's and the labels' type on paper in whole points, from 6 to\n"
     "72 (default 8); example: --font-size 7",
     [](Parsed& p, const std::string& value) -> std::optional<std::string> {
         const auto points = whole_number(value);
         // Whole points only, so 7.5 is refused by whole_number before the limits are looked at;
         // both limits themselves are allowed.
         if (!points || *points < least_font_points || *points > most_font_points)
             return "--font-size takes whole points from " + std::to_string(least_font_points) + " to "
                    + std::to_string(most_font_points) + ", not \"" + value + "\"";
         p.options.figure.font_points = *points;
         return std::nullopt;
     }},
    {"print", 0, nullptr, Targets::all, nullptr,
     "print the printer target's page on the default printer, as the window's\n"
     "Print does, instead of writing a file",
     switch_on<&Options::print>},
    {nullptr, 'o', "FILE", Targets::all, "\n",
     "where to write; '-' or none: standard output; example: -o net.pdf\n"
     "A regular file is replaced whole once the net is written, or left as it\n"
     "was: one in a folder you cannot write to is refused, never written in\n"
     "place. A file you may not write is refused, and a dangling symbolic\n"
     "link makes the file it points to, as the shell's > does.\n"
     "/dev/stdout, /dev/stderr, /dev/fd/N and /proc/self/fd/N are written\n"
     "through the descriptor the shell opened, so >> appends. Devices, pipes\n"
     "and sockets are written in place. PNG and PDF are not written to a terminal.\n"
     "No output may name another output or a file that is read.",
     [](Parsed& p, const std::string& value) -> std::optional<std::string> {
         // An empty name would look the same as no -o at all, for which main writes to standard
         // output; refusing it keeps a script's empty variable from sending the drawing there.
         if (value.empty())
             return std::string("-o takes a file name, or '-' for standard output");
         p.options.output = value;
         return std::nullopt;
     }},
    {"help", 'h', nullptr, Targets::all, nullptr, "this text",
     [](Parsed& p, const std::string&) -> std::optional<std::string> {
         // Set without looking at what was there, while --version gives way to an earlier request.
         // Together this makes help win over version in either order.
         p.request = Request::help;
         return std::nullopt;
     },
     true, false},
    {"version", 0, nullptr, Targets::all, nullptr, "the program's version",
     [](Parsed& p, const std::string&) -> std::optional<std::string> {
         // Leaves an earlier --help in force.
         if (p.request == Request::draw)
             p.request = Request::version;
         return std::nullopt;
     },
     true, false},
};

// Taken from the table itself, so the counts, the codes and the loops below follow when a row is
// added.
constexpr std::size_t option_count = std::size(option_table);

// How the usage and the help name an option: "--step TEXT", "-o FILE", "-h, --help".
std::string label_of(const OptionSpec& entry)
{
    // The short name goes first and the long one after a comma if both exist; the argument follows
    // the last of them and is shown once.
    std::string label;
    if (entry.short_name != 0)
        label += std::string("-") + entry.short_name;
    if (entry.name != nullptr)
        label += (label.empty() ? "--" : ", --") + std::string(entry.name);
    if (entry.argument != nullptr)
        label += std::string(" ") + entry.argument;
    return label;
}

// How error messages name an option: its long name, else its short one.
std::string name_of(const OptionSpec& entry)
{
    // A row needs at least one of the two names; with neither, the message would show a zero
    // character after the dash.
    return entry.name != nullptr ? std::string("--") + entry.name : std::string("-") + entry.short_name;
}

// The name's extension, lower case, after the last dot of its last part.
std::string extension_of(const std::string& path)
{
    // Only the part after the last slash counts, so a dot in a folder's name, as in out.d/net,
    // gives no extension.
    const std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    const auto dot = name.find_last_of('.');
    if (dot == std::string::npos)
        return {};
    // A name that ends in a dot gives an empty extension, which the caller treats as none.
    std::string extension = name.substr(dot + 1);
    // Lowers the ASCII letters by hand, which does not depend on the locale; the known extensions
    // need no more.
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return extension;
}

// A rose diagram in place of the net, with what the command line gives it
// and without what it does not draw.
template <class WasGiven>
std::optional<std::string> rose_together(Parsed& parsed, const WasGiven& was_given)
{
    // Called once the format has been settled from the option or the extension, which the density
    // check here needs, and before any contours are put together.
    Options& options = parsed.options;
    // Without --rose the options that shape it are refused instead of ignored, so that a forgotten
    // --rose is noticed.
    if (!options.rose) {
        for (const char* name : {"bin", "rose-scale"})
            if (was_given(name))
                return "--" + std::string(name) + " is for the rose diagram: give --rose too";
        return std::nullopt;
    }
    // Each row pairs an option with the end of the sentence that refuses it: "the rose diagram
    // draws no symbols". An option added to the table that a rose does not draw needs a row here,
    // or it is accepted and has no effect.
    static constexpr struct {
        const char* name;
        const char* why;
    } not_drawn[] = {
        {"step", "has no net, whose step that is"},
        {"projection", "projects nothing"},
        {"hemisphere", "counts azimuths, which lie on neither hemisphere"},
        {"net", "is drawn in place of the net"},
        {"major", "has no net's lines"},
        {"major-width", "has no net's lines"},
        {"labels", "labels its rings with their counts"},
        {"ticks", "has no net's ticks"},
        {"contours", "counts azimuths, not densities"},
        {"grid", "counts azimuths, not densities"},
        {"levels", "counts azimuths, not densities"},
        {"fill", "counts azimuths, not densities"},
        {"girdle", "draws no statistics' figures"},
        {"mean", "draws no statistics' figures"},
        {"mark-colour", "draws no statistics' figures"},
        {"cone", "draws no circles on the sphere"},
        {"small-circle", "draws no circles on the sphere"},
        {"as", "draws the strikes of planes, neither great circles nor poles"},
        {"symbol", "draws no symbols"},
        {"symbol-size", "draws no symbols"},
        {"label", "draws no symbols to label"},
    };
    // Goes by what was typed, not by the values, so even --net full, which is the default, is
    // refused beside --rose. The first row that matches is the one reported, whatever the order on
    // the command line.
    for (const auto& [name, why] : not_drawn)
        if (was_given(name))
            return "--rose and --" + std::string(name) + " cannot be given together: the rose diagram " + why;
    if (options.format == Format::density)
        return std::string("--rose draws a picture, and ")
               + (parsed.format_given ? "--format density" : "a .csv output")
               + " is the density grid of --contours: give --format png, svg, pdf or trace";
    const auto& sets = options.figure.data_sets;
    if (sets.empty())
        return std::string("--rose needs measurements: give --planes, --lines, --plane or --line");
    // An unset --bin falls back on the default held in RoseRequest, so the width is written down
    // in one place.
    const std::int32_t bin = options.bin.value_or(RoseRequest{}.bin_degrees);
    const bool planes =
        std::any_of(sets.begin(), sets.end(), [](const DataSet& set) { return set.kind == DataKind::planes; });
    // A plane's strike is counted at both ends, half a circle apart, and the two must fall at the
    // same place in their bins for the rose to be symmetric. A width of 24 divides 360 but puts
    // 7.5 bins in 180, so it is refused here and still allowed for lines alone.
    if (planes && !bins_tile(bin, 180))
        return "--bin " + std::to_string(bin)
               + " does not divide 180, and the strikes of planes are counted at both ends: give one of "
               + bin_widths(180);
    // Having a value here is what tells the figure to be a rose. It is set last, after each check
    // has passed.
    options.figure.rose = RoseRequest{bin, options.rose_scale.value_or(RoseScale::area)};
    return std::nullopt;
}

// The checks that need the whole command line.
std::optional<std::string> check_together(Parsed& parsed, const std::vector<int>& given)
{
    // The order of the steps matters: the target and then the format are settled first, as later
    // checks read them, and the shared turns and reading options are handed down before the check
    // that needs the merged result. It changes the parsed options as well as checking them, so it
    // must run just once.
    Options& options = parsed.options;
    // Looks an option up by its long name and answers from the counts. A name that is not in the
    // table gives false without complaint, so a misspelt one turns its check off.
    const auto was_given = [&given](const char* name) {
        for (std::size_t i = 0; i < option_count; ++i)
            if (option_table[i].name != nullptr && std::string_view(option_table[i].name) == name)
                return given[i] > 0;
        return false;
    };
    // --target is only looked at if it was typed, as its default is another target and would
    // otherwise clash with a plain --print.
    if (options.print) {
        if (was_given("target") && options.target != Target::printer)
            return std::string("--print prints the printer target's page: leave out --target, or give --target printer");
        if (!options.output.empty())
            return std::string("--print writes no file: leave out -o");
        // Set before the checks on targets below, so that options not meant for the printer are
        // refused under --print as well.
        options.target = Target::printer;
    }
    if (options.line_width_mm && options.target != Target::paper)
        return std::string("--line-width before any data set is the net's pen, for the paper target only");
    // A name without an extension, or no -o at all, keeps the format that was set by default. An
    // extension that is not known is an error and not a fallback: net.v2 is refused unless
    // --format is given.
    if (!parsed.format_given) {
        if (const std::string extension = extension_of(options.output); !extension.empty()) {
            const auto by_extension = format_of_extension(extension);
            if (!by_extension)
                return "cannot tell the format from \"." + extension
                       + "\": name a file ending in one of .png, .svg, .pdf, .trace, .csv, or give --format "
                         "png|svg|pdf|trace|density";
            options.format = *by_extension;
        }
    }
    if (auto reason = rose_together(parsed, was_given))
        return reason;
    // The densities asked for: every set together, then each set's own.
    const ContourOptions& common = options.common_contours;
    std::vector<ContourRequest>& contours = options.figure.contours;
    // Settles one density from three layers: the set's own value, then the shared one, then the
    // built-in default of 101 nodes, no levels and no fill. The request starts without a data set,
    // which means all of them together.
    const auto request_of = [&common](const ContourOptions& own, DensityMethod method) {
        return ContourRequest{method, own.grid_size.value_or(common.grid_size.value_or(101)),
                              own.levels.value_or(common.levels.value_or(std::vector<double>{})),
                              own.fill.value_or(common.fill.value_or(false)), std::nullopt};
    };
    // Passes empty options as the set's own, so that each part falls through to the shared ones.
    if (common.method)
        contours.push_back(request_of({}, *common.method));
    const auto& sets = options.figure.data_sets;
    // Entry i belongs to data set i, and the list is never longer than that of the sets, so
    // sets[i] is in range. The shared request, if any, comes first and these follow in the order
    // of their sets.
    for (std::size_t i = 0; i < options.set_contours.size(); ++i) {
        const ContourOptions& own = options.set_contours[i];
        if (own.method) {
            contours.push_back(request_of(own, *own.method));
            // Ties the request to its one set; left empty, it would take in all the data.
            contours.back().data_set = i;
            continue;
        }
        // Without a method of its own a set's grid, levels or fill would have nothing to act on,
        // even beside a shared --contours. An entry with no parts at all, left by the resizing in
        // set_contours, gives nullptr and is passed over.
        const char* part = own.grid_size ? "--grid" : own.levels ? "--levels" : own.fill ? "--fill" : nullptr;
        if (part != nullptr)
            return std::string(part) + " after " + sets[i].source + " is for its own --contours: give --contours after "
                   + sets[i].source + " too, or " + part + " before any data set";
    }
    const std::string give_contours = ": give --contours schmidt, kamb or exponential-kamb";
    // The CSV holds a single grid, so both none and several are refused, each with its own reason.
    if (options.format == Format::density && contours.size() != 1) {
        if (contours.empty())
            return std::string(parsed.format_given ? "--format density" : "a .csv output")
                   + " is the density grid of --contours" + give_contours;
        return std::string(parsed.format_given ? "--format density" : "a .csv output")
               + " writes one density grid, and --contours asks for " + std::to_string(contours.size())
               + ": give --contours once";
    }
    // Options given after a data set without its method were refused above, so what is caught here
    // are those given before any data set with no --contours anywhere.
    for (const char* name : {"grid", "levels", "fill"})
        if (was_given(name) && contours.empty())
            return "--" + std::string(name) + " is for --contours" + give_contours;
    // Tells whether any data set is of the given kind; with no sets at all the answer is false,
    // which gives --girdle its refusal without a test of its own.
    const auto holds = [&options](DataKind kind) {
        return std::any_of(options.figure.data_sets.begin(), options.figure.data_sets.end(),
                           [kind](const DataSet& set) { return set.kind == kind; });
    };
    if (!contours.empty() && options.figure.data_sets.empty())
        return std::string("--contours needs measurements: give --planes, --lines, --plane or --line");
    if (!options.stats.empty() && options.figure.data_sets.empty())
        return std::string("--stats needs measurements: give --planes, --lines, --plane or --line");
    if (options.figure.girdle && !holds(DataKind::planes))
        return std::string("--girdle is drawn for data sets of planes: give --planes or --plane");
    if (options.figure.mean && options.figure.data_sets.empty())
        return std::string("--mean is drawn for data sets: give --planes, --lines, --plane or --line");
    if (options.major > 0) {
        // The text has been checked by now, since an unusable step stops the run before this
        // function is called.
        const std::int32_t step = text_to_int(options.step);
        // Zero is tested first because the remainder would divide by it; an empty --step is read
        // as 0 and ends here. With a step of 5, --major 10 passes and --major 7 is refused.
        if (step == 0 || options.major % step != 0)
            return "--major takes a whole number of degrees that is a multiple of the step, not \""
                   + std::to_string(options.major) + "\"";
    }
    if (options.labels == Labels::major && options.major == 0)
        return std::string("--labels major needs --major");

    // The turns given before any data set come first; a data set made
    // from planes takes theirs, then its own.
    std::vector<DataSet>& turned = options.figure.data_sets;
    // Goes from first to last, which a derived set depends on: its source has a lower index and
    // already carries the shared turns. For --rotate A --planes f --unfold B --rakes --rotate C, f
    // gets A, B and the rakes get A, B, C. The shared turns must not be added to a derived set as
    // well, or they would act twice.
    for (DataSet& set : turned) {
        const std::vector<DataRotation>& first =
            set.derived == Derived::none ? options.rotations : turned[set.derived_from].rotations;
        set.rotations.insert(set.rotations.begin(), first.begin(), first.end());
    }

    // What is given before any data set is every file's, under what is
    // given for a file itself.
    for (DataSet& set : options.figure.data_sets) {
        // Runs after parsing, so a shared option reaches each set, and a set's own value always
        // wins. Columns are merged role by role: with dip_direction=1,dip=2 shared and dip=5 for
        // the file, it reads dip from 5 and dip_direction from 1. The row choice, label and
        // grouping are replaced whole.
        ReadingOptions& own = set.reading;
        const ReadingOptions& common = options.reading;
        own.strike = common.strike;
        for (const auto& column : common.columns)
            if (std::none_of(own.columns.begin(), own.columns.end(),
                             [&column](const auto& given) { return given.first == column.first; }))
                own.columns.push_back(column);
        if (!own.where)
            own.where = common.where;
        if (!own.label)
            own.label = common.label;
        if (!own.group)
            own.group = common.group;
    }

    // Has to follow the merging above, so that a --colour-by given before any data set is seen as
    // well. The list of contours may be shorter than the sets, and sets past its end have none of
    // their own.
    for (std::size_t i = 0; i < options.set_contours.size() && i < turned.size(); ++i)
        if (options.set_contours[i].method && turned[i].reading.group)
            return "--contours after " + turned[i].source + " contours it as one data set, and --colour-by splits it: "
                   + "give --contours before any data set, or leave out --colour-by";

    // The window's Print has none of the styling, and only paper has a sheet.
    for (std::size_t i = 0; i < option_count; ++i) {
        // Only options that were typed are judged, so defaults meant for paper do no harm on the
        // other targets.
        if (given[i] == 0)
            continue;
        const OptionSpec& entry = option_table[i];
        // The target is final by now, whether it came from --target or from --print.
        if (entry.targets == Targets::screen_and_paper && options.target == Target::printer)
            return name_of(entry) + " is not for the printer target, which draws exactly what Print sends";
        if (entry.targets == Targets::paper && options.target != Target::paper)
            return name_of(entry) + " is for the paper target only";
    }
    // No reason means that the options have been completed in place and are ready for main to use.
    return std::nullopt;
}

}  // namespace

// Writes a text the way a shell would need it typed, so that blanks and empty texts show in a
// message. Plain words come back as they are, and 10 with a blank after it comes back as '10 '.
std::string quoted_argument(const std::string& text)
{
    // An empty text is not plain, as it would vanish from the message; it is shown as two quotes.
    // Letters outside ASCII are not in the list either, so such words are quoted.
    const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
               || std::string_view("@%+=:,./_-").find(c) != std::string_view::npos;
    });
    if (plain)
        return text;
    std::string quoted = "'";
    // Nothing can be escaped inside single quotes, so a quote closes them, adds an escaped one and
    // opens them again: it's becomes 'it'\''s'.
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// main asks this before it writes to a terminal, where these two formats would be unreadable.
bool is_binary(Format format) { return format == Format::png || format == Format::pdf; }

const char* name_of(Format format)
{
    // No default case, so that a compiler can warn when a new format is left out. The trace leaves
    // the switch for the return at the end, which also covers a value outside the list.
    switch (format) {
    case Format::png: return "PNG";
    case Format::svg: return "SVG";
    case Format::pdf: return "PDF";
    case Format::density: return "density CSV";
    case Format::trace: break;
    }
    return "trace";
}

std::string usage_text()
{
    const std::string start = "usage: morvo-net";
    constexpr std::size_t width = 110;
    // The line being filled is kept beside the whole text, as only its own length decides where to
    // break.
    std::string usage = start, line = start;
    for (const OptionSpec& entry : option_table) {
        if (!entry.in_usage)
            continue;
        const std::string item = " [" + label_of(entry) + "]";
        // Breaks before the item that would pass the width, never inside one; an item too long for
        // any line would still be written whole.
        if (line.size() + item.size() > width) {
            usage += '\n';
            // Indents by the length of the opening words, 16 characters, and since each item
            // brings its own leading blank the columns line up with the first line.
            line = std::string(start.size(), ' ');
            usage += line;
        }
        // Both texts get the item, or the measured line would no longer match what is written.
        usage += item;
        line += item;
    }
    return usage + '\n';
}

std::string help_text()
{
    // Lays out two columns: the labels on the left and the help text from column 25 on, with a
    // heading put in as it stands before the row that has one.
    constexpr std::size_t help_column = 25;
    std::string help = "Writes the stereographic net of Morvo as a file: the window's picture or the printed page.\n\n";
    for (const OptionSpec& entry : option_table) {
        if (entry.heading != nullptr)
            help += entry.heading;
        std::string line = "  " + label_of(entry);
        std::string_view text = entry.help;
        bool first = true;
        // Goes round at least once, so an option with an empty help text still gets its label
        // printed.
        while (!text.empty() || first) {
            const auto end = text.find('\n');
            const std::string_view part = text.substr(0, end);
            // A label longer than 23 characters leaves no gap of two before the text, so it takes
            // a line of its own. "  --step TEXT" has 13 and shares its line with the text; "
            // --target screen|paper|printer" has 31 and does not.
            if (first && line.size() + 2 > help_column) {
                help += line + '\n';
                line.clear();
            }
            // Pads with blanks and never cuts, because a label too long for the column was written
            // out and cleared just above.
            line.resize(help_column, ' ');
            help += line;
            help += part;
            help += '\n';
            line.clear();
            first = false;
            // Without another line break the text becomes empty and the loop ends; otherwise it
            // goes on after the break.
            text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        }
    }
    return help
           + "\n"
             "Example: morvo-net --target paper --radius 10 --step 2 -o wulff.pdf\n"
             "\n"
             "Exit status: 0 when the net is drawn whole; 1 when its drawing stops on an error (what was\n"
             "drawn is still written, the error goes to standard error) or the file cannot be written;\n"
             "2 for options it cannot use. Ended by SIGINT, SIGTERM or SIGHUP, it removes the file it\n"
             "was writing beside the output and dies of that signal, which the shell tells as 128 plus its\n"
             "number (130, 143, 129); writing to a pipe whose reader has gone, it dies of SIGPIPE (141).\n";
}

// Builds getopt's tables from option_table, takes the options one by one and then checks them
// together. A mistake in the form of the line, such as an unknown option, a missing value or a
// forbidden repeat, is returned at once; a value that cannot be used waits until the end. So
// --step x --help prints the help, while --help after an unknown option does not.
std::variant<Parsed, std::string> parse_command_line(int argc, char* const* argv)
{
    // getopt's own codes for the long options: past every character.
    constexpr int long_code = 256;
    std::vector<option> long_options;
    std::string short_options = "+:";  // in order, no permuting; ':' for a missing value
    for (std::size_t i = 0; i < option_count; ++i) {
        const OptionSpec& entry = option_table[i];
        // Long and short names of a row share this, so -o and a long option with an argument both
        // accept their value attached or as the next word.
        const int has_argument = entry.argument != nullptr ? required_argument : no_argument;
        // With no flag pointer getopt returns the code given here: the first row has 256, the
        // second 257 and so on, which keeps them apart from the letters of short options.
        if (entry.name != nullptr)
            long_options.push_back({entry.name, has_argument, nullptr, long_code + static_cast<int>(i)});
        if (entry.short_name != 0)
            short_options += std::string(1, entry.short_name) + (entry.argument != nullptr ? ":" : "");
    }
    // getopt finds the end of the list by this row of zeros.
    long_options.push_back({nullptr, 0, nullptr, 0});
    // Brings both kinds of code back to a row, so that -h and --help are counted as one option. A
    // code of 0, which getopt leaves for a name it does not know, matches no row.
    const auto index_of = [](int code) -> std::optional<std::size_t> {
        if (code >= long_code && code < long_code + static_cast<int>(option_count))
            return static_cast<std::size_t>(code - long_code);
        for (std::size_t i = 0; i < option_count; ++i)
            if (option_table[i].short_name != 0 && option_table[i].short_name == code)
                return i;
        return std::nullopt;
    };

    Parsed parsed;
    // Counts by row how often each option was typed; check_together uses it to tell an option
    // given with its default value from one not given.
    std::vector<int> given(option_count, 0);
    // A value that cannot be used is told once the whole line is read, so
    // that --help and --version still answer.
    std::optional<std::string> unusable_value;
    // Keeps getopt from printing its own messages, since the reasons are returned to main, which
    // prints them in the tool's form with the usage.
    opterr = 0;
    optind = 0;  // from the start, whatever was parsed before
    for (;;) {
        // This variant also takes long names after a single dash, and any beginning of a name that
        // fits one option only; the codes it returns are the same.
        const int code = getopt_long_only(argc, argv, short_options.c_str(), long_options.data(), nullptr);
        if (code == -1)
            break;
        // getopt has already moved past the word it read, so the one before optind is what the
        // user wrote. It is used in messages where no row is known to take a name from.
        const char* written = argv[optind - 1];
        // The leading colon in the short options makes getopt tell a missing value apart from an
        // unknown option, which comes back as a question mark.
        if (code == ':') {
            const auto index = index_of(optopt);
            return (index ? name_of(option_table[*index]) : std::string(written)) + " needs a value";
        }
        if (code == '?') {
            // A known code here means a switch that was written with a value, as in --ticks=5. The
            // index is found by optopt, as the returned code says only that something was wrong.
            if (const auto index = index_of(optopt); index && optopt != 0)
                return name_of(option_table[*index]) + " takes no value";
            // A letter in the middle of a group, such as the x of -hx, is named alone, because the
            // word as a whole was partly understood.
            if (optopt != 0)
                return std::string("unknown option -") + static_cast<char>(optopt);
            return "unknown or ambiguous option \"" + std::string(written) + "\"";
        }
        const auto index = index_of(code);
        if (!index)
            return "unknown option \"" + std::string(written) + "\"";
        const OptionSpec& entry = option_table[*index];
        // Counts the option in any case and refuses only when it was there before. The repeatable
        // ones keep count too, but their own functions decide whether a second value is allowed.
        if (given[*index]++ > 0 && !entry.repeatable)
            return name_of(entry) + " is given more than once";
        // Has to come before the call below: add_data_set compares this number with the one it
        // noted last, and starting from 1 leaves 0 free to mean that none was noted.
        ++parsed.options_taken;
        // A switch gets an empty text, as optarg is null for it. Later options are still taken
        // after a refused value, and value_or keeps the first reason, so the earliest mistake on
        // the line is the one told.
        if (auto reason = entry.take(parsed, optarg != nullptr && entry.argument != nullptr ? optarg : ""))
            unusable_value = unusable_value.value_or(*reason);
    }
    // Comes before the checks that follow, so help and version answer even beside an unusable
    // value or options that do not go together.
    if (parsed.request != Request::draw)
        return parsed;
    // Must come before check_together, which reads the stored values again and counts on their
    // being usable.
    if (unusable_value)
        return *unusable_value;
    // Parsing stops at the first word that is not an option, and there are no plain arguments to
    // take. Options after such a word have not been read, so the word itself is what gets
    // reported.
    if (optind < argc)
        return "unexpected argument \"" + std::string(argv[optind]) + "\"";
    // Works on parsed in place, so what is returned below already has its format settled and the
    // shared options handed down.
    if (auto reason = check_together(parsed, given))
        return *reason;
    return parsed;
}

}  // namespace morvo
