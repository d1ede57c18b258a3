// Marching squares on small grids with known crossings, the cut to the
// primitive circle checked by areas, default levels, the fill ramp's
// lightness, and the density CSV.

#include "contour_levels.h"
#include "contours.h"
#include "density_csv.h"
#include "density_grid.h"
#include "fill_ramp.h"
#include "projection.h"
#include "statistics_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <locale>
#include <numbers>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace morvo {
namespace {

std::vector<double> sampled(int size, const std::function<double(double, double)>& f)
{
    std::vector<double> values;
    for (int row = 0; row < size; ++row)
        for (int column = 0; column < size; ++column)
            values.push_back(f(grid_coordinate(column, size), grid_coordinate(row, size)));
    return values;
}

// Signed area by the shoelace formula, positive turning from +u to +v.
double area(const std::vector<Ring>& rings)
{
    double twice = 0;
    for (const Ring& ring : rings)
        for (std::size_t k = 0; k < ring.size(); ++k) {
            const PlanePoint& a = ring[k];
            const PlanePoint& b = ring[(k + 1) % ring.size()];
            twice += a.u * b.v - b.u * a.v;
        }
    return twice / 2;
}

using Segment = std::pair<PlanePoint, PlanePoint>;

// The lines as their segments, each from the end with the higher values
// on its left.
std::vector<Segment> segments(const std::vector<Polyline>& lines)
{
    std::vector<Segment> s;
    for (const Polyline& line : lines) {
        for (std::size_t k = 0; k + 1 < line.points.size(); ++k)
            s.push_back({line.points[k], line.points[k + 1]});
        if (line.closed)
            s.push_back({line.points.back(), line.points.front()});
    }
    return s;
}

void expect_segments(const std::vector<Polyline>& lines, std::vector<Segment> expected)
{
    std::vector<Segment> got = segments(lines);
    ASSERT_EQ(got.size(), expected.size());
    for (const Segment& e : expected) {
        const auto found = std::find_if(got.begin(), got.end(), [&](const Segment& g) {
            return std::abs(g.first.u - e.first.u) < 1e-12 && std::abs(g.first.v - e.first.v) < 1e-12 &&
                   std::abs(g.second.u - e.second.u) < 1e-12 && std::abs(g.second.v - e.second.v) < 1e-12;
        });
        EXPECT_NE(found, got.end()) << "no segment (" << e.first.u << ", " << e.first.v << ") -> (" << e.second.u
                                    << ", " << e.second.v << ")";
    }
}

TEST(MarchingSquares, APeakIsRingedOnTheLinearCrossings)
{
    // 0 0 0 / 0 2 0 / 0 0 0: at level 1 each edge from the centre is
    // crossed half way, at (+-0.5, 0) and (0, +-0.5), the peak on the left.
    const std::vector<double> peak{0, 0, 0, 0, 2, 0, 0, 0, 0};
    const GridField field{3, peak};
    const auto lines = contour_lines(field, 1, Clip::none);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].closed);
    expect_segments(lines, {{{0.5, 0}, {0, 0.5}}, {{0, 0.5}, {-0.5, 0}}, {{-0.5, 0}, {0, -0.5}}, {{0, -0.5}, {0.5, 0}}});
    EXPECT_NEAR(area(level_region(field, 1, Clip::none)), 0.5, 1e-15);

    // A pit instead: the same crossings, turning the other way, and the
    // region all of the square but the diamond.
    const std::vector<double> pit{2, 2, 2, 2, 0, 2, 2, 2, 2};
    const GridField pit_field{3, pit};
    expect_segments(contour_lines(pit_field, 1, Clip::none),
                    {{{0, 0.5}, {0.5, 0}}, {{-0.5, 0}, {0, 0.5}}, {{0, -0.5}, {-0.5, 0}}, {{0.5, 0}, {0, -0.5}}});
    EXPECT_NEAR(area(level_region(pit_field, 1, Clip::none)), 4 - 0.5, 1e-15);
}

