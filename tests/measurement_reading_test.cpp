// Reading planes and lines: the separators, quotes, comments, headers and
// angle notations accepted, and the rows refused with where and why.
#include "measurement_printers.h"
#include "reading.h"
#include "reading_error.h"
#include "row_reader.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <locale>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

using namespace morvo;

namespace {

// Reads the text as a file called bedding.csv would be read. That name opens the message of a
// refusal, so the expected texts below depend on it. A ReadingError passes through to the caller,
// which the refusal tests rely on.
std::vector<Plane> planes_of(const std::string& text, ReadingOptions options = {})
{
    // The stream is made inside the helper, so it takes whatever global locale is in force at the
    // call. The locale test needs that: it changes the global locale first and reads afterwards.
    std::istringstream in(text);
    std::vector<Plane> planes;
    read_planes(in, "bedding.csv", options, planes);
    return planes;
}

// The counterpart of planes_of for trends and plunges, with default options. Its own file name,
// lineations.csv, tells the two readers apart in the expected messages.
std::vector<Line> lines_of(const std::string& text)
{
    std::istringstream in(text);
    std::vector<Line> lines;
    read_lines(in, "lineations.csv", {}, lines);
    return lines;
}

// One text that must be read, with the planes it must give in row order. The strike flag is passed
// on as the option that takes a headerless first number as a strike instead of a dip direction.
struct PlaneCase {
    const char* what;
    std::string text;
    bool strike;
    std::vector<Plane> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// PlaneCase. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const PlaneCase& c, std::ostream* out) { *out << c.what; }

// Adds nothing of its own: TestWithParam supplies GetParam, and the class gives the cases a suite
// name to be instantiated under.
class PlaneReading : public testing::TestWithParam<PlaneCase> {};

TEST_P(PlaneReading, ReadsTheRows)
{
    const PlaneCase& c = GetParam();
    // The whole vectors are compared, so a row dropped, read twice or out of order fails as surely
    // as a wrong angle.
    EXPECT_EQ(planes_of(c.text, {.strike = c.strike}), c.expected) << c.what;
}

// Dip directions here follow from strike + 90, taken round the circle: 30 gives 120, and 300 gives
// 390, that is 30. Dip letters choose between the two sides of a strike: for strike 30 they are
// 120 and 300, and NW (315) lies by 300. Where strike and dip direction are both given, the dip
// direction is kept: strike 269.2 makes 359.2, only 0.8 degrees from 0 across north, so the row
// reads as 0.
const PlaneCase plane_cases[] = {
    {"commas", "120,45\n300,10\n", false, {{120, 45}, {300, 10}}},
    {"semicolons, decimals, no last line break", "120.5;45.25\n.5;0", false, {{120.5, 45.25}, {0.5, 0}}},
    {"tabs", "120\t45\n", false, {{120, 45}}},
    {"runs of blanks", "   120     45   \n", false, {{120, 45}}},
    {"a comma and blanks", "120 , 45\n", false, {{120, 45}}},
    {"quoted fields, separators and quotes inside",
     "site,dd,dip\n\"Site, \"\"A\"\"\",\"120\",\"45\"\n", false, {{120, 45}}},
    {"a quoted field over two lines", "site,dd,dip\n\"first\nsecond\",120,45\nx,300,10\n", false, {{120, 45}, {300, 10}}},
    {"comments and blank lines", "# bedding\n\n   \n120,45 # the first bed\n#300,10\n,,\n", false, {{120, 45}}},
    {"byte-order mark and CRLF", "\xEF\xBB\xBF" "120,45\r\n300,10\r\n", false, {{120, 45}, {300, 10}}},
    {"empty fields after the orientation", "120,45,,\n", false, {{120, 45}}},
    {"360 is north", "360,45\n", false, {{0, 45}}},
    {"header names in any case and order", "Site,DIP,Note,Dd\nA,45,x,120\n", false, {{120, 45}}},
    {"header dip_direction", "dip_direction dip\n120 45\n", false, {{120, 45}}},
    {"header dipdir, empty fields kept", "site;dipdir;dip\n;120;45\n", false, {{120, 45}}},
    {"header strike: right-hand rule", "strike,dip\n30,45\n300,10\n", false, {{120, 45}, {30, 10}}},
    {"a header's dip direction wins over the strike option", "dd,dip\n120,45\n", true, {{120, 45}}},
    // They agree by the right-hand rule, within a degree of rounding.
    {"strike and dip direction together", "dd,strike,dip\n120,30,45\n120,30.5,45\n0,269.2,10\n", false,
     {{120, 45}, {120, 45}, {0, 10}}},
    {"the strike option", "30 45\n", true, {{120, 45}}},
    // Older spreadsheets end their lines with a carriage return alone.
    {"lone carriage returns", "dd;dip\r120;45\r# c\r\r130;40\r", false, {{120, 45}, {130, 40}}},
    {"line ends of every kind", "120,45\r130,40\r\n140,35\n150,30", false, {{120, 45}, {130, 40}, {140, 35}, {150, 30}}},
    {"dip letters settle the side of the strike", "30 45NW\n30 45se\n", true, {{300, 45}, {120, 45}}},
    {"dip letters that agree with the dip direction", "135 45SE\n0 10n\n", false, {{135, 45}, {0, 10}}},
    {"quadrant bearings", "N30E 10\nS45W 20\nN30W 30\nS45E 40\nn90w 50\n", false,
     {{30, 10}, {225, 20}, {330, 30}, {135, 40}, {270, 50}}},
    {"quadrant bearing strikes", "N30E 45\nS30W 45SE\n", true, {{120, 45}, {120, 45}}},
    {"blanks inside the fields of a comma file", "site name,dd,dip\nnorth face,120,45\n", false, {{120, 45}}},
    {"a semicolon file keeps its commas in the fields", "site;dd;dip\nA, north;120;45\n", false, {{120, 45}}},
    {"a row of empty fields is blank", ",,\n120,45\n", false, {{120, 45}}},
};
// Each row of the table becomes a test of its own, named by its index from 0. A case put in the
// middle therefore renumbers the ones after it, which matters to anyone who runs a single case by
// a filter.
INSTANTIATE_TEST_SUITE_P(Cases, PlaneReading, testing::ValuesIn(plane_cases));

TEST(LineReading, TrendsAndPlunges)
{
    // S30W is counted from south towards west, 180 + 30 = 210. A bearing is thus taken for a trend
    // as well as for a plane's azimuth.
    EXPECT_EQ(lines_of("30,20\nS30W,10\n"), (std::vector<Line>{{30, 20}, {210, 10}}));
    // The header puts the plunge first, so 20;30 must come out as trend 30 and plunge 20. Reading
    // by position would give the two swapped.
    EXPECT_EQ(lines_of("Plunge;TREND;site\n20;30;a\n"), (std::vector<Line>{{30, 20}}));
    // Upward lines are drawn as their downward opposites.
    EXPECT_EQ(lines_of("30,-20\n200,-90\n300,-0\n"), (std::vector<Line>{{210, 20}, {20, 90}, {300, 0}}));
    // As doubles -0.0 and 0.0 compare equal, so a comparison of values cannot show a sign left on
    // the zero. Only signbit tells that the plunge is a plain 0.
    EXPECT_FALSE(std::signbit(lines_of("300,-0\n")[0].plunge));
}

// Every decimal reads as from_chars reads it, to the last bit: short ones,
// long ones past what a double holds exactly, with and without a point,
// digits or sign on either side of it.
TEST(LineReading, NumbersReadAsTheStandardLibraryReadsThem)
{
    // The seed is fixed, so a failing row comes up again at the next run of the same build.
    std::mt19937 random(18);
    // A count of 0 gives an empty string. The calls below use that for one-digit whole parts and
    // for numbers that end in their point.
    const auto digits = [&](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += static_cast<char>('0' + random() % 10);
        return text;
    };
    std::string rows;
    std::vector<Line> expected;
    for (int i = 0; i < 20000; ++i) {
        // Up to two digits stand before the point and up to 19 after it. The longest numbers, at
        // 21 digits, are well past the 17 significant digits that tell any double from its
        // neighbours, so rounding is put to the test.
        const int whole = static_cast<int>(random() % 3);
        const int fraction = static_cast<int>(random() % 20);
        // The first digit is at most 8, which keeps a two-digit whole part at 89 or below and so
        // within the plunge's range. A whole part of one digit is 0 to 8, and one of none leaves
        // the text to start with the point.
        std::string number = whole == 0 ? std::string() : std::to_string(random() % 9) + digits(whole - 1);
        // Without whole digits the point is required, and at least one digit after it, or the
        // field would be empty or a bare point. Otherwise one number in four goes without a point,
        // and a fraction of 0 digits gives a form such as '12.'.
        if (whole == 0 || random() % 4 != 0)
            number += '.' + digits(fraction == 0 && whole == 0 ? 1 : fraction);
        const bool upward = random() % 5 == 0;
        double value = 0;
        // The sign is left out of the text given to from_chars and put on the row separately, so
        // value is the plunge's size whichever way the line points.
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value,
                                                  std::chars_format::fixed);
        // Checks the made-up number before the reader sees it: all its characters are used and it
        // is in range. The bound includes 90 because 89 followed by enough nines rounds to exactly
        // 90.
        ASSERT_TRUE(error == std::errc{} && end == number.data() + number.size() && value <= 90) << number;
        rows += "0," + std::string(upward ? "-" : "") + number + '\n';
        // The trend is 0, so an upward line turns to 180 with its plunge made positive: '-12.5'
        // becomes 180/12.5. A zero with a minus sign is not upward and keeps trend 0.
        expected.push_back(upward && value != 0 ? Line{180, value} : Line{0, value});
    }
    const std::vector<Line> lines = lines_of(rows);
    // Stops the test if the counts differ, because the loop below uses one index for both vectors.
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        ASSERT_EQ(lines[i], expected[i]) << "row " << i + 1;
}

// The second argument is the name of the option the text came from, which opens the message when
// the text is refused. In N30E/45NW the strike 30 has its sides at 120 and 300, and NW settles on
// 300.
TEST(InlineReading, OnePlaneOrLine)
{
    EXPECT_EQ(plane_from_text("120/45", "--plane", {}), (Plane{120, 45}));
    EXPECT_EQ(plane_from_text(" 120 / 45 ", "--plane", {}), (Plane{120, 45}));
    EXPECT_EQ(plane_from_text("N30E/45NW", "--plane", {.strike = true}), (Plane{300, 45}));
    EXPECT_EQ(line_from_text("30/-20", "--line"), (Line{210, 20}));
}

// Sets a locale with a decimal comma both for the C library and for C++ streams, then reads
// decimals written with a point. All of this is state of the whole process, so it is put back
// before anything is asserted.
TEST(MeasurementReading, ReadsThePointWhateverTheLocale)
{
    // A variable that is set but empty counts as not set, and the test is skipped, not failed.
    const char* locale_dir = std::getenv("MORVO_LOCALE_DIR");
    if (locale_dir == nullptr || *locale_dir == '\0')
        GTEST_SKIP() << "MORVO_LOCALE_DIR is not set: run the tests through scripts/test for a locale with a decimal comma";
    // Calling setlocale with a null pointer only asks for the current setting. The answer is
    // copied because a later setlocale call may overwrite the buffer it points to.
    const std::string saved_numeric = std::setlocale(LC_NUMERIC, nullptr);
    const char* previous_path = std::getenv("LOCPATH");
    // Copied because setenv may invalidate the pointer from getenv. The optional keeps a variable
    // that was not set apart from one set to an empty text, so that it can be unset again at the
    // end.
    const std::optional<std::string> saved_path = previous_path ? std::optional<std::string>(previous_path) : std::nullopt;
    // The C library looks in LOCPATH when it loads a locale, so the variable has to be set before
    // the setlocale call that follows.
    setenv("LOCPATH", locale_dir, 1);
    // Finding a locale of this name is not enough: its decimal point must really be a comma, or
    // the readings below would prove nothing.
    const bool decimal_comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr && *std::localeconv()->decimal_point == ',';
    std::vector<Plane> planes;
    Line line{};
    if (decimal_comma) {
        // Only the numeric part is taken from the German locale; the rest stays classic. The
        // std::locale constructor throws when it cannot find a name, which is why this runs only
        // after setlocale has found it.
        const std::locale saved_global = std::locale::global(std::locale(std::locale::classic(), "de_DE.UTF-8", std::locale::numeric));
        planes = planes_of("dd;dip\n120.5;45.25\n");
        line = line_from_text("30.5/-20.75", "--line");
        std::locale::global(saved_global);
    }
    // Comes after the C++ global locale is restored, because std::locale::global also sets the C
    // locale when the locale it is given has a name. In the other order that call could undo this
    // one.
    std::setlocale(LC_NUMERIC, saved_numeric.c_str());
    if (saved_path)
        setenv("LOCPATH", saved_path->c_str(), 1);
    else
        unsetenv("LOCPATH");

    // The assertions wait until here because a failing ASSERT returns from the test at once.
    // Placed earlier, it would leave the later tests with the changed locale and LOCPATH.
    ASSERT_TRUE(decimal_comma) << "no locale with a decimal comma in " << locale_dir;
    EXPECT_EQ(planes, (std::vector<Plane>{{120.5, 45.25}}));
    // 30.5/-20.75 points upward, so the trend turns by 180 to 210.5 and the plunge becomes 20.75.
    // Losing the digits after the point in either number would show.
    EXPECT_EQ(line, (Line{210.5, 20.75}));
}

// Rows ended by a carriage return alone, their ends on every side of the
// 64 KiB blocks the reader takes at a time, and a refusal past the first
// block naming its own line.
TEST(RowReading, LoneCarriageReturnsAcrossTheReadBuffer)
{
    std::string rows;
    std::vector<Line> expected;
    for (int i = 0; i < 20000; ++i) {
        // Rows are 7 to 9 bytes long as the trend goes from one digit to three, so their ends do
        // not fall in step with the blocks. The 20000 rows come to 173,840 bytes, enough to pass
        // two block ends. Whole trends and 45.5 are exact as doubles, so plain equality is fair.
        rows += std::to_string(i % 360) + ",45.5\r";
        expected.push_back({static_cast<double>(i % 360), 45.5});
    }
    EXPECT_EQ(lines_of(rows), expected);
    try {
        lines_of(rows + "30,95\r");
        // Reached only if the call above returns, which means that the bad row was accepted.
        ADD_FAILURE() << "a plunge of 95 was read";
    } catch (const ReadingError& e) {
        EXPECT_STREQ(e.what(), "lineations.csv:20001:2: plunge '95' is not between -90 and 90");
    }
}

TEST(RowReading, LongLinesAcrossTheReadBuffer)
{
    // Rows that straddle the 64 KiB chunks the reader takes at a time.
    const std::string note(100000, 'x');
    // The note alone is longer than a chunk, so the dip after it lies in a later chunk than the
    // start of its row. It is given once bare and once in quotes, because a quoted field has to
    // keep its open quote in mind from one chunk to the next.
    EXPECT_EQ(planes_of("dd,note,dip\n120," + note + ",45\n300,\"" + note + "\",10\n"),
              (std::vector<Plane>{{120, 45}, {300, 10}}));

    // Short CRLF rows whose breaks fall on every side of the chunks' ends,
    // the last one without a break, and a refusal past the first chunk
    // naming its own line.
    std::string rows;
    std::vector<Line> expected;
    for (int i = 0; i < 20000; ++i) {
        rows += std::to_string(i % 360) + ",45.5\r\n";
        expected.push_back({static_cast<double>(i % 360), 45.5});
    }
    // The extra row without a break is added to a copy, so expected keeps holding just what rows
    // holds.
    EXPECT_EQ(lines_of(rows + "10,20"), [&] {
        auto all = expected;
        all.push_back({10, 20});
        return all;
    }());
    try {
        lines_of(rows + "10,95\r\n");
        ADD_FAILURE() << "a plunge of 95 was read";
    } catch (const ReadingError& e) {
        // Counting the two characters of a CRLF as two line ends, even just where a chunk ends
        // between them, would give a number above 20001.
        EXPECT_STREQ(e.what(), "lineations.csv:20001:2: plunge '95' is not between -90 and 90");
    }
}

// One text that must be refused, with the whole message it must give. A place is written as
// source, line and field, each counted from 1; a fault of the header or of the row as a whole has
// the line alone.
struct Refusal {
    const char* what;
    std::string text;
    // Chooses the helper that reads the text, and with it the name the message opens with: a file
    // name for the first three, an option for the inline two.
    enum Kind { planes, strike_planes, lines, inline_plane, inline_line } kind;
    std::string message;
};

// Shows the short description alone. That also keeps the texts longer than RowReader::longest_row
// out of the test output.
void PrintTo(const Refusal& c, std::ostream* out) { *out << c.what; }

class RefusedRow : public testing::TestWithParam<Refusal> {};

TEST_P(RefusedRow, IsNamedWithItsPlaceAndText)
{
    const Refusal& c = GetParam();
    try {
        // What the calls return is dropped, since here only the error counts.
        switch (c.kind) {
        case Refusal::planes: planes_of(c.text); break;
        case Refusal::strike_planes: planes_of(c.text, {.strike = true}); break;
        case Refusal::lines: lines_of(c.text); break;
        case Refusal::inline_plane: plane_from_text(c.text, "--plane", {}); break;
        case Refusal::inline_line: line_from_text(c.text, "--line"); break;
        }
        ADD_FAILURE() << c.what << ": read without an error";
    } catch (const ReadingError& error) {
        // The message is a std::string, so this compares characters, not pointers. An exception of
        // another type is not caught here, and GoogleTest reports it as a failure of the case.
        EXPECT_EQ(error.what(), c.message) << c.what;
    }
}

// A strike's message gives the dip direction it makes: 40 + 90 = 130 against 120, and 28.5 + 90 =
// 118.5, which is 1.5 degrees off and so past the one degree allowed. Letters along the strike
// choose no side: for strike 0 the sides are 90 and 270, and N is as far from one as from the
// other. A row that runs over several lines is named by the line it begins on, yet its inner
// breaks count for the rows after it.
const Refusal refusals[] = {
    {"dip too steep", "120,45\n120,95\n", Refusal::planes, "bedding.csv:2:2: dip '95' is not between 0 and 90"},
    {"azimuth past 360", "400,45\n", Refusal::planes, "bedding.csv:1:1: dip direction '400' is not between 0 and 360"},
    {"negative azimuth", "-5,45\n", Refusal::planes, "bedding.csv:1:1: dip direction '-5' is not between 0 and 360"},
    {"negative dip", "120,-1\n", Refusal::planes, "bedding.csv:1:2: dip '-1' is not between 0 and 90"},
    {"unreadable azimuth", "12o,45\n", Refusal::planes,
     "bedding.csv:1:1: dip direction '12o' is not a number nor a quadrant bearing such as N30E"},
    {"unreadable dip", "120,4x5\n", Refusal::planes, "bedding.csv:1:2: dip '4x5' is not a number"},
    {"a decimal comma in a quoted field of a comma file", "dd,dip\n120,\"45,5\"\n", Refusal::planes,
     "bedding.csv:2:2: dip '45,5' is not a number (decimals take a point, not a comma)"},
    {"infinity", "dd,dip\n120,inf\n", Refusal::planes, "bedding.csv:2:2: dip 'inf' is not a number"},
    {"a number beyond any double", "120,1" + std::string(400, '0') + "\n", Refusal::planes,
     "bedding.csv:1:2: dip '1000000000000000000000000000000000000000...' is not between 0 and 90"},
    {"unknown dip letters", "120,45Q\n", Refusal::planes,
     "bedding.csv:1:2: dip '45Q': 'Q' is not a direction (N, NE, E, SE, S, SW, W or NW)"},
    {"quadrant angle past 90", "N95E,45\n", Refusal::planes,
     "bedding.csv:1:1: dip direction 'N95E' is not a quadrant bearing: its angle is not between 0 and 90"},
    {"one number", "\n120\n", Refusal::planes, "bedding.csv:2:2: the row has no dip after dip direction '120'"},
    {"a header of names it does not know", "Fallrichtung,Fallwinkel\n120,45\n", Refusal::planes,
     "bedding.csv:1: the header has no dip direction or strike column: name one in the header, or give --columns "
     "dip_direction=NAME"},
    {"a word where the dip direction stands", "nan;45\n", Refusal::planes,
     "bedding.csv:1:1: dip direction 'nan' is not a number"},
    {"a word where the dip stands", "120;nan\n", Refusal::planes, "bedding.csv:1:2: dip 'nan' is not a number"},
    {"a word where the plunge stands", "120 steep\n", Refusal::lines,
     "lineations.csv:1:2: plunge 'steep' is not a number"},
    {"an empty row", ",,\n120\n", Refusal::planes, "bedding.csv:2:2: the row has no dip after dip direction '120'"},
    {"one number, strike option", "30\n", Refusal::strike_planes,
     "bedding.csv:1:2: the row has no dip after strike '30'"},
    {"a header without dip", "site,dd\n", Refusal::planes, "bedding.csv:1: the header has no dip column: name one in the header, or give --columns dip=NAME"},
    {"a header without azimuth", "# data\ndip,note\n", Refusal::planes,
     "bedding.csv:2: the header has no dip direction or strike column: name one in the header, or give --columns "
     "dip_direction=NAME"},
    {"a header naming one column twice", "dd,dip_direction,dip\n", Refusal::planes,
     "bedding.csv:1:2: the header names the dip direction column twice: choose one with --columns "
     "dip_direction=NAME"},
    {"a row short of a named column", "dd,note,dip\n120,x\n", Refusal::planes, "bedding.csv:2:3: the row has no dip"},
    {"an empty named field", "dd,dip\n,45\n", Refusal::planes, "bedding.csv:2:1: the row has no dip direction"},
    {"dip letters along the strike", "0,45N\n", Refusal::strike_planes,
     "bedding.csv:1:2: dip '45N' points along strike '0', not to one side of it"},
    {"dip letters against the dip direction", "135,45NW\n", Refusal::planes,
     "bedding.csv:1:2: dip '45NW' contradicts dip direction '135'"},
    {"strike not at right angles to the dip direction", "dd,strike,dip\n120,40,45\n", Refusal::planes,
     "bedding.csv:2:2: strike '40' contradicts dip direction '120': by the right-hand rule it makes the dip "
     "direction 130"},
    {"strike the opposite way round", "dd,strike,dip\n120,210,45\n", Refusal::planes,
     "bedding.csv:2:2: strike '210' contradicts dip direction '120': by the right-hand rule it makes the dip "
     "direction 300"},
    {"strike a degree and a half off", "dd,strike,dip\n120,28.5,45\n", Refusal::planes,
     "bedding.csv:2:2: strike '28.5' contradicts dip direction '120': by the right-hand rule it makes the dip "
     "direction 118.5"},
    {"a quote never closed", "120,45\n\"site,120,45\n300,10\n", Refusal::planes,
     "bedding.csv:2:1: the quote that opens this field is never closed"},
    {"text after a closing quote", "x,\"12\"3,45\n", Refusal::planes,
     "bedding.csv:1:2: text after the closing quote: '3,45'"},
    {"lines counted through comments and CRLF", "# c\r\n\r\n120,45\r\n120,91\r\n", Refusal::planes,
     "bedding.csv:4:2: dip '91' is not between 0 and 90"},
    {"lines counted through a quoted line break", "site,dd,dip\n\"a\nb\",120,45\nc,120,91\n", Refusal::planes,
     "bedding.csv:4:3: dip '91' is not between 0 and 90"},
    // Without a header, nothing but the orientation: never a guess at
    // which numbers are the angles.
    {"a station number first", "1,12,45\n", Refusal::planes,
     "bedding.csv:1: 3 numbers and no header: name the columns in a header row or with --columns, or keep only the dip direction "
     "and the dip in each row"},
    {"latitude and longitude first", "46.52,6.63,120,45\n", Refusal::planes,
     "bedding.csv:1: 4 numbers and no header: name the columns in a header row or with --columns, or keep only the dip direction "
     "and the dip in each row"},
    {"a label first", "bed-1 120 45\n", Refusal::lines, "lineations.csv:1:1: trend 'bed-1' is not a number"},
    {"a note after the orientation", "120 45 folded\n", Refusal::lines,
     "lineations.csv:1: 3 fields and no header: name the columns in a header row or with --columns, or keep only the trend and the "
     "plunge in each row"},
    {"an empty first field", ",50,2\n", Refusal::planes, "bedding.csv:1:1: the row has no dip direction"},
    {"an empty first field of two", ",50\n", Refusal::planes, "bedding.csv:1:1: the row has no dip direction"},
    {"a control character shown escaped", "dd,dip\n120,\"4\t5\"\n", Refusal::planes,
     "bedding.csv:2:2: dip '4\\t5' is not a number"},
    {"a row too long to hold", "120," + std::string(RowReader::longest_row + 10, '4') + "\n", Refusal::planes,
     "bedding.csv:1: the row is longer than 1 MiB"},
    {"a row too long inside a quoted field", "120,45\n\"a\nb\n" + std::string(RowReader::longest_row + 10, '4') + "\"\n",
     Refusal::planes, "bedding.csv:2: the row is longer than 1 MiB"},
    {"plunge too steep", "30,95\n", Refusal::lines, "lineations.csv:1:2: plunge '95' is not between -90 and 90"},
    {"plunge too steep upward", "30,-91\n", Refusal::lines,
     "lineations.csv:1:2: plunge '-91' is not between -90 and 90"},
    {"trend past 360", "361,10\n", Refusal::lines, "lineations.csv:1:1: trend '361' is not between 0 and 360"},
    {"a lines header without plunge", "trend,dip\n", Refusal::lines, "lineations.csv:1: the header has no plunge column: name one in the header, or give --columns plunge=NAME"},
    {"inline dip", "120/95", Refusal::inline_plane, "--plane '120/95': dip '95' is not between 0 and 90"},
    {"inline, one number", "120", Refusal::inline_plane, "--plane '120': give dip direction/dip, such as 120/45"},
    {"inline, three numbers", "30/20/10", Refusal::inline_line, "--line '30/20/10': give trend/plunge, such as 30/20"},
    {"inline trend", "x/10", Refusal::inline_line,
     "--line 'x/10': trend 'x' is not a number nor a quadrant bearing such as N30E"},
};
// The prefix Cases is used for PlaneReading too; the suite's name keeps the two sets of tests
// apart.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedRow, testing::ValuesIn(refusals));

}  // namespace
