// The places of many directions and of whole great circles on the net,
// reckoned in runs, against each vertex put on the net by itself.
#include "canvas.h"
#include "geometry.h"
#include "measurement.h"
#include "measurement_drawing.h"
#include "projection.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <exception>
#include <limits>
#include <random>
#include <string>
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
