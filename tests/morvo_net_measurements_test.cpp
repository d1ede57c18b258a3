// Measurements drawn by morvo-net, checked where the trace says they lie
// against the projections' own formulas: equal-angle r = R tan(theta / 2),
// equal-area r = R sqrt(2) sin(theta / 2), theta the angle from the
// vertical, north up and east to the right of the net's centre.
#include "morvo_net_files.h"
#include "morvo_net_run.h"

#include <QByteArray>
#include <QFile>
#include <QPoint>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double pi = std::numbers::pi;
// Multiplying by this turns degrees into radians and dividing turns radians back into degrees.
// Both uses occur below, so a missing factor gives a wildly wrong position rather than a small
// error.
constexpr double degree = pi / 180;

// The circle a direction is projected into. The y axis of the device runs downwards, so north lies
// at a smaller y than cy. The radius may be fractional although drawn coordinates are whole
// numbers.
struct Net {
    double cx, cy, radius_units;  // device units
    bool equal_area;
};

// The screen target's net: radius 300 pixels about (340, 340).
const Net screen_equal_angle{340, 340, 300, false};
// The same circle as for equal angle. Both projections put horizontal lines on the outer circle
// and the vertical at the centre, so they differ only for plunges in between.
const Net screen_equal_area{340, 340, 300, true};

// Where the downward direction of trend and plunge (degrees) lies.
Spot expected_spot(const Net& net, double trend, double plunge)
{
    // Plunge is measured down from the horizontal but theta from the vertical. On the equal-angle
    // screen net 45/30 gives theta 60 and r = 300 tan 30 = 173.2, which lands at about (462.5,
    // 217.5). A plunge of 0 gives r = R by either formula.
    const double theta = (90 - plunge) * degree;
    const double r = net.equal_area ? net.radius_units * std::sqrt(2.0) * std::sin(theta / 2)
                                    : net.radius_units * std::tan(theta / 2);
    // Trend runs clockwise from north, so its sine goes to x and its cosine to y, subtracted
    // because device y grows downwards.
    return {net.cx + r * std::sin(trend * degree), net.cy - r * std::cos(trend * degree)};
}

// The operation after each "datum KIND A B" line of the trace.
struct Drawn {
    // The whole line of the trace, its "datum KIND" words included, so callers cut the prefix off
    // before reading the numbers.
    QString datum;
    QStringList operations;
};

// Splits a trace into one entry for each datum. What precedes the first datum, the net itself, is
// dropped, and so are text and pen widths, which leaves the shapes. Whatever follows the last
// datum to the end of the trace is counted as that datum's, so the callers ask for no legend.
std::vector<Drawn> drawn_data(const QStringList& ops)
{
    std::vector<Drawn> data;
    for (const QString& op : ops) {
        if (op.startsWith("datum "))
            data.push_back({op, {}});
        else if (!data.empty() && !op.startsWith("text_out") && !op.startsWith("pen_width"))
            data.back().operations += op;
    }
    return data;
}

// Expects at least four numbers, in the order left, top, right, bottom, as an ellipse operation
// lists them. A box from 95 to 105 has its middle at 100.
Spot centre_of_box(const std::vector<double>& box)
{
    // The middle of the area a box covers, its right and bottom edges
    // being where it stops.
    return {(box[0] + box[2]) / 2, (box[1] + box[3]) / 2};
}

// Checks the pixels against the direction that the trace itself notes for each datum, not against
// the argument. The arguments are tied to the notes by their count and by the last one's text.
TEST(MorvoNetMeasurements, LinesLieWhereTheProjectionsPutThem)
{
    // Chosen for their edge cases: two horizontal lines on the outer circle, one a degree from the
    // centre, one with fractions and, last, one that plunges upwards. The check after the loop
    // relies on that one staying last.
    const QStringList lines = {"0/0", "90/0", "45/30", "200/60", "315/89", "123.5/12.25", "10/-30"};
    for (const bool equal_area : {false, true}) {
        // With circles the first operation after a datum is an ellipse, and the middle of its box
        // is the plotted point. Another symbol would need its point found in another way.
        QStringList args = {"--projection", equal_area ? "equal-area" : "equal-angle", "--symbol", "circle"};
        for (const QString& line : lines)
            args += QStringList{"--line", line};
        const ToolRun run = morvo_net(args);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        const std::vector<Drawn> data = drawn_data(lines_of(run.out));
        ASSERT_EQ(data.size(), static_cast<std::size_t>(lines.size()));
        for (const Drawn& d : data) {
            // Cutting "datum line" off leaves text that begins with a space. The x put before it
            // serves as a first word, as the operation's name does in the other lines given to
            // numbers_of.
            const std::vector<double> read = numbers_of(d.datum.mid(QString("datum line").size()).prepend("x"));
            ASSERT_EQ(read.size(), 2u) << d.datum.toStdString();
            ASSERT_FALSE(d.operations.isEmpty());
            ASSERT_TRUE(d.operations.front().startsWith("ellipse")) << d.operations.front().toStdString();
            const Spot at = centre_of_box(numbers_of(d.operations.front()));
            const Spot want = expected_spot(equal_area ? screen_equal_area : screen_equal_angle, read[0], read[1]);
            // Rounded to whole pixels, at most half of one off each way.
            EXPECT_LE(std::hypot(at.x - want.x, at.y - want.y), std::sqrt(0.5) + 1e-9) << d.datum.toStdString();
        }
        // Upward plunges are drawn as their downward opposites.
        EXPECT_EQ(data.back().datum, "datum line 190 30");
    }
}

