// Density contours, the density grid as CSV, the statistics and the
// figures drawn from them, checked on what the real morvo-net writes
// against the formulas reckoned here: the equal-area projection
// r = R sqrt(2) sin(theta / 2) (theta from the vertical) and its inverse,
// the count in a cone c(u) = #{i : |u . v_i| >= cos phi} with Kamb's
// cone 1 - cos phi = 9 / (n + 9) and sigma = sqrt(n A (1 - A)), A = 9 / (n + 9),
// the exponential Kamb density 3 k / n sum exp(-2 k sin^2(theta / 2)),
// k = 2 (1 + n / 9), theta the angle to the nearer end of each datum,
// north up and east to the right of the net's centre.
#include "morvo_net_files.h"
#include "morvo_net_run.h"
#include "qt_canvas.h"

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double pi = std::numbers::pi;
constexpr double degree = pi / 180;

const QString bedding = MORVO_STATISTICS_DIR "/bedding.txt";
const QString lineations = MORVO_STATISTICS_DIR "/lineations.txt";

using Vector = std::array<double, 3>;  // east, north, down

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

Vector direction(double trend, double plunge)
{
    const double t = trend * degree, p = plunge * degree;
    return {std::cos(p) * std::sin(t), std::cos(p) * std::cos(t), std::sin(p)};
}

