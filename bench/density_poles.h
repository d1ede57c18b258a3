#pragma once

// The poles the density benchmarks count: a fixed sample, the same in
// every run, of three clusters of different spread over a uniform
// background, as a folded and jointed outcrop gives.

#include "geometry.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

namespace morvo {

inline std::vector<Direction> density_bench_poles(std::size_t n)
{
    std::mt19937_64 random(20240601);
    std::normal_distribution<double> normal;
    std::uniform_real_distribution<double> share(0, 1);
    struct Cluster {
        Direction centre;
        double spread;
    };
    const Cluster clusters[] = {{{0.3, 0.2, 0.93}, 0.08}, {{-0.8, 0.1, 0.59}, 0.2}, {{0.1, -0.95, 0.3}, 0.04}};
    std::vector<Direction> poles;
    poles.reserve(n);
    while (poles.size() < n) {
        const double pick = share(random);
        double x = normal(random), y = normal(random), z = normal(random);
        if (pick < 0.75) {
            const Cluster& c = clusters[pick < 0.35 ? 0 : pick < 0.6 ? 1 : 2];
            x = c.centre.east + c.spread * x;
            y = c.centre.north + c.spread * y;
            z = c.centre.down + c.spread * z;
        }
        const double r = std::sqrt(x * x + y * y + z * z);
        if (r < 1e-9)
            continue;
        const double sign = z < 0 ? -1 : 1;
        poles.push_back({sign * x / r, sign * y / r, sign * z / r});
    }
    return poles;
}

}  // namespace morvo