// Compares the drawn polyline with a much denser curve computed here. Three properties are held:
// vertices lie on the curve, both ends lie on the outer circle, and there are enough vertices for
// the arc to look smooth.
TEST(MorvoNetMeasurements, GreatCirclesFollowTheirPlaneOnPaper)
{
    // Paper: R = 8 cm at 117.66 units a centimetre, centred 10 cm from the
    // left and 10.5 cm from the top.
    const Net paper{std::nearbyint(117.66 * 10), std::nearbyint(117.66 * 10.5), 8 * 117.66, false};
    // The centre is rounded to whole units, 1176.6 to 1177 and 1235.43 to 1235, while the radius
    // stays 941.28. The tolerances of one unit below take up the rounding of the vertices.
    for (const bool equal_area : {false, true}) {
        Net net = paper;
        net.equal_area = equal_area;
        const ToolRun run = morvo_net({"--target", "paper", "--format", "trace", "--projection",
                                       equal_area ? "equal-area" : "equal-angle", "--plane", "120/45", "--plane",
                                       "0/90", "--plane", "250/10"});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        const std::vector<Drawn> data = drawn_data(lines_of(run.out));
        ASSERT_EQ(data.size(), 3u);
        for (const Drawn& d : data) {
            const std::vector<double> read = numbers_of(d.datum.mid(QString("datum plane").size()).prepend("x"));
            const double dd = read[0] * degree, dip = read[1] * degree;
            // The true curve, densely: directions in the plane, lower half.
            std::vector<Spot> curve;
            // Vectors here are east, north, down. The strike is the horizontal direction 90
            // degrees before the dip direction; for 120/45 it trends 30 and is (0.5, 0.866, 0),
            // while the dip line is (0.612, -0.354, 0.707). The two are perpendicular unit
            // vectors, so their sine and cosine mix is a unit vector too.
            const double strike[3] = {std::sin(dd - pi / 2), std::cos(dd - pi / 2), 0};
            const double down_dip[3] = {std::cos(dip) * std::sin(dd), std::cos(dip) * std::cos(dd), std::sin(dip)};
            // Half a turn goes from one end of the strike through the dip line to the other end.
            // The downward part is sin(a) sin(dip), never below zero but for rounding, so the
            // curve stays in the lower hemisphere. Steps of 0.01 degree lie at most about 0.16
            // units apart on this net, well inside the tolerance of one unit.
            for (int i = 0; i <= 18000; ++i) {
                const double a = pi * i / 18000;
                double v[3];
                for (int k = 0; k < 3; ++k)
                    v[k] = std::cos(a) * strike[k] + std::sin(a) * down_dip[k];
                // Rounding can take the vertical component just past 1, as where the vertical
                // plane 0/90 passes through the centre, and asin would then give NaN. The clamp
                // prevents that. The trend is ill-defined at that point, but r is practically zero
                // there, so it has no effect.
                const double plunge = std::asin(std::clamp(v[2], -1.0, 1.0)) / degree;
                const double trend = std::atan2(v[0], v[1]) / degree;
                curve.push_back(expected_spot(net, trend, plunge));
            }
            std::vector<Spot> vertices;
            for (const QString& op : d.operations) {
                // Only polyline operations may follow a plane's datum here. Any other shape would
                // put numbers into the vertices that are not points of the great circle.
                ASSERT_TRUE(op.startsWith("move_to") || op.startsWith("line_to")) << op.toStdString();
                const std::vector<double> xy = numbers_of(op);
                vertices.push_back({xy[0], xy[1]});
            }
            // Stops the test before front() and back() are read from a list that could be empty.
            // The stricter count comes at the end: 180 steps of one degree need 181 vertices.
            ASSERT_GE(vertices.size(), 91u);
            for (const Spot& v : vertices) {
                // Each vertex is measured against the whole dense curve, so the drawing may start
                // at either end of the strike and space its vertices as it likes.
                double nearest = 1e9;
                for (const Spot& c : curve)
                    nearest = std::min(nearest, std::hypot(v.x - c.x, v.y - c.y));
                EXPECT_LE(nearest, 1.0) << d.datum.toStdString();
            }
            // The ends of a great circle are its horizontal strike directions, so they must reach
            // the outer circle. A curve that stopped short would still pass the check of nearness
            // above.
            for (const Spot& end : {vertices.front(), vertices.back()})
                EXPECT_NEAR(std::hypot(end.x - net.cx, end.y - net.cy), net.radius_units, 1.0) << d.datum.toStdString();
            // At most a degree of arc between vertices: the plane holds 180
            // degrees of them from end to end.
            EXPECT_GE(vertices.size(), 181u) << d.datum.toStdString();
        }
    }
}