double dot(const Vector& a, const Vector& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The rows of a file of two angles a row.
std::vector<std::array<double, 2>> angles_of(const QString& path)
{
    std::vector<std::array<double, 2>> rows;
    for (const QString& row : QString::fromUtf8(contents(path)).split('\n')) {
        const QStringList fields = row.trimmed().split(' ', Qt::SkipEmptyParts);
        if (fields.size() < 2 || fields[0].startsWith('#'))
            continue;
        rows.push_back({fields[0].toDouble(), fields[1].toDouble()});
    }
    return rows;
}

// The poles of the planes of a file of dip directions and dips.
std::vector<Vector> poles_of(const QString& path)
{
    std::vector<Vector> poles;
    for (const auto& [dip_direction, dip] : angles_of(path))
        poles.push_back(direction(dip_direction + 180, 90 - dip));
    return poles;
}

// The lines of a file of trends and plunges.
std::vector<Vector> lines_in(const QString& path)
{
    std::vector<Vector> lines;
    for (const auto& [trend, plunge] : angles_of(path))
        lines.push_back(direction(trend, plunge));
    return lines;
}

// A net on the device: its centre and radius in device units.
struct Net {
    double cx, cy, radius_units;
};

// The paper target's net of radius 9 cm: 117.66 units a centimetre, the
// centre radius + 2 cm from the left and 10.5 cm from the top.
const Net paper_9{std::nearbyint(117.66 * 11), std::nearbyint(117.66 * 10.5), 9 * 117.66};
const Net screen{340, 340, 300};

Spot equal_area_spot(const Net& net, const Vector& d)
{
    const Vector v = d[2] < 0 ? Vector{-d[0], -d[1], -d[2]} : d;
    const double theta = std::acos(std::clamp(v[2], -1.0, 1.0));
    const double horizontal = std::hypot(v[0], v[1]);
    const double r = net.radius_units * std::sqrt(2.0) * std::sin(theta / 2);
    if (horizontal == 0)
        return {net.cx, net.cy};
    return {net.cx + r * v[0] / horizontal, net.cy - r * v[1] / horizontal};
}

// The direction at a point of the equal-area plane whose outer circle has
// radius 1, u east and v south; beyond the circle, up to sqrt(2), the
// upper hemisphere.
Vector equal_area_direction(double u, double v)
{
    const double s = u * u + v * v;
    const double k = std::sqrt(std::max(0.0, 2 - s));
    return {u * k, -v * k, 1 - s};
}

Vector direction_at(const Net& net, double x, double y)
{
    return equal_area_direction((x - net.cx) / net.radius_units, (y - net.cy) / net.radius_units);
}

// Kamb's density, in sigma, of the data at a direction.
double kamb_density(const std::vector<Vector>& data, const Vector& at)
{
    const double n = static_cast<double>(data.size());
    const double area = 9 / (n + 9);
    const double cos_phi = 1 - area;
    const double length = std::sqrt(dot(at, at));
    int count = 0;
    for (const Vector& d : data)
        if (std::fabs(dot(d, at)) / length >= cos_phi)
            ++count;
    return count / std::sqrt(n * area * (1 - area));
}

// The exponential Kamb density, in sigma, of the data at a direction.
double exponential_kamb_density(const std::vector<Vector>& data, const Vector& at)
{
    const double n = static_cast<double>(data.size());
    const double k = 2 * (1 + n / 9);
    const double length = std::sqrt(dot(at, at));
    double sum = 0;
    for (const Vector& d : data) {
        const double theta = std::acos(std::clamp(std::fabs(dot(d, at)) / length, 0.0, 1.0));
        sum += std::exp(-2 * k * std::pow(std::sin(theta / 2), 2));
    }
    return 3 * k * sum / n;
}

using Density = std::function<double(const Vector&)>;

double grid_coordinate(int index, int size) { return -1 + 2.0 * index / (size - 1); }

// Each contour vertex of the paper net at 9 cm lies on an edge of the
// 101-node grid whose ends fall on either side of its level, where the
// density taken linear along the edge crosses it; or on the outer circle,
// where it is cut. The levels, in the order drawn.
std::vector<double> expect_contours_cross(const std::vector<Marked>& contours, const Density& density)
{
    EXPECT_FALSE(contours.empty());
    constexpr int size = 101;
    const double units_per_cell = paper_9.radius_units * 2 / (size - 1);
    std::vector<double> levels;
    int on_edges = 0;
    for (const Marked& contour : contours) {
        const double level = numbers_of(contour.note).at(0);
        if (levels.empty() || levels.back() != level)
            levels.push_back(level);
        for (const Spot& v : vertices_of(contour.operations)) {
            const double from_centre = std::hypot(v.x - paper_9.cx, v.y - paper_9.cy);
            EXPECT_LE(from_centre, paper_9.radius_units + 1.0);
            if (from_centre >= paper_9.radius_units - 1.0)
                continue;
            const double column = (v.x - paper_9.cx) / units_per_cell + (size - 1) / 2.0;
            const double row = (v.y - paper_9.cy) / units_per_cell + (size - 1) / 2.0;
            // Half a device unit of rounding, in cells.
            const double slack = 0.5 / units_per_cell + 1e-9;
            const bool on_column = std::fabs(column - std::round(column)) <= slack;
            const bool on_row = std::fabs(row - std::round(row)) <= slack;
            EXPECT_TRUE(on_column || on_row) << contour.note.toStdString() << " at " << v.x << ' ' << v.y;
            bool crosses = false;
            for (const bool along_column : {true, false}) {
                if (along_column ? !on_column : !on_row)
                    continue;
                const int fixed = static_cast<int>(std::lround(along_column ? column : row));
                const double moving = along_column ? row : column;
                const int low = static_cast<int>(std::floor(moving));
                const auto node = [&](int k) {
                    const double g = grid_coordinate(k, size), f = grid_coordinate(fixed, size);
                    return density(along_column ? equal_area_direction(f, g) : equal_area_direction(g, f));
                };
                for (const int first : {low - 1, low, low + 1}) {
                    const double a = node(first), b = node(first + 1);
                    if ((a >= level) == (b >= level))
                        continue;
                    const double t = (level - a) / (b - a);
                    if (std::fabs(first + t - moving) <= slack + 1e-6)
                        crosses = true;
                }
            }
            EXPECT_TRUE(crosses) << contour.note.toStdString() << " at " << v.x << ' ' << v.y;
            ++on_edges;
        }
    }
    EXPECT_GT(on_edges, 20);
    return levels;
}

Spot centre_of_box(const std::vector<double>& box) { return {(box[0] + box[2]) / 2, (box[1] + box[3]) / 2}; }

QJsonArray datasets_of(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << '\n' << json.toStdString();
    return document.object().value("datasets").toArray();
}

// The bedding around a fold on the equal-area paper net, in one command:
// Kamb contours, the poles, the pi-girdle and the fold axis, the legend,
// and the statistics as JSON.
QStringList fold_figure(const QString& stats)
{
    return {"--target", "paper", "--projection", "equal-area", "--radius", "9", "--planes", bedding, "--as", "poles",
            "--contours", "kamb", "--girdle", "--legend", "--stats", stats};
}

TEST(MorvoNetContours, TheFoldFigureComesInOneCommandWithItsStatistics)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("fold.pdf"), json = dir.filePath("fold.json");
    const ToolRun run = morvo_net(fold_figure(json) + QStringList{"-o", pdf});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(contents(pdf).startsWith("%PDF-"));
    const QJsonArray sets = datasets_of(contents(json));
    ASSERT_EQ(sets.size(), 1);
    const QJsonObject set = sets[0].toObject();
    EXPECT_EQ(set["name"].toString(), "bedding.txt");
    EXPECT_EQ(set["kind"].toString(), "planes");
    EXPECT_EQ(set["n"].toInt(), 12);
    const QJsonArray axis = set["fold_axis"].toArray();
    ASSERT_EQ(axis.size(), 2);
    // The fold axis is the least eigenvector, square to the poles' girdle.
    EXPECT_EQ(set["eigenvectors"].toArray()[2].toArray(), axis);
    const Vector fold = direction(axis[0].toDouble(), axis[1].toDouble());
    for (const Vector& p : poles_of(bedding))
        EXPECT_LT(std::fabs(dot(p, fold)), 0.3);

    const QStringList ops = lines_of(morvo_net(fold_figure(dir.filePath("again.json")) + QStringList{"--format", "trace"}).out);
    const std::vector<Vector> poles = poles_of(bedding);
    // The axis's mark is where its trend and plunge project.
    const std::vector<Marked> axes = marked(ops, "axis ");
    ASSERT_EQ(axes.size(), 1u);
    const std::vector<double> said = numbers_of(axes[0].note);
    EXPECT_EQ(said, (std::vector<double>{axis[0].toDouble(), axis[1].toDouble()}));
    ASSERT_TRUE(axes[0].operations.front().startsWith("rectangle")) << axes[0].operations.front().toStdString();
    const std::vector<double> box = numbers_of(axes[0].operations.front());
    const Spot at = centre_of_box(box);
    const Spot want = equal_area_spot(paper_9, fold);
    EXPECT_LE(std::hypot(at.x - want.x, at.y - want.y), 1.0);
    // A size of its own, 3.5 mm, whatever the poles' symbols.
    EXPECT_GE(box[2] - box[0], 0.35 * 117.66);

    // The girdle: every vertex a right angle from the axis, from rim to rim.
    const std::vector<Marked> girdles = marked(ops, "girdle");
    ASSERT_EQ(girdles.size(), 1u);
    const std::vector<Spot> girdle = vertices_of(girdles[0].operations);
    ASSERT_GE(girdle.size(), 181u);
    for (const Spot& v : girdle) {
        const Vector d = direction_at(paper_9, v.x, v.y);
        EXPECT_LT(std::fabs(dot(d, fold)) / std::sqrt(dot(d, d)), 0.002) << v.x << ' ' << v.y;
    }
    for (const Spot& end : {girdle.front(), girdle.back()})
        EXPECT_NEAR(std::hypot(end.x - paper_9.cx, end.y - paper_9.cy), paper_9.radius_units, 1.0);

    const std::vector<double> levels = expect_contours_cross(marked(ops, "contour "), [&poles](const Vector& d) {
        return kamb_density(poles, d);
    });
    // The default levels go by 2 sigma.
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels.front(), 2.0);
    for (std::size_t k = 1; k < levels.size(); ++k)
        EXPECT_EQ(levels[k], levels[k - 1] + 2);

    // The legend tells the levels in sigma, the fold axis and the girdle
    // with their orientations in whole degrees.
    EXPECT_EQ(ops.filter(QRegularExpression("^text_out \\d+ \\d+ Kamb contours \\(sigma\\)$")).size(), 1);
    const double trend = axis[0].toDouble(), plunge = axis[1].toDouble();
    const QString axis_row = QString::asprintf("Fold axis %03ld/%02ld", std::lround(trend) % 360, std::lround(plunge));
    const QString girdle_row = QString::asprintf("\u03c0-girdle %03ld/%02ld", std::lround(trend + 180) % 360,
                                                 std::lround(90 - plunge));
    for (const QString& row : {axis_row, girdle_row})
        EXPECT_EQ(ops.filter(QRegularExpression("^text_out \\d+ \\d+ " + QRegularExpression::escape(row) + "$")).size(), 1)
            << row.toStdString() << '\n' << ops.filter("text_out").join('\n').toStdString();
    for (const double level : levels)
        EXPECT_EQ(ops.filter(QRegularExpression(QString("^text_out \\d+ \\d+ %1$").arg(level))).size(), 1) << level;
}

