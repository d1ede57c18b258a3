#pragma once

// The statistics of one data set of planes (by their poles) or of lines:
// the orientation tensor T = (1/n) sum v v^T, its eigenvalues
// S1 >= S2 >= S3 and eigenvectors, Woodcock's K = ln(S1/S2) / ln(S2/S3) and
// C = ln(S1/S3); Fisher's mean direction, R, kappa and alpha95 (of planes,
// their poles'); for planes the pi-girdle and its pole, the fold axis. A figure that the
// data leave undefined has no value and says why.

#include "geometry.h"
#include "measurement.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvo {

enum class MeasurementKind { planes, lines };

// A figure reckoned from the data: its value, or why the data leave it
// undefined.
template <typename T>
struct Reckoned {
    std::optional<T> value;
    // Why there is no value; empty when there is one.
    std::string_view undefined_because;
};

// Fisher's figures of a set of lines, or of the poles of a set of planes.
struct FisherFigures {
    // The resultant of the lines' unit vectors, each turned to the side of
    // the principal axis S1 (lines are axes); none without one (S1 = S2).
    Reckoned<Line> mean;
    double resultant_length;       // R = |sum v|
    double mean_resultant_length;  // R / n (0 for no data)
    Reckoned<double> kappa;          // (n - 1) / (n - R)
    Reckoned<double> alpha95;        // degrees
};

// The pi-girdle of a set of planes: the great circle whose pole is the S3
// eigenvector, and that pole as the fold axis.
struct GirdleFigures {
    Reckoned<Line> fold_axis;
    Reckoned<Plane> girdle;
};

struct OrientationStatistics {
    std::string name;
    MeasurementKind kind;
    std::int64_t n;
    Reckoned<std::array<double, 3>> eigenvalues;
    // Of S1, S2, S3; an eigenvector is undefined where its eigenvalue
    // equals another.
    std::array<Reckoned<Line>, 3> eigenvectors;
    Reckoned<double> woodcock_k;
    Reckoned<double> woodcock_c;
    std::optional<FisherFigures> fisher;
    std::optional<GirdleFigures> girdle;  // planes only
    // The turns the data were given before they were reckoned, in order,
    // as given ("unfold 120/45").
    std::vector<std::string> rotations = {};
};

// Eigenvalues closer than this (their sum being 1) count as equal, and one
// below it as 0; a resultant this close to n, relative to n, as n.
inline constexpr double statistics_tolerance = 1e-9;

// The directions are unit vectors: the lines' own or the planes' poles.
OrientationStatistics orientation_statistics(std::string name, MeasurementKind kind,
                                             std::span<const Direction> directions);
OrientationStatistics orientation_statistics(std::string name, std::span<const Plane> planes);
OrientationStatistics orientation_statistics(std::string name, std::span<const Line> lines);

}  // namespace morvo