// Each data set here has a colour of its own after it, so the green given before any of them must
// not show up at all, neither in the planes nor in the lines.
TEST(MorvoNetMeasurements, StylesApplyToTheDataOptionBeforeThem)
{
    QTemporaryDir dir;
    const QString bedding = written(dir, "bedding.csv", "dip_direction,dip\n120,45\n130,50\n");
    const QString lin = written(dir, "lin.csv", "trend;plunge\n30;20\n");
    // The two input files also differ in form: one is parted by commas, the other by semicolons.
    // The triangle makes the line a polygon in the SVG, which tells it from the great circles'
    // paths.
    const ToolRun run = morvo_net({"--colour", "#00ff00", "--planes", bedding, "--colour", "blue", "--lines", lin,
                                   "--symbol", "triangle", "--colour", "red", "--format", "svg"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QString svg = QString::fromUtf8(run.out);
    // Two blue paths for the two rows of bedding, then one red polygon for the single line. No
    // legend is asked for, so no sample of a style adds to these counts.
    EXPECT_EQ(svg.count(QRegularExpression("<path[^>]*stroke=\"#0000ff\"")), 2);
    EXPECT_EQ(svg.count(QRegularExpression("<polygon[^>]*fill=\"#ff0000\"")), 1);
    EXPECT_FALSE(svg.contains("#00ff00"));
}

// Each great circle is one SVG path of steps from its first vertex: summed
// up, they must give the trace's vertices, every one, in order.
TEST(MorvoNetMeasurements, SvgGreatCirclesPassThroughTheTracesVertices)
{
    // Besides an ordinary plane the set holds a horizontal one, whose arc runs along the outer
    // circle, a vertical one, which is a straight line through the centre, and one that is nearly
    // flat. Red marks these paths off from those of the net.
    const QStringList data{"--target", "paper", "--colour", "red", "--plane", "120/45", "--plane", "10/0",
                           "--plane", "300/90", "--plane", "45/5"};
    const ToolRun trace = morvo_net(data + QStringList{"--format", "trace"});
    const ToolRun svg = morvo_net(data + QStringList{"--format", "svg"});
    ASSERT_EQ(trace.status, 0) << trace.err.toStdString();
    ASSERT_EQ(svg.status, 0) << svg.err.toStdString();

    using Vertices = std::vector<std::pair<long, long>>;
    // One list of vertices for each "datum plane" line, in the order of the trace. The flag
    // in_circle tells whether the operations being read still belong to the newest list.
    std::vector<Vertices> traced;
    bool in_circle = false;
    for (const QString& operation : QString::fromUtf8(trace.out).split('\n')) {
        // Splitting gives at least one part even for an empty line, such as the one after the last
        // newline, so parts[0] exists. The size is still checked before the two coordinates are
        // read.
        const QStringList parts = operation.split(' ');
        if (operation.startsWith("datum plane")) {
            traced.emplace_back();
            in_circle = true;
        } else if (in_circle && (parts[0] == "move_to" || parts[0] == "line_to") && parts.size() == 3) {
            // A second move_to starts something else, so the circle ends there. Without this,
            // whatever is drawn after the last plane would be joined to its vertices and the
            // comparison with the SVG would fail.
            if (parts[0] == "move_to" && !traced.back().empty()) {
                in_circle = false;
                continue;
            }
            traced.back().emplace_back(parts[1].toLong(), parts[2].toLong());
        }
    }
    ASSERT_EQ(traced.size(), 4u);

    std::vector<Vertices> paths;
    // Matches red paths made of one absolute start and one run of relative steps. A circle broken
    // into several subpaths or written with absolute points would not match, and the final
    // comparison would then find too few paths.
    auto found = QRegularExpression("<path[^>]*stroke=\"#ff0000\"[^>]* d=\"M(-?\\d+),(-?\\d+)l([-0-9, ]*)\"")
                     .globalMatch(QString::fromUtf8(svg.out));
    while (found.hasNext()) {
        const QRegularExpressionMatch path = found.next();
        // The start is absolute and each later pair is added to the vertex before it. A path
        // "M100,200l3,-4 5,6" gives (100,200), (103,196) and (108,202), so a rounding error in one
        // step would shift the vertices that follow.
        Vertices vertices{{path.captured(1).toLong(), path.captured(2).toLong()}};
        std::vector<long> steps;
        // Picks the numbers out by their shape and not by their separators, so commas, blanks or a
        // bare minus sign between two steps all work.
        auto numbers = QRegularExpression("-?\\d+").globalMatch(path.captured(3));
        while (numbers.hasNext())
            steps.push_back(numbers.next().captured(0).toLong());
        // The loop below reads steps in pairs, and an odd count would make it read past the end of
        // the list.
        ASSERT_EQ(steps.size() % 2, 0u);
        for (std::size_t i = 0; i < steps.size(); i += 2)
            vertices.emplace_back(vertices.back().first + steps[i], vertices.back().second + steps[i + 1]);
        paths.push_back(vertices);
    }
    // Equality covers the number of circles, their order, and the number and order of the
    // vertices. No tolerance is needed because both formats hold whole device units.
    EXPECT_EQ(paths, traced);
}

// Many planes are projected on a second thread while the first draws them,
// and many measurements' statistics reckoned on another: a system out of
// threads does it all on one, and every output is the same, each circle
// and pole after its own plane's note.
TEST(MorvoNetMeasurements, ManyMeasurementsComeOutTheSameWhenNoThreadCanBeStarted)
{
    // The second run depends on a preloaded library that makes starting a thread fail. In a build
    // where that library cannot take effect there is nothing to compare, so the test is skipped
    // and not passed.
    if (!THREAD_REFUSAL_WORKS)
        GTEST_SKIP() << "the sanitizers' runtime comes before any preloaded library";
    QTemporaryDir dir;
    QByteArray planes = "dip_direction,dip\n";
    // Directions repeat after 360 rows and dips after 91, so no pair recurs within 1500 rows. A
    // circle noted under the wrong plane, or two circles swapped, therefore changes the trace.
    for (int i = 0; i < 1500; ++i)
        planes += QByteArray::number(i * 37 % 360) + "," + QByteArray::number(i % 91) + "\n";
    QByteArray lines = "trend,plunge\n";
    // The lines gather in trends 100 to 139 and plunges 20 to 49, a cluster with a definite mean.
    // The pattern repeats after 120 rows, so 6000 rows are 50 rounds of it.
    for (int i = 0; i < 6000; ++i)
        lines += QByteArray::number(i * 7 % 40 + 100) + "," + QByteArray::number(i % 30 + 20) + "\n";
    const QString planes_file = written(dir, "planes.csv", planes);
    const QString lines_file = written(dir, "lines.csv", lines);
    const QString stats = dir.filePath("stats.json");
    // Pairs the arguments with the formats to try. The last case alone writes statistics to a
    // file, which are compared along with the picture.
    const struct {
        QStringList figure;
        std::vector<const char*> formats;
    } cases[] = {
        {{"--planes", planes_file, "--as", "circles"}, {"png", "svg", "trace"}},
        {{"--planes", planes_file, "--as", "both"}, {"png", "svg", "trace"}},
        {{"--lines", lines_file, "--mean", "--legend", "--target", "paper", "--stats", stats}, {"png", "trace"}},
    };
    for (const auto& c : cases) {
        for (const char* format : c.formats) {
            const QStringList figure = c.figure + QStringList{"--format", format};
            const ToolRun usual = morvo_net(figure);
            ASSERT_EQ(usual.status, 0) << usual.err.toStdString();
            // Two runs that both wrote next to nothing would also agree, so the ordinary output
            // must first have a plausible size.
            ASSERT_GT(usual.out.size(), 4000);
            // Has to be read before the second run, which writes its statistics to the same path.
            const QByteArray usual_stats = read_file(stats);

            const ToolRun refused = morvo_net_preloading(THREAD_REFUSAL, figure);
            EXPECT_EQ(refused.status, 0) << refused.err.toStdString();
            // This message shows that a thread was really asked for and refused. Without it the
            // test could pass on a run that never tried to start one, and would then prove nothing
            // about the fallback.
            EXPECT_TRUE(refused.err.contains("thread refused")) << refused.err.toStdString();
            const QString shown = c.figure.join(' ') + " " + format;
            // Compared inside EXPECT_TRUE, so a mismatch prints the options and format and not two
            // whole pictures.
            EXPECT_TRUE(refused.out == usual.out) << shown.toStdString();
            EXPECT_TRUE(read_file(stats) == usual_stats) << shown.toStdString();
        }
    }
}

// The SVG defines a symbol once and places each copy by its corner: every
// copy must land on the shape the trace draws for its datum.
TEST(MorvoNetMeasurements, SvgSymbolsLieOnTheTracesShapes)
{
    QTemporaryDir dir;
    const QString lines = written(dir, "lines.csv", "trend,plunge\n30,20\n200,60\n300,10\n0,0\n");
    // The two symbols cover both kinds of shape: a triangle is a polygon given by its corners, a
    // circle an ellipse given by its box. Each needs its own way back from the SVG copy to the
    // trace's numbers.
    for (const char* symbol : {"triangle", "circle"}) {
        SCOPED_TRACE(symbol);
        const QStringList data{"--target", "paper", "--lines", lines, "--symbol", symbol, "--colour", "red"};
        const ToolRun trace = morvo_net(data + QStringList{"--format", "trace"});
        const ToolRun svg = morvo_net(data + QStringList{"--format", "svg"});
        ASSERT_EQ(trace.status, 0) << trace.err.toStdString();
        ASSERT_EQ(svg.status, 0) << svg.err.toStdString();

        // The shape the trace draws for each datum, as the numbers of its
        // corners (a polygon) or of its box (an ellipse).
        std::vector<QStringList> drawn;
        // Set by a datum and cleared by the first shape after it, so one shape is taken for each
        // datum. The shapes of the net, which come before any datum, are not collected.
        bool after_datum = false;
        for (const QString& operation : QString::fromUtf8(trace.out).split('\n')) {
            if (operation.startsWith("datum line"))
                after_datum = true;
            else if (after_datum && (operation.startsWith("polygon ") || operation.startsWith("ellipse "))) {
                // Dropping the operation's name leaves the coordinates as text, which is how the
                // SVG side is built up below. The two are compared as strings.
                drawn.push_back(operation.split(' ').mid(1));
                after_datum = false;
            }
        }
        ASSERT_EQ(drawn.size(), 4u);

        const QString text = QString::fromUtf8(svg.out);
        // Captures the kind of shape, its id and the rest of its attributes. The red fill picks
        // out the data's symbol, and one definition has to serve all four copies.
        const QRegularExpression red_definition("<defs><(polygon|ellipse) id=\"(s\\d+)\"([^>]*fill=\"#ff0000\"[^>]*)/>");
        EXPECT_EQ(text.count(red_definition), 1);
        const QRegularExpressionMatch definition = red_definition.match(text);
        ASSERT_TRUE(definition.hasMatch()) << text.toStdString();
        // Looks an attribute up in the definition captured above. The blank before the name keeps
        // a short name from matching the end of a longer one. An attribute that is absent comes
        // back as an empty string.
        const auto attribute = [&definition](const QString& name) {
            return QRegularExpression(' ' + name + "=\"([^\"]*)\"").match(definition.captured(3)).captured(1);
        };
        std::size_t k = 0;
        // Only copies that refer to the red definition are taken. They come in the order of the
        // document, so k pairs the first copy with the first datum and so on.
        auto uses = QRegularExpression("<use xlink:href=\"#" + definition.captured(2)
                                       + "\" x=\"(-?\\d+)\" y=\"(-?\\d+)\"/>").globalMatch(text);
        while (uses.hasNext()) {
            const QRegularExpressionMatch use = uses.next();
            // Guards drawn[k] against more copies than data. The check after the loop catches the
            // opposite case, a datum without a copy.
            ASSERT_LT(k, drawn.size());
            const int x = use.captured(1).toInt(), y = use.captured(2).toInt();
            QStringList placed;
            if (definition.captured(1) == "polygon") {
                // The corners are stored relative to the symbol's own origin, so adding the copy's
                // place gives device units. A corner "3,7" placed at 100 and 200 must be the
                // trace's 103 and 207.
                for (const QString& corner : attribute("points").split(' ')) {
                    placed << QString::number(x + corner.section(',', 0, 0).toInt())
                           << QString::number(y + corner.section(',', 1, 1).toInt());
                }
            } else {
                // The box's right and bottom edges are exclusive: one past
                // the diameter.
                const double width = 2 * attribute("rx").toDouble(), height = 2 * attribute("ry").toDouble();
                // A centre as far from the origin as the radius means that the ellipse's box
                // starts at 0, so the copy's x and y are the box's top left corner. With rx 5 and
                // x 100 the box runs from 100 to 111, its right edge exclusive.
                EXPECT_EQ(attribute("cx").toDouble() * 2, width);
                EXPECT_EQ(attribute("cy").toDouble() * 2, height);
                placed << QString::number(x) << QString::number(y) << QString::number(x + width + 1)
                       << QString::number(y + height + 1);
            }
            EXPECT_EQ(placed, drawn[k]) << "datum " << k;
            ++k;
        }
        EXPECT_EQ(k, drawn.size());
    }
}

// Three ways for a row to be wrong: a dip past 90, a dip direction past 360 in a file without a
// header, and text where a number belongs. In each the tool must stop with status 2 and leave no
// picture.
TEST(MorvoNetMeasurements, BadRowsAreRefusedNamingWhereAndNothingIsWritten)
{
    QTemporaryDir dir;
    const struct {
        QByteArray text;
        const char* where;  // file:line:column
        const char* quoted;
    } cases[] = {
        {"dd,dip\n120,45\n130,95\n", ":3:2:", "'95'"},
        {"120 45\n400 10\n", ":2:1:", "'400'"},
        {"dd,dip\n10,abc\n", ":2:2:", "'abc'"},
    };
    for (const auto& c : cases) {
        const QString file = written(dir, "bad.csv", c.text);
        const QString out = dir.filePath("figure.png");
        const ToolRun run = morvo_net({"--planes", file, "-o", out});
        EXPECT_EQ(run.status, 2) << c.text.toStdString();
        EXPECT_TRUE(run.err.contains(file + c.where)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.quoted)) << run.err.toStdString();
        // The cases share one output path, so a picture left behind by one of them would also make
        // the later ones fail.
        EXPECT_FALSE(QFile::exists(out));
    }
}

TEST(MorvoNetMeasurements, AFileThatCannotBeOpenedIsNamedWithTheSystemsReason)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("missing.csv");
    const QString out = dir.filePath("figure.png");
    // The second argument starts the tool through env with the C locale. The reason in the message
    // is the system's own text, which could otherwise come out in the user's language and fail the
    // exact comparison.
    const ToolRun run = morvo_net({"--lines", missing, "-o", out}, {"env", "LC_ALL=C"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.toStdString(), "morvo-net: cannot read " + missing.toStdString() + ": No such file or directory\n");
    EXPECT_FALSE(QFile::exists(out));
}

TEST(MorvoNetMeasurements, AnOverlayKeepsTheCircleAndMarksItToRegister)
{
    const QStringList net = lines_of(morvo_net({"--target", "paper", "--format", "trace", "--radius", "7"}).out);
    const ToolRun bare = morvo_net({"--target", "paper", "--format", "trace", "--radius", "7", "--net", "none",
                                    "--line", "0/90", "--legend", "--ticks", "--caption"});
    ASSERT_EQ(bare.status, 0) << bare.err.toStdString();
    const QStringList ops = lines_of(bare.out);
    // The outer circle exactly as on the printed net, then a cross at the
    // centre (1059, 1235) and short marks outside N, E, S and W.
    ASSERT_GE(net.size(), 181);
    // The circle takes one move_to and 180 line_to, hence 181 operations. The size is checked
    // first because mid() on a short list returns what there is, and two empty lists would compare
    // equal.
    EXPECT_EQ(ops.mid(0, 181), net.mid(0, 181));
    // Each arm starts 10 units before the centre and ends 11 past it: 1059 gives 1049 and 1070,
    // 1235 gives 1225 and 1246.
    const QStringList cross{"move_to 1049 1235", "line_to 1070 1235", "move_to 1059 1225", "line_to 1059 1246"};
    EXPECT_EQ(ops.mid(181, 4), cross);
    EXPECT_FALSE(ops.filter(QRegularExpression("^ellipse 1049 1225 ")).size() > 0) << "an open circle at the centre";
    const double radius = 7 * 117.66;
    // North, east, south and west as unit steps in device units, where north is negative y.
    for (const QPoint& direction : {QPoint(0, -1), QPoint(1, 0), QPoint(0, 1), QPoint(-1, 0)}) {
        bool marked = false;
        // Starts after the 181 operations of the circle and the 4 of the cross, so neither can be
        // mistaken for a mark. The order in which the four marks are drawn is left open.
        for (qsizetype i = 185; i + 1 < ops.size(); ++i) {
            const std::vector<double> from = numbers_of(ops[i]), to = numbers_of(ops[i + 1]);
            if (!ops[i].startsWith("move_to") || !ops[i + 1].startsWith("line_to"))
                continue;
            // Distance from the centre in the direction being tested. Together with the sideways
            // distance below, it lets one condition serve all four marks.
            const auto along = [&](const std::vector<double>& p) {
                return (p[0] - 1059) * direction.x() + (p[1] - 1235) * direction.y();
            };
            const auto across = [&](const std::vector<double>& p) {
                return std::abs((p[0] - 1059) * direction.y() - (p[1] - 1235) * direction.x());
            };
            // A mark starts on the circle, ends more than 20 units outside it and keeps to the
            // axis. To the east, a start at (1883, 1235) is 824 units out, which is within one of
            // the radius 823.62.
            marked = marked || (std::abs(along(from) - radius) <= 1 && along(to) > radius + 20 && across(from) <= 1
                                && across(to) <= 1);
        }
        EXPECT_TRUE(marked) << direction.x() << ',' << direction.y();
    }
    // The ticks asked for, every degree, and "N" once.
    EXPECT_GE(ops.filter(QRegularExpression("^line_to ")).size(), 180 + 2 + 4 + 360);
    EXPECT_EQ(ops.filter(QRegularExpression("^text_out \\d+ \\d+ N$")).size(), 1);
    EXPECT_TRUE(ops.contains("datum line 0 90"));
    EXPECT_EQ(ops.filter(QRegularExpression("^text_out .* line 0/90 \\(1\\)$")).size(), 1) << ops.join('\n').toStdString();
    EXPECT_EQ(ops.filter(QRegularExpression("^text_out \\d+ \\d+ Overlay for the stereographic net, radius 7 cm$")).size(), 1);
    // No meridian or parallel.
    EXPECT_LT(ops.filter(QRegularExpression("^line_to ")).size(), 190 + 360);
}

}  // namespace