TEST(MorvoNetContours, TheMeanAndItsConeLieWhereTheStatisticsSay)
{
    QTemporaryDir dir;
    // Lineations, and lines near the horizontal whose cone crosses it.
    const QString shallow = written(dir, "shallow.txt", "90 5\n100 2\n80 15\n92 25\n70 10\n");
    for (const QString& file : {lineations, shallow}) {
        const QString json = dir.filePath("lines.json");
        const ToolRun run = morvo_net({"--target", "paper", "--projection", "equal-area", "--radius", "9", "--lines",
                                       file, "--mean", "--stats", json, "--format", "trace"});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        const QJsonArray sets = datasets_of(contents(json));
        ASSERT_EQ(sets.size(), 1);
        const QJsonObject set = sets[0].toObject();
        const QJsonArray mean = set["mean"].toArray();
        ASSERT_EQ(mean.size(), 2);
        const double alpha95 = set["alpha95"].toDouble();
        ASSERT_GT(alpha95, 0);
        const Vector m = direction(mean[0].toDouble(), mean[1].toDouble());

        const std::vector<Marked> means = marked(lines_of(run.out), "mean ");
        ASSERT_EQ(means.size(), 1u);
        EXPECT_EQ(numbers_of(means[0].note), (std::vector<double>{mean[0].toDouble(), mean[1].toDouble()}));
        const QStringList& ops = means[0].operations;
        ASSERT_GE(ops.size(), 2);
        // The mark: a diamond about the mean, 3.5 mm across at least.
        ASSERT_TRUE(ops[0].startsWith("polygon")) << ops[0].toStdString();
        const std::vector<double> corners = numbers_of(ops[0]);
        ASSERT_EQ(corners.size(), 8u);
        const Spot at{(corners[2] + corners[6]) / 2, (corners[1] + corners[5]) / 2};
        const Spot want = equal_area_spot(paper_9, m);
        EXPECT_LE(std::hypot(at.x - want.x, at.y - want.y), 1.0);
        EXPECT_GE(corners[2] - corners[6], 0.35 * 117.66);

        // After the mark, the cone, drawn twice (its outline, then itself):
        // every vertex alpha95 from the mean (or from its opposite, for the
        // part above the horizontal), at most a degree apart, each run that
        // is not closed ending on the outer circle.
        std::vector<std::vector<Spot>> drawn;
        for (qsizetype i = 1; i < ops.size(); ++i) {
            const std::vector<double> xy = numbers_of(ops[i]);
            if (ops[i].startsWith("move_to"))
                drawn.emplace_back();
            ASSERT_FALSE(drawn.empty()) << ops[i].toStdString();
            drawn.back().push_back({xy[0], xy[1]});
        }
        ASSERT_EQ(drawn.size() % 2, 0u);
        const std::vector<std::vector<Spot>> runs(drawn.begin(), drawn.begin() + static_cast<std::ptrdiff_t>(drawn.size() / 2));
        ASSERT_FALSE(runs.empty());
        const bool crosses = file == shallow;
        EXPECT_EQ(runs.size() > 1, crosses);
        std::size_t vertices = 0;
        for (const std::vector<Spot>& run_points : runs) {
            for (std::size_t i = 0; i < run_points.size(); ++i) {
                const Vector d = direction_at(paper_9, run_points[i].x, run_points[i].y);
                const double angle = std::acos(std::clamp(std::fabs(dot(d, m)) / std::sqrt(dot(d, d)), -1.0, 1.0));
                EXPECT_NEAR(angle / degree, alpha95, 0.15);
                if (i > 0) {
                    const Vector e = direction_at(paper_9, run_points[i - 1].x, run_points[i - 1].y);
                    const double arc = std::acos(std::clamp(dot(d, e) / std::sqrt(dot(d, d) * dot(e, e)), -1.0, 1.0));
                    EXPECT_LE(arc / degree, 1.15);
                }
            }
            vertices += run_points.size();
            const Spot first = run_points.front(), last = run_points.back();
            if (crosses) {
                for (const Spot& end : {first, last})
                    EXPECT_NEAR(std::hypot(end.x - paper_9.cx, end.y - paper_9.cy), paper_9.radius_units, 1.0);
            } else {
                EXPECT_EQ(first.x, last.x);
                EXPECT_EQ(first.y, last.y);
            }
        }
        EXPECT_GE(vertices, 360u);
    }
}

