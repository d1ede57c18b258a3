// Measurements on the net: directions, poles, great circles and their
// device positions, against the projections' own formulas worked out
// independently (r = R tan(theta / 2) equal-angle, r = R sqrt(2)
// sin(theta / 2) equal-area, theta the angle from the vertical).
#include "degree_sine_cosine.h"
#include "geometry.h"
#include "measurement.h"
#include "measurement_printers.h"
#include "projection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

using namespace morvo;

namespace {

constexpr double degree = std::numbers::pi / 180;

// The picture's net and a large net on paper (radius 20 cm at 117.66 units
// a centimetre), where a fault shows in more units.
const NetPlane screen{340, 340, 300, 1};
const NetPlane paper{2600, 1300, 20, 117.66};

NetPlane with(NetPlane plane, Projection projection)
{
    plane.projection = projection;
    return plane;
}

// The device position of trend/plunge from the formulas alone.
PlanePoint expected_position(const NetPlane& net, double trend, double plunge)
{
    const double theta = (90 - plunge) * degree;
    const double r = net.projection == Projection::equal_area ? net.radius * std::sqrt(2.0) * std::sin(theta / 2)
                                                              : net.radius * std::tan(theta / 2);
    return {net.centre_x + r * net.scale * std::sin(trend * degree),
            net.centre_y - r * net.scale * std::cos(trend * degree)};
}

double distance(PlanePoint a, PlanePoint b) { return std::hypot(a.u - b.u, a.v - b.v); }

double dot(const Direction& a, const Direction& b) { return a.east * b.east + a.north * b.north + a.down * b.down; }

double arc_degrees(const Direction& a, const Direction& b)
{
    const Direction cross{a.north * b.down - a.down * b.north, a.down * b.east - a.east * b.down,
                          a.east * b.north - a.north * b.east};
    return std::atan2(std::sqrt(dot(cross, cross)), dot(a, b)) / degree;
}

// Whole right angles give exactly 0 and 1, with no negative zero, where
// sin and cos of pi/2 in radians leave 6e-17.
TEST(DegreeSineCosine, RightAnglesAreExact)
{
    struct Case {
        double degrees;
        double sine;
        double cosine;
    };
    for (const Case c : {Case{0, 0, 1}, Case{90, 1, 0}, Case{180, 0, -1}, Case{270, -1, 0}, Case{360, 0, 1},
                         Case{-90, -1, 0}, Case{-180, 0, -1}, Case{450, 1, 0}, Case{-630, 1, 0}, Case{3600, 0, 1}}) {
        const SineCosine got = sine_cosine_of_degrees(c.degrees);
        EXPECT_EQ(got.sine, c.sine) << c.degrees;
        EXPECT_EQ(got.cosine, c.cosine) << c.degrees;
        EXPECT_FALSE(std::signbit(got.sine) && got.sine == 0) << c.degrees;
        EXPECT_FALSE(std::signbit(got.cosine) && got.cosine == 0) << c.degrees;
    }
}

struct LongSineCosine {
    long double sine;
    long double cosine;
};

// The sine and cosine in long double, the angle first taken exactly to
// within 90 degrees of a multiple of 180 (the remainder is exact), and a
// cosine near 0 taken as the sine of the small angle left, so that values
// near 0 keep their relative precision.
LongSineCosine long_sine_cosine(double degrees)
{
    int quotient = 0;
    const double r = std::remquo(degrees, 180.0, &quotient);
    const long double sign = (quotient & 1) != 0 ? -1 : 1;
    const long double to_radians = std::numbers::pi_v<long double> / 180;
    const long double cosine = std::fabs(r) > 45 ? std::sin((90 - std::fabs(r)) * to_radians) : std::cos(r * to_radians);
    return {sign * std::sin(r * to_radians), sign * cosine};
}

// Within two units in the last place of values worked out in long double,
// in every quarter, through the halfway angles where the reduction turns,
// down to tiny angles; and the library's own for the angles left to it.
TEST(DegreeSineCosine, WithinTwoUnitsInTheLastPlace)
{
    const auto close = [](double got, long double exact) {
        const double e = static_cast<double>(exact);
        const double unit = std::nextafter(std::fabs(e), std::numeric_limits<double>::infinity()) - std::fabs(e);
        return std::fabs(static_cast<long double>(got) - exact) <= 2 * static_cast<long double>(unit);
    };
    std::vector<double> angles;
    for (int i = -72000; i <= 72000; ++i)
        angles.push_back(i * 0.01 + 0.003);
    for (const double a : {45.0, -45.0, 135.0, 44.999999999999, 45.000000000001, 1e-9, -1e-300, 359.99999999})
        angles.push_back(a);
    for (const double a : angles) {
        // Alone, and beside another angle in both places of a pair.
        const double b = a / 3 + 100;
        const auto pair = sine_cosine_of_degrees({b, a});
        const auto swapped = sine_cosine_of_degrees({a, b});
        for (const auto& [angle, got] : {std::pair{a, sine_cosine_of_degrees(a)}, std::pair{a, pair[1]},
                                         std::pair{b, pair[0]}, std::pair{a, swapped[0]}, std::pair{b, swapped[1]}}) {
            const LongSineCosine exact = long_sine_cosine(angle);
            EXPECT_TRUE(close(got.sine, exact.sine)) << angle << ": " << got.sine;
            EXPECT_TRUE(close(got.cosine, exact.cosine)) << angle << ": " << got.cosine;
        }
    }
    const SineCosine huge = sine_cosine_of_degrees(1e15);
    EXPECT_EQ(huge.sine, std::sin(1e15 * degree));
    EXPECT_TRUE(std::isnan(sine_cosine_of_degrees(std::numeric_limits<double>::quiet_NaN()).sine));
}

TEST(MeasurementPosition, NorthUpEastRightVerticalAtTheCentre)
{
    for (const Projection projection : {Projection::equal_angle, Projection::equal_area}) {
        const NetPlane net = with(screen, projection);
        const auto at = [&](double trend, double plunge) { return device_position(net, direction({trend, plunge})); };
        EXPECT_NEAR(at(0, 0).u, 340, 1e-9);
        EXPECT_NEAR(at(0, 0).v, 40, 1e-9);
        EXPECT_NEAR(at(90, 0).u, 640, 1e-9);
        EXPECT_NEAR(at(90, 0).v, 340, 1e-9);
        EXPECT_NEAR(at(180, 0).v, 640, 1e-9);
        EXPECT_NEAR(at(270, 0).u, 40, 1e-9);
        EXPECT_NEAR(at(123, 90).u, 340, 1e-9);
        EXPECT_NEAR(at(123, 90).v, 340, 1e-9);
    }
}

TEST(MeasurementPosition, AgreesWithTheFormulasOfBothProjections)
{
    const double directions[][2] = {{0, 0},    {90, 0},      {0, 90},   {35, 47}, {212.5, 12.25},
                                    {300, 60}, {359.9, 0.1}, {180, 89}, {45, 45}};
    for (const Projection projection : {Projection::equal_angle, Projection::equal_area}) {
        for (const NetPlane& plane : {screen, paper}) {
            const NetPlane net = with(plane, projection);
            for (const auto& d : directions) {
                const PlanePoint got = device_position(net, direction({d[0], d[1]}));
                EXPECT_LT(distance(got, expected_position(net, d[0], d[1])), 1e-6)
                    << d[0] << "/" << d[1] << (projection == Projection::equal_area ? " equal-area" : " equal-angle");
            }
        }
    }
    // The two projections part between the centre and the rim: at 45
    // degrees from the vertical, 300 tan(22.5) = 124.3 against 300 sqrt(2)
    // sin(22.5) = 162.36 units from the centre.
    EXPECT_NEAR(device_position(with(screen, Projection::equal_angle), direction({90, 45})).u, 340 + 124.26, 0.01);
    EXPECT_NEAR(device_position(with(screen, Projection::equal_area), direction({90, 45})).u, 340 + 162.36, 0.01);
}

// On the upper hemisphere a line lies by its upward end: trend + 180,
// rising at its plunge, theta = 90 - plunge from the zenith, seen from
// above at the same distance from the centre as on the lower hemisphere,
// towards the opposite azimuth. Points of the lower hemisphere's plane
// (the density's) turn with the directions.
TEST(MeasurementPosition, TheUpperHemisphereShowsEachLineByItsUpwardEnd)
{
    const double directions[][2] = {{0, 0},    {90, 0},      {0, 90},   {35, 47}, {212.5, 12.25},
                                    {300, 60}, {359.9, 0.1}, {180, 89}, {45, 45}};
    for (const Projection projection : {Projection::equal_angle, Projection::equal_area}) {
        for (const NetPlane& plane : {screen, paper}) {
            NetPlane net = with(plane, projection);
            net.hemisphere = Hemisphere::upper;
            for (const auto& d : directions) {
                const PlanePoint got = device_position(net, direction({d[0], d[1]}));
                const PlanePoint down = expected_position(net, d[0], d[1]);
                const PlanePoint want{2 * net.centre_x - down.u, 2 * net.centre_y - down.v};
                EXPECT_LT(distance(got, want), 1e-6) << d[0] << "/" << d[1];
                // The same as the lower hemisphere's place of trend + 180.
                EXPECT_LT(distance(got, expected_position(net, d[0] + 180, d[1])), 1e-6) << d[0] << "/" << d[1];
            }
            const PlanePoint north_east = unit_disc_to_device(net, {0.25, -0.5});
            EXPECT_NEAR(north_east.u, net.centre_x - 0.25 * net.radius * net.scale, 1e-9);
            EXPECT_NEAR(north_east.v, net.centre_y + 0.5 * net.radius * net.scale, 1e-9);
        }
    }
    EXPECT_EQ(seen_on(Hemisphere::lower, {0.25, -0.5}).u, 0.25);
    EXPECT_EQ(seen_on(Hemisphere::upper, {0.25, -0.5}).v, 0.5);
}

TEST(Pole, IsNormalToThePlaneInTheLowerHemisphere)
{
    EXPECT_EQ(pole({120, 30}), (Line{300, 60}));
    EXPECT_EQ(pole({250, 90}), (Line{70, 0}));
    EXPECT_EQ(pole({0, 0}), (Line{180, 90}));
    EXPECT_EQ(pole({200, 45}), (Line{20, 45}));
}

const Plane planes[] = {{0, 0}, {120, 30}, {0, 90}, {45, 45}, {210, 89.5}, {359.5, 60}, {90, 0.5}, {270, 10}};

TEST(GreatCircle, StepsOfAtMostOneDegreeEndsOnThePrimitive)
{
    for (const Plane& plane : planes) {
        const std::vector<Direction> circle = great_circle(plane);
        ASSERT_GE(circle.size(), 181u) << plane.dip_direction << "/" << plane.dip;
        for (std::size_t i = 1; i < circle.size(); ++i)
            EXPECT_LE(arc_degrees(circle[i - 1], circle[i]), 1 + 1e-9) << plane.dip_direction << "/" << plane.dip;
        EXPECT_EQ(circle.front().down, 0.0);
        EXPECT_EQ(circle.back().down, 0.0);
        for (const Projection projection : {Projection::equal_angle, Projection::equal_area}) {
            const NetPlane net = with(paper, projection);
            const double rim = net.radius * net.scale;
            for (const Direction& end : {circle.front(), circle.back()}) {
                const PlanePoint p = device_position(net, end);
                EXPECT_NEAR(std::hypot(p.u - net.centre_x, p.v - net.centre_y), rim, 1e-9);
            }
        }
    }
}

TEST(GreatCircle, RunsFromTheStrikeThroughTheDipInThePlane)
{
    for (const Plane& plane : planes) {
        const std::vector<Direction> circle = great_circle(plane);
        const Direction normal = direction(pole(plane));
        for (const Direction& d : circle) {
            EXPECT_NEAR(dot(d, d), 1, 1e-12);
            EXPECT_NEAR(dot(d, normal), 0, 1e-12) << plane.dip_direction << "/" << plane.dip;
            EXPECT_GE(d.down, 0);
        }
        // Right-hand rule: from the strike, dip direction - 90.
        EXPECT_NEAR(arc_degrees(circle.front(), direction({plane.dip_direction - 90, 0})), 0, 1e-9);
        // Its steepest vertex is the dip itself.
        const auto steepest = std::max_element(circle.begin(), circle.end(),
                                               [](const Direction& a, const Direction& b) { return a.down < b.down; });
        EXPECT_NEAR(std::asin(steepest->down) / degree, plane.dip, 1e-9);
        if (plane.dip > 0) {
            EXPECT_NEAR(arc_degrees(circle.back(), direction({plane.dip_direction + 90, 0})), 0, 1e-9);
        }
    }
}

TEST(GreatCircle, AHorizontalPlaneIsTheWholeRim)
{
    const std::vector<Direction> circle = great_circle({120, 0});
    EXPECT_EQ(circle.size(), 361u);
    EXPECT_NEAR(arc_degrees(circle.front(), circle.back()), 0, 1e-12);
    EXPECT_NEAR(arc_degrees(circle.front(), circle[180]), 180, 1e-9);
}

TEST(GreatCircle, EqualAngleCirclesAreTheTextbookCircles)
{
    // A plane of dip d projects equal-angle to a circle of radius R / cos d
    // whose centre lies R tan d from the net's centre, away from the dip
    // direction.
    for (const Plane& plane : planes) {
        if (plane.dip >= 90)
            continue;
        const NetPlane net = paper;
        const double r = net.radius * net.scale;
        const double dip = plane.dip * degree;
        const PlanePoint centre{net.centre_x - r * std::tan(dip) * std::sin(plane.dip_direction * degree),
                                net.centre_y + r * std::tan(dip) * std::cos(plane.dip_direction * degree)};
        for (const Direction& d : great_circle(plane))
            EXPECT_NEAR(distance(device_position(net, d), centre), r / std::cos(dip), 1e-6 + 1e-9 * r / std::cos(dip))
                << plane.dip_direction << "/" << plane.dip;
    }
}

TEST(GreatCircle, ItsChordsStayWithinOneDeviceUnitOfTheCurve)
{
    // Between two vertices the drawn chord's middle lies within a unit of
    // the curve's own point halfway between them, on a large paper net.
    for (const Projection projection : {Projection::equal_angle, Projection::equal_area}) {
        const NetPlane net = with(paper, projection);
        for (const Plane& plane : planes) {
            const std::vector<Direction> circle = great_circle(plane);
            for (std::size_t i = 1; i < circle.size(); ++i) {
                const Direction& a = circle[i - 1];
                const Direction& b = circle[i];
                Direction half{a.east + b.east, a.north + b.north, a.down + b.down};
                const double length = std::sqrt(dot(half, half));
                half = {half.east / length, half.north / length, half.down / length};
                const PlanePoint pa = device_position(net, a);
                const PlanePoint pb = device_position(net, b);
                const PlanePoint chord_middle{(pa.u + pb.u) / 2, (pa.v + pb.v) / 2};
                EXPECT_LT(distance(chord_middle, device_position(net, half)), 1.0)
                    << plane.dip_direction << "/" << plane.dip << " vertex " << i;
            }
        }
    }
}

}  // namespace
