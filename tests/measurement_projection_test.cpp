// The places of many directions and of whole great circles on the net,
// reckoned in runs, against each vertex put on the net by itself; and many
// lines drawn as symbols, against each line's symbol where it lies.
#include "canvas.h"
#include "data_sets.h"
#include "geometry.h"
#include "measurement.h"
#include "measurement_drawing.h"
#include "net.h"
#include "projection.h"
#include "recording_canvas.h"
#include "renderings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <exception>
#include <initializer_list>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace morvo;

namespace {

// The screen's net, a paper page's, and both turned to every projection
// and hemisphere.
std::vector<NetPlane> nets()
{
    std::vector<NetPlane> all;
    for (const NetPlane& base : {NetPlane{340, 340, 300, 1}, NetPlane{2600.5, 1300, 20, 117.66}})
        for (const Projection projection : {Projection::equal_angle, Projection::equal_area})
            for (const Hemisphere hemisphere : {Hemisphere::lower, Hemisphere::upper}) {
                NetPlane net = base;
                net.projection = projection;
                net.hemisphere = hemisphere;
                all.push_back(net);
            }
    return all;
}

std::vector<Point> one_by_one(const NetPlane& net, const std::vector<Direction>& directions)
{
    std::vector<Point> points;
    for (const Direction& d : directions)
        points.push_back(device_point(net, d));
    return points;
}

// What the call throws, as the text of its error; empty when it throws
// nothing.
template <typename Call>
std::string thrown_by(Call call)
{
    try {
        call();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

void expect_same_points(const std::vector<Point>& expected, const std::vector<Point>& got, const std::string& what)
{
    ASSERT_EQ(expected.size(), got.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(expected[i].x, got[i].x) << what << ", vertex " << i;
        ASSERT_EQ(expected[i].y, got[i].y) << what << ", vertex " << i;
    }
}

}  // namespace

TEST(MeasurementProjection, AGreatCircleLiesWhereEachOfItsVerticesDoes)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> azimuth(0.0, 360.0);
    std::uniform_real_distribution<double> dip(0.0, 90.0);
    std::vector<Plane> planes = {{0, 0}, {90, 0}, {0, 90}, {123.4, 90}, {45, 45}, {359.99, 0.01}, {180, 89.999}};
    for (int i = 0; i < 300; ++i)
        planes.push_back({azimuth(random), dip(random)});

    std::vector<Direction> vertices;
    std::vector<Point> points = {{5, 5}};  // left over from an earlier circle
    for (const NetPlane& net : nets()) {
        for (const Plane& plane : planes) {
            project_great_circle(net, plane, vertices, points);
            expect_same_points(one_by_one(net, great_circle(plane)), points,
                               "plane " + std::to_string(plane.dip_direction) + "/" + std::to_string(plane.dip));
        }
    }
}

TEST(MeasurementProjection, ARunOfDirectionsOfAnyLengthLiesWhereEachDirectionDoes)
{
    const std::vector<Direction> all = great_circle(Plane{30, 60});
    std::vector<Point> points(3, Point{9, 9});
    for (const NetPlane& net : nets()) {
        for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3}, all.size()}) {
            const std::vector<Direction> run(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(count));
            project_directions(net, run, points);
            expect_same_points(one_by_one(net, run), points, std::to_string(count) + " directions");
        }
    }
}

