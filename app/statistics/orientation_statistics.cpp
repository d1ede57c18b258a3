/*
 * Reduces a set of planes or lines to its orientation tensor and the figures that follow from it.
 * Planes become poles and lines unit vectors, and both then go through the one overload that
 * reckons. That overload starts with the figures marked as lacking data, then finds the
 * eigenvalues, and the gaps between them decide which eigenvectors exist. The S1 vector, if there
 * is one, is handed to fisher_figures, and the S3 vector gives the girdle of planes. Each figure
 * left without a value carries its reason.
 */
#include "orientation_statistics.h"

#include "symmetric_eigen.h"
#include "trend_plunge.h"

#include <cmath>
#include <cstddef>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

namespace morvo {
namespace {

// Reckoned keeps only a view of its reason, so the reasons are literals, which outlive any result
// returned.
constexpr std::string_view no_data = "no measurements";
constexpr std::string_view single = "n < 2";
constexpr std::string_view s1_is_s2 = "S1 = S2";
constexpr std::string_view s2_is_s3 = "S2 = S3";
constexpr std::string_view s3_is_zero = "S3 = 0";
constexpr std::string_view no_spread = "R = n";
constexpr std::string_view no_resultant = "R = 0";
constexpr std::string_view whole_sphere = "the 95 % cone covers the whole sphere";

template <typename T>
Reckoned<T> value(T v)
{
    return {std::move(v), {}};
}

template <typename T>
Reckoned<T> undefined(std::string_view why)
{
    return {std::nullopt, why};
}

Direction as_direction(const std::array<double, 3>& v)
{
    return {v[0], v[1], v[2]};
}

// Fisher's figures of lines taken as axes: each line is first turned to
// the side of the principal axis (S1), so that lines along one axis, such
// as a horizontal cluster whose ends fall on both sides of the net, add up
// rather than cancel. Without a principal axis (S1 = S2, a girdle) there is
// no side to turn them to, and no mean.
FisherFigures fisher_figures(std::span<const Direction> lines, const std::optional<std::array<double, 3>>& principal)
{
    const auto n = static_cast<double>(lines.size());
    Direction sum{0, 0, 0};
    for (const Direction& v : lines) {
        // A line at right angles to the axis, on neither side of it but for
        // rounding, is taken as it is.
        const bool turned = principal && v.east * (*principal)[0] + v.north * (*principal)[1]
                                                 + v.down * (*principal)[2] < -statistics_tolerance;
        const double side = turned ? -1.0 : 1.0;
        sum.east += side * v.east;
        sum.north += side * v.north;
        sum.down += side * v.down;
    }
    const double r = std::sqrt(sum.east * sum.east + sum.north * sum.north + sum.down * sum.down);
    // R is 0 for no lines, and R / n is set to 0 outright, since 0 / 0 would not be a number.
    FisherFigures f{undefined<Line>(no_data), r, lines.empty() ? 0.0 : r / n, undefined<double>(no_data),
                    undefined<double>(no_data)};
    if (lines.empty())
        return f;
    // R and R / n are still returned here, summed from the lines as they were given, since none
    // was turned.
    if (!principal) {
        f.mean = undefined<Line>(s1_is_s2);
        f.kappa = f.alpha95 = undefined<double>(s1_is_s2);
        return f;
    }
    // The bound grows with n because R does: the mean needs R / n above the tolerance.
    if (r > statistics_tolerance * n)
        f.mean = value(trend_plunge(sum));
    else
        f.mean = undefined<Line>(no_resultant);

    if (lines.size() < 2) {
        f.kappa = f.alpha95 = undefined<double>(single);
    } else if (n - r <= statistics_tolerance * n) {
        // Lines that all but coincide bring R up to n, and kappa would divide by nearly 0.
        f.kappa = f.alpha95 = undefined<double>(no_spread);
    } else {
        f.kappa = value((n - 1) / (n - r));
        if (!f.mean.value) {
            f.alpha95 = undefined<double>(no_resultant);
        } else {
            // For n = 10 and R = 9, kappa is 9 / 1 = 9 and the cosine is 1 - 1/9 * (20^(1/9) - 1),
            // about 0.956, so alpha95 is about 17 degrees.
            const double cosine = 1 - (n - r) / r * (std::pow(1 / 0.05, 1 / (n - 1)) - 1);
            // Few, scattered lines push the cosine out of acos's range: n = 2 and R = 1.8 give 1 -
            // 0.2 / 1.8 * 19, about -1.11.
            if (cosine < -1)
                f.alpha95 = undefined<double>(whole_sphere);
            else
                f.alpha95 = value(std::acos(cosine) * 180 / std::numbers::pi);
        }
    }
    return f;
}

}  // namespace

OrientationStatistics orientation_statistics(std::string name, MeasurementKind kind,
                                             std::span<const Direction> directions)
{
    OrientationStatistics s{std::move(name),
                            kind,
                            static_cast<std::int64_t>(directions.size()),
                            undefined<std::array<double, 3>>(no_data),
                            {undefined<Line>(no_data), undefined<Line>(no_data), undefined<Line>(no_data)},
                            undefined<double>(no_data),
                            undefined<double>(no_data),
                            std::nullopt,
                            std::nullopt};
    // This stands only for an empty set; otherwise it is reckoned again once the principal axis is
    // known.
    s.fisher = fisher_figures(directions, std::nullopt);
    // Whether girdle is set is what later decides if the girdle is worked out, so it must be
    // filled here for planes, even for an empty set.
    if (kind == MeasurementKind::planes)
        s.girdle = GirdleFigures{undefined<Line>(no_data), undefined<Plane>(no_data)};
    if (directions.empty())
        return s;

    Matrix3 t{};
    for (const Direction& d : directions) {
        const std::array<double, 3> v{d.east, d.north, d.down};
        // Only the upper triangle is summed; the lower one stays 0 when the tensor goes to
        // symmetric_eigen. A direction and its opposite add the same products, so the end by which
        // an axis is given does not matter.
        for (std::size_t i = 0; i < 3; ++i)
            for (std::size_t j = i; j < 3; ++j)
                t[i][j] += v[i] * v[j];
    }
    // Dividing by n makes the eigenvalues of unit vectors sum to 1, which lets one fixed tolerance
    // serve sets of any size.
    const auto n = static_cast<double>(directions.size());
    for (auto& row : t)
        for (double& x : row)
            x /= n;
    const EigenSystem e = symmetric_eigen(t);
    // Rounding can leave a vanishing eigenvalue just below 0.
    std::array<double, 3> values{};
    for (std::size_t k = 0; k < 3; ++k)
        values[k] = std::fmax(e.values[k], 0.0);
    s.eigenvalues = value(values);

    // The tests rely on the eigenvalues falling from S1 to S3, with the vectors in the same order.
    const bool s1_above = values[0] - values[1] > statistics_tolerance;
    const bool s2_above = values[1] - values[2] > statistics_tolerance;
    const bool s3_positive = values[2] > statistics_tolerance;
    s.eigenvectors[0] = s1_above ? value(trend_plunge(as_direction(e.vectors[0]))) : undefined<Line>(s1_is_s2);
    // The middle vector needs a gap on both sides, the outer ones only their own. Values 0.5, 0.5,
    // 0 leave S1 and S2 without a direction but still give S3 one, and with it a fold axis.
    if (!s1_above)
        s.eigenvectors[1] = undefined<Line>(s1_is_s2);
    else if (!s2_above)
        s.eigenvectors[1] = undefined<Line>(s2_is_s3);
    else
        s.eigenvectors[1] = value(trend_plunge(as_direction(e.vectors[1])));
    s.eigenvectors[2] = s2_above ? value(trend_plunge(as_direction(e.vectors[2]))) : undefined<Line>(s2_is_s3);
    s.fisher = fisher_figures(directions, s1_above ? std::optional(e.vectors[0]) : std::nullopt);

    // A single datum also has S3 = 0, so this test comes first to give the more telling reason.
    if (directions.size() < 2) {
        s.woodcock_k = s.woodcock_c = undefined<double>(single);
    } else if (!s3_positive) {
        s.woodcock_k = s.woodcock_c = undefined<double>(s3_is_zero);
    } else {
        s.woodcock_c = value(std::log(values[0] / values[2]));
        // S2 = S3 would make the divisor ln 1 = 0. Values 0.6, 0.3, 0.1 give C = ln 6, about 1.79,
        // and K = ln 2 / ln 3, about 0.63.
        s.woodcock_k = s2_above ? value(std::log(values[0] / values[1]) / std::log(values[1] / values[2]))
                                : undefined<double>(s2_is_s3);
    }

    if (s.girdle) {
        if (const auto& axis = s.eigenvectors[2].value) {
            s.girdle->fold_axis = value(*axis);
            // The plane dips away from its pole, at the complement of the pole's plunge: an axis
            // of trend 300 and plunge 20 gives 480 - 360 = 120 and a dip of 70.
            double dip_direction = axis->trend + 180;
            if (dip_direction >= 360)
                dip_direction -= 360;
            s.girdle->girdle = value(Plane{dip_direction, 90 - axis->plunge});
        } else {
            // The girdle shares the reason of the S3 vector it hangs on; a single plane, with
            // values 1, 0, 0, reports S2 = S3.
            s.girdle->fold_axis = undefined<Line>(s.eigenvectors[2].undefined_because);
            s.girdle->girdle = undefined<Plane>(s.eigenvectors[2].undefined_because);
        }
    }
    return s;
}

OrientationStatistics orientation_statistics(std::string name, std::span<const Plane> planes)
{
    // The overload called below takes a span, so this vector has to live until it returns.
    std::vector<Direction> poles;
    poles.reserve(planes.size());
    for (const Plane& p : planes)
        poles.push_back(direction(pole(p)));
    return orientation_statistics(std::move(name), MeasurementKind::planes, poles);
}

// Passing the kind as lines leaves girdle empty in the result.
OrientationStatistics orientation_statistics(std::string name, std::span<const Line> lines)
{
    std::vector<Direction> directions;
    directions.reserve(lines.size());
    for (const Line& l : lines)
        directions.push_back(direction(l));
    return orientation_statistics(std::move(name), MeasurementKind::lines, directions);
}

}  // namespace morvo
