// Rose diagrams drawn by morvo-net, checked against what is reckoned here
// from the measurements as written: a plane's strike is its dip direction
// less 90 degrees (or its strike column), counted at both ends, a line's
// trend once; the bins [k w, (k + 1) w) are counted in whole thousandths
// of a degree, so that an edge is exact. A petal of count c is the sector
// of radius R sqrt(c / largest) (R c / largest, linear) about the centre.
#include "morvo_net_files.h"
#include "morvo_net_run.h"

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double pi = std::numbers::pi;

// Thousandths of a degree as the text "D.ddd", without the locale.
QString degrees_text(std::int64_t milli)
{
    return QString::number(milli / 1000) + '.' + QString::number(milli % 1000).rightJustified(3, '0');
}

// Thousandths of a degree from a text such as "120.5" or "17".
std::int64_t milli_of(const QString& text)
{
    const QStringList parts = text.trimmed().split('.');
    std::int64_t milli = parts[0].toLongLong() * 1000;
    if (parts.size() > 1)
        milli += parts[1].leftJustified(3, '0').left(3).toLongLong();
    return milli;
}

// A generator of the same numbers on every run.
struct Numbers {
    std::uint64_t state = 20240611;
    std::int64_t below(std::int64_t n)
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::int64_t>((state >> 33) % static_cast<std::uint64_t>(n));
    }
};

// A file of measurements and the azimuths, in thousandths, that its rose
// counts: each plane's strike at both ends, each line's trend.
struct Measurements {
    QString path;
    std::vector<std::int64_t> azimuths;
};

std::int64_t around(std::int64_t milli) { return ((milli % 360000) + 360000) % 360000; }

// Planes by dip direction and dip: random, and those whose strike lies on
// an edge (dip direction 90: strike 0; 100: 10; 270: 180; 0: 270) or just
// below one.
Measurements planes_file(const QTemporaryDir& dir, int n)
{
    Numbers numbers;
    std::vector<std::int64_t> dip_directions = {90000, 100000, 270000, 0, 359999, 89999, 105000, 284999};
    for (int i = 0; i < n; ++i)
        dip_directions.push_back(numbers.below(360000));
    QByteArray text = "dip direction,dip\n";
    Measurements m;
    for (const std::int64_t dd : dip_directions) {
        text += (degrees_text(dd) + ',' + QString::number(numbers.below(91)) + '\n').toUtf8();
        m.azimuths.push_back(around(dd - 90000));
        m.azimuths.push_back(around(dd - 90000 + 180000));
    }
    m.path = written(dir, "planes.csv", text);
    return m;
}

// Lines by trend and plunge: random, on edges, and 360 for 0.
Measurements lines_file(const QTemporaryDir& dir, int n)
{
    Numbers numbers;
    numbers.state = 7;
    std::vector<std::int64_t> trends = {0, 10000, 15000, 359999, 360000, 180000, 44999};
    for (int i = 0; i < n; ++i)
        trends.push_back(numbers.below(360000));
    QByteArray text = "trend;plunge\n";
    Measurements m;
    for (const std::int64_t trend : trends) {
        text += (degrees_text(trend) + ';' + QString::number(numbers.below(91)) + '\n').toUtf8();
        m.azimuths.push_back(around(trend));
    }
    m.path = written(dir, "lines.csv", text);
    return m;
}