TEST(MarchingSquares, ASaddleFollowsTheCellsMean)
{
    // One cell, corners (-1,-1) 3, (1,-1) 0, (1,1) 2, (-1,1) 1: high
    // corners opposite each other, mean 1.5. Crossings at level L, linear
    // along each edge: bottom (L-3)/(0-3) of the way from (-1,-1); right
    // L/2 of the way from (1,-1); top (L-1)/(2-1) from (-1,1); left
    // (L-3)/(1-3) from (-1,-1).
    const std::vector<double> values{3, 0, 1, 2};
    const GridField field{2, values};
    // L = 1.5 = mean: the high corners join; the lines cut off the low ones:
    // bottom (0,-1), right (1,0.5), top (0,1), left (-1,0.5).
    expect_segments(contour_lines(field, 1.5, Clip::none), {{{0, -1}, {1, 0.5}}, {{0, 1}, {-1, 0.5}}});
    // L = 1.8 > mean: the high corners part; the lines cut them off:
    // bottom (-1 + 2 * 0.4, -1), left (-1, -1 + 2 * 0.6), right (1, 0.8),
    // top (-1 + 2 * 0.8, 1).
    expect_segments(contour_lines(field, 1.8, Clip::none), {{{-0.2, -1}, {-1, 0.2}}, {{0.6, 1}, {1, 0.8}}});
    EXPECT_NEAR(area(level_region(field, 1.8, Clip::none)), 0.5 * 0.8 * 1.2 + 0.5 * 0.4 * 0.2, 1e-15);
}

// The area of the unit disk where u >= a.
double disk_part(double a)
{
    return std::acos(a) - a * std::sqrt(1 - a * a);
}