TEST(MorvoNetContours, TheDensityGridIsWrittenAsCsvInDeviceUnits)
{
    QTemporaryDir dir;
    constexpr int size = 21;
    const std::vector<Vector> poles = poles_of(bedding);
    const struct {
        const char* target;
        Net net;
        const char* method;
        Density density;
    } targets[] = {
        {"paper", paper_9, "kamb", [&poles](const Vector& d) { return kamb_density(poles, d); }},
        {"screen", screen, "kamb", [&poles](const Vector& d) { return kamb_density(poles, d); }},
        {"paper", paper_9, "exponential-kamb", [&poles](const Vector& d) { return exponential_kamb_density(poles, d); }},
    };
    for (const auto& t : targets) {
        const QString csv = dir.filePath(QString(t.target) + t.method + ".csv");
        const ToolRun run = morvo_net({"--target", t.target, "--radius", "9", "--projection", "equal-area", "--planes",
                                       bedding, "--contours", t.method, "--grid", QString::number(size), "-o", csv});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        const QStringList rows = QString::fromUtf8(contents(csv)).split('\n', Qt::SkipEmptyParts);
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_EQ(rows.front(), "x,y,trend,plunge,density");
        int inside = 0;
        for (int j = 0; j < size; ++j)
            for (int i = 0; i < size; ++i)
                if (std::hypot(grid_coordinate(i, size), grid_coordinate(j, size)) <= 1 + 1e-12)
                    ++inside;
        EXPECT_EQ(rows.size() - 1, inside) << t.target;
        double highest = 0;
        for (qsizetype r = 1; r < rows.size(); ++r) {
            const QStringList fields = rows[r].split(',');
            ASSERT_EQ(fields.size(), 5) << rows[r].toStdString();
            const double x = fields[0].toDouble(), y = fields[1].toDouble();
            // A node of the grid, in device units.
            const double column = (x - t.net.cx) / t.net.radius_units * (size - 1) / 2 + (size - 1) / 2.0;
            const double row = (y - t.net.cy) / t.net.radius_units * (size - 1) / 2 + (size - 1) / 2.0;
            ASSERT_NEAR(column, std::round(column), 1e-9) << rows[r].toStdString();
            ASSERT_NEAR(row, std::round(row), 1e-9) << rows[r].toStdString();
            const Vector d = equal_area_direction(grid_coordinate(static_cast<int>(std::lround(column)), size),
                                                  grid_coordinate(static_cast<int>(std::lround(row)), size));
            EXPECT_NEAR(fields[4].toDouble(), t.density(d), 1e-9) << t.method << ' ' << rows[r].toStdString();
            const Vector said = direction(fields[2].toDouble(), fields[3].toDouble());
            EXPECT_NEAR(std::fabs(dot(said, d)), 1.0, 1e-9) << rows[r].toStdString();
            highest = std::max(highest, fields[4].toDouble());
        }
        EXPECT_GT(highest, 4.0);
    }
}