// The bedding of the examples by its strike column, as written.
Measurements example_bedding()
{
    Measurements m{MORVO_EXAMPLES_DIR "/bedding.csv", {}};
    QFile file(m.path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    for (const QString& row : QString::fromUtf8(file.readAll()).split('\n')) {
        const QStringList fields = row.split(',');
        if (row.startsWith('#') || fields.size() != 3 || fields[1] == "strike")
            continue;
        const std::int64_t strike = milli_of(fields[1]);
        m.azimuths.push_back(around(strike));
        m.azimuths.push_back(around(strike + 180000));
    }
    return m;
}

// The petal lines a trace should have for the azimuths: "petal FROM TO
// COUNT" for each bin of a count above 0.
QStringList expected_petals(const std::vector<std::int64_t>& azimuths, int bin)
{
    std::map<std::int64_t, std::int64_t> counts;
    for (const std::int64_t a : azimuths)
        ++counts[a / (bin * 1000)];
    QStringList petals;
    for (const auto& [k, count] : counts)
        petals += QString("petal %1 %2 %3").arg(k * bin).arg((k + 1) * bin).arg(count);
    return petals;
}

// The trace's petal lines of each data set, after its "petals K".
std::map<int, QStringList> petals_of(const QStringList& ops)
{
    std::map<int, QStringList> petals;
    int set = 0;
    for (const QString& op : ops) {
        if (op.startsWith("petals "))
            set = op.mid(7).toInt();
        else if (op.startsWith("petal "))
            petals[set] += op;
    }
    return petals;
}

TEST(MorvoNetRose, CountsAreThoseOfTheStrikesAndTrendsAsWritten)
{
    QTemporaryDir dir;
    const Measurements planes = planes_file(dir, 500);
    const Measurements lines = lines_file(dir, 300);
    const Measurements bedding = example_bedding();
    ASSERT_EQ(bedding.azimuths.size(), 20u);
    const struct {
        const Measurements* data;
        const char* option;
        int bin;
    } cases[] = {
        {&planes, "--planes", 10}, {&planes, "--planes", 1},   {&planes, "--planes", 45},
        {&planes, "--planes", 180}, {&bedding, "--planes", 15}, {&lines, "--lines", 10},
        {&lines, "--lines", 24},   {&lines, "--lines", 360},   {&lines, "--lines", 1},
    };
    for (const auto& c : cases) {
        const QString said = QString("%1 %2 --bin %3").arg(c.option, c.data->path).arg(c.bin);
        const ToolRun run = morvo_net({c.option, c.data->path, "--rose", "--bin", QString::number(c.bin)});
        ASSERT_EQ(run.status, 0) << said.toStdString() << ": " << run.err.toStdString();
        const std::map<int, QStringList> petals = petals_of(lines_of(run.out));
        ASSERT_EQ(petals.size(), 1u) << said.toStdString();
        EXPECT_EQ(petals.at(1), expected_petals(c.data->azimuths, c.bin)) << said.toStdString();
    }

    // Several data sets, each counted alone; the default bins are 10°.
    const ToolRun both = morvo_net({"--planes", planes.path, "--lines", lines.path, "--rose"});
    ASSERT_EQ(both.status, 0) << both.err.toStdString();
    const std::map<int, QStringList> petals = petals_of(lines_of(both.out));
    ASSERT_EQ(petals.size(), 2u);
    EXPECT_EQ(petals.at(1), expected_petals(planes.azimuths, 10));
    EXPECT_EQ(petals.at(2), expected_petals(lines.azimuths, 10));
}

// The azimuth of a device point from the centre, degrees clockwise from
// up, and its distance.
double azimuth_of(const Spot& centre, const Spot& p)
{
    const double a = std::atan2(p.x - centre.x, centre.y - p.y) * 180 / pi;
    return a < 0 ? a + 360 : a;
}

std::vector<Spot> points_of(const std::vector<double>& numbers)
{
    std::vector<Spot> points;
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2)
        points.push_back({numbers[i], numbers[i + 1]});
    return points;
}

// The drawing operations after each line of the trace that starts so, up
// to the next line that is not one (a note, a text).
std::map<QString, QStringList> drawn_after(const QStringList& ops, const QString& start)
{
    static const QRegularExpression drawing("^(move_to|line_to|polygon|rectangle|ellipse) ");
    std::map<QString, QStringList> drawn;
    QString current;
    for (const QString& op : ops) {
        if (op.startsWith(start)) {
            current = op;
            drawn[current];
        } else if (op.startsWith("pen_width ")) {
            continue;
        } else if (!op.contains(drawing)) {
            current.clear();
        } else if (!current.isEmpty()) {
            drawn[current] += op;
        }
    }
    return drawn;
}

