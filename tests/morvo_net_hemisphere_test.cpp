// The upper hemisphere (--hemisphere upper), checked on what the real
// morvo-net writes against the projection of the upward ends reckoned
// here: a line of trend t and plunge p has its upward end at trend t + 180,
// rising at p, theta = 90 - p from the zenith; seen from above, north up
// and east to the right, it lies at r = R tan(theta / 2) (equal-angle) or
// r = R sqrt(2) sin(theta / 2) (equal-area) from the centre, towards the
// azimuth t + 180. The net, the legend and the statistics stay as on the
// lower hemisphere; everything drawn from the data is the lower
// hemisphere's picture turned half a turn about the centre.
#include "morvo_net_files.h"
#include "morvo_net_run.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QIODevice>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <utility>
#include <vector>

namespace {

constexpr double pi = std::numbers::pi;
constexpr double degree = pi / 180;

const QString bedding = MORVO_STATISTICS_DIR "/bedding.txt";
const QString lineations = MORVO_STATISTICS_DIR "/lineations.txt";

struct Net {
    double cx, cy, radius_units;  // device units
    bool equal_area;
};

// The screen target's net: radius 300 pixels about (340, 340); the paper
// target's of 8 cm, the default: 117.66 units a centimetre, its centre
// 10 cm from the left and 10.5 cm from the top.
constexpr Net screen_equal_angle{340, 340, 300, false};
constexpr Net screen_equal_area{340, 340, 300, true};
const Net paper_equal_angle{std::nearbyint(117.66 * 10), std::nearbyint(117.66 * 10.5), 8 * 117.66, false};
const Net paper_equal_area{std::nearbyint(117.66 * 10), std::nearbyint(117.66 * 10.5), 8 * 117.66, true};

using Vector = std::array<double, 3>;  // east, north, down

Vector unit_of(double trend, double plunge)
{
    const double t = trend * degree, p = plunge * degree;
    return {std::cos(p) * std::sin(t), std::cos(p) * std::cos(t), std::sin(p)};
}

double dot(const Vector& a, const Vector& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The distance from the centre of a direction theta (radians) from the
// zenith, seen on the upper hemisphere.
double from_centre(const Net& net, double theta)
{
    return net.equal_area ? net.radius_units * std::sqrt(2.0) * std::sin(theta / 2)
                          : net.radius_units * std::tan(theta / 2);
}

// Where the upward end of the line of trend and plunge (degrees) lies.
Spot upward_end_spot(const Net& net, double trend, double plunge)
{
    const double azimuth = (trend + 180) * degree;
    const double r = from_centre(net, (90 - plunge) * degree);
    return {net.cx + r * std::sin(azimuth), net.cy - r * std::cos(azimuth)};
}

// Where an upward (or horizontal) direction lies.
Spot upward_spot(const Net& net, const Vector& up)
{
    const double rise = std::asin(std::clamp(-up[2], -1.0, 1.0));
    const double azimuth = std::atan2(up[0], up[1]);
    const double r = from_centre(net, pi / 2 - rise);
    return {net.cx + r * std::sin(azimuth), net.cy - r * std::cos(azimuth)};
}

// The upward direction that lies at a device point: the inverse of
// upward_spot.
Vector upward_at(const Net& net, double x, double y)
{
    const double east = x - net.cx, north = net.cy - y;
    const double r = std::hypot(east, north) / net.radius_units;
    const double theta = net.equal_area ? 2 * std::asin(std::min(1.0, r / std::sqrt(2.0))) : 2 * std::atan(r);
    const double azimuth = std::atan2(east, north);
    return {std::sin(theta) * std::sin(azimuth), std::sin(theta) * std::cos(azimuth), -std::cos(theta)};
}

// The angle between two lines taken as axes, degrees.
double axial_angle(const Vector& a, const Vector& b)
{
    return std::acos(std::min(1.0, std::fabs(dot(a, b)) / std::sqrt(dot(a, a) * dot(b, b)))) / degree;
}

// The runs of a curve: each move_to begins one.
std::vector<std::vector<Spot>> runs_of(const QStringList& operations)
{
    std::vector<std::vector<Spot>> runs;
    for (const QString& op : operations) {
        const std::vector<double> xy = numbers_of(op);
        if (op.startsWith("move_to"))
            runs.emplace_back();
        if (!runs.empty() && (op.startsWith("move_to") || op.startsWith("line_to")))
            runs.back().push_back({xy[0], xy[1]});
    }
    return runs;
}

// The middle of a symbol's or mark's shape: of a box, the area it covers
// (its right and bottom edges being where it stops); of a polygon, its
// vertices' extent.
Spot middle_of(const QString& op)
{
    const std::vector<double> n = numbers_of(op);
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    for (std::size_t k = 0; k + 1 < n.size(); k += 2) {
        left = std::min(left, n[k]);
        right = std::max(right, n[k]);
        top = std::min(top, n[k + 1]);
        bottom = std::max(bottom, n[k + 1]);
    }
    return {(left + right) / 2, (top + bottom) / 2};
}

double distance(const Spot& a, const Spot& b) { return std::hypot(a.x - b.x, a.y - b.y); }

QStringList upper(QStringList arguments) { return arguments << "--hemisphere" << "upper"; }

TEST(MorvoNetHemisphere, SymbolsLieWhereTheUpwardEndsProjectWithinOneUnit)
{
    // Lines all round (a horizontal one, a vertical one, one given
    // upward), poles, and the lines where pairs of planes meet.
    const QStringList lines = {"0/0", "90/0", "45/30", "200/60", "315/89", "123.5/12.25", "10/-30", "77/90"};
    QStringList args = {"--symbol", "circle"};
    for (const QString& line : lines)
        args += QStringList{"--line", line};
    args += QStringList{"--plane", "120/45", "--plane", "0/90", "--plane", "250/10", "--plane", "300/0",
                        "--as", "poles", "--symbol", "square"};
    args += QStringList{"--plane", "10/30", "--plane", "100/50", "--plane", "200/70", "--as", "circles",
                        "--intersections", "--symbol", "diamond"};
    for (const auto& [target, net] :
         {std::pair{"screen", screen_equal_angle}, std::pair{"screen", screen_equal_area},
          std::pair{"paper", paper_equal_angle}, std::pair{"paper", paper_equal_area}}) {
        const QStringList common = {"--target", target, "--format", "trace", "--projection",
                                    net.equal_area ? "equal-area" : "equal-angle"};
        const ToolRun run = morvo_net(upper(common + args));
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        const QStringList ops = lines_of(run.out);
        ASSERT_FALSE(ops.isEmpty());
        EXPECT_EQ(ops.front(), "hemisphere upper");
        std::size_t seen = 0;
        for (const Marked& d : marked(ops, "datum ")) {
            const std::vector<double> read = numbers_of(d.note.mid(QString("datum").size()));
            ASSERT_EQ(read.size(), 2u) << d.note.toStdString();
            if (d.note.startsWith("datum plane"))
                continue;
            ASSERT_FALSE(d.operations.isEmpty()) << d.note.toStdString();
            // A pole is the line of trend DD + 180 and plunge 90 - D.
            const bool pole = d.note.startsWith("datum pole");
            const Spot want =
                pole ? upward_end_spot(net, read[0] + 180, 90 - read[1]) : upward_end_spot(net, read[0], read[1]);
            EXPECT_LE(distance(middle_of(d.operations.front()), want), 1.0)
                << target << ' ' << net.equal_area << ' ' << d.note.toStdString() << ": "
                << d.operations.front().toStdString();
            ++seen;
        }
        // The lines, the poles and the three planes' three lines.
        EXPECT_EQ(seen, static_cast<std::size_t>(lines.size()) + 4 + 3) << target;

        // The datum lines name the measurements as read: as on the lower
        // hemisphere, in the same order.
        const ToolRun lower = morvo_net(common + args);
        ASSERT_EQ(lower.status, 0) << lower.err.toStdString();
        const QRegularExpression datum("^datum ");
        EXPECT_EQ(ops.filter(datum), lines_of(lower.out).filter(datum));
        EXPECT_FALSE(lower.out.startsWith("hemisphere"));
    }
}

TEST(MorvoNetHemisphere, GreatCirclesAreTheirUpperHalves)
{
    for (const Net& net : {paper_equal_angle, paper_equal_area}) {
        const ToolRun run =
            morvo_net(upper({"--target", "paper", "--format", "trace", "--projection",
                             net.equal_area ? "equal-area" : "equal-angle", "--plane", "120/45", "--plane", "0/90",
                             "--plane", "250/10", "--plane", "33/80"}));
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        const std::vector<Marked> planes = marked(lines_of(run.out), "datum plane ");
        ASSERT_EQ(planes.size(), 4u);
        for (const Marked& d : planes) {
            const std::vector<double> read = numbers_of(d.note.mid(QString("datum").size()));
            const double dd = read[0] * degree, dip = read[1] * degree;
            // The true curve, densely: the directions in the plane, upper half.
            const Vector strike{std::sin(dd - pi / 2), std::cos(dd - pi / 2), 0};
            const Vector up_dip{-std::cos(dip) * std::sin(dd), -std::cos(dip) * std::cos(dd), -std::sin(dip)};
            std::vector<Spot> curve;
            for (int i = 0; i <= 18000; ++i) {
                const double a = pi * i / 18000;
                Vector v;
                for (int k = 0; k < 3; ++k)
                    v[k] = std::cos(a) * strike[k] + std::sin(a) * up_dip[k];
                curve.push_back(upward_spot(net, v));
            }
            const std::vector<Spot> vertices = vertices_of(d.operations);
            ASSERT_EQ(vertices.size(), static_cast<std::size_t>(d.operations.size())) << d.note.toStdString();
            // At most a degree of arc between vertices.
            ASSERT_GE(vertices.size(), 181u) << d.note.toStdString();
            for (const Spot& v : vertices) {
                double nearest = 1e9;
                for (const Spot& c : curve)
                    nearest = std::min(nearest, distance(v, c));
                EXPECT_LE(nearest, 1.0) << d.note.toStdString() << " at " << v.x << ' ' << v.y;
            }
            for (const Spot& end : {vertices.front(), vertices.back()})
                EXPECT_NEAR(distance(end, {net.cx, net.cy}), net.radius_units, 1.0) << d.note.toStdString();
            // The middle vertex is the highest of the plane: its dip line's
            // upward opposite, across the centre from where the dip line
            // itself would be drawn on the lower hemisphere.
            EXPECT_LE(distance(vertices[vertices.size() / 2], upward_end_spot(net, read[0], read[1])), 1.0)
                << d.note.toStdString();
        }
    }
}

TEST(MorvoNetHemisphere, ConesAndSmallCirclesKeepTheirAngleAboutTheUpwardAxis)
{
    for (const Net& net : {paper_equal_angle, paper_equal_area}) {
        const ToolRun run = morvo_net(upper({"--target", "paper", "--format", "trace", "--projection",
                                             net.equal_area ? "equal-area" : "equal-angle", "--line", "30/20",
                                             "--line", "200/70", "--cone", "25", "--small-circle", "0/-10/40"}));
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        const std::vector<Marked> circles = marked(lines_of(run.out), "small_circle ");
        ASSERT_EQ(circles.size(), 3u);
        for (const Marked& c : circles) {
            const std::vector<double> read = numbers_of(c.note);
            const Vector axis = unit_of(read[0], read[1]);
            const std::vector<std::vector<Spot>> runs = runs_of(c.operations);
            ASSERT_FALSE(runs.empty()) << c.note.toStdString();
            std::size_t vertices = 0;
            for (const std::vector<Spot>& points : runs) {
                for (const Spot& p : points)
                    EXPECT_NEAR(axial_angle(upward_at(net, p.x, p.y), axis), read[2], 0.15)
                        << c.note.toStdString() << " at " << p.x << ' ' << p.y;
                vertices += points.size();
            }
            EXPECT_GE(vertices, 360u) << c.note.toStdString();
            // The steep cone is whole about its axis's upward end; the
            // shallow one and the small circle go on across the net where
            // they cross the horizontal, each run ending on the outer circle.
            const bool crosses = c.note != "small_circle 200 70 25";
            EXPECT_EQ(runs.size() > 1, crosses) << c.note.toStdString();
            if (crosses) {
                for (const std::vector<Spot>& points : runs)
                    for (const Spot& end : {points.front(), points.back()})
                        EXPECT_NEAR(distance(end, {net.cx, net.cy}), net.radius_units, 1.0) << c.note.toStdString();
            } else {
                // Its vertices surround the upward end's place.
                Spot middle{0, 0};
                for (const Spot& p : runs.front()) {
                    middle.x += p.x / static_cast<double>(runs.front().size());
                    middle.y += p.y / static_cast<double>(runs.front().size());
                }
                EXPECT_LE(distance(middle, upward_end_spot(net, read[0], read[1])), 0.2 * net.radius_units);
            }
        }
    }
}

TEST(MorvoNetHemisphere, TheStatisticsMarksFollowAndTheirValuesStayTheSame)
{
    QTemporaryDir dir;
    const Net net{std::nearbyint(117.66 * 11), std::nearbyint(117.66 * 10.5), 9 * 117.66, true};
    for (const QString& file : {bedding, lineations}) {
        const bool planes = file == bedding;
        const QStringList args = {"--target", "paper", "--projection", "equal-area", "--radius", "9",
                                  planes ? "--planes" : "--lines", file, "--mean", "--legend", "--format", "trace"};
        const QStringList girdle = planes ? QStringList{"--girdle"} : QStringList{};
        const QString upper_json = dir.filePath("upper.json"), lower_json = dir.filePath("lower.json");
        const ToolRun run = morvo_net(upper(args + girdle + QStringList{"--stats", upper_json}));
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        const ToolRun lower = morvo_net(args + girdle + QStringList{"--stats", lower_json});
        ASSERT_EQ(lower.status, 0) << lower.err.toStdString();
        // The same numbers, in the file and in the table.
        QFile a(upper_json), b(lower_json);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        const QByteArray upper_statistics = a.readAll();
        EXPECT_EQ(upper_statistics, b.readAll());
        EXPECT_EQ(morvo_net(upper(args + girdle + QStringList{"--stats", "-"})).err,
                  morvo_net(args + girdle + QStringList{"--stats", "-"}).err);
        const QStringList ops = lines_of(run.out);
        // The legend tells the same values.
        const QRegularExpression legend("^text_out \\d+ \\d+ (Mean|Fold axis|\u03c0-girdle)");
        EXPECT_FALSE(ops.filter(legend).isEmpty());
        EXPECT_EQ(ops.filter(legend), lines_of(lower.out).filter(legend));

        const std::vector<Marked> means = marked(ops, "mean ");
        ASSERT_EQ(means.size(), 1u);
        const std::vector<double> mean = numbers_of(means[0].note);
        ASSERT_TRUE(means[0].operations.front().startsWith("polygon")) << means[0].operations.front().toStdString();
        EXPECT_LE(distance(middle_of(means[0].operations.front()), upward_end_spot(net, mean[0], mean[1])), 1.0);
        // The 95 % cone about it, drawn twice (its outline, then itself),
        // every vertex alpha95 from the mean's axis.
        const QJsonObject set = QJsonDocument::fromJson(upper_statistics).object()["datasets"].toArray()[0].toObject();
        EXPECT_EQ(set["mean"].toArray()[0].toDouble(), mean[0]);
        EXPECT_EQ(set["mean"].toArray()[1].toDouble(), mean[1]);
        const double alpha95 = set["alpha95"].toDouble();
        ASSERT_GT(alpha95, 0);
        const std::vector<std::vector<Spot>> cone = runs_of(means[0].operations.mid(1));
        ASSERT_FALSE(cone.empty());
        for (const std::vector<Spot>& points : cone)
            for (const Spot& p : points)
                EXPECT_NEAR(axial_angle(upward_at(net, p.x, p.y), unit_of(mean[0], mean[1])), alpha95, 0.15)
                    << " at " << p.x << ' ' << p.y;
        if (!planes)
            continue;
        const std::vector<Marked> axes = marked(ops, "axis ");
        ASSERT_EQ(axes.size(), 1u);
        const std::vector<double> axis = numbers_of(axes[0].note);
        ASSERT_TRUE(axes[0].operations.front().startsWith("rectangle"));
        // The square spans 2h + 1 units from p - h: its middle half a unit
        // right of and below its point.
        const Spot square = middle_of(axes[0].operations.front());
        EXPECT_LE(distance({square.x - 0.5, square.y - 0.5}, upward_end_spot(net, axis[0], axis[1])), 1.0);
        // The girdle: the upper half of the great circle square to the axis.
        const std::vector<Marked> girdles = marked(ops, "girdle");
        ASSERT_EQ(girdles.size(), 1u);
        const std::vector<Spot> vertices = vertices_of(girdles[0].operations);
        ASSERT_GE(vertices.size(), 2 * 181u);
        for (const Spot& p : vertices)
            EXPECT_NEAR(axial_angle(upward_at(net, p.x, p.y), unit_of(axis[0], axis[1])), 90, 0.15)
                << " at " << p.x << ' ' << p.y;
    }
}

// A point turned half a turn about the centre, as the rounding to whole
// units leaves it: within one unit each way.
bool turned(const Spot& lower, const Spot& upper_spot, const Net& net)
{
    return std::fabs(2 * net.cx - lower.x - upper_spot.x) <= 1 && std::fabs(2 * net.cy - lower.y - upper_spot.y) <= 1;
}

// Whether an operation drawn from the data on the upper hemisphere is the
// lower hemisphere's turned about the centre: the points of lines and of
// filled rings each turned, a symbol or mark moved to its turned place as
// it is, upright.
::testing::AssertionResult is_turned(const QString& lower, const QString& upper_op, const Net& net)
{
    const QString name = lower.section(' ', 0, 0);
    if (upper_op.section(' ', 0, 0) != name)
        return ::testing::AssertionFailure() << upper_op.toStdString() << " for " << lower.toStdString();
    const std::vector<double> a = numbers_of(lower), b = numbers_of(upper_op);
    if (name == "pen_width")
        return a == b ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << upper_op.toStdString();
    if (name == "fill_path") {
        // Ring by ring, each "x y x y ..." parted by " | ".
        const QStringList from = lower.mid(name.size()).split(" | "), to = upper_op.mid(name.size()).split(" | ");
        if (from.size() != to.size())
            return ::testing::AssertionFailure() << from.size() << " rings turned into " << to.size();
        for (qsizetype r = 0; r < from.size(); ++r) {
            const std::vector<double> p = numbers_of("ring " + from[r]), q = numbers_of("ring " + to[r]);
            if (p.size() != q.size())
                return ::testing::AssertionFailure() << "ring " << r << ": " << to[r].toStdString() << " for "
                                                     << from[r].toStdString();
            for (std::size_t k = 0; k + 1 < p.size(); k += 2)
                if (!turned({p[k], p[k + 1]}, {q[k], q[k + 1]}, net))
                    return ::testing::AssertionFailure() << "ring " << r << " point " << k / 2 << ": " << q[k] << ' '
                                                         << q[k + 1] << " for " << p[k] << ' ' << p[k + 1];
        }
        return ::testing::AssertionSuccess();
    }
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << upper_op.toStdString() << " for " << lower.toStdString();
    if (name == "move_to" || name == "line_to") {
        if (!turned({a[0], a[1]}, {b[0], b[1]}, net))
            return ::testing::AssertionFailure() << upper_op.toStdString() << " for " << lower.toStdString();
        return ::testing::AssertionSuccess();
    }
    const Spot from = middle_of(lower), to = middle_of(upper_op);
    if (!turned(from, to, net))
        return ::testing::AssertionFailure() << upper_op.toStdString() << " for " << lower.toStdString();
    for (std::size_t k = 0; k + 1 < a.size(); k += 2)
        if (a[k] - from.x != b[k] - to.x || a[k + 1] - from.y != b[k + 1] - to.y)
            return ::testing::AssertionFailure()
                   << "shape " << upper_op.toStdString() << " for " << lower.toStdString();
    return ::testing::AssertionSuccess();
}

// Everything drawn from the data at once (filled density bands, contour
// lines, planes as circles and poles, lines, cones, a small circle, the
// girdle, the fold axis, the means and their cones): on the upper
// hemisphere each operation is the lower hemisphere's turned about the
// centre; the net, its labels, the "N" and the legend are as they were,
// and "upper hemisphere" is written under the net.
TEST(MorvoNetHemisphere, EverythingFromTheDataTurnsAndTheNetStays)
{
    const QStringList args = {"--projection", "equal-area", "--contours", "kamb", "--levels", "2,4.5", "--fill",
                              "--planes", bedding, "--as", "both", "--lines", lineations, "--cone", "10",
                              "--small-circle", "0/-10/40", "--girdle", "--mean", "--legend", "--format", "trace"};
    const ToolRun lower = morvo_net(args);
    ASSERT_EQ(lower.status, 0) << lower.err.toStdString();
    const ToolRun run = morvo_net(upper(args));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, lower.err);
    QStringList ops = lines_of(run.out);
    const QStringList before = lines_of(lower.out);
    ASSERT_FALSE(ops.isEmpty());
    ASSERT_EQ(ops.takeFirst(), "hemisphere upper");
    const QRegularExpression note("^text_out \\d+ \\d+ upper hemisphere$");
    ASSERT_EQ(ops.filter(note).size(), 1);
    ops.removeAt(ops.indexOf(ops.filter(note).front()));
    ASSERT_EQ(ops.size(), before.size());

    const QRegularExpression from_data("^(band|contour|datum|small_circle|girdle|axis|mean) ?");
    // A note tells what the operations after it draw, up to the next note
    // or text; a band is one filled path, which the net follows.
    bool in_data = false;
    int turned_ops = 0;
    for (qsizetype i = 0; i < ops.size(); ++i) {
        const QString& op = before[i];
        if (!is_operation(op)) {
            EXPECT_EQ(ops[i], op);
            in_data = from_data.match(op).hasMatch();
            continue;
        }
        if (op.startsWith("text_out"))
            in_data = false;
        if (!in_data) {
            EXPECT_EQ(ops[i], op) << "operation " << i;
            continue;
        }
        EXPECT_TRUE(is_turned(op, ops[i], screen_equal_area)) << "operation " << i;
        ++turned_ops;
        if (op.startsWith("fill_path"))
            in_data = false;
    }
    EXPECT_GT(turned_ops, 2000);
    // Each kind of note came with its operations.
    for (const char* kind : {"band ", "contour ", "datum plane ", "datum pole ", "datum line ", "small_circle ",
                             "girdle", "axis ", "mean "})
        EXPECT_FALSE(ops.filter(QRegularExpression(QString("^") + kind)).isEmpty()) << kind;
}

TEST(MorvoNetHemisphere, TheDensityGridSaysWhereItsNodesAreDrawn)
{
    QTemporaryDir dir;
    constexpr int size = 21;
    // The bedding's poles, and Kamb's density of them at an axis.
    std::vector<Vector> poles;
    {
        QFile file(bedding);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        for (const QString& row : QString::fromUtf8(file.readAll()).split('\n')) {
            const QStringList fields = row.trimmed().split(' ', Qt::SkipEmptyParts);
            if (fields.size() >= 2 && !fields[0].startsWith('#'))
                poles.push_back(unit_of(fields[0].toDouble() + 180, 90 - fields[1].toDouble()));
        }
    }
    ASSERT_GT(poles.size(), 10u);
    const auto kamb = [&poles](const Vector& at) {
        const double n = static_cast<double>(poles.size()), area = 9 / (n + 9);
        int count = 0;
        for (const Vector& d : poles)
            if (std::fabs(dot(d, at)) / std::sqrt(dot(at, at)) >= 1 - area)
                ++count;
        return count / std::sqrt(n * area * (1 - area));
    };
    const Net paper_9{std::nearbyint(117.66 * 11), std::nearbyint(117.66 * 10.5), 9 * 117.66, true};
    for (const auto& [target, net] : {std::pair{"screen", screen_equal_area}, std::pair{"paper", paper_9}}) {
        const QStringList args = {"--target", target, "--radius", "9", "--projection", "equal-area", "--planes",
                                  bedding, "--contours", "kamb", "--grid", QString::number(size), "-o"};
        const QString upper_csv = dir.filePath(QString(target) + "-upper.csv");
        const QString lower_csv = dir.filePath(QString(target) + "-lower.csv");
        const ToolRun run = morvo_net(upper(args + QStringList{upper_csv}));
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        ASSERT_EQ(morvo_net(args + QStringList{lower_csv}).status, 0);
        QFile a(upper_csv), b(lower_csv);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        const QStringList rows = QString::fromUtf8(a.readAll()).split('\n', Qt::SkipEmptyParts);
        const QStringList lower_rows = QString::fromUtf8(b.readAll()).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(rows.size(), lower_rows.size());
        ASSERT_EQ(rows.front(), "x,y,trend,plunge,density");
        // The lower hemisphere's densities by the axis they are of.
        QHash<QString, QString> density_of;
        for (const QString& row : lower_rows.mid(1))
            density_of.insert(row.section(',', 2, 3), row.section(',', 4));
        for (qsizetype r = 1; r < rows.size(); ++r) {
            const QStringList fields = rows[r].split(',');
            ASSERT_EQ(fields.size(), 5) << rows[r].toStdString();
            // The nodes in the same order as on the lower hemisphere, from
            // the north of the page, west to east.
            EXPECT_EQ(rows[r].section(',', 0, 1), lower_rows[r].section(',', 0, 1));
            // The upward end of the axis the row names lies at its x and y.
            const double x = fields[0].toDouble(), y = fields[1].toDouble();
            const Spot want = upward_end_spot(net, fields[2].toDouble(), fields[3].toDouble());
            EXPECT_LE(distance({x, y}, want), 1e-6 * net.radius_units) << target << ' ' << rows[r].toStdString();
            // Its density is that axis's: the lower hemisphere's at the
            // same axis, and Kamb's count there reckoned here, at the node
            // taken exactly.
            EXPECT_EQ(fields[4], density_of.value(rows[r].section(',', 2, 3))) << rows[r].toStdString();
            const double column = (x - net.cx) / net.radius_units * (size - 1) / 2 + (size - 1) / 2.0;
            const double row = (y - net.cy) / net.radius_units * (size - 1) / 2 + (size - 1) / 2.0;
            ASSERT_NEAR(column, std::round(column), 1e-9) << rows[r].toStdString();
            ASSERT_NEAR(row, std::round(row), 1e-9) << rows[r].toStdString();
            const double u = -1 + 2.0 * std::round(column) / (size - 1), v = -1 + 2.0 * std::round(row) / (size - 1);
            // The upward direction at (u, v) of the equal-area plane.
            const double s = u * u + v * v, k = std::sqrt(std::max(0.0, 2 - s));
            EXPECT_NEAR(fields[4].toDouble(), kamb({u * k, -v * k, -(1 - s)}), 1e-9) << rows[r].toStdString();
        }
    }
}

// The text a trace writes under the net on an upper-hemisphere figure.
QString note_of(const QStringList& ops)
{
    const QStringList notes = ops.filter(QRegularExpression("^text_out -?\\d+ -?\\d+ upper hemisphere$"));
    EXPECT_EQ(notes.size(), 1) << ops.join('\n').toStdString();
    return notes.value(0);
}

TEST(MorvoNetHemisphere, UpperHemisphereIsWrittenUnderTheNetOnEveryTarget)
{
    // The screen: centred under the net, a type height (11 pixels) below
    // the label ring at 310 pixels, clear of the "0" under the net and
    // inside the picture's frame.
    const ToolRun screen = morvo_net({"--hemisphere", "upper"});
    ASSERT_EQ(screen.status, 0) << screen.err.toStdString();
    const QStringList ops = lines_of(screen.out);
    EXPECT_EQ(ops.front(), "hemisphere upper");
    const std::vector<double> at = numbers_of(note_of(ops));
    const double width = std::ceil(0.6 * 11 * 16);
    EXPECT_NEAR(at[0] + width / 2, 340, 1);
    EXPECT_EQ(at[1], 340 + 310 + 11);
    for (const QString& label : ops.filter(QRegularExpression("^text_out \\d+ \\d+ \\d+$")))
        EXPECT_GE(at[1], numbers_of(label)[1] + 1.2 * 11) << label.toStdString();
    EXPECT_LE(at[1] + 1.2 * 11, 679);
    // On the lower hemisphere, nothing of it.
    const ToolRun lower = morvo_net({});
    EXPECT_FALSE(lower.out.contains("hemisphere"));

    // The picture: the same pixels but for the note's, which is written.
    QTemporaryDir dir;
    ASSERT_EQ(morvo_net({"--hemisphere", "upper", "-o", dir.filePath("upper.png")}).status, 0);
    ASSERT_EQ(morvo_net({"-o", dir.filePath("lower.png")}).status, 0);
    const QImage upper_png(dir.filePath("upper.png")), lower_png(dir.filePath("lower.png"));
    ASSERT_EQ(upper_png.size(), lower_png.size());
    int differing = 0;
    for (int y = 0; y < upper_png.height(); ++y)
        for (int x = 0; x < upper_png.width(); ++x)
            if (upper_png.pixel(x, y) != lower_png.pixel(x, y)) {
                ++differing;
                EXPECT_TRUE(x >= at[0] - 2 && x <= at[0] + width + 2 && y >= at[1] - 2 && y <= at[1] + 16)
                    << x << ' ' << y;
            }
    EXPECT_GT(differing, 50);
    const ToolRun svg = morvo_net({"--hemisphere", "upper", "--format", "svg"});
    EXPECT_TRUE(svg.out.contains(">upper hemisphere</text>"));

    // On paper, a type height (25 units) below the label ring at 977 units,
    // with the caption a line and a half below it, where it no longer
    // stands two type heights below the ring.
    const ToolRun paper = morvo_net({"--target", "paper", "--caption", "--hemisphere", "upper", "--format", "trace"});
    ASSERT_EQ(paper.status, 0) << paper.err.toStdString();
    const QStringList page = lines_of(paper.out);
    const std::vector<double> paper_at = numbers_of(note_of(page));
    EXPECT_EQ(paper_at[1], 1235 + 977 + 25);
    EXPECT_NEAR(paper_at[0] + std::ceil(0.6 * 25 * 16) / 2, 1177, 1);
    const QString caption = QString::fromUtf8("Stereographic net, step 10\u00b0, radius 8 cm");
    EXPECT_EQ(page.back(), "text_out 236 " + QString::number(1235 + 977 + 25 + 37) + ' ' + caption);
    EXPECT_GE(numbers_of(page.back())[1], paper_at[1] + 1.2 * 25);
    for (const QString& label : page.filter(QRegularExpression("^text_out \\d+ \\d+ \\d+$")))
        EXPECT_GE(paper_at[1], numbers_of(label)[1] + 1.2 * 25) << label.toStdString();
    const ToolRun lower_paper = morvo_net({"--target", "paper", "--caption", "--format", "trace"});
    EXPECT_EQ(lines_of(lower_paper.out).back(), "text_out 236 " + QString::number(1235 + 977 + 50) + ' ' + caption);

    // The PDF's words.
    const QString pdf = dir.filePath("upper.pdf");
    ASSERT_EQ(morvo_net({"--target", "paper", "--caption", "--hemisphere", "upper", "-o", pdf}).status, 0);
    QProcess words;
    words.start("pdftotext", {pdf, "-"});
    ASSERT_TRUE(words.waitForFinished(60000));
    const QString text = QString::fromUtf8(words.readAllStandardOutput());
    EXPECT_TRUE(text.contains("upper hemisphere")) << text.toStdString();
    EXPECT_TRUE(text.contains(caption)) << text.toStdString();
}

// The note under the net is on the page: the fit check counts it, and
// tells the largest radius that fits with it.
TEST(MorvoNetHemisphere, TheFitCheckCountsTheNoteUnderTheNet)
{
    const auto largest = [](const QStringList& arguments) {
        const ToolRun misfit = morvo_net(arguments + QStringList{"--radius", "12"});
        EXPECT_EQ(misfit.status, 1);
        EXPECT_TRUE(misfit.out.isEmpty());
        const QRegularExpressionMatch match =
            QRegularExpression("the largest radius that fits is (\\d+\\.\\d\\d) cm").match(misfit.err);
        EXPECT_TRUE(match.hasMatch()) << misfit.err.toStdString();
        return match.captured(1).toDouble();
    };
    for (const QStringList& figure : {QStringList{"--target", "paper", "--format", "trace"},
                                      QStringList{"--target", "paper", "--format", "trace", "--caption"}}) {
        const double lower = largest(figure);
        const double radius = largest(upper(figure));
        EXPECT_LT(radius, lower) << figure.join(' ').toStdString();
        EXPECT_EQ(morvo_net(upper(figure) + QStringList{"--radius", QString::number(lower, 'f', 2)}).status, 1);
        const ToolRun fits = morvo_net(upper(figure) + QStringList{"--radius", QString::number(radius, 'f', 2)});
        ASSERT_EQ(fits.status, 0) << fits.err.toStdString();
        EXPECT_EQ(morvo_net(upper(figure) + QStringList{"--radius", QString::number(radius + 0.01, 'f', 2)}).status, 1);
        // There the note and the caption stay 5 mm from the bottom of the
        // landscape A4 sheet, each reckoned 1.2 type heights tall.
        for (const QString& text : lines_of(fits.out).filter(QRegularExpression("^text_out \\d+ \\d+ [A-Za-z]")))
            EXPECT_LE(numbers_of(text)[1] + 1.2 * 25, (210 - 5) / 10.0 * 117.66) << text.toStdString();
    }
}

TEST(MorvoNetHemisphere, TheOptionIsGivenOnceAnywhereAndOnlyAsLowerOrUpper)
{
    const ToolRun bad = morvo_net({"--line", "30/20", "--hemisphere", "middle"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(bad.err.startsWith("morvo-net: --hemisphere takes lower or upper, not \"middle\"\n"))
        << bad.err.toStdString();
    EXPECT_TRUE(bad.err.contains("usage: morvo-net")) << bad.err.toStdString();
    EXPECT_TRUE(bad.out.isEmpty());
    const ToolRun twice = morvo_net({"--hemisphere", "upper", "--hemisphere", "upper"});
    EXPECT_EQ(twice.status, 2);
    EXPECT_TRUE(twice.err.startsWith("morvo-net: --hemisphere is given more than once\n")) << twice.err.toStdString();
    const ToolRun empty = morvo_net({"--hemisphere", ""});
    EXPECT_EQ(empty.status, 2);

    // One option for the whole figure, wherever it is given.
    const QStringList data = {"--plane", "120/45", "--as", "both", "--line", "30/20", "--cone", "20"};
    const ToolRun first = morvo_net(QStringList{"--hemisphere", "upper"} + data);
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    EXPECT_EQ(morvo_net(data + QStringList{"--hemisphere", "upper"}).out, first.out);
    EXPECT_EQ(morvo_net(QStringList{"--plane", "120/45", "--hemisphere", "upper"} + data.mid(2)).out, first.out);

    // The lower hemisphere, asked for, is the default's every byte.
    QTemporaryDir dir;
    const QStringList figure = {"--planes", bedding, "--as", "both", "--contours", "kamb", "--fill", "--girdle",
                                "--mean", "--legend"};
    for (const char* format : {"trace", "svg", "png", "pdf", "density"}) {
        const QStringList args = figure + QStringList{"--target", "paper", "--caption", "--format", format};
        const QString given = dir.filePath(QString("given.") + format), left = dir.filePath(QString("left.") + format);
        ASSERT_EQ(morvo_net(args + QStringList{"--hemisphere", "lower", "-o", given}).status, 0) << format;
        ASSERT_EQ(morvo_net(args + QStringList{"-o", left}).status, 0) << format;
        QFile a(given), b(left);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        const QByteArray bytes = a.readAll();
        EXPECT_FALSE(bytes.isEmpty()) << format;
        EXPECT_EQ(bytes, b.readAll()) << format;
    }

    const ToolRun help = morvo_net({"--help"});
    EXPECT_TRUE(help.out.contains("--hemisphere lower|upper"));
}

}  // namespace