TEST(MorvoNetContours, DegenerateDataSetsHaveNullsAndNotesAndTheRestIsDrawn)
{
    QTemporaryDir dir;
    const QString twice = written(dir, "twice.txt", "30 20\n30 20\n");
    const QString json = dir.filePath("stats.json");
    const ToolRun run = morvo_net(
        {"--line", "30/20", "--lines", twice, "--plane", "120/45", "--mean", "--girdle", "--stats", json});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonArray sets = datasets_of(contents(json));
    ASSERT_EQ(sets.size(), 3);
    const QStringList keys = {"name", "kind", "n", "eigenvalues", "eigenvectors", "K", "C", "mean", "R", "kappa",
                              "alpha95", "fold_axis"};
    for (const QJsonValue& value : sets)
        for (const QString& key : keys)
            EXPECT_TRUE(value.toObject().contains(key)) << key.toStdString();
    // One plane has no girdle: its poles' S2 and S3 are equal; its mean is
    // its pole, with no cone.
    const QJsonObject plane = sets[2].toObject();
    EXPECT_EQ(plane["kind"].toString(), "planes");
    for (const char* undefined : {"fold_axis", "kappa", "alpha95", "K", "C"})
        EXPECT_TRUE(plane[undefined].isNull()) << undefined;
    EXPECT_NEAR(plane["mean"].toArray()[0].toDouble(), 300, 1e-9);
    EXPECT_NEAR(plane["mean"].toArray()[1].toDouble(), 45, 1e-9);
    EXPECT_NEAR(plane["R"].toDouble(), 1, 1e-12);
    for (const QJsonValue& value : {sets[0], sets[1]}) {
        const QJsonObject set = value.toObject();
        EXPECT_EQ(set["kind"].toString(), "lines");
        for (const char* undefined : {"K", "C", "kappa", "alpha95", "fold_axis"})
            EXPECT_TRUE(set[undefined].isNull()) << set["name"].toString().toStdString() << ' ' << undefined;
        const QJsonArray mean = set["mean"].toArray();
        ASSERT_EQ(mean.size(), 2);
        EXPECT_NEAR(mean[0].toDouble(), 30, 1e-9);
        EXPECT_NEAR(mean[1].toDouble(), 20, 1e-9);
        const QJsonArray vectors = set["eigenvectors"].toArray();
        ASSERT_EQ(vectors.size(), 3);
        EXPECT_TRUE(vectors[1].isNull() && vectors[2].isNull());
        EXPECT_NEAR(set["R"].toDouble(), set["n"].toDouble(), 1e-12);
    }
    EXPECT_EQ(sets[0].toObject()["n"].toInt(), 1);
    EXPECT_EQ(sets[1].toObject()["n"].toInt(), 2);
    // A note for each, naming the data set and why; the means still drawn,
    // with no cone.
    EXPECT_TRUE(run.err.contains(QRegularExpression("^morvo-net: line 30/20: .*\\(n < 2\\)$",
                                                    QRegularExpression::MultilineOption)))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QRegularExpression("^morvo-net: twice.txt: .*\\(R = n\\)$",
                                                    QRegularExpression::MultilineOption)))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QRegularExpression("^morvo-net: plane 120/45: .*girdle.*\\(S2 = S3\\)$",
                                                    QRegularExpression::MultilineOption)))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QRegularExpression("^morvo-net: plane 120/45: no 95 % cone \\(n < 2\\)$",
                                                    QRegularExpression::MultilineOption)))
        << run.err.toStdString();
    EXPECT_EQ(run.err.count('\n'), 4) << run.err.toStdString();
    const QStringList ops = lines_of(run.out);
    EXPECT_TRUE(ops.contains("datum plane 120 45"));
    EXPECT_FALSE(ops.contains("girdle"));
    EXPECT_TRUE(ops.filter(QRegularExpression("^axis ")).isEmpty());
    const std::vector<Marked> means = marked(ops, "mean ");
    ASSERT_EQ(means.size(), 3u);
    const std::vector<double> expected[] = {{30, 20}, {30, 20}, {300, 45}};
    for (std::size_t k = 0; k < means.size(); ++k) {
        const std::vector<double> said = numbers_of(means[k].note);
        ASSERT_EQ(said.size(), 2u) << means[k].note.toStdString();
        EXPECT_NEAR(said[0], expected[k][0], 1e-9);
        EXPECT_NEAR(said[1], expected[k][1], 1e-9);
        EXPECT_EQ(means[k].operations.size(), 1);  // the diamond alone
    }
}