// Four lines in the bin 0-10, one in 90-100, two in 200-210: petals of
// 4, 1 and 2, the rings at 1, 2 and 3 within the outer one of 4.
TEST(MorvoNetRose, PetalsAndRingsHaveTheRadiiOfTheirCounts)
{
    const QStringList lines = {"--line", "5/10", "--line", "0/80", "--line", "9.9/0", "--line", "5/45",
                               "--line", "95/0", "--line", "200/30", "--line", "209/0"};
    const struct {
        QStringList target;
        Spot centre;
        double radius;  // device units
    } targets[] = {
        {{}, {340, 340}, 300},
        {{"--target", "paper", "--radius", "9"}, {std::nearbyint(117.66 * 11), std::nearbyint(117.66 * 10.5)},
         9 * 117.66},
    };
    for (const auto& target : targets) {
        for (const bool linear : {false, true}) {
            const QStringList scale = linear ? QStringList{"--rose-scale", "linear"} : QStringList{};
            const ToolRun run = morvo_net(target.target + lines + QStringList{"--rose"} + scale);
            ASSERT_EQ(run.status, 0) << run.err.toStdString();
            const QStringList ops = lines_of(run.out);
            const auto fraction = [linear](double count) { return linear ? count / 4 : std::sqrt(count / 4); };

            const std::map<QString, QStringList> petals = drawn_after(ops, "petal ");
            ASSERT_EQ(petals.size(), 3u);
            for (const auto& [petal, drawn] : petals) {
                const std::vector<double> read = numbers_of(petal);
                const double r = target.radius * fraction(read[2]);
                ASSERT_EQ(drawn.size(), 1) << petal.toStdString();
                ASSERT_TRUE(drawn[0].startsWith("polygon ")) << drawn[0].toStdString();
                const std::vector<Spot> corners = points_of(numbers_of(drawn[0]));
                ASSERT_GE(corners.size(), 12u) << petal.toStdString();
                // The centre, then the arc from FROM to TO, a degree or
                // less between its vertices.
                EXPECT_EQ(corners[0].x, target.centre.x);
                EXPECT_EQ(corners[0].y, target.centre.y);
                double before = read[0];
                for (std::size_t i = 1; i < corners.size(); ++i) {
                    EXPECT_NEAR(std::hypot(corners[i].x - target.centre.x, corners[i].y - target.centre.y), r, 0.75)
                        << petal.toStdString();
                    double a = azimuth_of(target.centre, corners[i]);
                    if (read[0] == 0 && a > 180)
                        a -= 360;
                    const double slack = 0.75 / r * 180 / pi;
                    EXPECT_GE(a, read[0] - slack) << petal.toStdString();
                    EXPECT_LE(a, read[1] + slack) << petal.toStdString();
                    if (i > 1) {
                        EXPECT_LE(a - before, 1 + 2 * slack) << petal.toStdString();
                    }
                    before = a;
                }
                EXPECT_NEAR(azimuth_of(target.centre, corners[1]), read[0], 0.75 / r * 180 / pi);
                EXPECT_NEAR(before, read[1], 0.75 / r * 180 / pi);
            }
            QStringList told;
            for (const auto& [petal, drawn] : petals)
                told += petal;
            EXPECT_EQ(told, (QStringList{"petal 0 10 4", "petal 200 210 2", "petal 90 100 1"}));

            const std::map<QString, QStringList> rings = drawn_after(ops, "ring ");
            ASSERT_EQ(rings.size(), 4u);
            for (const auto& [ring, drawn] : rings) {
                const double r = target.radius * fraction(numbers_of(ring)[0]);
                ASSERT_EQ(drawn.size(), 361) << ring.toStdString();
                for (const QString& op : drawn)
                    EXPECT_NEAR(std::hypot(numbers_of(op)[0] - target.centre.x, numbers_of(op)[1] - target.centre.y),
                                r, 0.75)
                        << ring.toStdString();
                // Labelled with its count, inside it.
                const QRegularExpression label("^text_out (\\d+) (\\d+) " + ring.mid(5) + "$");
                ASSERT_EQ(ops.filter(label).size(), 1) << ring.toStdString();
                const double x = numbers_of(ops.filter(label)[0])[0];
                EXPECT_LT(x, target.centre.x + r);
                EXPECT_GT(x, target.centre.x);
            }
            // N over the top of the outer circle.
            const QStringList north = ops.filter(QRegularExpression("^text_out \\d+ \\d+ N$"));
            ASSERT_EQ(north.size(), 1);
            EXPECT_LT(numbers_of(north[0])[1], target.centre.y - target.radius);
            EXPECT_NEAR(numbers_of(north[0])[0], target.centre.x, 10);
        }
    }
}

