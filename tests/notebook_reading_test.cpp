// Field notebooks as field apps and spreadsheets write them: the names
// their headers give, columns named or placed by the options, rows of one
// kind from a mixed file, rows without a reading, decimal commas, UTF-16
// and text that is not UTF-8.
#include "measurement_printers.h"
#include "reading.h"
#include "reading_error.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace morvo;

namespace {

std::vector<Plane> planes_of(const std::string& text, const ReadingOptions& options = {}, ReadingNotes* notes = nullptr)
{
    std::istringstream in(text);
    std::vector<Plane> planes;
    read_planes(in, "notebook.csv", options, planes, notes);
    return planes;
}

std::vector<Line> lines_of(const std::string& text, const ReadingOptions& options = {}, ReadingNotes* notes = nullptr)
{
    std::istringstream in(text);
    std::vector<Line> lines;
    read_lines(in, "notebook.csv", options, lines, notes);
    return lines;
}

std::string refusal_of_planes(const std::string& text, const ReadingOptions& options = {})
{
    try {
        planes_of(text, options);
    } catch (const ReadingError& e) {
        return e.what();
    }
    return "read without an error";
}

ReadingOptions with_columns(std::vector<std::pair<Role, std::string>> columns)
{
    ReadingOptions options;
    for (const auto& [role, text] : columns)
        options.columns.emplace_back(role, ColumnName::from_text(text));
    return options;
}

struct Spelling {
    const char* header;
    bool planes;
};

void PrintTo(const Spelling& s, std::ostream* out) { *out << s.header; }

class HeaderSpelling : public testing::TestWithParam<Spelling> {};

// The names field apps and spreadsheets give the columns, in any case,
// with blanks, "_" or "-" or none; "Azimuth" is a plane's dip direction
// and a line's trend.
TEST_P(HeaderSpelling, NamesTheColumns)
{
    const Spelling& s = GetParam();
    const std::string text = std::string(s.header) + "\nA,120,45\n";
    std::istringstream header(text);
    if (s.planes) {
        EXPECT_EQ(planes_of(text), (std::vector<Plane>{{120, 45}}));
        EXPECT_EQ(what_header_says(header), HeaderSays::planes);
    } else {
        EXPECT_EQ(lines_of(text), (std::vector<Line>{{120, 45}}));
        EXPECT_EQ(what_header_says(header), HeaderSays::lines);
    }
}

const Spelling spellings[] = {
    {"Site,Dip Direction,Dip", true}, {"site,dip direction,dip", true}, {"Site,DipDirection,Dip", true},
    {"site,dip_dir,dip", true},       {"site,dip-dir,DIP", true},      {"Site,Azimuth,Dip", true},
    {"Site,Dip Azimuth,Dip Angle", true}, {"site,dd,dip", true},     {"Site,Azimuth,Inclination", false},
    {"Site,Bearing,Plunge", false},   {"site,Trend,plunge", false},
};
INSTANTIATE_TEST_SUITE_P(Names, HeaderSpelling, testing::ValuesIn(spellings));

TEST(ColumnsOption, NamesOrPlacesTheColumns)
{
    // A German notebook, its columns named by the options.
    EXPECT_EQ(planes_of("Station;Fallrichtung;Fallwinkel\nA;120;45\n",
                        with_columns({{Role::dip_direction, "Fallrichtung"}, {Role::dip, "fall winkel"}})),
              (std::vector<Plane>{{120, 45}}));
    // A named column wins over the one the header's name would give.
    EXPECT_EQ(planes_of("dd,dip,corrected dd\n100,45,120\n", with_columns({{Role::dip_direction, "corrected dd"}})),
              (std::vector<Plane>{{120, 45}}));
    // Under a header, a station number and the latitude and longitude
    // before the orientation are left alone.
    EXPECT_EQ(planes_of("Station,Lat,Lon,Dip Direction,Dip\n7,46.52,6.63,120,45\n"), (std::vector<Plane>{{120, 45}}));
    // Placed in a file without a header: the station and the latitude and
    // longitude are left alone.
    EXPECT_EQ(planes_of("7,46.52,6.63,120,45\n8,46.5,6.6,300,10\n",
                        with_columns({{Role::dip_direction, "4"}, {Role::dip, "5"}})),
              (std::vector<Plane>{{120, 45}, {300, 10}}));
    // Placed, under a header of names it does not know.
    EXPECT_EQ(lines_of("Punkt,Richtung,Neigung\nA,30,20\n", with_columns({{Role::trend, "2"}, {Role::plunge, "3"}})),
              (std::vector<Line>{{30, 20}}));
    EXPECT_EQ(refusal_of_planes("Station;Richtung;Winkel\nA;120;45\n", with_columns({{Role::dip_direction, "Fallrichtung"}})),
              "notebook.csv:1: the header has no column 'Fallrichtung' (named by --columns)");
    EXPECT_EQ(refusal_of_planes("7,120\n", with_columns({{Role::dip_direction, "1"}, {Role::dip, "3"}})),
              "notebook.csv:1:3: the row has no dip");
}

TEST(ColumnsOption, RolesAndColumnsAsGiven)
{
    EXPECT_EQ(role_named("dip_direction"), Role::dip_direction);
    EXPECT_EQ(role_named("Dip-Direction"), Role::dip_direction);
    EXPECT_EQ(role_named("plunge"), Role::plunge);
    EXPECT_EQ(role_named("pitch"), Role::rake);
    EXPECT_EQ(role_named("azimuth"), std::nullopt);
    EXPECT_EQ(ColumnName::from_text("3").place, 3);
    EXPECT_EQ(ColumnName::from_text("0").name, "0");  // no column 0: a name
    EXPECT_EQ(ColumnName::from_text("3b").name, "3b");
}

const std::string notebook =
    "Station,Type,Dip Direction,Dip,Trend,Plunge\n"
    "A1,Bedding,120,45,,\n"
    "A1,Lineation,,,130,20\n"
    "A2,S0,125,40,,\n"
    "A3,Joint,010,85,,\n"
    "A4,lineation,,,140,25\n";

TEST(WhereOption, KeepsTheRowsOfOneKind)
{
    ReadingOptions bedding;
    bedding.where = RowChoice{ColumnName::from_text("Type"), {"bedding", "S0"}};
    EXPECT_EQ(planes_of(notebook, bedding), (std::vector<Plane>{{120, 45}, {125, 40}}));
    ReadingOptions lineation;
    lineation.where = RowChoice{ColumnName::from_text("type"), {"Lineation"}};
    EXPECT_EQ(lines_of(notebook, lineation), (std::vector<Line>{{130, 20}, {140, 25}}));

    ReadingOptions missing;
    missing.where = RowChoice{ColumnName::from_text("Kind"), {"bedding"}};
    EXPECT_EQ(refusal_of_planes(notebook, missing), "notebook.csv:1: the header has no column 'Kind' (named by --where)");
}

TEST(RowsWithoutReading, ArePassedOverAndTold)
{
    // Without --where, the lineations' rows hold no plane: passed over.
    ReadingNotes notes;
    EXPECT_EQ(planes_of(notebook, {}, &notes), (std::vector<Plane>{{120, 45}, {125, 40}, {10, 85}}));
    EXPECT_EQ(rows_passed_over_text("notebook.csv", notes),
              "notebook.csv: 2 rows without a reading passed over (lines 3, 6)");

    std::string gaps = "dd,dip,note\n";
    for (int i = 0; i < 8; ++i)
        gaps += "120,45,x\n,,no reading\n";
    ReadingNotes many;
    planes_of(gaps, {}, &many);
    EXPECT_EQ(rows_passed_over_text("gaps.csv", many),
              "gaps.csv: 8 rows without a reading passed over (lines 3, 5, 7, 9, 11, …)");
    ReadingNotes one;
    planes_of("dd,dip,note\n,,x\n120,45,y\n", {}, &one);
    EXPECT_EQ(rows_passed_over_text("one.csv", one), "one.csv: 1 row without a reading passed over (line 2)");
    EXPECT_EQ(rows_passed_over_text("none.csv", ReadingNotes{}), "");

    // Half a reading is an error, never passed over.
    EXPECT_EQ(refusal_of_planes("dd,dip,note\n120,,x\n"), "notebook.csv:2:2: the row has no dip");
    EXPECT_EQ(refusal_of_planes("dd,dip,note\n,45,x\n"), "notebook.csv:2:1: the row has no dip direction");
}

TEST(LabelsAndGroups, AreKeptForEachMeasurement)
{
    ReadingOptions options;
    options.label = ColumnName::from_text("station");
    options.group = ColumnName::from_text("2");
    ReadingNotes notes;
    EXPECT_EQ(planes_of(notebook, options, &notes).size(), 3u);
    EXPECT_EQ(notes.labels, (std::vector<std::string>{"A1", "A2", "A3"}));
    EXPECT_EQ(notes.groups, (std::vector<std::string>{"Bedding", "S0", "Joint"}));
}

// Rakes read beside their planes, when asked for: a rake from the strike
// by the right-hand rule, or a pitch from the end of the strike its side
// names. The plane 90/30 strikes north.
TEST(Rakes, AreReadBesideTheirPlanesWhenAskedFor)
{
    ReadingOptions rakes;
    rakes.rakes = true;
    ReadingNotes notes;
    const std::string good = "dd,dip,rake\n90,30,40\n90,30,35N\n90,30,35S\n270,60,10NW\n90,30,180\n90,30,\n";
    EXPECT_EQ(planes_of(good, rakes, &notes).size(), 6u);
    // 270/60 strikes south: north-west is the far end, so the pitch
    // counts from 180.
    EXPECT_EQ(notes.rakes, (std::vector<std::optional<double>>{40, 35, 145, 170, 180, std::nullopt}));
    EXPECT_EQ(rows_without_rake_text("faults.csv", notes), "faults.csv: 1 plane without a rake gives no line (line 7)");

    // Unasked, a rake column is left alone as before.
    ReadingNotes plain;
    EXPECT_EQ(planes_of("dd,dip,rake\n90,30,400\n", {}, &plain), (std::vector<Plane>{{90, 30}}));
    EXPECT_TRUE(plain.rakes.empty());

    const struct {
        std::string text;
        std::string refusal;
    } refusals[] = {
        {"dd,dip,rake\n90,30,40\n90,30,200\n", "notebook.csv:3:3: rake '200' is not between 0 and 180"},
        {"dd,dip,rake\n90,30,-10\n", "notebook.csv:2:3: rake '-10' is not between 0 and 180"},
        {"dd,dip,pitch\n90,30,95N\n", "notebook.csv:2:3: pitch '95N' is not between 0 and 90"},
        {"dd,dip,rake\n90,30,35E\n",
         "notebook.csv:2:3: pitch '35E' names no end of the strike of the plane 90/30: its side lies across it"},
        {"dd,dip,rake\n90,30,35X\n", "notebook.csv:2:3: pitch '35X': 'X' is not a direction (N, NE, E, SE, S, SW, W or NW)"},
        {"dd,dip,rake\n90,30,steep\n", "notebook.csv:2:3: rake 'steep' is not a number"},
        {"dd,dip\n90,30\n", "notebook.csv:1: the header has no rake column: name one in the header, or give "
                             "--columns rake=NAME"},
        {"90,30\n", "notebook.csv:1: no column holds the rake: name the columns in a header row, or give --columns "
                    "dip_direction=N,dip=N,rake=N"},
    };
    for (const auto& r : refusals)
        EXPECT_EQ(refusal_of_planes(r.text, rakes), r.refusal) << r.text;
}

struct DecimalComma {
    const char* what;
    std::string text;
    std::vector<Plane> expected;
};

void PrintTo(const DecimalComma& c, std::ostream* out) { *out << c.what; }

class DecimalCommas : public testing::TestWithParam<DecimalComma> {};

TEST_P(DecimalCommas, AreReadAsPointsWhereCommasDoNotSeparate)
{
    EXPECT_EQ(planes_of(GetParam().text), GetParam().expected);
}

const DecimalComma decimal_commas[] = {
    {"semicolons", "dd;dip\n120,5;45,2\n", {{120.5, 45.2}}},
    {"semicolons, no header", "120,5;45,2\n300;10,75\n", {{120.5, 45.2}, {300, 10.75}}},
    {"tabs", "120,5\t45,2\n", {{120.5, 45.2}}},
    {"tabs under a header", "dd\tdip\n120,5\t45,2\n", {{120.5, 45.2}}},
    {"blanks", "120,5 45,2\n300 10,5\n", {{120.5, 45.2}, {300, 10.5}}},
    {"blanks under a header", "dd dip\n120,5   45,2\n", {{120.5, 45.2}}},
    {"a side after a decimal comma", "dd;dip\n120;45,5SE\n", {{120, 45.5}}},
    {"commas still separate a comma file", "120, 45\n", {{120, 45}}},
};
INSTANTIATE_TEST_SUITE_P(Files, DecimalCommas, testing::ValuesIn(decimal_commas));

// A file's text as UTF-16 with its byte-order mark, as a spreadsheet's
// "Unicode text" export writes it.
std::string utf16(const std::u16string& text, bool little_endian)
{
    std::string bytes = little_endian ? "\xFF\xFE" : "\xFE\xFF";
    for (const char16_t unit : text) {
        const auto low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
        bytes += little_endian ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
}

TEST(TextEncoding, Utf16IsReadAsUtf8WouldBe)
{
    // A note with a character outside the basic plane (a surrogate pair)
    // and one with an accent.
    const std::u16string text = u"Station\tDip Direction\tDip\r\nSt\u00F6rung \U0001F600\t120,5\t45\r\nB\t300\t10\r\n";
    ReadingOptions labelled;
    labelled.label = ColumnName::from_text("station");
    for (const bool little : {true, false}) {
        ReadingNotes notes;
        EXPECT_EQ(planes_of(utf16(text, little), labelled, &notes), (std::vector<Plane>{{120.5, 45}, {300, 10}}));
        EXPECT_EQ(notes.labels, (std::vector<std::string>{"St\xC3\xB6rung \xF0\x9F\x98\x80", "B"}));
    }
    // Long enough that characters and surrogate pairs fall across the
    // blocks the text is read in, with a refusal past them naming its line.
    std::u16string rows = u"trend,plunge\n";
    std::vector<Line> expected;
    for (int i = 0; i < 30000; ++i) {
        rows += u"30,20 # \U0001F600\n";
        expected.push_back({30, 20});
    }
    EXPECT_EQ(lines_of(utf16(rows, true)), expected);
    try {
        lines_of(utf16(rows + u"30,95\n", false));
        ADD_FAILURE() << "a plunge of 95 was read";
    } catch (const ReadingError& e) {
        EXPECT_STREQ(e.what(), "notebook.csv:30002:2: plunge '95' is not between -90 and 90");
    }
    EXPECT_EQ(refusal_of_planes(utf16(u"120,45\n", true) + "\n"),
              "notebook.csv:2: the text is not the UTF-16 its byte-order mark says it is");
    EXPECT_EQ(refusal_of_planes(utf16(u"120,45\n\xD800,\n", true)),
              "notebook.csv:2: the text is not the UTF-16 its byte-order mark says it is");
}

TEST(TextEncoding, TextThatIsNotUtf8IsRefusedAtItsLine)
{
    // Latin-1, as an older export writes "Störung".
    EXPECT_EQ(refusal_of_planes("dd,dip,note\n120,45,ok\n130,40,St\xF6rung\n"),
              "notebook.csv:3: the file is not UTF-8 text (byte 0xF6 here is not UTF-8): save it as UTF-8");
    EXPECT_EQ(refusal_of_planes("# \xC0\xAF overlong\n120,45\n"),
              "notebook.csv:1: the file is not UTF-8 text (byte 0xC0 here is not UTF-8): save it as UTF-8");
    EXPECT_EQ(refusal_of_planes("120,45 # \xED\xA0\x80 a surrogate\n"),
              "notebook.csv:1: the file is not UTF-8 text (byte 0xED here is not UTF-8): save it as UTF-8");
    // UTF-8 of every length is text.
    EXPECT_EQ(planes_of("dd,dip,note\n120,45,\xC3\xB6 \xE2\x82\xAC \xF0\x9F\x98\x80\n"), (std::vector<Plane>{{120, 45}}));
}

}  // namespace
