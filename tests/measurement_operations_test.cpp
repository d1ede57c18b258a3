// Turns, intersections, rakes and small circles, against formulas worked
// out here on their own: Rodrigues' formula in the right-handed frame of
// north, east and down (in which a positive turn about an axis is
// clockwise seen looking down it), the cross product of two poles, and the
// angles between unit vectors. The data are drawn at random, with a fixed
// seed, so that no case is chosen to suit the code.
#include "geometry.h"
#include "lines_on_planes.h"
#include "measurement.h"
#include "measurement_printers.h"
#include "rotation.h"
#include "small_circle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <optional>
#include <random>
#include <vector>

using namespace morvo;

namespace {

constexpr double degree = std::numbers::pi / 180;

// North, east, down.
using Vector = std::array<double, 3>;

Vector of_line(double trend, double plunge)
{
    return {std::cos(plunge * degree) * std::cos(trend * degree), std::cos(plunge * degree) * std::sin(trend * degree),
            std::sin(plunge * degree)};
}

Vector of_pole(const Plane& p)
{
    // The pole is normal to the plane, on the side away from its dip.
    return of_line(p.dip_direction + 180, 90 - p.dip);
}

Vector of_direction(const Direction& d) { return {d.north, d.east, d.down}; }

double dot(const Vector& a, const Vector& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

Vector cross(const Vector& a, const Vector& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

Vector scaled(const Vector& a, double k) { return {a[0] * k, a[1] * k, a[2] * k}; }

Vector unit(const Vector& a) { return scaled(a, 1 / std::sqrt(dot(a, a))); }

Vector rodrigues(const Vector& v, const Vector& k, double degrees)
{
    const double c = std::cos(degrees * degree), s = std::sin(degrees * degree);
    const Vector kv = cross(k, v);
    const double along = dot(k, v) * (1 - c);
    return {v[0] * c + kv[0] * s + k[0] * along, v[1] * c + kv[1] * s + k[1] * along,
            v[2] * c + kv[2] * s + k[2] * along};
}

// How far apart two axes are: a line and its opposite are one.
double axial_distance(const Vector& a, const Vector& b)
{
    const Vector d{a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    const Vector e{a[0] + b[0], a[1] + b[1], a[2] + b[2]};
    return std::sqrt(std::min(dot(d, d), dot(e, e)));
}

double axial_degrees(const Vector& a, const Vector& b)
{
    return std::atan2(std::sqrt(dot(cross(a, b), cross(a, b))), std::fabs(dot(a, b))) / degree;
}

double arc_degrees(const Vector& a, const Vector& b)
{
    return std::atan2(std::sqrt(dot(cross(a, b), cross(a, b))), dot(a, b)) / degree;
}

struct Random {
    std::mt19937_64 engine{20240611};
    double between(double low, double high) { return std::uniform_real_distribution<double>(low, high)(engine); }
    Line line() { return {between(0, 360), between(0, 90)}; }
    Plane plane() { return {between(0, 360), between(0, 90)}; }
};

// Each turned measurement, a line or a plane's pole, against the same
// turn of the measurement as read.
void expect_turns_like(const Rotation& rotation, const Vector& axis, double degrees, Random& random)
{
    for (int i = 0; i < 200; ++i) {
        const Line line = random.line();
        const Line turned = rotated(line, rotation);
        EXPECT_LT(axial_distance(of_line(turned.trend, turned.plunge),
                                 rodrigues(of_line(line.trend, line.plunge), axis, degrees)),
                  1e-9)
            << testing::PrintToString(line);
        EXPECT_GE(turned.plunge, 0);
        const Plane plane = random.plane();
        const Plane turned_plane = rotated(plane, rotation);
        EXPECT_LT(axial_distance(of_pole(turned_plane), rodrigues(of_pole(plane), axis, degrees)), 1e-9)
            << testing::PrintToString(plane);
        EXPECT_GE(turned_plane.dip, 0);
        EXPECT_LE(turned_plane.dip, 90);
    }
}

TEST(Rotation, IsClockwiseLookingDownTheAxis)
{
    // About the vertical, looking down on the map: north turns to east.
    const Line turned = rotated(Line{0, 10}, rotation_about(123, 90, 90));
    EXPECT_NEAR(turned.trend, 90, 1e-9);
    EXPECT_NEAR(turned.plunge, 10, 1e-9);
    // About a line plunging north, looking north: east goes down.
    const Line down = rotated(Line{90, 0}, rotation_about(0, 0, 90));
    EXPECT_NEAR(down.plunge, 90, 1e-9);
    // An upward axis is looked down toward the sky: the turn reverses.
    const Line up = rotated(Line{0, 10}, rotation_about(0, -90, 90));
    EXPECT_NEAR(up.trend, 270, 1e-9);
}

TEST(Rotation, AgreesWithRodriguesFormula)
{
    Random random;
    for (int i = 0; i < 50; ++i) {
        const double trend = random.between(0, 360), plunge = random.between(-90, 90);
        const double degrees = random.between(-360, 360);
        SCOPED_TRACE(testing::Message() << "axis " << trend << "/" << plunge << " by " << degrees);
        expect_turns_like(rotation_about(trend, plunge, degrees), of_line(trend, plunge), degrees, random);
    }
}

// Of the turns by the angle either way about the axis, the one that takes
// `from` to `to`.
double turn_taking(const Vector& axis, double degrees, const Vector& from, const Vector& to)
{
    return arc_degrees(rodrigues(from, axis, degrees), to) < arc_degrees(rodrigues(from, axis, -degrees), to)
               ? degrees
               : -degrees;
}

TEST(Unfolding, TurnsAboutTheStrikeBringingTheBedToTheHorizontal)
{
    Random random;
    for (int i = 0; i < 50; ++i) {
        const Plane bed = random.plane();
        SCOPED_TRACE(testing::PrintToString(bed));
        const Rotation unfold = unfolding(bed);
        EXPECT_NEAR(rotated(bed, unfold).dip, 0, 1e-9);
        const Vector strike = of_line(bed.dip_direction - 90, 0);
        const Vector dip = of_line(bed.dip_direction, bed.dip);
        const double degrees = turn_taking(strike, bed.dip, dip, of_line(bed.dip_direction, 0));
        expect_turns_like(unfold, strike, degrees, random);
    }
}

TEST(Unfolding, OneLimbFlatTheOtherTurnedWithIt)
{
    // A fold about a horizontal axis trending 30: limbs dipping 40 to the
    // south-east and 60 to the north-west. With the first limb flat, the
    // second dips 100 to the north-west: overturned, 80 to the south-east.
    const std::vector<Plane> limbs{{120, 40}, {120, 40}, {300, 60}};
    const Rotation unfold = unfolding({120, 40});
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_NEAR(rotated(limbs[i], unfold).dip, 0, 1e-9);
    const Plane other = rotated(limbs[2], unfold);
    EXPECT_NEAR(other.dip_direction, 120, 1e-9);
    EXPECT_NEAR(other.dip, 80, 1e-9);
    // The hinge, on both limbs, stays where it was.
    const Line hinge = rotated(Line{30, 0}, unfold);
    EXPECT_LT(axial_degrees(of_line(hinge.trend, hinge.plunge), of_line(30, 0)), 1e-9);
}

TEST(Unplunging, BringsTheLineToTheHorizontalAtItsTrend)
{
    Random random;
    for (int i = 0; i < 50; ++i) {
        const Line axis = random.line();
        SCOPED_TRACE(testing::PrintToString(axis));
        const Rotation unplunge = unplunging(axis);
        const Line flat = rotated(axis, unplunge);
        EXPECT_LT(arc_degrees(of_line(flat.trend, flat.plunge), of_line(axis.trend, 0)), 1e-9);
        const Vector across = of_line(axis.trend + 90, 0);
        const double degrees =
            turn_taking(across, axis.plunge, of_line(axis.trend, axis.plunge), of_line(axis.trend, 0));
        expect_turns_like(unplunge, across, degrees, random);
    }
}

TEST(Intersection, IsTheCrossProductOfThePoles)
{
    Random random;
    std::vector<Plane> planes;
    for (int i = 0; i < 60; ++i)
        planes.push_back(random.plane());
    // Poles a quarter of a degree apart, and 0.6 degrees from each other's
    // opposite, are left out; a degree and a half apart, kept.
    planes.push_back({200, 30});
    planes.push_back({200.5, 30});
    planes.push_back({20, 89.7});
    planes.push_back({200, 89.7});
    planes.push_back({10, 80});
    planes.push_back({10, 81.5});
    const Intersections made = intersections(planes);
    std::size_t k = 0;
    std::int64_t parallel = 0;
    for (std::size_t i = 0; i < planes.size(); ++i)
        for (std::size_t j = i + 1; j < planes.size(); ++j) {
            const Vector expected = cross(of_pole(planes[i]), of_pole(planes[j]));
            const double sine = std::sqrt(dot(expected, expected));
            const double apart = std::asin(std::min(1.0, sine)) / degree;
            if (apart < 1) {
                ++parallel;
                EXPECT_FALSE(intersection(planes[i], planes[j]));
                continue;
            }
            ASSERT_LT(k, made.lines.size());
            const Line& line = made.lines[k++];
            EXPECT_GE(line.plunge, 0);
            EXPECT_LT(axial_degrees(of_line(line.trend, line.plunge), unit(expected)), 0.01)
                << testing::PrintToString(planes[i]) << " " << testing::PrintToString(planes[j]);
        }
    EXPECT_EQ(k, made.lines.size());
    EXPECT_EQ(made.parallel_pairs, parallel);
    EXPECT_GE(parallel, 2);
    EXPECT_EQ(pair_count(static_cast<std::int64_t>(planes.size())),
              static_cast<std::int64_t>(made.lines.size()) + made.parallel_pairs);
}

TEST(RakeLine, LiesInThePlaneAtTheRakeFromTheStrike)
{
    const struct {
        Plane plane;
        double rake;
        Line line;
    } known[] = {
        {{90, 30}, 0, {0, 0}}, {{90, 30}, 90, {90, 30}}, {{90, 30}, 180, {180, 0}}, {{0, 90}, 90, {0, 90}},
        {{270, 0}, 45, {225, 0}},
    };
    for (const auto& k : known) {
        const Line line = rake_line(k.plane, k.rake);
        EXPECT_LT(axial_degrees(of_line(line.trend, line.plunge), of_line(k.line.trend, k.line.plunge)), 1e-9)
            << testing::PrintToString(k.plane) << " rake " << k.rake;
    }
    Random random;
    for (int i = 0; i < 500; ++i) {
        const Plane plane = random.plane();
        const double rake = random.between(0, 180);
        const Line line = rake_line(plane, rake);
        const Vector v = of_line(line.trend, line.plunge);
        EXPECT_NEAR(dot(v, of_pole(plane)), 0, 1e-12);
        // Measured from the strike toward the dip: the line plunges.
        EXPECT_NEAR(arc_degrees(v, of_line(plane.dip_direction - 90, 0)), rake, 1e-9)
            << testing::PrintToString(plane) << " rake " << rake;
    }
}

TEST(SmallCircle, VerticesLieAtTheAngleAndAtMostADegreeApart)
{
    Random random;
    std::vector<std::array<double, 3>> cones{{30, 20, 25}, {200, 70, 40}, {0, 0, 10}, {90, 90, 30}, {45, 5, 89}};
    for (int i = 0; i < 30; ++i)
        cones.push_back({random.between(0, 360), random.between(0, 90), random.between(0.5, 179.5)});
    for (const auto& [trend, plunge, angle] : cones) {
        SCOPED_TRACE(testing::Message() << trend << "/" << plunge << " " << angle);
        const Vector axis = of_line(trend, plunge);
        const auto runs = small_circle(direction(Line{trend, plunge}), angle);
        ASSERT_FALSE(runs.empty());
        std::size_t vertices = 0;
        for (const std::vector<Direction>& run : runs) {
            for (std::size_t i = 0; i < run.size(); ++i) {
                const Vector v = of_direction(run[i]);
                EXPECT_GE(v[2], 0);
                // A vertex above the horizontal is drawn as its opposite.
                const double from_axis = arc_degrees(v, axis);
                EXPECT_LT(std::min(std::fabs(from_axis - angle), std::fabs(180 - from_axis - angle)), 0.01)
                    << "vertex " << i;
                if (i > 0) {
                    EXPECT_LE(arc_degrees(of_direction(run[i - 1]), v), 1.0 + 1e-9) << "vertex " << i;
                }
            }
            vertices += run.size();
        }
        EXPECT_GE(vertices, 360u);
    }
}

}  // namespace