// The rings at round counts: steps of 1, 2 or 5 times a power of ten, at
// most four within the outer ring, which tells the largest count, and
// none closer to it than a tenth of its radius.
TEST(MorvoNetRose, RingsAreAtRoundCountsBelowTheLargest)
{
    const struct {
        int largest;
        bool linear;
        QStringList rings;
    } cases[] = {
        {1, false, {"ring 1"}},
        {2, false, {"ring 1", "ring 2"}},
        {6, false, {"ring 2", "ring 4", "ring 6"}},
        // sqrt(30 / 37) is just over 0.9.
        {37, false, {"ring 10", "ring 20", "ring 37"}},
        {37, true, {"ring 10", "ring 20", "ring 30", "ring 37"}},
        {120, true, {"ring 50", "ring 100", "ring 120"}},
    };
    for (const auto& c : cases) {
        QStringList arguments;
        for (int i = 0; i < c.largest; ++i)
            arguments += QStringList{"--line", "45/10"};
        arguments += QStringList{"--line", "200/10", "--rose"};
        if (c.linear)
            arguments += QStringList{"--rose-scale", "linear"};
        const ToolRun run = morvo_net(arguments);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(lines_of(run.out).filter(QRegularExpression("^ring ")), c.rings) << c.largest;
    }
}

// One data set is drawn in filled petals outlined in black, several in
// outlined petals of their colours, on every format.
TEST(MorvoNetRose, OneSetIsFilledAndSeveralAreOutlinedInTheirColours)
{
    QTemporaryDir dir;
    // Ten lines trending 45, one 225: on screen the petal to the NE reaches
    // the outer circle, the SW one a third of the way (area).
    QStringList ne;
    for (int i = 0; i < 10; ++i)
        ne += QStringList{"--line", "45/10"};
    const QStringList one = ne + QStringList{"--line", "225/10", "--rose", "--bin", "30"};
    const QStringList two = one + QStringList{"--line", "135/20", "--colour", "#cc0000", "--rose-scale", "linear"};

    const ToolRun filled = morvo_net(one + QStringList{"--format", "svg"});
    ASSERT_EQ(filled.status, 0) << filled.err.toStdString();
    const QString svg = QString::fromUtf8(filled.out);
    EXPECT_EQ(svg.count(QRegularExpression("<polygon[^>]* fill=\"#0072b2\" stroke=\"#000000\"")), 2);
    EXPECT_EQ(svg.count(QRegularExpression("<polygon[^>]* fill=\"none\"")), 0);
    EXPECT_TRUE(svg.contains(QString::fromUtf8("<title>Rose diagram of trends, bins 30\u00b0</title>")));

    const ToolRun outlined = morvo_net(two + QStringList{"--format", "svg"});
    ASSERT_EQ(outlined.status, 0) << outlined.err.toStdString();
    const QString svg2 = QString::fromUtf8(outlined.out);
    EXPECT_EQ(svg2.count(QRegularExpression("<polygon[^>]* fill=\"none\" stroke=\"#0072b2\"")), 2);
    EXPECT_EQ(svg2.count(QRegularExpression("<polygon[^>]* fill=\"none\" stroke=\"#cc0000\"")), 1);
    EXPECT_EQ(svg2.count(QRegularExpression("<polygon[^>]* fill=\"#")), 0);

    // The picture and the page of the screen target show the same: the NE
    // petal filled at half the radius, the SW one at a fifth, the empty NW
    // bin white.
    const auto at = [](double azimuth, double r) {
        const double a = azimuth * pi / 180;
        return QPoint(qRound(340 + r * std::sin(a)), qRound(340 - r * std::cos(a)));
    };
    const QColor blue(0x00, 0x72, 0xb2);
    for (const QString format : {"png", "pdf"}) {
        const QString file = dir.filePath("rose." + format);
        const ToolRun run = morvo_net(one + QStringList{"-o", file});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        QImage picture(file);
        if (format == "pdf") {
            ASSERT_EQ(QProcess::execute("pdftoppm", {"-r", "96", "-png", "-singlefile", file, dir.filePath("page")}), 0);
            picture = QImage(dir.filePath("page.png"));
        }
        ASSERT_EQ(picture.size(), QSize(680, 680)) << format.toStdString();
        const auto near = [&picture](QPoint p, const QColor& colour) {
            const QColor c = picture.pixelColor(p);
            return std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green())
                       + std::abs(c.blue() - colour.blue())
                   < 30;
        };
        EXPECT_TRUE(near(at(45, 150), blue)) << format.toStdString();
        EXPECT_TRUE(near(at(225, 300 * std::sqrt(0.1) / 2), blue)) << format.toStdString();
        EXPECT_TRUE(near(at(225, 300 * std::sqrt(0.1) + 20), Qt::white)) << format.toStdString();
        EXPECT_TRUE(near(at(315, 150), Qt::white)) << format.toStdString();
    }
}

