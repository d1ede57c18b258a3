// Orientation statistics against hand-worked figures, geometric facts and
// degenerate data sets; the eigen-decomposition against its definition;
// the JSON and the table.

#include "geometry.h"
#include "measurement.h"
#include "orientation_statistics.h"
#include "statistics_json.h"
#include "statistics_table.h"
#include "symmetric_eigen.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <locale>
#include <numbers>
#include <optional>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace morvo {
namespace {

constexpr double degree = std::numbers::pi / 180;

// The angle in degrees between two axes given by trend and plunge.
double axial_angle(const Line& a, const Line& b)
{
    const Direction u = direction(a), v = direction(b);
    const double c = std::abs(u.east * v.east + u.north * v.north + u.down * v.down);
    return std::acos(std::fmin(1.0, c)) / degree;
}

std::vector<Line> repeated(std::vector<std::pair<Line, int>> groups)
{
    std::vector<Line> lines;
    for (const auto& [line, count] : groups)
        lines.insert(lines.end(), static_cast<std::size_t>(count), line);
    return lines;
}

TEST(OrientationStatistics, MatchHandWorkedFiguresForLines)
{
    // 5 vertical lines, 3 horizontal to the east, 2 horizontal to the north:
    // unit vectors (east, north, down) (0,0,1) x5, (1,0,0) x3, (0,1,0) x2, so
    // T = diag(3, 2, 5) / 10: S1 = 0.5 down, S2 = 0.3 east, S3 = 0.2 north.
    // K = ln(0.5/0.3) / ln(0.3/0.2) = 1.25985..., C = ln(2.5) = 0.91629...
    // The resultant (3, 2, 5) has R = sqrt(38): trend atan2(3, 2) =
    // 56.3099°, plunge atan2(5, sqrt(13)) = 54.2042°; kappa = 9 / (10 -
    // sqrt 38) = 2.34645; alpha95 = acos(1 - (10 - sqrt 38) / sqrt 38 *
    // (20^(1/9) - 1)) = 41.0396°.
    const auto lines = repeated({{{0, 90}, 5}, {{90, 0}, 3}, {{0, 0}, 2}});
    const OrientationStatistics s = orientation_statistics("hand", lines);
    EXPECT_EQ(s.n, 10);
    ASSERT_TRUE(s.eigenvalues.value);
    EXPECT_NEAR((*s.eigenvalues.value)[0], 0.5, 1e-12);
    EXPECT_NEAR((*s.eigenvalues.value)[1], 0.3, 1e-12);
    EXPECT_NEAR((*s.eigenvalues.value)[2], 0.2, 1e-12);
    const std::array<Line, 3> axes{{{0, 90}, {90, 0}, {0, 0}}};
    for (std::size_t k = 0; k < 3; ++k) {
        ASSERT_TRUE(s.eigenvectors[k].value) << k;
        EXPECT_LT(axial_angle(*s.eigenvectors[k].value, axes[k]), 0.01) << k;
        EXPECT_GE(s.eigenvectors[k].value->plunge, 0);
    }
    EXPECT_NEAR(*s.woodcock_k.value, 1.2598510045646638, 1e-9);
    EXPECT_NEAR(*s.woodcock_c.value, 0.9162907318741551, 1e-9);
    ASSERT_TRUE(s.fisher);
    EXPECT_NEAR(s.fisher->mean.value->trend, 56.309932474020215, 0.01);
    EXPECT_NEAR(s.fisher->mean.value->plunge, 54.20424008529292, 0.01);
    EXPECT_NEAR(s.fisher->resultant_length, std::sqrt(38.0), 1e-12);
    EXPECT_NEAR(s.fisher->mean_resultant_length, std::sqrt(38.0) / 10, 1e-12);
    EXPECT_NEAR(*s.fisher->kappa.value, 2.346447193979367, 1e-9);
    EXPECT_NEAR(*s.fisher->alpha95.value, 41.03959662477811, 1e-9);
    EXPECT_FALSE(s.girdle);
}

// Lines are axes: those of one cluster add up whichever end the lower
// hemisphere names them by. Each answer follows from the data's symmetry:
// v(t, p) = (cos p sin t, cos p cos t, sin p), east, north, down.
TEST(OrientationStatistics, TakeLinesAsAxesForFishersFigures)
{
    // Across the E-W diameter: 085/05, 095/05, 265/05, 275/05. Turned to
    // the E-W axis, the north and down parts cancel in pairs and each east
    // part is cos 5 sin 85 = cos^2 5: the mean is horizontal E-W, R = 4
    // cos^2 5, kappa = 3 / (4 - R).
    const double r = 4 * std::pow(std::cos(5 * std::numbers::pi / 180), 2);
    const OrientationStatistics across = orientation_statistics("across", std::vector<Line>{{85, 5}, {95, 5}, {265, 5}, {275, 5}});
    ASSERT_TRUE(across.fisher && across.fisher->mean.value);
    EXPECT_LT(axial_angle(*across.fisher->mean.value, {90, 0}), 1e-6);
    EXPECT_NEAR(across.fisher->resultant_length, r, 1e-12);
    EXPECT_NEAR(*across.fisher->kappa.value, 3 / (4 - r), 1e-6);
    // Planes dipping 85° to either side of N-S have those lines as poles:
    // their mean is the mean of the poles.
    const OrientationStatistics steep =
        orientation_statistics("steep", std::vector<Plane>{{265, 85}, {275, 85}, {85, 85}, {95, 85}});
    ASSERT_TRUE(steep.fisher && steep.fisher->mean.value);
    EXPECT_LT(axial_angle(*steep.fisher->mean.value, {90, 0}), 1e-6);
    EXPECT_NEAR(steep.fisher->resultant_length, r, 1e-12);

    // About the vertical: 000/85, 090/85, 180/85, 270/85 sum to (0, 0, 4
    // sin 85), none turned.
    const OrientationStatistics vertical = orientation_statistics("vertical", std::vector<Line>{{0, 85}, {90, 85}, {180, 85}, {270, 85}});
    ASSERT_TRUE(vertical.fisher && vertical.fisher->mean.value);
    EXPECT_NEAR(vertical.fisher->mean.value->plunge, 90, 1e-6);
    EXPECT_NEAR(vertical.fisher->resultant_length, 4 * std::sin(85 * std::numbers::pi / 180), 1e-12);

    // A symmetric girdle of horizontal lines: T = diag(1/2, 1/2, 0), no
    // principal axis, so no side to turn them to and no mean.
    const OrientationStatistics girdle = orientation_statistics("girdle", std::vector<Line>{{0, 0}, {45, 0}, {90, 0}, {135, 0}});
    ASSERT_TRUE(girdle.fisher);
    EXPECT_FALSE(girdle.fisher->mean.value);
    EXPECT_EQ(girdle.fisher->mean.undefined_because, "S1 = S2");
    EXPECT_FALSE(girdle.fisher->kappa.value);
    EXPECT_FALSE(girdle.fisher->alpha95.value);

    // A field notebook's lineations along the E-W axis, named by both ends.
    const OrientationStatistics field = orientation_statistics(
        "field", std::vector<Line>{{88, 3}, {92, 2}, {271, 4}, {268, 1}, {89, 5}, {272, 2}});
    ASSERT_TRUE(field.fisher && field.fisher->mean.value);
    EXPECT_LT(axial_angle(*field.fisher->mean.value, {90, 0}), 3);
    EXPECT_GT(*field.fisher->kappa.value, 100);
}

TEST(OrientationStatistics, FindTheFoldAxisAsThePoleOfThePoles)
{
    // Planes folded about an axis plunging 20° toward 030: their poles all
    // lie at right angles to it, so it is the eigenvector of S3 = 0.
    const Line axis{30, 20};
    const Direction a = direction(axis);
    // Two unit vectors at right angles to the axis.
    const Direction horizontal{std::cos(30 * degree), -std::sin(30 * degree), 0};
    const Direction across{a.north * horizontal.down - a.down * horizontal.north,
                           a.down * horizontal.east - a.east * horizontal.down,
                           a.east * horizontal.north - a.north * horizontal.east};
    std::vector<Direction> poles;
    for (const double limb : {-70.0, -55.0, -20.0, 10.0, 35.0, 60.0, 80.0}) {
        const double c = std::cos(limb * degree), s = std::sin(limb * degree);
        poles.push_back({c * horizontal.east + s * across.east, c * horizontal.north + s * across.north,
                         c * horizontal.down + s * across.down});
    }
    const OrientationStatistics s = orientation_statistics("fold", MeasurementKind::planes, poles);
    ASSERT_TRUE(s.girdle);
    ASSERT_TRUE(s.girdle->fold_axis.value);
    EXPECT_LT(axial_angle(*s.girdle->fold_axis.value, axis), 0.01);
    EXPECT_NEAR(s.girdle->girdle.value->dip_direction, 210, 0.01);
    EXPECT_NEAR(s.girdle->girdle.value->dip, 70, 0.01);
    // S3 = 0: Woodcock's figures take its logarithm.
    EXPECT_FALSE(s.woodcock_c.value);
    EXPECT_EQ(s.woodcock_c.undefined_because, "S3 = 0");
}

TEST(OrientationStatistics, SayWhatDegenerateDataLeaveUndefined)
{
    struct Case {
        const char* name;
        std::vector<Line> lines;
        // Which of e1, e2, e3, K, C, mean, kappa, alpha95 have a value.
        std::array<bool, 8> defined;
        std::vector<std::string_view> reasons;
    };
    const Case cases[] = {
        {"none", {}, {}, {"no measurements"}},
        {"one", {{45, 30}}, {true, false, false, false, false, true, false, false}, {"n < 2", "S2 = S3"}},
        // Their sum falls short of n by rounding alone.
        {"identical", repeated({{{35, 7}, 5}}), {true, false, false, false, false, true, false, false},
         {"R = n", "S3 = 0", "S2 = S3"}},
        // Three axes at right angles: T = I/3, C = ln 1 = 0, but no
        // eigenvector or K, and no principal axis to take a mean along.
        {"orthogonal", {{0, 0}, {90, 0}, {0, 90}}, {false, false, false, false, true, false, false, false},
         {"S1 = S2", "S2 = S3"}},
        // The two ends of one horizontal axis are one line: R = n.
        {"one axis, both ends", {{0, 0}, {180, 0}}, {true, false, false, false, false, true, false, false},
         {"R = n", "S3 = 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OrientationStatistics s = orientation_statistics(c.name, c.lines);
        const std::array<bool, 8> defined{s.eigenvectors[0].value.has_value(), s.eigenvectors[1].value.has_value(),
                                          s.eigenvectors[2].value.has_value(), s.woodcock_k.value.has_value(),
                                          s.woodcock_c.value.has_value(),      s.fisher->mean.value.has_value(),
                                          s.fisher->kappa.value.has_value(),   s.fisher->alpha95.value.has_value()};
        EXPECT_EQ(defined, c.defined);
        std::ostringstream table;
        const std::array<OrientationStatistics, 1> one{s};
        write_statistics_table(table, one);
        const std::string count = ": " + std::to_string(c.lines.size()) + (c.lines.size() == 1 ? " line\n" : " lines\n");
        EXPECT_NE(table.str().find(count), std::string::npos) << table.str();
        for (const std::string_view reason : c.reasons)
            EXPECT_NE(table.str().find("undefined (" + std::string(reason) + ")"), std::string::npos)
                << reason << "\n" << table.str();
    }
    const OrientationStatistics orthogonal = orientation_statistics("o", std::vector<Line>{{0, 0}, {90, 0}, {0, 90}});
    EXPECT_NEAR(*orthogonal.woodcock_c.value, 0, 1e-12);
}

TEST(SymmetricEigen, SatisfiesItsDefinition)
{
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> any(-1, 1);
    std::vector<Matrix3> matrices{
        {{{0.2, 0, 0}, {0, 0.5, 0}, {0, 0, 0.3}}},
        {{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}},
        {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {{{2, 1e-12, 0}, {1e-12, 2, 0}, {0, 0, 1}}},
    };
    for (int k = 0; k < 200; ++k) {
        Matrix3 m{};
        for (int i = 0; i < 3; ++i)
            for (int j = i; j < 3; ++j)
                m[i][j] = m[j][i] = any(random);
        matrices.push_back(m);
    }
    for (const Matrix3& m : matrices) {
        const EigenSystem e = symmetric_eigen(m);
        EXPECT_GE(e.values[0], e.values[1]);
        EXPECT_GE(e.values[1], e.values[2]);
        EXPECT_NEAR(e.values[0] + e.values[1] + e.values[2], m[0][0] + m[1][1] + m[2][2], 1e-14);
        for (int k = 0; k < 3; ++k) {
            const auto& v = e.vectors[k];
            for (int i = 0; i < 3; ++i) {
                const double mv = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
                EXPECT_NEAR(mv, e.values[k] * v[i], 1e-14);
            }
            for (int l = 0; l < 3; ++l)
                EXPECT_NEAR(v[0] * e.vectors[l][0] + v[1] * e.vectors[l][1] + v[2] * e.vectors[l][2], k == l ? 1 : 0,
                            1e-14);
        }
    }
}

// Writes numbers with a decimal comma and groups thousands.
struct CommaPunctuation : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\1"; }
};

TEST(StatisticsJson, WritesNullsEscapedNamesAndPlainNumbers)
{
    const std::vector<OrientationStatistics> sets{
        orientation_statistics("quote \" backslash \\ tab \t bell \x07 \xc3\x84 bad \xff overlong \xc0\xaf surrogate "
                               "\xed\xa0\x80 cut \xe2\x82",
                               std::vector<Line>(12, Line{0, 0})),
        orientation_statistics("empty", std::vector<Plane>{}),
    };
    std::ostringstream out;
    const std::locale comma(std::locale::classic(), new CommaPunctuation);
    out.imbue(comma);
    const std::locale previous = std::locale::global(comma);
    write_statistics_json(out, sets);
    std::locale::global(previous);
    EXPECT_EQ(out.str(),
              "{\"datasets\": [\n"
              "  {\"name\": \"quote \\\" backslash \\\\ tab \\t bell \\u0007 \xc3\x84 bad \\ufffd overlong "
              "\\ufffd\\ufffd surrogate \\ufffd\\ufffd\\ufffd cut \\ufffd\\ufffd\", \"kind\": \"lines\", \"n\": 12,\n"
              "   \"eigenvalues\": [1, 0, 0],\n"
              "   \"eigenvectors\": [[0, 0], null, null],\n"
              "   \"K\": null, \"C\": null,\n"
              "   \"mean\": [0, 0], \"R\": 12, \"kappa\": null, \"alpha95\": null,\n"
              "   \"fold_axis\": null, \"rotations\": []},\n"
              "  {\"name\": \"empty\", \"kind\": \"planes\", \"n\": 0,\n"
              "   \"eigenvalues\": null,\n"
              "   \"eigenvectors\": [null, null, null],\n"
              "   \"K\": null, \"C\": null,\n"
              "   \"mean\": null, \"R\": 0, \"kappa\": null, \"alpha95\": null,\n"
              "   \"fold_axis\": null, \"rotations\": []}\n"
              "]}\n");
}

}  // namespace
}  // namespace morvo
