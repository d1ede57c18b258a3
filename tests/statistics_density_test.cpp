// The density on the sphere, its grid, contours, levels, fill colours and
// CSV, against independent reckonings: plain counts, the projections'
// textbook forms, areas of known regions.

#include "cone_counter.h"
#include "contour_levels.h"
#include "contours.h"
#include "density_csv.h"
#include "density_grid.h"
#include "fill_ramp.h"
#include "projection.h"
#include "runtime_error.h"
#include "statistics_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace morvo {
namespace {

// Each result of the projections, the cone counter and the density grid is compared with a slower
// calculation made here. Seeded random axes go both to the code under test and to a brute-force
// reference: plain_count for cone counts, exponential_kamb for smooth densities,
// textbook_direction for where a grid node points. Counts must match exactly, so the counter and
// its reference get the very same axis and cosine, while real-valued results are allowed a small
// tolerance.
constexpr double degree = std::numbers::pi / 180;

// Normalising three independent normal deviates gives directions uniform over the whole sphere,
// because their joint density depends only on the radius. Results point both up and down, so code
// that treats data as axes has to handle either end.
std::vector<Direction> random_directions(std::size_t n, std::uint64_t seed)
{
    std::mt19937_64 random(seed);
    std::normal_distribution<double> normal;
    std::vector<Direction> d;
    while (d.size() < n) {
        const double x = normal(random), y = normal(random), z = normal(random);
        const double r = std::sqrt(x * x + y * y + z * z);
        // A vector this short would be divided by almost nothing. Rejected draws do not count,
        // since the loop runs on d.size(), so exactly n directions come back.
        if (r > 1e-6)
            d.push_back({x / r, y / r, z / r});
    }
    return d;
}

// The absolute value makes a datum and its opposite one axis, counted once at most, and >= takes
// in the rim. A cos_angle of zero or less therefore counts the whole data set.
std::int64_t plain_count(const std::vector<Direction>& data, const Direction& u, double cos_angle)
{
    std::int64_t c = 0;
    for (const Direction& v : data)
        c += std::abs(dot(u, v)) >= cos_angle ? 1 : 0;
    return c;
}

TEST(Projection, InversesUndoTheProjectionsEitherWay)
{
    for (const Projection kind : {Projection::equal_angle, Projection::equal_area}) {
        SCOPED_TRACE(kind == Projection::equal_area ? "equal-area" : "equal-angle");
        // A radius other than 1 exposes a missing or doubled scaling by r.
        const double r = 7.5;
        // Sphere -> plane -> sphere, over the lower hemisphere and a little
        // of the upper one.
        for (double colatitude = 0; colatitude <= 120; colatitude += 7.5) {
            for (double azimuth = 0; azimuth < 360; azimuth += 22.5) {
                const double x = r * std::sin(colatitude * degree) * std::cos(azimuth * degree);
                const double y = r * std::sin(colatitude * degree) * std::sin(azimuth * degree);
                const double z = r * std::cos(colatitude * degree);
                const PlanePoint p = project(kind, x, y, z, r);
                const SpherePoint back = unproject(kind, p.u, p.v, r);
                EXPECT_NEAR(back.x, x, 1e-12 * r);
                EXPECT_NEAR(back.y, y, 1e-12 * r);
                EXPECT_NEAR(back.z, z, 1e-12 * r);
            }
        }
        // Plane -> sphere -> plane, out to the corners of the circle's square.
        for (double u = -r; u <= r; u += r / 8) {
            for (double v = -r; v <= r; v += r / 8) {
                const SpherePoint s = unproject(kind, u, v, r);
                EXPECT_NEAR(std::hypot(std::hypot(s.x, s.y), s.z), r, 1e-12 * r);
                // Only the equal-area corners get here: rho = sqrt 2 * r gives 2 asin(1) = 180
                // degrees. On the equal-angle net a corner lies at 2 atan(sqrt 2) = 109.5 degrees,
                // where z = -r / 3, and is checked like other points.
                if (s.z + r < 1e-9)
                    continue;  // the zenith, from which nothing projects
                const PlanePoint p = project(kind, s.x, s.y, s.z, r);
                EXPECT_NEAR(p.u, u, 1e-12 * r);
                EXPECT_NEAR(p.v, v, 1e-12 * r);
            }
        }
        const SpherePoint centre = unproject(kind, 0, 0, r);
        EXPECT_EQ(centre.z, r);
        // 0.36 + 0.64 = 1 puts this point on the circle itself, which is the horizontal, so z
        // vanishes.
        EXPECT_NEAR(unproject(kind, 0.6 * r, -0.8 * r, r).z, 0, 1e-12 * r);
    }
    // The equal-area image of the whole sphere is a disc of radius sqrt 2 = 1.414; this point lies
    // at sqrt(3.25) = 1.803 and has no inverse.
    EXPECT_THROW(inverse_equal_area_projection(1.5, 1.0, 1.0), RuntimeError);
}

TEST(ConeCounter, CountsWhatAPlainCountCountsBoundaryIncluded)
{
    const std::vector<Direction> data = random_directions(3000, 20240601);
    const std::vector<Direction> queries = random_directions(400, 7);
    // For 3000 data this is 0.99701, a cone of about 4.4 degrees.
    const double kamb = 1.0 - 9.0 / (3000 + 9.0);
    // The list runs from narrow cones to 0.05, about 87 degrees, and ends with 1.0, a cone of no
    // width. There a datum counts only if its rounded dot product reaches 1, so the counter has to
    // round as plain_count does.
    for (const double cos_angle : {kamb, 0.99, 0.9, 0.5, 0.05, 1.0}) {
        SCOPED_TRACE(cos_angle);
        const ConeCounter counter(data, cos_angle);
        for (const Direction& u : queries)
            ASSERT_EQ(counter.count(u), plain_count(data, u, cos_angle));
        // The data themselves, and their opposites, as cone axes.
        for (std::size_t k = 0; k < data.size(); k += 37) {
            const Direction& v = data[k];
            ASSERT_EQ(counter.count(v), plain_count(data, v, cos_angle));
            ASSERT_EQ(counter.count({-v.east, -v.north, -v.down}), plain_count(data, {-v.east, -v.north, -v.down}, cos_angle));
        }
    }
    // Cones whose rim passes exactly through a datum, on either end.
    std::mt19937_64 random(99);
    for (const Direction& u : queries) {
        const Direction& v = data[random() % data.size()];
        // Taking the threshold from the computed dot product makes the >= comparison an exact tie.
        // A counter that evaluated the product differently in the last bit could lose this datum.
        const double cos_angle = std::abs(dot(u, v));
        if (cos_angle < 0.5)
            continue;
        const ConeCounter counter(data, cos_angle);
        ASSERT_EQ(counter.count(u), plain_count(data, u, cos_angle));
        // The chosen datum is on the rim, so a count of zero would mean the boundary had been left
        // out.
        ASSERT_GE(counter.count(u), 1);
    }
    // A cone of 90 degrees or more holds every axis once.
    EXPECT_EQ(ConeCounter(data, 0.0).count(queries[0]), 3000);
    // Past 90 degrees both ends of an axis can lie inside the cone, yet the datum still counts
    // once.
    EXPECT_EQ(ConeCounter(data, -0.5).count(queries[0]), 3000);
}

// The lower-hemisphere direction of a plane point by the textbook forms:
// the angle from the vertical is 2 atan(rho) on the equal-angle net and
// 2 asin(rho / sqrt 2) on the equal-area one; east to the right, north up.
Direction textbook_direction(Projection kind, double u, double v)
{
    const double rho = std::hypot(u, v);
    // The clamp keeps asin defined at the corners of the square, where rounding may push rho /
    // sqrt 2 just above 1.
    const double from_vertical =
        kind == Projection::equal_angle ? 2 * std::atan(rho) : 2 * std::asin(std::min(1.0, rho / std::sqrt(2.0)));
    // v grows southward, hence the minus sign: u = 0, v = -1 gives azimuth 0, north. At the centre
    // the azimuth is arbitrary, but sin(from_vertical) = 0 cancels it.
    const double azimuth = std::atan2(u, -v);
    return {std::sin(from_vertical) * std::sin(azimuth), std::sin(from_vertical) * std::cos(azimuth),
            std::cos(from_vertical)};
}

TEST(DensityGrid, AgreesWithPlainCountsAndTheMethodsFormulas)
{
    const std::vector<Direction> data = random_directions(700, 31);
    const double n = 700;
    struct Case {
        DensityMethod method;
        double one_minus_cos;
        double per_count;
    };
    // The cone's share of the hemisphere, equal to 1 - cos. For n = 700 it is 9 / 709 = 0.01269,
    // so uniform data give 8.89 expected counts with standard deviation 2.96, a ratio of exactly
    // 3.
    const double area = 9 / (n + 9);
    const Case cases[] = {
        {DensityMethod::schmidt, 0.01, 100 / n},
        {DensityMethod::kamb, area, 1 / std::sqrt(n * area * (1 - area))},
    };
    for (const Case& c : cases) {
        for (const Projection kind : {Projection::equal_angle, Projection::equal_area}) {
            const DensityGrid grid = density_grid(data, c.method, kind, 21);
            ASSERT_EQ(grid.size, 21);
            ASSERT_EQ(grid.density.size(), 21u * 21u);
            for (int row = 0; row < 21; ++row) {
                for (int column = 0; column < 21; ++column) {
                    const double u = -1 + column * 0.1, v = -1 + row * 0.1;
                    const Direction d = textbook_direction(kind, u, v);
                    if (std::hypot(u, v) <= 1) {
                        const Direction node = grid.node_direction(column, row);
                        ASSERT_NEAR(node.east, d.east, 1e-12);
                        ASSERT_NEAR(node.north, d.north, 1e-12);
                        ASSERT_NEAR(node.down, d.down, 1e-12);
                    }
                    // The grid's own node direction is used, not the textbook one: a difference in
                    // the last bits could carry a datum across the rim and break the exact
                    // comparison. Nodes outside the circle are counted too.
                    const std::int64_t count = plain_count(data, grid.node_direction(column, row), 1 - c.one_minus_cos);
                    ASSERT_EQ(grid.counts[static_cast<std::size_t>(row * 21 + column)], count);
                    ASSERT_NEAR(grid.at(column, row), count * c.per_count, 1e-9);
                }
            }
        }
    }
}

// The exponential Kamb density by the chord: 1 - |cos theta| is half the
// squared chord to the nearer end of the datum, so each datum weighs
// exp(-k c^2 / 2), k = 2 (1 + n / 9), and the density is 3 k (sum) / n.
double exponential_kamb(const std::vector<Direction>& data, const Direction& at)
{
    const double n = static_cast<double>(data.size());
    const double k = 2 * (1 + n / 9);
    double sum = 0;
    for (const Direction& v : data) {
        // 4 is the squared diameter of the unit sphere, so no chord exceeds it and the first end
        // tried always replaces or equals it.
        double chord_squared = 4;
        for (const double end : {1.0, -1.0}) {
            const double e = at.east - end * v.east, nn = at.north - end * v.north, d = at.down - end * v.down;
            chord_squared = std::min(chord_squared, e * e + nn * nn + d * d);
        }
        sum += std::exp(-k * chord_squared / 2);
    }
    // For uniform data |cos theta| is uniform on 0 to 1, so the mean weight is about 1 / k, the
    // sum about n / k and the density about 3.
    return 3 * k * sum / n;
}

TEST(DensityGrid, ExponentialKambWeighsEachDatumByItsAngleToTheNode)
{
    // Few data, every one weighed at every node; many, only those near.
    for (const std::size_t n : {std::size_t{1}, std::size_t{40}, std::size_t{900}}) {
        const std::vector<Direction> data = random_directions(n, 17 + n);
        for (const Projection kind : {Projection::equal_angle, Projection::equal_area}) {
            SCOPED_TRACE(std::to_string(n) + (kind == Projection::equal_area ? " equal-area" : " equal-angle"));
            const DensityGrid grid = density_grid(data, DensityMethod::exponential_kamb, kind, 21);
            ASSERT_EQ(grid.density.size(), 21u * 21u);
            double highest = 0;
            for (int row = 0; row < 21; ++row) {
                for (int column = 0; column < 21; ++column) {
                    const Direction at = textbook_direction(kind, -1 + column * 0.1, -1 + row * 0.1);
                    if (std::hypot(-1 + column * 0.1, -1 + row * 0.1) > 1)
                        continue;
                    // The tolerance is absolute, so data may be skipped at a node only where their
                    // combined weight is negligible.
                    ASSERT_NEAR(grid.at(column, row), exponential_kamb(data, at), 1e-9) << column << ' ' << row;
                    highest = std::max(highest, grid.at(column, row));
                }
            }
            // Guards against agreement between two surfaces that are both nearly zero.
            EXPECT_GT(highest, 1.0);
        }
    }
    // One datum at a node: its own weight, 1, gives 3 k = 3 * 2 * 10 / 9.
    const std::vector<Direction> vertical{{0, 0, 1}};
    EXPECT_NEAR(density_grid(vertical, DensityMethod::exponential_kamb, Projection::equal_area, 21).at(10, 10),
                20.0 / 3, 1e-12);
}

TEST(DensityGrid, KambsDensitiesGiveAboutThreeSigmaForUniformData)
{
    const std::vector<Direction> data = random_directions(20000, 5);
    for (const DensityMethod method : {DensityMethod::kamb, DensityMethod::exponential_kamb}) {
        // On the equal-area net evenly spaced nodes stand for equal areas of the hemisphere, so
        // their plain mean estimates the mean over the sphere. The equal-angle net would need
        // weights.
        const DensityGrid grid = density_grid(data, method, Projection::equal_area, 41);
        double sum = 0;
        int nodes = 0;
        for (int row = 0; row < 41; ++row)
            for (int column = 0; column < 41; ++column)
                if (grid_node_inside(column, row, 41)) {
                    sum += grid.at(column, row);
                    ++nodes;
                }
        EXPECT_NEAR(sum / nodes, 3.0, 0.1) << (method == DensityMethod::kamb ? "kamb" : "exponential");
    }
}

TEST(DensityGrid, RefusesWhatItCannotCount)
{
    const std::vector<Direction> none;
    const std::vector<Direction> one{{0, 0, 1}};
    EXPECT_THROW(density_grid(none, DensityMethod::kamb, Projection::equal_area), StatisticsError);
    EXPECT_THROW(density_grid(one, DensityMethod::kamb, Projection::equal_area, 1), StatisticsError);
    EXPECT_THROW(density_grid(one, DensityMethod::kamb, Projection::equal_area, 1002), StatisticsError);
    // The smallest grid accepted: its four nodes are the corners of the square, all outside the
    // circle.
    EXPECT_NO_THROW(density_grid(one, DensityMethod::kamb, Projection::equal_area, 2));
}

}  // namespace
}  // namespace morvo