// The legend names each data set with its count beside a swatch of its
// petals (a stroke when outlined), and the caption tells the rose.
TEST(MorvoNetRose, TheLegendAndCaptionTellTheRose)
{
    const QString bedding = MORVO_EXAMPLES_DIR "/bedding.csv";
    const QString lineations = MORVO_EXAMPLES_DIR "/lineations.csv";
    const ToolRun one = morvo_net({"--target", "paper", "--radius", "9", "--planes", bedding, "--name", "bedding",
                                   "--rose", "--legend", "--caption"});
    ASSERT_EQ(one.status, 0) << one.err.toStdString();
    const QStringList ops = lines_of(one.out);
    const qsizetype entry = ops.indexOf(QRegularExpression("^text_out \\d+ \\d+ bedding \\(10\\)$"));
    ASSERT_GT(entry, 0) << one.out.toStdString();
    EXPECT_TRUE(ops[entry - 1].startsWith("rectangle ")) << ops[entry - 1].toStdString();
    EXPECT_EQ(ops.filter(QString::fromUtf8("Rose diagram of strikes, bins 10\u00b0, radius 9 cm")).size(), 1);

    const ToolRun two = morvo_net({"--target", "paper", "--radius", "9", "--planes", bedding, "--lines", lineations,
                                   "--rose", "--bin", "30", "--legend", "--caption"});
    ASSERT_EQ(two.status, 0) << two.err.toStdString();
    const QStringList ops2 = lines_of(two.out);
    for (const char* name : {"bedding.csv \\(10\\)", "lineations.csv \\(5\\)"}) {
        const qsizetype at = ops2.indexOf(QRegularExpression(QString("^text_out \\d+ \\d+ ") + name + "$"));
        ASSERT_GT(at, 1) << name;
        EXPECT_TRUE(ops2[at - 1].startsWith("line_to ")) << ops2[at - 1].toStdString();
    }
    EXPECT_EQ(ops2.filter(QString::fromUtf8("Rose diagram of strikes and trends, bins 30\u00b0, radius 9 cm")).size(), 1);
}

// The rose takes the net's place and radius, and so its fit check: the
// largest radius told fits with the legend, a hundredth more does not.
TEST(MorvoNetRose, TheFitCheckIsTheNetsWithTheLegend)
{
    const QStringList figure = {"--target", "paper", "--paper", "190x200mm", "--planes",
                                MORVO_EXAMPLES_DIR "/faults.csv", "--rose", "--legend", "--caption", "--format",
                                "trace"};
    const ToolRun misfit = morvo_net(figure + QStringList{"--radius", "9"});
    EXPECT_EQ(misfit.status, 1);
    EXPECT_TRUE(misfit.out.isEmpty());
    EXPECT_TRUE(misfit.err.startsWith("morvo-net: the rose diagram does not fit on the page: a radius of 9 cm"))
        << misfit.err.toStdString();
    const QRegularExpressionMatch largest =
        QRegularExpression("the largest radius that fits is (\\d+\\.\\d\\d) cm").match(misfit.err);
    ASSERT_TRUE(largest.hasMatch()) << misfit.err.toStdString();
    const double radius = largest.captured(1).toDouble();
    EXPECT_LT(radius, 9);
    const ToolRun fits = morvo_net(figure + QStringList{"--radius", QString::number(radius, 'f', 2)});
    EXPECT_EQ(fits.status, 0) << fits.err.toStdString();
    EXPECT_FALSE(lines_of(fits.out).filter(QRegularExpression("^text_out \\d+ \\d+ faults.csv \\(5\\)$")).isEmpty());
    EXPECT_EQ(morvo_net(figure + QStringList{"--radius", QString::number(radius + 0.01, 'f', 2)}).status, 1);

    // The rose writes none of the net's labels, and its N stands just over
    // its outer circle: on A4 at 9.5 cm its top is 1117.8 + 37 units from
    // the centre, 10.5 cm (1235 units) from the sheet's top, within the
    // margin of 5 mm (59 units), where the net's labels and N above them
    // are not.
    const QStringList sheet = {"--target", "paper", "--radius", "9.5", "--plane", "120/45", "--format", "trace"};
    const ToolRun rose = morvo_net(sheet + QStringList{"--rose"});
    EXPECT_EQ(rose.status, 0) << rose.err.toStdString();
    EXPECT_EQ(morvo_net(sheet).status, 1);
}