TEST(MeasurementProjection, APlaceOffEveryDeviceFailsAsTheVertexByItselfDoes)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double huge = std::numeric_limits<double>::max();
    struct Case {
        const char* what;
        NetPlane net;
        Plane plane;
    };
    const std::vector<Case> cases = {
        // A net too large for whole device units: the far side of the
        // circle ends outside them, its near side inside.
        {"a scale beyond the device", NetPlane{0, 0, 300, 1e7}, Plane{90, 45}},
        // The first vertices inside them, the ones near the east rim not.
        {"a circle leaving the device partway", NetPlane{2e9, 340, 300, 1e6}, Plane{90, 10}},
        {"a centre beyond the device", NetPlane{3e9, 340, 300, 1}, Plane{90, 45}},
        {"a scale of no number", NetPlane{340, 340, 300, nan}, Plane{90, 45}},
        // A radius of 0 divides by 0 at every vertex.
        {"a radius of 0", NetPlane{340, 340, 0, 1}, Plane{90, 45}},
        {"a radius whose products overflow", NetPlane{340, 340, huge, 1}, Plane{10, 30}},
        {"a horizontal plane's rim beyond the device", NetPlane{340, 340, 300, 1e8}, Plane{0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<Direction> vertices;
        std::vector<Point> points;
        const std::string expected = thrown_by([&] { one_by_one(c.net, great_circle(c.plane)); });
        ASSERT_FALSE(expected.empty()) << c.what;
        EXPECT_EQ(expected, thrown_by([&] { project_great_circle(c.net, c.plane, vertices, points); })) << c.what;
        EXPECT_EQ(expected, thrown_by([&] { project_directions(c.net, great_circle(c.plane), points); })) << c.what;
    }
}

namespace {

// A picture's canvas keeps no notes of what it draws: the lines drawn on it
// take the way of many symbols at once.
class PictureRecord : public RecordingCanvas {
public:
    bool keeps_notes() const override { return false; }
};

// Lines steep and shallow, all round, many enough to be placed on a second
// thread (a run of 64 and more than 256 runs); and a few at the ends of the
// ranges.
std::vector<Line> many_lines()
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> trend(0.0, 360.0);
    std::uniform_real_distribution<double> plunge(0.0, 90.0);
    std::vector<Line> lines = {{0, 0}, {90, 0}, {180, 90}, {359.99, 0.01}, {270, 45}};
    while (lines.size() < 20011)
        lines.push_back({trend(random), plunge(random)});
    return lines;
}

// The operations the symbol at the line's place is drawn with, as written
// out: a box or the corners, h units each side of the place.
std::vector<std::string> symbol_at(Symbol symbol, Point p, int h)
{
    const auto numbers = [](std::initializer_list<int> values) {
        std::string text;
        for (const int v : values)
            text += ' ' + std::to_string(v);
        return text;
    };
    const int d = std::max(1, h / 3);
    switch (symbol) {
    case Symbol::circle: return {"ellipse" + numbers({p.x - h, p.y - h, p.x + h, p.y + h})};
    case Symbol::dot: return {"ellipse" + numbers({p.x - d, p.y - d, p.x + d, p.y + d})};
    case Symbol::square: return {"rectangle" + numbers({p.x - h, p.y - h, p.x + h, p.y + h})};
    case Symbol::triangle: return {"polygon" + numbers({p.x, p.y - h, p.x + h, p.y + h, p.x - h, p.y + h})};
    case Symbol::diamond: return {"polygon" + numbers({p.x, p.y - h, p.x + h, p.y, p.x, p.y + h, p.x - h, p.y})};
    case Symbol::cross:
        return {"move_to" + numbers({p.x - h, p.y - h}), "line_to" + numbers({p.x + h, p.y + h}),
                "move_to" + numbers({p.x + h, p.y - h}), "line_to" + numbers({p.x - h, p.y + h})};
    case Symbol::plus:
        return {"move_to" + numbers({p.x - h, p.y}), "line_to" + numbers({p.x + h, p.y}),
                "move_to" + numbers({p.x, p.y - h}), "line_to" + numbers({p.x, p.y + h})};
    }
    return {};
}

DataSet lines_set(std::vector<Line> lines, Symbol symbol)
{
    DataSet set;
    set.kind = DataKind::lines;
    set.lines = std::move(lines);
    set.style.symbol = symbol;
    return set;
}

// The screen's symbols: 6 pixels, 3 each side of the place.
constexpr int screen_half_symbol = 3;
const DeviceSizes screen_sizes{1.0, 13, true, 13};

}  // namespace

TEST(MeasurementProjection, ManyLinesAreDrawnEachAsItsSymbolWhereItLies)
{
    const std::vector<Line> lines = many_lines();
    for (const Projection projection : {Projection::equal_angle, Projection::equal_area}) {
        NetParams net = screen_net(screen_radius, picture_width, picture_height);
        net.projection = projection;
        const NetPlane plane = net_plane(net);
        for (const Symbol symbol : {Symbol::circle, Symbol::dot, Symbol::square, Symbol::triangle, Symbol::diamond,
                                    Symbol::cross, Symbol::plus}) {
            PictureRecord canvas;
            draw_data_sets(canvas, net, {lines_set(lines, symbol)}, {}, screen_sizes);
            std::vector<std::string> expected;
            for (const Line& line : lines)
                for (std::string& op : symbol_at(symbol, device_point(plane, direction(line)), screen_half_symbol))
                    expected.push_back(std::move(op));
            ASSERT_EQ(expected, canvas.operations()) << "symbol " << static_cast<int>(symbol);
        }
    }
}

TEST(MeasurementProjection, ALineOffTheDeviceStopsTheDrawingAfterTheLinesBeforeIt)
{
    // So large a net that a shallow line's place is beyond whole device
    // units while a steep one's, near the centre, is not.
    NetParams net = screen_net(screen_radius, picture_width, picture_height);
    net.scale = 1e7;
    const NetPlane plane = net_plane(net);
    std::vector<Line> lines(20011, Line{30, 89.9});
    for (const std::size_t off : {std::size_t{0}, std::size_t{63}, std::size_t{64}, std::size_t{9000}, lines.size() - 1}) {
        std::vector<Line> these = lines;
        these[off] = Line{30, 1};
        const std::string expected_error = thrown_by([&] { device_point(plane, direction(these[off])); });
        ASSERT_FALSE(expected_error.empty());
        PictureRecord canvas;
        const std::string error =
            thrown_by([&] { draw_data_sets(canvas, net, {lines_set(these, Symbol::circle)}, {}, screen_sizes); });
        EXPECT_EQ(expected_error, error) << "line " << off;
        EXPECT_EQ(canvas.operations().size(), off) << "line " << off;
        if (off > 0) {
            EXPECT_EQ(symbol_at(Symbol::circle, device_point(plane, direction(these[off - 1])), screen_half_symbol),
                      std::vector<std::string>{canvas.operations().back()});
        }
    }
}
