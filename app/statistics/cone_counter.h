#pragma once

// Counting axial directions inside a cone: for a direction u, how many of
// the data v have |u . v| >= cos(phi). Lines and poles are axes, so v and
// -v count alike.
//
// A plain count takes every datum for every u. This one sorts the data
// (each as v and as -v) into cubic cells of the space around the sphere,
// no narrower than the cone's chord, and tests only the data in the cells
// that the chord's ball around u reaches, with the very same comparison as
// the plain count: the counts are identical, boundary included.

#include "geometry.h"

#include <cstdint>
#include <span>
#include <vector>

namespace morvo {

// The scalar product as every count computes it, in this order.
inline double dot(const Direction& a, const Direction& b)
{
    return a.east * b.east + a.north * b.north + a.down * b.down;
}

class ConeCounter {
public:
    // The data are unit vectors; cos_angle is the cosine of the cone's
    // half-angle phi.
    ConeCounter(std::span<const Direction> data, double cos_angle);

    // The number of data v with |u . v| >= cos_angle, for a unit vector u.
    std::int64_t count(const Direction& u) const;

    // The sum of exp(k (|u . v| - 1)) over the same data v, for a cone
    // whose cos_angle is above 0.
    double weight_sum(const Direction& u, double k) const;

private:
    // Calls visit(u . w) for each datum end w in the cells the chord's
    // ball around u reaches.
    template <typename Visit>
    void visit_near(const Direction& u, Visit visit) const;

    struct Entry {
        std::uint64_t cell;
        Direction v;
    };
    std::uint64_t cell_key(std::int64_t ix, std::int64_t iy, std::int64_t iz) const;
    std::int64_t cell_index(double coordinate) const;

    double cos_angle_;
    std::int64_t data_count_;
    double cell_size_ = 2.0;
    std::int64_t cells_per_axis_ = 1;
    double reach_ = 2.0;
    std::vector<Entry> entries_;  // sorted by cell
};

}  // namespace morvo
