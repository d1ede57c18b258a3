#include "cone_counter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace morvo {
namespace {

// Keeps the cell keys within 63 bits.
constexpr std::int64_t most_cells_per_axis = std::int64_t{1} << 20;

// Leeway on the chord, for data and directions that are unit vectors only
// to within rounding: a datum just outside the chord's ball is still a
// candidate, and the exact test decides.
constexpr double chord_leeway = 1e-6;

}  // namespace

ConeCounter::ConeCounter(std::span<const Direction> data, double cos_angle)
    : cos_angle_(cos_angle), data_count_(static_cast<std::int64_t>(data.size()))
{
    // A cone of half-angle 90 degrees or more holds every axis, and would
    // hold both ends of one: nothing to sort.
    if (!(cos_angle > 0))
        return;

    // |u . v| >= c for unit vectors means |u - v|^2 = 2 - 2 u.v <= 2 (1 - c)
    // for v or -v: the candidates lie in the ball of that chord around u.
    reach_ = std::sqrt(2.0 * (1.0 - cos_angle)) + chord_leeway;
    cells_per_axis_ = std::clamp<std::int64_t>(static_cast<std::int64_t>(std::floor(2.0 / reach_)), 1,
                                               most_cells_per_axis);
    cell_size_ = 2.0 / static_cast<double>(cells_per_axis_);

    entries_.reserve(2 * data.size());
    for (const Direction& v : data) {
        for (const Direction& end : {v, Direction{-v.east, -v.north, -v.down}})
            entries_.push_back(
                {cell_key(cell_index(end.east), cell_index(end.north), cell_index(end.down)), end});
    }
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.cell < b.cell; });
}

std::int64_t ConeCounter::cell_index(double coordinate) const
{
    const double cell = std::floor((coordinate + 1.0) / cell_size_);
    if (!(cell >= 0))
        return 0;
    return std::min(static_cast<std::int64_t>(cell), cells_per_axis_ - 1);
}

std::uint64_t ConeCounter::cell_key(std::int64_t ix, std::int64_t iy, std::int64_t iz) const
{
    const auto n = static_cast<std::uint64_t>(cells_per_axis_);
    return (static_cast<std::uint64_t>(ix) * n + static_cast<std::uint64_t>(iy)) * n + static_cast<std::uint64_t>(iz);
}

template <typename Visit>
void ConeCounter::visit_near(const Direction& u, Visit visit) const
{
    const std::int64_t x0 = cell_index(u.east - reach_), x1 = cell_index(u.east + reach_);
    const std::int64_t y0 = cell_index(u.north - reach_), y1 = cell_index(u.north + reach_);
    const std::int64_t z0 = cell_index(u.down - reach_), z1 = cell_index(u.down + reach_);
    for (std::int64_t ix = x0; ix <= x1; ++ix) {
        for (std::int64_t iy = y0; iy <= y1; ++iy) {
            // The cells of one column follow each other in key order.
            const std::uint64_t first = cell_key(ix, iy, z0);
            const std::uint64_t last = cell_key(ix, iy, z1);
            auto it = std::lower_bound(entries_.begin(), entries_.end(), first,
                                       [](const Entry& e, std::uint64_t key) { return e.cell < key; });
            for (; it != entries_.end() && it->cell <= last; ++it)
                visit(dot(u, it->v));
        }
    }
}

std::int64_t ConeCounter::count(const Direction& u) const
{
    if (!(cos_angle_ > 0))
        return data_count_;

    // -v is among the entries whenever v is, and u . (-v) is exactly
    // -(u . v), so "u . w >= c" over both ends is "|u . v| >= c" over the
    // data; a datum cannot count twice while c > 0.
    std::int64_t count = 0;
    visit_near(u, [this, &count](double cosine) {
        if (cosine >= cos_angle_)
            ++count;
    });
    return count;
}

double ConeCounter::weight_sum(const Direction& u, double k) const
{
    double sum = 0;
    visit_near(u, [this, k, &sum](double cosine) {
        if (cosine >= cos_angle_)
            sum += std::exp(k * (cosine - 1.0));
    });
    return sum;
}

}  // namespace morvo