TEST(Contours, AreCutToThePrimitiveCircle)
{
    const int size = 101;
    const std::vector<double> east = sampled(size, [](double u, double) { return u; });
    const GridField field{size, east};
    // The line u = 0 runs along a column of nodes that lie exactly on the
    // level: one chord from rim to rim.
    const auto lines = contour_lines(field, 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(lines[0].closed);
    for (const PlanePoint& p : lines[0].points)
        EXPECT_EQ(p.u, 0);
    const auto [low, high] = std::minmax(lines[0].points.front().v, lines[0].points.back().v);
    EXPECT_NEAR(low, -1, 1e-12);
    EXPECT_NEAR(high, 1, 1e-12);

    for (const double a : {-0.95, -0.5, 0.0, 0.3, 0.99}) {
        SCOPED_TRACE(a);
        const auto region = level_region(field, a);
        EXPECT_NEAR(area(region), disk_part(a), 2e-5);
        // One chord u = a, the cells on either side finding the same
        // crossings, so that no cell edge is left over as a line.
        const auto chord = contour_lines(field, a);
        ASSERT_EQ(chord.size(), 1u);
        EXPECT_FALSE(chord[0].closed);
        for (const PlanePoint& p : chord[0].points)
            EXPECT_NEAR(p.u, a, 1e-12);
        for (const Ring& ring : region)
            for (const PlanePoint& p : ring)
                ASSERT_LE(std::hypot(p.u, p.v), 1 + 1e-12);
    }
    // A level reached nowhere within the circle but everywhere beyond it.
    const std::vector<double> bowl = sampled(size, [](double u, double v) { return u * u + v * v; });
    EXPECT_TRUE(level_region(GridField{size, bowl}, 1.5).empty());
    EXPECT_TRUE(contour_lines(GridField{size, bowl}, 1.5).empty());
    // The circle u^2 + v^2 = 0.5: one closed line, and outside it within
    // the rim an annulus of area pi - pi / 2.
    const auto circle = contour_lines(GridField{size, bowl}, 0.5);
    ASSERT_EQ(circle.size(), 1u);
    EXPECT_TRUE(circle[0].closed);
    for (const PlanePoint& p : circle[0].points)
        EXPECT_NEAR(std::hypot(p.u, p.v), std::sqrt(0.5), 1e-4);
    const auto annulus = level_region(GridField{size, bowl}, 0.5);
    EXPECT_EQ(annulus.size(), 2u);
    EXPECT_NEAR(area(annulus), std::numbers::pi / 2, 1e-3);
    // A single cell holding the whole circle.
    const std::vector<double> flat{1, 1, 1, 1};
    EXPECT_NEAR(area(level_region(GridField{2, flat}, 0.5)), std::numbers::pi, 1e-5);
}

TEST(Contours, BandsLieBetweenTheirLevels)
{
    const int size = 61;
    const std::vector<double> east = sampled(size, [](double u, double) { return u; });
    const std::vector<double> levels{-0.5, 0, 0.5};
    const auto bands = filled_bands(GridField{size, east}, levels);
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_NEAR(area(bands[0].rings), disk_part(-0.5) - disk_part(0), 2e-5);
    EXPECT_NEAR(area(bands[1].rings), disk_part(0) - disk_part(0.5), 2e-5);
    EXPECT_NEAR(area(bands[2].rings), disk_part(0.5), 2e-5);
    EXPECT_EQ(bands[1].lower, 0);
    EXPECT_EQ(bands[1].upper, 0.5);
    EXPECT_TRUE(std::isinf(bands[2].upper));

    const std::vector<double> falling{1, 0.5};
    EXPECT_THROW(filled_bands(GridField{size, east}, falling), StatisticsError);
}

TEST(ContourLevels, AreWholeMultiplesUpToTheHighestDensity)
{
    struct Case {
        double highest;
        DensityMethod method;
        std::vector<double> levels;
    };
    const Case cases[] = {
        {0.5, DensityMethod::schmidt, {}},
        {1.0, DensityMethod::schmidt, {1}},
        {4.7, DensityMethod::schmidt, {1, 2, 3, 4}},
        {9.9, DensityMethod::schmidt, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {10.0, DensityMethod::schmidt, {2, 4, 6, 8, 10}},
        {23.0, DensityMethod::schmidt, {5, 10, 15, 20}},
        {1.9, DensityMethod::kamb, {}},
        {9.2, DensityMethod::kamb, {2, 4, 6, 8}},
        {19.0, DensityMethod::kamb, {2, 4, 6, 8, 10, 12, 14, 16, 18}},
        {41.0, DensityMethod::kamb, {10, 20, 30, 40}},
        {250.0, DensityMethod::kamb, {40, 80, 120, 160, 200, 240}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(default_levels(c.highest, c.method), c.levels) << c.highest;
}

// CIE L* of an sRGB colour.
double lightness(const RampColour& c)
{
    auto linear = [](int channel) {
        const double s = channel / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    const double y = 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
    return y > 216.0 / 24389 ? 116 * std::cbrt(y) - 16 : y * 24389.0 / 27;
}

TEST(FillRamp, DarkensFromBandToBand)
{
    for (std::size_t k = 1; k < fill_ramp.size(); ++k)
        EXPECT_LT(lightness(fill_ramp[k]), lightness(fill_ramp[k - 1]) - 3) << k;
    for (std::size_t bands = 1; bands <= 24; ++bands) {
        for (std::size_t band = 1; band < bands; ++band)
            EXPECT_LT(lightness(band_colour(band, bands)), lightness(band_colour(band - 1, bands)))
                << band << " of " << bands;
        EXPECT_EQ(band_colour(bands - 1, bands), fill_ramp.back());
    }
}

// Writes numbers with a decimal comma and groups thousands, as a German
// locale would.
struct CommaPunctuation : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(DensityCsv, WritesTheNodesWithinTheCircleInDeviceUnits)
{
    const std::vector<Direction> data{{0, 0, 1}, {0.6, 0, 0.8}, {0, -1, 0}};
    const DensityGrid grid = density_grid(data, DensityMethod::schmidt, Projection::equal_area, 5);
    const NetPlane device{1400.25, 300, 1000, 0.5, Projection::equal_area};
    std::ostringstream out;
    const std::locale comma(std::locale::classic(), new CommaPunctuation);
    out.imbue(comma);
    const std::locale previous = std::locale::global(comma);
    write_density_csv(out, grid, device);
    std::locale::global(previous);

    std::istringstream in(out.str());
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "x,y,trend,plunge,density");
    std::vector<std::string> rows;
    while (std::getline(in, line))
        rows.push_back(line);
    // Of the 5 x 5 nodes at -1, -0.5, 0, 0.5, 1, those within the circle.
    ASSERT_EQ(rows.size(), 13u);
    // The top one: north on the rim, 500 units above the centre, whose
    // axis is the third datum's (due south, horizontal).
    EXPECT_EQ(rows.front(), "1400.25,-200,0,0,33.333333333333336");
    // The centre: the vertical, with the first datum in its cone.
    EXPECT_EQ(rows[6], "1400.25,300,0,90,33.333333333333336");
    // Due south on the rim, where the third datum lies.
    EXPECT_EQ(rows.back(), "1400.25,800,180,0,33.333333333333336");
}

}  // namespace
}  // namespace morvo
