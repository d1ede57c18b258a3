// A figure's statistics, reckoned on a thread of their own for many
// measurements: they are those of its data sets, whenever they are asked
// for, and a figure may go before they are done.

#include "data_sets.h"
#include "figure.h"
#include "measurement.h"
#include "orientation_statistics.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

using namespace morvo;

namespace {

FigureRequest many_measurements(std::size_t lines, std::size_t planes)
{
    FigureRequest request;
    DataSet l;
    l.kind = DataKind::lines;
    l.source = "lineations";
    l.lines.assign(lines, Line{120.0, 30.0});
    request.data_sets.push_back(std::move(l));
    DataSet p;
    p.kind = DataKind::planes;
    p.source = "bedding";
    p.planes.assign(planes, Plane{45.0, 60.0});
    request.data_sets.push_back(std::move(p));
    return request;
}

}  // namespace

TEST(FigureStatistics, AreTheDataSetsOwnFewOrMany)
{
    // Below and above the count reckoned beside.
    for (const std::size_t lines : {10, 20000}) {
        const std::unique_ptr<const Figure> figure = build_figure(many_measurements(lines, lines / 2));
        const std::vector<OrientationStatistics>& statistics = figure->statistics();
        ASSERT_EQ(statistics.size(), 2U);
        EXPECT_EQ(statistics[0].n, static_cast<std::int64_t>(lines));
        EXPECT_EQ(statistics[1].n, static_cast<std::int64_t>(lines / 2));
        // Every line alike: their mean is that line; every pole alike, that
        // pole (225/30).
        const auto& mean = statistics[0].fisher->mean.value;
        ASSERT_TRUE(mean.has_value()) << lines;
        EXPECT_NEAR(mean->trend, 120.0, 1e-9);
        EXPECT_NEAR(mean->plunge, 30.0, 1e-9);
        const auto& pole = statistics[1].fisher->mean.value;
        ASSERT_TRUE(pole.has_value()) << lines;
        EXPECT_NEAR(pole->trend, 225.0, 1e-9);
        EXPECT_NEAR(pole->plunge, 30.0, 1e-9);
        // Asked again, the same statistics, not reckoned anew.
        EXPECT_EQ(&figure->statistics(), &statistics);
    }
}

TEST(FigureStatistics, AFigureMayGoBeforeTheyAreDone)
{
    // Each figure goes at once, its statistics most likely still being
    // reckoned from its data sets; the memory checkers of the sanitized
    // build watch that nothing is read after it is gone.
    for (int i = 0; i < 20; ++i)
        build_figure(many_measurements(50000, 10000));
    SUCCEED();
}