// --contours after a data set contours that set alone, in its colour;
// before any, every set together, in black. --levels goes by the same rule.
TEST(MorvoNetContours, EachDataSetIsContouredAloneWhenContoursFollowIt)
{
    const std::vector<Vector> poles = poles_of(bedding), lines = lines_in(lineations);
    std::vector<Vector> both = poles;
    both.insert(both.end(), lines.begin(), lines.end());
    const QStringList paper = {"--target", "paper", "--projection", "equal-area", "--radius", "9", "--format", "trace"};
    const ToolRun each = morvo_net(paper + QStringList{"--legend", "--levels", "2,4", "--planes", bedding, "--as", "poles",
                                                      "--contours", "kamb", "--lines", lineations, "--contours",
                                                      "exponential-kamb", "--levels", "4"});
    ASSERT_EQ(each.status, 0) << each.err.toStdString();
    const QStringList ops = lines_of(each.out);
    const std::vector<Marked> all = marked(ops, "contour ");
    std::vector<Marked> first, second;
    for (const Marked& contour : all) {
        const std::vector<double> said = numbers_of(contour.note);
        ASSERT_EQ(said.size(), 2u) << contour.note.toStdString();
        (said[1] == 1 ? first : second).push_back(contour);
        EXPECT_TRUE(said[1] == 1 || said[1] == 2) << contour.note.toStdString();
    }
    EXPECT_EQ(expect_contours_cross(first, [&poles](const Vector& d) { return kamb_density(poles, d); }),
              (std::vector<double>{2, 4}));
    EXPECT_EQ(expect_contours_cross(second, [&lines](const Vector& d) { return exponential_kamb_density(lines, d); }),
              (std::vector<double>{4}));
    // The legend names whose density each is.
    for (const char* title : {"Kamb contours of bedding.txt (sigma)", "Exponential Kamb contours of lineations.txt (sigma)"})
        EXPECT_TRUE(ops.contains(QRegularExpression(QString("^text_out \\d+ \\d+ ") + QRegularExpression::escape(title) + "$")))
            << title;

    const ToolRun unused = morvo_net({"--levels", "2,4", "--planes", bedding});
    EXPECT_EQ(unused.status, 2);
    EXPECT_TRUE(unused.err.startsWith("morvo-net: --levels is for --contours: give --contours")) << unused.err.toStdString();

    const ToolRun together = morvo_net(paper + QStringList{"--contours", "kamb", "--levels", "2,4", "--planes", bedding,
                                                          "--lines", lineations});
    ASSERT_EQ(together.status, 0) << together.err.toStdString();
    const std::vector<Marked> pooled = marked(lines_of(together.out), "contour ");
    for (const Marked& contour : pooled)
        EXPECT_EQ(numbers_of(contour.note).size(), 1u) << contour.note.toStdString();
    EXPECT_EQ(expect_contours_cross(pooled, [&both](const Vector& d) { return kamb_density(both, d); }),
              (std::vector<double>{2, 4}));

    // In SVG, each set's contour lines take its colour (the palette's first
    // two); all together, black.
    const auto stroked = [](const QByteArray& svg, const char* colour) {
        return QString::fromUtf8(svg).count(QRegularExpression(QString("<path [^>]*fill=\"none\" stroke=\"%1\"").arg(colour)));
    };
    const ToolRun each_svg = morvo_net({"--planes", bedding, "--as", "poles", "--contours", "kamb", "--lines",
                                        lineations, "--contours", "kamb", "--format", "svg"});
    ASSERT_EQ(each_svg.status, 0) << each_svg.err.toStdString();
    EXPECT_GT(stroked(each_svg.out, "#0072b2"), 0);
    EXPECT_GT(stroked(each_svg.out, "#d55e00"), 0);
    const ToolRun together_svg = morvo_net({"--contours", "kamb", "--planes", bedding, "--as", "poles", "--lines",
                                            lineations, "--format", "svg"});
    ASSERT_EQ(together_svg.status, 0) << together_svg.err.toStdString();
    EXPECT_EQ(stroked(together_svg.out, "#0072b2") + stroked(together_svg.out, "#d55e00"), 0);
}

// The marks stand out from their data set: filled in the mark colour and
// outlined in black or white, whichever contrasts with it; --mean gives
// planes the mean of their poles, told in the legend.
TEST(MorvoNetContours, TheMarksContrastWithTheirColourAndTheLegendTellsTheirValues)
{
    const struct {
        QStringList colour;
        const char* fill;
        const char* outline;
    } cases[] = {
        {{}, "#000000", "#ffffff"},
        {{"--mark-colour", "#ffcc00"}, "#ffcc00", "#000000"},
        {{"--mark-colour", "navy"}, "#000080", "#ffffff"},
    };
    for (const auto& c : cases) {
        const ToolRun run = morvo_net(QStringList{"--planes", bedding, "--as", "poles"} + c.colour
                                      + QStringList{"--girdle", "--mean", "--format", "svg"});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        const QString svg = QString::fromUtf8(run.out);
        const QString painted = QString(" fill=\"%1\" stroke=\"%2\"").arg(c.fill, c.outline);
        EXPECT_EQ(svg.count(QRegularExpression("<rect[^>]*" + painted)), 1) << c.fill;
        EXPECT_EQ(svg.count(QRegularExpression("<polygon[^>]*" + painted)), 1) << c.fill;
    }

    // Planes dipping 85 degrees either side of N-S: their poles, and so
    // their mean, lie along E-W.
    const ToolRun steep = morvo_net({"--plane", "265/85", "--plane", "275/85", "--plane", "085/85", "--plane",
                                     "095/85", "--mean", "--legend"});
    ASSERT_EQ(steep.status, 0) << steep.err.toStdString();
    const QStringList ops = lines_of(steep.out);
    const std::vector<Marked> means = marked(ops, "mean ");
    ASSERT_EQ(means.size(), 1u);
    const std::vector<double> mean = numbers_of(means[0].note);
    EXPECT_NEAR(std::fabs(dot(direction(mean.at(0), mean.at(1)), direction(90, 0))), 1, 1e-12);
    const QRegularExpression row("^text_out \\d+ \\d+ Mean pole (090|270)/00, \u03b195 \\d+\\.\\d\u00b0$");
    EXPECT_EQ(ops.filter(row).size(), 1) << ops.filter("text_out").join('\n').toStdString();
}