// A radius the net cannot be drawn at stops the rose as it stops the
// net: what was drawn is written, the error names the radius.
TEST(MorvoNetRose, ARadiusTheNetCannotTakeStopsTheRose)
{
    for (const char* radius : {"0", "1e30"}) {
        const ToolRun run =
            morvo_net({"--target", "paper", "--allow-clip", "--radius", radius, "--line", "30/20", "--rose"});
        EXPECT_EQ(run.status, 1) << radius;
        EXPECT_EQ(run.err, QString("morvo-net: --radius %1: Invalid floating point operation\n").arg(radius));
        EXPECT_TRUE(run.out.endsWith("error Invalid floating point operation\n")) << radius;
        EXPECT_FALSE(run.out.contains("petal ")) << radius;
    }
}

TEST(MorvoNetRose, WhatTheRoseCannotTakeIsRefusedAndNothingIsWritten)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("rose.png");
    const struct {
        QStringList arguments;
        QString message;
    } cases[] = {
        {{"--plane", "120/45", "--rose", "--bin", "7"},
         "--bin takes a whole number of degrees that divides 360: 1, 2, 3, 4, 5, 6, 8, 9, 10, 12, 15, 18, 20, 24, 30, "
         "36, 40, 45, 60, 72, 90, 120, 180 or 360, not 7"},
        {{"--line", "30/20", "--rose", "--bin", "0"}, "--bin takes a whole number of degrees that divides 360"},
        {{"--line", "30/20", "--rose", "--bin", "-10"}, "not -10"},
        {{"--line", "30/20", "--rose", "--bin", "10.0"}, "not 10.0"},
        {{"--line", "30/20", "--rose", "--bin", "720"}, "not 720"},
        {{"--line", "30/20", "--plane", "120/45", "--rose", "--bin", "24"},
         "--bin 24 does not divide 180, and the strikes of planes are counted at both ends: give one of 1, 2, 3, 4, "
         "5, 6, 9, 10, 12, 15, 18, 20, 30, 36, 45, 60, 90 or 180"},
        {{"--plane", "120/45", "--bin", "10"}, "--bin is for the rose diagram: give --rose too"},
        {{"--plane", "120/45", "--rose-scale", "linear"}, "--rose-scale is for the rose diagram: give --rose too"},
        {{"--plane", "120/45", "--rose", "--rose-scale", "log"}, "--rose-scale takes area or linear, not \"log\""},
        {{"--rose"}, "--rose needs measurements: give --planes, --lines, --plane or --line"},
        {{"--plane", "120/45", "--rose", "--contours", "kamb"},
         "--rose and --contours cannot be given together: the rose diagram counts azimuths, not densities"},
        {{"--plane", "120/45", "--girdle", "--rose"}, "--rose and --girdle cannot be given together"},
        {{"--line", "30/20", "--cone", "20", "--rose"}, "--rose and --cone cannot be given together"},
        {{"--line", "30/20", "--rose", "--small-circle", "30/20/10"}, "--rose and --small-circle cannot"},
        {{"--line", "30/20", "--rose", "--mean"}, "--rose and --mean cannot"},
        {{"--line", "30/20", "--symbol", "square", "--rose"}, "--rose and --symbol cannot"},
        {{"--step", "5", "--line", "30/20", "--rose"}, "--rose and --step cannot be given together: the rose diagram "
                                                       "has no net, whose step that is"},
        {{"--projection", "equal-area", "--line", "30/20", "--rose"}, "--rose and --projection cannot"},
        {{"--hemisphere", "upper", "--line", "30/20", "--rose"}, "--rose and --hemisphere cannot"},
        {{"--line", "30/20", "--rose", "--format", "density"},
         "--rose draws a picture, and --format density is the density grid of --contours"},
    };
    for (const auto& c : cases) {
        const ToolRun run = morvo_net(c.arguments + QStringList{"-o", out});
        const std::string said = c.arguments.join(' ').toStdString();
        EXPECT_EQ(run.status, 2) << said << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith("morvo-net: ") && run.err.section('\n', 0, 0).contains(c.message))
            << said << ": " << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << said;
        EXPECT_TRUE(QDir(dir.path()).isEmpty()) << said;
    }
    // Bins of 24 degrees divide the circle, and lines are counted at one end.
    EXPECT_EQ(morvo_net({"--line", "30/20", "--rose", "--bin", "24"}).status, 0);
}

}  // namespace