namespace {

// A style given twice for one data set (or twice before any) is refused,
// as every repeated option is; once for each data set is the rule.
TEST(MorvoNetMeasurements, AStyleGivenTwiceForOneDataSetIsRefused)
{
    // Each text is compared as the beginning of the message, so most cases leave out its closing
    // advice. The first spells the whole line out.
    const struct {
        QStringList arguments;
        QString told;
    } cases[] = {
        {{"--plane", "1/2", "--symbol-size", "0.1", "--symbol-size", "3"},
         "morvo-net: --symbol-size is given more than once for plane 1/2: give each style once for a data set\n"},
        {{"--colour", "red", "--colour", "blue", "--plane", "1/2"},
         "morvo-net: --colour is given more than once before any data set"},
        {{"--plane", "1/2", "--as", "poles", "--as", "both"}, "morvo-net: --as is given more than once for plane 1/2"},
        {{"--line", "1/2", "--symbol", "dot", "--symbol", "dot"}, "morvo-net: --symbol is given more than once"},
        {{"--line", "1/2", "--name", "a", "--name", "b"}, "morvo-net: --name is given more than once"},
        {{"--line", "1/2", "--line-width", "1", "--line-width", "2"}, "morvo-net: --line-width is given more than once"},
    };
    for (const auto& c : cases) {
        const ToolRun run = morvo_net(c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.startsWith(c.told)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    // The same option three times is accepted here because each stands in a different place:
    // before any data set, after the plane and after the line.
    const ToolRun each = morvo_net({"--colour", "red", "--plane", "1/2", "--colour", "blue", "--line", "3/4", "--colour",
                                    "green", "--symbol-size", "3"});
    EXPECT_EQ(each.status, 0) << each.err.toStdString();
}

// Inline measurements given one after another are one data set, as a
// file's rows are; any other option between them parts them.
TEST(MorvoNetMeasurements, InlineMeasurementsOneAfterAnotherAreOneDataSet)
{
    // With --stats - the report is read from the error output, while the trace stays on the
    // standard output. That is why the two are searched separately here.
    const ToolRun joined = morvo_net({"--line", "120/45", "--line", "130/40", "--mean", "--legend", "--stats", "-"});
    ASSERT_EQ(joined.status, 0) << joined.err.toStdString();
    EXPECT_TRUE(joined.err.contains("\"lines\": 2 lines")) << joined.err.toStdString();
    // A mean needs at least two lines. Had the arguments become two sets of one line each, the
    // statistics would say so and there would be no single mean in the trace.
    EXPECT_FALSE(joined.err.contains("n < 2")) << joined.err.toStdString();
    EXPECT_EQ(lines_of(joined.out).filter(QRegularExpression("^text_out \\d+ \\d+ lines \\(2\\)$")).size(), 1);
    EXPECT_EQ(lines_of(joined.out).filter(QRegularExpression("^mean ")).size(), 1);

    // The same kind of argument twice, but with a colour between them: the second plane starts a
    // set of its own, and the legend shows two entries of one plane each. The brackets are escaped
    // because the entries are used as patterns.
    const ToolRun parted = morvo_net({"--plane", "1/2", "--colour", "red", "--plane", "3/4", "--legend"});
    ASSERT_EQ(parted.status, 0) << parted.err.toStdString();
    for (const char* entry : {"plane 1/2 \\(1\\)", "plane 3/4 \\(1\\)"})
        EXPECT_EQ(lines_of(parted.out).filter(QRegularExpression(QString("^text_out \\d+ \\d+ ") + entry + "$")).size(), 1)
            << entry;
}

}  // namespace

namespace {

// A field notebook of planes and lines, as a field app exports it, read in
// one command.
const QByteArray notebook = "Station,Type,Dip Direction,Dip,Trend,Plunge\n"
                            "A1,Bedding,120,45,,\n"
                            "A1,Lineation,,,130,20\n"
                            "A2,S0,125,40,,\n"
                            "A3,Joint,010,85,,\n"
                            "A4,lineation,,,140,25\n";

TEST(MorvoNetNotebooks, AMixedNotebookIsReadInOneCommand)
{
    QTemporaryDir dir;
    const QString file = written(dir, "notebook.csv", notebook);
    // Column names and values are matched without regard to case: "type=Lineation" finds the
    // column Type and also the row that says "lineation". Several values after the equals sign are
    // alternatives, and the joint, which neither choice names, is left out.
    const ToolRun run = morvo_net({"--planes", file, "--where", "Type=bedding,S0", "--lines", file, "--where",
                                   "type=Lineation", "--legend"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // Rows that --where excludes are left out silently. The notice about rows without a reading,
    // tested next, is for rows that were not excluded but hold no plane.
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(lines_of(run.out).filter(QRegularExpression("^datum ")),
              (QStringList{"datum plane 120 45", "datum plane 125 40", "datum line 130 20", "datum line 140 25"}));

    // Without a choice of rows, the rows that hold no plane are passed
    // over and told; with a column the file lacks, nothing is drawn.
    const ToolRun all = morvo_net({"--planes", file});
    ASSERT_EQ(all.status, 0) << all.err.toStdString();
    EXPECT_EQ(all.err, "morvo-net: " + file + ": 2 rows without a reading passed over (lines 3, 6)\n");
    EXPECT_EQ(lines_of(all.out).filter(QRegularExpression("^datum ")).size(), 3);
    const ToolRun missing = morvo_net({"--planes", file, "--where", "Kind=bedding"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "morvo-net: " + file + ":1: the header has no column 'Kind' (named by --where)\n");
    EXPECT_TRUE(missing.out.isEmpty());
}

TEST(MorvoNetNotebooks, ColumnsAreNamedOrPlacedForTheFileBeforeOrForEvery)
{
    QTemporaryDir dir;
    // Semicolons part the fields here and the comma is the decimal sign, so "120,5" must be read
    // as 120.5 and not as two fields.
    const QString german = written(dir, "gefuege.csv", "Station;Fallrichtung;Fallwinkel\nA;120,5;45,2\n");
    const QString sites = written(dir, "sites.csv", "7,46.52,6.63,120,45\n");
    const auto data = [](const ToolRun& run) { return lines_of(run.out).filter(QRegularExpression("^datum ")); };
    // For the file before, and before any file for all.
    EXPECT_EQ(data(morvo_net({"--planes", german, "--columns", "dip_direction=Fallrichtung,dip=Fallwinkel"})),
              QStringList{"datum plane 120.5 45.2"});
    // Columns may be given by number, counted from 1: the fourth field of the row is 120 and the
    // fifth 45. Given before any file, the choice holds for both uses of the file.
    EXPECT_EQ(data(morvo_net({"--columns", "dip_direction=4,dip=5", "--planes", sites, "--planes", sites})),
              (QStringList{"datum plane 120 45", "datum plane 120 45"}));
    // Five bare numbers could mean anything, so the tool refuses to guess which two are the plane
    // and says how to name them.
    const ToolRun unplaced = morvo_net({"--planes", sites});
    EXPECT_EQ(unplaced.status, 2);
    EXPECT_TRUE(unplaced.err.startsWith("morvo-net: " + sites + ":1: 5 numbers and no header: name the columns in a "
                                        "header row or with --columns"))
        << unplaced.err.toStdString();

    // Covers --columns on an inline plane, options repeated for one file, a role that does not
    // exist, one role given twice, and a --where without a value. The second message names the
    // file without its directory.
    const struct {
        QStringList arguments;
        QString told;
    } refusals[] = {
        {{"--plane", "1/2", "--columns", "dip=2"}, "morvo-net: --columns is for a file's columns, not for plane 1/2"},
        {{"--planes", german, "--columns", "dip=2", "--columns", "dd=1"},
         "morvo-net: --columns is given more than once for gefuege.csv"},
        {{"--planes", german, "--columns", "dip_direction=2,fall=3"}, "morvo-net: --columns takes ROLE=COLUMN pairs"},
        {{"--planes", german, "--columns", "dip=2,dip=3"}, "morvo-net: --columns takes ROLE=COLUMN pairs"},
        {{"--planes", german, "--where", "Type"}, "morvo-net: --where takes COLUMN=VALUE[,VALUE...]"},
        {{"--planes", german, "--label", "a", "--label", "b"}, "morvo-net: --label is given more than once"},
    };
    for (const auto& r : refusals) {
        const ToolRun run = morvo_net(r.arguments);
        EXPECT_EQ(run.status, 2) << r.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.startsWith(r.told)) << run.err.toStdString();
    }
}

TEST(MorvoNetNotebooks, ASetsOwnContoursFollowItPastSetsSplitIntoGroups)
{
    QTemporaryDir dir;
    const QString file = written(dir, "notebook.csv", notebook);
    QByteArray cluster = "trend,plunge\n";
    // The remainders by 7 and by 5 together repeat only after 35 rows, so the 30 lines are all
    // different while staying within trends 100 to 106 and plunges 30 to 34. That gives a tight
    // cluster to contour.
    for (int i = 0; i < 30; ++i)
        cluster += QByteArray::number(100 + i % 7) + ',' + QByteArray::number(30 + i % 5) + '\n';
    const QString lines = written(dir, "cluster.csv", cluster);
    // Read as planes, the notebook splits into Bedding, S0 and Joint, since the lineation rows
    // hold no plane. The lines thus become the fourth set, though their file is only the second
    // option.
    const ToolRun run = morvo_net({"--planes", file, "--colour-by", "Type", "--lines", lines, "--contours", "kamb",
                                   "--legend"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList ops = lines_of(run.out);
    // Three groups, then the lines: the fourth data set's contours, named
    // after it, and none of the groups'.
    EXPECT_EQ(ops.filter(QRegularExpression("^text_out \\d+ \\d+ Kamb contours of cluster.csv \\(sigma\\)$")).size(), 1)
        << ops.filter(QRegularExpression("^text_out")).join('\n').toStdString();
    // The last number of a contour operation is the data set's place in the drawn order. If it
    // were still counted before the split, the contours would carry 2 and belong to one of the
    // groups.
    EXPECT_FALSE(ops.filter(QRegularExpression("^contour \\S+ 4$")).isEmpty());
    EXPECT_TRUE(ops.filter(QRegularExpression("^contour \\S+ [123]$")).isEmpty());

    // After the split there is no single set left for the contours to describe, so the combination
    // is refused and not settled by picking a group.
    const ToolRun refused = morvo_net({"--planes", file, "--colour-by", "Type", "--contours", "kamb"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(refused.err.startsWith("morvo-net: --contours after notebook.csv contours it as one data set, and "
                                       "--colour-by splits it"))
        << refused.err.toStdString();
}

TEST(MorvoNetNotebooks, LabelsAndColourGroupsShowInThePictureAndTheLegend)
{
    QTemporaryDir dir;
    const QString file = written(dir, "notebook.csv", notebook);
    const ToolRun run = morvo_net({"--planes", file, "--colour-by", "Type", "--label", "Station", "--as", "poles",
                                   "--legend"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList ops = lines_of(run.out);
    for (const char* entry : {"notebook.csv: Bedding \\(1\\)", "notebook.csv: S0 \\(1\\)", "notebook.csv: Joint \\(1\\)"})
        EXPECT_EQ(ops.filter(QRegularExpression(QString("^text_out \\d+ \\d+ ") + entry + "$")).size(), 1) << entry;
    // Each label stands just right of its pole's symbol, level with it.
    for (const char* station : {"A1", "A2", "A3"}) {
        // The pattern is anchored at its end, so only text that is exactly the station's name
        // counts, and the single match shows that the label is drawn once.
        const QStringList label = ops.filter(QRegularExpression(QString("^text_out \\d+ \\d+ ") + station + "$"));
        ASSERT_EQ(label.size(), 1) << station;
        const std::vector<double> at = numbers_of(label.front());
        bool beside = false;
        for (const QString& op : ops.filter(QRegularExpression("^ellipse "))) {
            const std::vector<double> box = numbers_of(op);
            const Spot centre = centre_of_box(box);
            // The text may start from just under one unit before the box's right edge to 6 past
            // it, and within 10 units of the symbol's middle in height. All ellipses are tried,
            // since the text does not say which pole it belongs to.
            beside = beside || (at[0] > box[2] - 1 && at[0] <= box[2] + 6 && std::abs(at[1] - centre.y) <= 10);
        }
        EXPECT_TRUE(beside) << station << " at " << label.front().toStdString();
    }
}

}  // namespace

namespace {

// Every symbol's shape has its middle on its point: within half a device
// unit, each way, of where the projections' formulas put the line, on the
// screen's picture and on paper, for every symbol (a box of an odd number
// of units would sit half a unit right of and below it). The lines are
// the test's own, spread over the hemisphere.
TEST(MorvoNetMeasurements, SymbolsAreCentredOnTheirPoints)
{
    QTemporaryDir dir;
    QByteArray rows = "trend,plunge\n";
    std::vector<Spot> read;
    // A fixed seed and plain unsigned arithmetic, which wraps round on overflow, give the same 127
    // lines on each run, so a failure can be repeated.
    unsigned state = 12345;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        // The lowest bits of such a generator repeat after a few steps, so eight are shifted out.
        // The result lies between 0 and 0.99999, which keeps trends below 360 and plunges below
        // 90.
        return (state >> 8) % 100000 / 100000.0;
    };
    for (int i = 0; i < 127; ++i) {
        const double trend = 360 * next(), plunge = 90 * next();
        rows += QByteArray::number(trend, 'f', 3) + ',' + QByteArray::number(plunge, 'f', 3) + '\n';
    }
    const QString file = written(dir, "lines.csv", rows);
    // The paper's net of radius 8 cm: its centre 10 cm from the left of the
    // printable area and 10.5 cm from its top, 117.66 units a centimetre.
    const Net paper{1177, 1235, 8 * 117.66, false};
    // Runs the seven symbols on both targets, because the size of a symbol in device units differs
    // between them and a shape can be off centre at one size and not at another.
    for (const auto& [target, net] : {std::pair{"screen", screen_equal_angle}, std::pair{"paper", paper}}) {
        for (const char* symbol : {"circle", "square", "triangle", "diamond", "cross", "plus", "dot"}) {
            const ToolRun run = morvo_net({"--target", target, "--lines", file, "--symbol", symbol});
            ASSERT_EQ(run.status, 0) << run.err.toStdString();
            const std::vector<Drawn> data = drawn_data(lines_of(run.out));
            ASSERT_EQ(data.size(), 127u);
            for (const Drawn& d : data) {
                const std::vector<double> line = numbers_of(d.datum.mid(QString("datum line").size()).prepend("x"));
                // The shape's extent: boxes by their corners (right and
                // bottom edges left out), polygons and strokes by their
                // vertices.
                double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
                for (const QString& op : d.operations) {
                    const std::vector<double> n = numbers_of(op);
                    // Takes the numbers two by two as x and y. That fits polygons and strokes, and
                    // also a box, whose left and top, then right and bottom, are two opposite
                    // corners.
                    for (std::size_t k = 0; k + 1 < n.size(); k += 2) {
                        left = std::min(left, n[k]);
                        right = std::max(right, n[k]);
                        top = std::min(top, n[k + 1]);
                        bottom = std::max(bottom, n[k + 1]);
                    }
                }
                const Spot want = expected_spot(net, line[0], line[1]);
                // Rounding a point to whole units can by itself move it by half a unit, so nothing
                // is left over for a symbol that sits off its point. The tiny addition only
                // absorbs floating-point error.
                EXPECT_LE(std::abs((left + right) / 2 - want.x), 0.5 + 1e-9)
                    << target << ' ' << symbol << ' ' << d.datum.toStdString() << ": " << d.operations.join("; ").toStdString();
                EXPECT_LE(std::abs((top + bottom) / 2 - want.y), 0.5 + 1e-9)
                    << target << ' ' << symbol << ' ' << d.datum.toStdString() << ": " << d.operations.join("; ").toStdString();
            }
        }
    }
}

}  // namespace

namespace {

// The trend and plunge of each "datum line T P" (or "datum plane DD D") of
// a trace, in order.
std::vector<std::vector<double>> data_of(const QByteArray& out, const QString& kind)
{
    std::vector<std::vector<double>> data;
    // The kind becomes part of the pattern, with a blank after it. Only "datum " is cut off, so
    // the kind itself stays as the first word before the numbers.
    for (const QString& op : lines_of(out).filter(QRegularExpression("^datum " + kind + " ")))
        data.push_back(numbers_of(op.mid(QString("datum ").size())));
    return data;
}

// Components are east, north, down, so a positive third one points into the lower hemisphere:
// 90/30 gives (0.866, 0, 0.5). The axial angles and cross products below rely on this order.
std::vector<double> unit_of(double trend, double plunge)
{
    return {std::cos(plunge * degree) * std::sin(trend * degree), std::cos(plunge * degree) * std::cos(trend * degree),
            std::sin(plunge * degree)};
}

// The angle between two lines taken as axes, degrees.
double axial_angle(const std::vector<double>& a, const std::vector<double>& b)
{
    // Dropping the sign of the dot product makes a line and its reverse equal, so the angle lies
    // between 0 and 90. The min() keeps a product that rounding has pushed above 1 from making
    // acos return NaN.
    const double c = std::fabs(a[0] * b[0] + a[1] * b[1] + a[2] * b[2]);
    return std::acos(std::min(1.0, c)) / degree;
}

TEST(MorvoNetFolds, TurnsApplyInOrderToTheDataSetBeforeThemOrToEvery)
{
    // A fold about a horizontal axis trending 30, unfolded by its first
    // limb: that limb lies flat, the other is overturned, 80 to the
    // south-east; the line on the hinge stays.
    const ToolRun unfolded = morvo_net({"--plane", "120/40", "--plane", "300/60", "--unfold", "120/40", "--line",
                                        "30/0", "--stats", "-"});
    ASSERT_EQ(unfolded.status, 0) << unfolded.err.toStdString();
    const auto planes = data_of(unfolded.out, "plane");
    ASSERT_EQ(planes.size(), 2u);
    // Only the dip of the first limb is checked, because a horizontal bed has no definite dip
    // direction. The other limb turns 40 degrees further, from 60 to 100, which is past vertical:
    // it now dips 80 towards 120.
    EXPECT_NEAR(planes[0][1], 0, 1e-9);
    EXPECT_NEAR(planes[1][0], 120, 1e-9);
    EXPECT_NEAR(planes[1][1], 80, 1e-9);
    EXPECT_EQ(data_of(unfolded.out, "line"), (std::vector<std::vector<double>>{{30, 0}}));
    EXPECT_TRUE(unfolded.err.contains(QRegularExpression("\n  turned by +unfold 120/40\n"))) << unfolded.err.toStdString();

    // Given before any data set, a turn is every data set's, and first.
    const ToolRun turned = morvo_net({"--rotate", "0/90/90", "--line", "0/10", "--colour", "red", "--line", "30/10",
                                      "--unplunge", "120/10", "--stats", "-"});
    ASSERT_EQ(turned.status, 0) << turned.err.toStdString();
    const auto lines = data_of(turned.out, "line");
    ASSERT_EQ(lines.size(), 2u);
    // The first turn is 90 degrees about a vertical axis and applies to both lines, taking 0/10 to
    // 90/10 and 30/10 to 120/10. The second line then also gets its own --unplunge 120/10, which
    // brings it exactly to 120/0. Its trend and zero plunge thus depend on the order of the turns.
    EXPECT_NEAR(lines[0][0], 90, 1e-9);
    EXPECT_NEAR(lines[0][1], 10, 1e-9);
    EXPECT_NEAR(lines[1][0], 120, 1e-9);
    EXPECT_NEAR(lines[1][1], 0, 1e-9);
    EXPECT_TRUE(turned.err.contains(QRegularExpression("\n  turned by +rotate 0/90/90, then unplunge 120/10\n")))
        << turned.err.toStdString();
}

TEST(MorvoNetFolds, IntersectionsAreADataSetOfTheirOwn)
{
    // The first and last planes differ only by half a degree of dip. They are the pair that must
    // be left out, so the ten pairs give nine lines.
    const QStringList planes = {"10/30", "100/50", "200/70", "300/20", "10/30.5"};
    QStringList args;
    for (const QString& plane : planes)
        args += QStringList{"--plane", plane};
    const ToolRun run = morvo_net(args + QStringList{"--intersections", "--colour", "red", "--legend", "--stats", "-"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // Ten pairs, one of them half a degree from parallel.
    EXPECT_TRUE(run.err.startsWith(QString::fromUtf8("morvo-net: \u03b2: 1 pair of planes closer than 1\u00b0 to "
                                                     "parallel left out\n")))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QString::fromUtf8("\"\u03b2\": 9 lines"))) << run.err.toStdString();
    EXPECT_EQ(lines_of(run.out).filter(QRegularExpression(QString::fromUtf8("^text_out \\d+ \\d+ \u03b2 \\(9\\)$"))).size(),
              1);
    // Each line is the cross product of its planes' poles.
    std::vector<std::vector<double>> expected;
    for (qsizetype i = 0; i < planes.size(); ++i)
        for (qsizetype j = i + 1; j < planes.size(); ++j) {
            // The copy matters because replace() changes the string it is called on, and planes is
            // read again for later pairs. "10/30" becomes "x 10 30", a word and two numbers.
            const std::vector<double> a = numbers_of("x " + QString(planes[i]).replace('/', ' '));
            const std::vector<double> b = numbers_of("x " + QString(planes[j]).replace('/', ' '));
            // A plane's pole trends opposite to its dip and plunges 90 minus the dip: 10/30 has
            // the pole 190/60. The intersection lies in both planes, so it is perpendicular to
            // both poles.
            const std::vector<double> p = unit_of(a[0] + 180, 90 - a[1]), q = unit_of(b[0] + 180, 90 - b[1]);
            const std::vector<double> c{p[1] * q[2] - p[2] * q[1], p[2] * q[0] - p[0] * q[2], p[0] * q[1] - p[1] * q[0]};
            const double length = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
            // For unit vectors the length of the cross product is the sine of the angle between
            // them. Half a degree gives 0.0087, below the limit of 0.0175 for one degree, so that
            // pair is dropped as the tool drops it. The test also keeps a tiny length out of the
            // division.
            if (length > std::sin(1 * degree))
                expected.push_back({c[0] / length, c[1] / length, c[2] / length});
        }
    const auto drawn = data_of(run.out, "line");
    ASSERT_EQ(drawn.size(), expected.size());
    // The tool's lines are compared in the order of the pairs, first with second, first with third
    // and so on. The angle is axial because the cross product may point upwards while the trace
    // notes the downward end.
    for (std::size_t k = 0; k < drawn.size(); ++k)
        EXPECT_LT(axial_angle(unit_of(drawn[k][0], drawn[k][1]), expected[k]), 0.01) << k;
    // In the colour given after it.
    EXPECT_EQ(morvo_net(args + QStringList{"--intersections", "--colour", "red", "--format", "svg"})
                  .out.count("fill=\"#ff0000\""),
              1);

    // More pairs than are drawn are refused before anything is reckoned.
    QTemporaryDir dir;
    QByteArray many;
    // 1415 is the smallest number of planes that goes over the limit: 1415 x 1414 / 2 is 1000405
    // pairs, while 1414 planes would make 998991.
    for (int i = 0; i < 1415; ++i)
        many += QByteArray::number(i % 360) + " 45\n";
    const QString file = written(dir, "many.txt", many);
    const ToolRun refused = morvo_net({"--planes", file, "--intersections"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, QString::fromUtf8("morvo-net: \u03b2: the 1415 planes of many.txt make 1000405 pairs, more "
                                             "than the 1000000 whose intersections are drawn: choose fewer planes\n"));
    EXPECT_TRUE(refused.out.isEmpty());
}

TEST(MorvoNetFolds, RakesGiveLinesThatTurnWithTheirPlanes)
{
    QTemporaryDir dir;
    const QString faults = written(dir, "faults.csv", "dd,dip,rake\n90,30,90\n90,30,0\n90,30,35S\n90,30,\n");
    const ToolRun run = morvo_net({"--planes", faults, "--rakes", "--legend"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, "morvo-net: " + faults + ": 1 plane without a rake gives no line (line 5)\n");
    const auto lines = data_of(run.out, "line");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_LT(axial_angle(unit_of(lines[0][0], lines[0][1]), unit_of(90, 30)), 1e-9);
    EXPECT_LT(axial_angle(unit_of(lines[1][0], lines[1][1]), unit_of(0, 0)), 1e-9);
    // 35 from the south end of the strike, down the dip to the east.
    const std::vector<double> pitched = unit_of(lines[2][0], lines[2][1]);
    // The dot product with due south, (0, -1, 0), is the negated north component, and its arc
    // cosine is the angle from the southern end of the strike. The next check rules out the line
    // at the same angle on the upward, western side.
    EXPECT_NEAR(std::acos(pitched[1] * -1) / degree, 35, 1e-9);
    EXPECT_GT(pitched[0], 0);
    EXPECT_EQ(lines_of(run.out).filter(QRegularExpression("^text_out \\d+ \\d+ rakes in faults.csv \\(3\\)$")).size(), 1);

    // Unfolded, the lines turn with the bed: its dip line comes up to the
    // horizontal at its trend, its strike stays.
    const ToolRun unfolded = morvo_net({"--unfold", "90/30", "--planes", faults, "--rakes"});
    ASSERT_EQ(unfolded.status, 0) << unfolded.err.toStdString();
    const auto flat = data_of(unfolded.out, "line");
    ASSERT_EQ(flat.size(), 3u);
    EXPECT_LT(axial_angle(unit_of(flat[0][0], flat[0][1]), unit_of(90, 0)), 1e-9);
    EXPECT_LT(axial_angle(unit_of(flat[1][0], flat[1][1]), unit_of(0, 0)), 1e-9);

    const QString bad = written(dir, "bad.csv", "dd,dip,rake\n90,30,90\n90,30,190\n");
    const ToolRun refused = morvo_net({"--planes", bad, "--rakes"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "morvo-net: " + bad + ":3:3: rake '190' is not between 0 and 180\n");
    EXPECT_TRUE(refused.out.isEmpty());
}

TEST(MorvoNetFolds, SmallCirclesAndConesAreMarkedInTheTrace)
{
    // The two lines follow each other and form one set, so a single --cone draws a circle about
    // each. The small circle's axis plunges upwards, and the trace notes its downward opposite:
    // 0/-10 becomes 180/10.
    const ToolRun run = morvo_net({"--line", "30/20", "--line", "200/70", "--cone", "25", "--small-circle", "0/-10/40"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList ops = lines_of(run.out);
    EXPECT_EQ(ops.filter(QRegularExpression("^small_circle ")),
              (QStringList{"small_circle 30 20 25", "small_circle 200 70 25", "small_circle 180 10 40"}));
    // The cone about 30/20 rises above the horizontal: it goes on from the
    // opposite side, a second polyline; the steep one is whole.
    const auto runs_after = [&ops](const QString& mark) {
        int runs = 0;
        // Counts polylines from one mark to the next. The two marks asked about below are each
        // followed by another, so symbols and other strokes drawn after the last small circle do
        // not enter the count.
        for (qsizetype i = ops.indexOf(mark) + 1; i < ops.size() && !ops[i].startsWith("small_circle"); ++i)
            runs += ops[i].startsWith("move_to") ? 1 : 0;
        return runs;
    };
    // A cone of 25 degrees about an axis plunging 20 reaches 5 degrees above the horizontal and is
    // cut in two. About an axis plunging 70 its shallowest line still plunges 45, so it stays in
    // one piece.
    EXPECT_EQ(runs_after("small_circle 30 20 25"), 2);
    EXPECT_EQ(runs_after("small_circle 200 70 25"), 1);
}

TEST(MorvoNetFolds, MisplacedOrUnreadableOptionsAreRefused)
{
    // The cases cover values that cannot be read or lie out of range, and options that lack the
    // data set they need. For a cone and a small circle the ends 0 and 180 are themselves refused.
    const struct {
        QStringList arguments;
        QString told;
    } cases[] = {
        {{"--line", "1/2", "--rotate", "30/20"}, "morvo-net: --rotate takes TREND/PLUNGE/ANGLE, such as 30/20/45, not 30/20\n"},
        {{"--rotate", "30/100/5"}, "morvo-net: --rotate takes TREND/PLUNGE/ANGLE, such as 30/20/45, not 30/100/5: plunge "
                                   "'100' is not between -90 and 90\n"},
        {{"--rotate", "30/10/x"}, "morvo-net: --rotate takes TREND/PLUNGE/ANGLE, such as 30/20/45, not 30/10/x: the "
                                  "angle 'x' is not a number from -360 to 360\n"},
        {{"--unfold", "120/95"}, "morvo-net: --unfold '120/95': dip '95' is not between 0 and 90\n"},
        {{"--small-circle", "30/10/180"}, "morvo-net: --small-circle takes TREND/PLUNGE/ANGLE, such as 30/20/45, not "
                                          "30/10/180: the angle '180' is not a number between 0 and 180\n"},
        {{"--cone", "10", "--line", "1/2"}, "morvo-net: --cone is drawn about each line of the data set before it, not "
                                            "before any"},
        {{"--plane", "1/2", "--cone", "10"}, "morvo-net: --cone is drawn about each line of the data set before it, not "
                                             "about the planes of plane 1/2"},
        {{"--line", "1/2", "--cone", "0"}, "morvo-net: --cone takes a half-angle between 0 and 180 degrees"},
        {{"--line", "1/2", "--intersections"}, "morvo-net: --intersections is for the data set of planes before it"},
        {{"--plane", "1/2", "--rakes"}, "morvo-net: --rakes is for the file of planes before it"},
        {{"--plane", "1/2", "--plane", "3/4", "--intersections", "--columns", "dip=2"},
         QString::fromUtf8("morvo-net: --columns is for a file's columns, not for \u03b2")},
    };
    for (const auto& c : cases) {
        const ToolRun run = morvo_net(c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments.join(' ').toStdString();
        // Compared from the start of the message. Where the expected text ends in a newline the
        // whole line is fixed, and elsewhere further advice may follow.
        EXPECT_TRUE(run.err.startsWith(c.told)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

}  // namespace