TEST(MorvoNetContours, StatsDashWritesTheTableToStandardError)
{
    const ToolRun run = morvo_net({"--planes", bedding, "--girdle", "--stats", "-"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.startsWith("\"bedding.txt\": 12 planes")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QRegularExpression("\n  fold axis +\\d+\\.\\d/\\d+\\.\\d  \\(trend/plunge\\)\n")))
        << run.err.toStdString();
    // The figure is written all the same.
    EXPECT_TRUE(run.out.contains("\ngirdle\n"));
}

TEST(MorvoNetContours, UnusableRequestsAreRefusedAndNothingIsWritten)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("folder");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString out = dir.filePath("figure.png"), csv = dir.filePath("grid.csv"), json = dir.filePath("stats.json");
    const struct {
        QStringList arguments;
        int status;
        QString message;
    } cases[] = {
        {{"--contours", "kamb", "--levels", "2,x", "-o", out}, 2,
         "--levels takes rising numbers separated by commas, such as 2,4,6,8, not \"2,x\": 'x' is not a number"},
        {{"--contours", "kamb", "--levels", "4,2", "-o", out}, 2, "not \"4,2\": 2 does not rise above 4"},
        {{"--contours", "kamb", "--levels", "2,,4", "-o", out}, 2, "not \"2,,4\": a level is missing"},
        {{"--contours", "kamb", "--levels", "2,1e999", "-o", out}, 2, "'1e999' is not a number"},
        {{"--contours", "kamb", "--grid", "1", "-o", out}, 2,
         "--grid takes a whole number of nodes from 2 to 1001, not \"1\""},
        {{"--contours", "kamb", "--grid", "1002", "-o", out}, 2, "not \"1002\""},
        {{"--format", "density", "-o", csv}, 2, "--format density is the density grid of --contours"},
        {{"-o", csv}, 2, "a .csv output is the density grid of --contours"},
        {{"--contours", "kamb", "--contours", "schmidt", "-o", out}, 2,
         "--contours is given more than once for bedding.txt: give it once before any data set, and once after each"},
        {{"--levels", "2,4", "-o", out}, 2, "--levels after bedding.txt is for its own --contours"},
        {{"--contours", "kamb", "--plane", "120/45", "--contours", "kamb", "-o", csv}, 2,
         "a .csv output writes one density grid, and --contours asks for 2: give --contours once"},
        {{"--contours", "kamb-ish", "-o", out}, 2, "--contours takes schmidt, kamb or exponential-kamb"},
        {{"--stats", folder, "-o", out}, 1, "--stats: cannot write " + folder},
        {{"--stats", out, "-o", out}, 2, "--stats and -o both name \"" + out + "\""},
        {{"--stats", folder + "/../figure.png", "-o", out}, 2, "the statistics would replace the figure"},
        {{"-o", dir.filePath("figure.csvx")}, 2, "one of .png, .svg, .pdf, .trace, .csv,"},
    };
    for (const auto& c : cases) {
        QStringList arguments{"--planes", bedding};
        if (!c.arguments.contains("--stats"))
            arguments += QStringList{"--stats", json};
        const ToolRun run = morvo_net(arguments + c.arguments);
        const std::string said = c.arguments.join(' ').toStdString();
        EXPECT_EQ(run.status, c.status) << said << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith("morvo-net: ")) << said;
        EXPECT_TRUE(run.err.section('\n', 0, 0).contains(c.message)) << said << ": " << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << said;
        EXPECT_FALSE(QFile::exists(out)) << said;
        EXPECT_FALSE(QFile::exists(csv)) << said;
        EXPECT_FALSE(QFile::exists(json)) << said;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{"folder"})
            << said;
        EXPECT_TRUE(QDir(folder).isEmpty()) << said;
    }
}

TEST(MorvoNetContours, FilledBandsLieUnderTheNetTheLinesAndTheData)
{
    const ToolRun run = morvo_net({"--projection", "equal-area", "--planes", bedding, "--as", "poles", "--contours",
                                   "kamb", "--levels", "2,4.5", "--fill", "--legend"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList ops = lines_of(run.out);
    const auto first = [&ops](const QString& start) {
        for (qsizetype i = 0; i < ops.size(); ++i)
            if (ops[i].startsWith(start))
                return i;
        return qsizetype{-1};
    };
    const std::vector<Marked> bands = marked(ops, "band ");
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0].note, "band 2 4.5");
    EXPECT_EQ(bands[1].note, "band 4.5 inf");
    for (const Marked& band : bands) {
        ASSERT_FALSE(band.operations.isEmpty());
        EXPECT_TRUE(band.operations[0].startsWith("fill_path ")) << band.operations[0].toStdString();
    }
    // The trace is of the net alone, not its wiped picture: the bands come
    // first, before the net's outer circle, the contour lines and the data.
    EXPECT_EQ(first("band "), 0);
    const qsizetype last_band = ops.indexOf(bands[1].operations[0]);
    EXPECT_EQ(last_band, 3);
    EXPECT_LT(last_band, first("move_to"));
    EXPECT_LT(last_band, first("contour "));
    EXPECT_LT(last_band, first("datum "));
    EXPECT_FALSE(ops.filter(QRegularExpression("^contour 4\\.5 1$")).isEmpty());
    // The rings of a band are pairs of whole numbers parted by "|", each
    // within the outer circle.
    for (const QString& ring : bands[0].operations[0].mid(QString("fill_path ").size()).split(" | ")) {
        const QStringList numbers = ring.split(' ');
        ASSERT_EQ(numbers.size() % 2, 0) << ring.toStdString();
        ASSERT_GE(numbers.size(), 6);
        for (qsizetype i = 0; i < numbers.size(); i += 2)
            EXPECT_LE(std::hypot(numbers[i].toInt() - screen.cx, numbers[i + 1].toInt() - screen.cy),
                      screen.radius_units + 1);
    }
    // The legend shows each band with its range.
    EXPECT_EQ(ops.filter(QRegularExpression("^text_out \\d+ \\d+ 2 to 4.5$")).size(), 1);
    EXPECT_EQ(ops.filter(QRegularExpression("^text_out \\d+ \\d+ 4.5 and above$")).size(), 1);

    // The SVG fills each band as one path by the non-zero rule.
    const ToolRun svg = morvo_net({"--projection", "equal-area", "--planes", bedding, "--contours", "kamb",
                                   "--levels", "2,4.5", "--fill", "--format", "svg"});
    ASSERT_EQ(svg.status, 0) << svg.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(svg.out).count(QRegularExpression("<path fill=\"#[0-9a-f]{6}\" fill-rule=\"nonzero\"")),
              2);
}

// The legend's levels widen it beside the net on paper: the fit check
// reckons them, and tells the largest radius that fits with them.
TEST(MorvoNetContours, TheFitCheckCountsTheLevelsInTheLegend)
{
    const QStringList figure = {"--target", "paper", "--paper", "190x200mm", "--planes", bedding, "--legend",
                                "--format", "trace"};
    const QStringList contours = {"--contours", "schmidt"};
    EXPECT_EQ(morvo_net(figure + QStringList{"--radius", "6.5"}).status, 0);
    const ToolRun misfit = morvo_net(figure + contours + QStringList{"--radius", "6.5"});
    EXPECT_EQ(misfit.status, 1);
    EXPECT_TRUE(misfit.out.isEmpty());
    const QRegularExpressionMatch largest =
        QRegularExpression("the largest radius that fits is (\\d+\\.\\d\\d) cm").match(misfit.err);
    ASSERT_TRUE(largest.hasMatch()) << misfit.err.toStdString();
    const double radius = largest.captured(1).toDouble();
    EXPECT_LT(radius, 6.5);
    EXPECT_EQ(morvo_net(figure + contours + QStringList{"--radius", QString::number(radius, 'f', 2)}).status, 0);
    EXPECT_EQ(morvo_net(figure + contours + QStringList{"--radius", QString::number(radius + 0.01, 'f', 2)}).status, 1);
}

// A ring inside another fills it again when it turns the same way, and is a
// hole when it turns the other way: the non-zero rule.
TEST(MorvoNetContours, TheQtCanvasFillsRingsByTheNonZeroRule)
{
    const std::vector<morvo::Point> outer = {{10, 10}, {90, 10}, {90, 90}, {10, 90}};
    const std::vector<morvo::Point> same = {{40, 40}, {60, 40}, {60, 60}, {40, 60}};
    const std::vector<morvo::Point> reversed(same.rbegin(), same.rend());
    for (const bool hole : {false, true}) {
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            morvo::QtCanvas canvas(image, 96);
            canvas.brush = morvo::Brush{morvo::rgb(0xfd, 0x8d, 0x3c), true};
            canvas.pen = morvo::Pen{morvo::black, 1, morvo::PenStyle::solid, morvo::PenMode::copy};
            canvas.fill_path({outer, hole ? reversed : same});
        }
        const QColor fill(0xfd, 0x8d, 0x3c);
        EXPECT_EQ(image.pixelColor(20, 20), fill) << hole;
        EXPECT_EQ(image.pixelColor(50, 50), hole ? QColor(Qt::white) : fill) << hole;
        EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white)) << hole;
    }
}

}  // namespace
