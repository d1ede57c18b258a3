#include "contours.h"

#include "contour_levels.h"
#include "statistics_error.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <utility>

namespace morvo {
namespace {

// What an edge of a cell's piece runs along: a contour, a cell edge inside
// the square (shared with the neighbouring cell), the square's border, or
// the primitive circle.
enum class EdgeKind { isoline, grid, square, rim };

// A vertex of a piece and the kind of the edge that leaves it.
struct Vertex {
    PlanePoint p;
    EdgeKind next;
};

struct Edge {
    PlanePoint from;
    PlanePoint to;
    EdgeKind kind;
};

bool same(const PlanePoint& a, const PlanePoint& b)
{
    return a.u == b.u && a.v == b.v;
}

bool before(const PlanePoint& a, const PlanePoint& b)
{
    return a.u < b.u || (a.u == b.u && a.v < b.v);
}

// Exact coordinates as a map key (0 and -0 alike).
using Key = std::pair<double, double>;
Key key(const PlanePoint& p)
{
    return {p.u + 0.0, p.v + 0.0};
}

// Drops each vertex equal to the one before it (cyclically), the edge that
// leaves it taking over; fewer than three vertices leave no area.
void drop_repeats(std::vector<Vertex>& polygon)
{
    std::vector<Vertex> kept;
    kept.reserve(polygon.size());
    for (const Vertex& v : polygon) {
        if (!kept.empty() && same(kept.back().p, v.p))
            kept.back().next = v.next;
        else
            kept.push_back(v);
    }
    while (kept.size() > 1 && same(kept.back().p, kept.front().p))
        kept.pop_back();
    if (kept.size() < 3)
        kept.clear();
    polygon = std::move(kept);
}

// The part of segment ab within the closed unit disk, computed the same
// way whichever end comes first, so that two cells sharing an edge cut it
// at the very same point.
std::optional<std::pair<PlanePoint, PlanePoint>> part_in_disk(const PlanePoint& a, const PlanePoint& b)
{
    if (before(b, a)) {
        const auto part = part_in_disk(b, a);
        if (!part)
            return std::nullopt;
        return std::pair{part->second, part->first};
    }
    const bool a_in = a.u * a.u + a.v * a.v <= 1.0;
    const bool b_in = b.u * b.u + b.v * b.v <= 1.0;
    if (a_in && b_in)
        return std::pair{a, b};
    const double du = b.u - a.u, dv = b.v - a.v;
    const double dd = du * du + dv * dv;
    if (dd == 0)
        return std::nullopt;
    // |a + t d|^2 = 1, the disk between the roots.
    const double ad = a.u * du + a.v * dv;
    const double aa = a.u * a.u + a.v * a.v - 1.0;
    const double discriminant = ad * ad - dd * aa;
    if (!(discriminant > 0))
        return std::nullopt;
    const double root = std::sqrt(discriminant);
    const double t0 = a_in ? 0.0 : std::fmax(0.0, (-ad - root) / dd);
    const double t1 = b_in ? 1.0 : std::fmin(1.0, (-ad + root) / dd);
    if (!(t0 < t1))
        return std::nullopt;
    const PlanePoint start = a_in ? a : PlanePoint{a.u + t0 * du, a.v + t0 * dv};
    const PlanePoint end = b_in ? b : PlanePoint{a.u + t1 * du, a.v + t1 * dv};
    return std::pair{start, end};
}

const std::vector<PlanePoint>& rim_points()
{
    static const std::vector<PlanePoint> points = [] {
        std::vector<PlanePoint> p;
        p.reserve(rim_vertices);
        for (int k = 0; k < rim_vertices; ++k) {
            const double angle = 2 * std::numbers::pi * k / rim_vertices;
            p.push_back({std::cos(angle), std::sin(angle)});
        }
        return p;
    }();
    return points;
}

double angle_of(const PlanePoint& p)
{
    const double a = std::atan2(p.v, p.u);
    return a < 0 ? a + 2 * std::numbers::pi : a;
}

// The rim's fixed points strictly between a and b, turning from +u to +v.
void append_arc(std::vector<Vertex>& out, const PlanePoint& a, const PlanePoint& b)
{
    constexpr double step = 2 * std::numbers::pi / rim_vertices;
    const double from = angle_of(a);
    double sweep = angle_of(b) - from;
    while (sweep <= 0)
        sweep += 2 * std::numbers::pi;
    const auto& rim = rim_points();
    for (long k = static_cast<long>(std::floor(from / step)) + 1; k * step - from < sweep; ++k) {
        const PlanePoint& p = rim[static_cast<std::size_t>(k % rim_vertices)];
        if (k * step > from)
            out.push_back({p, EdgeKind::rim});
    }
}

bool contains_centre(const std::vector<Vertex>& polygon)
{
    for (std::size_t k = 0; k < polygon.size(); ++k) {
        const PlanePoint& a = polygon[k].p;
        const PlanePoint& b = polygon[(k + 1) % polygon.size()].p;
        if ((b.u - a.u) * (0 - a.v) - (b.v - a.v) * (0 - a.u) < 0)
            return false;
    }
    return true;
}

// A convex piece, turning from +u to +v, cut to the unit disk.
std::vector<Vertex> cut_to_disk(const std::vector<Vertex>& piece)
{
    struct Part {
        PlanePoint start;
        PlanePoint end;
        EdgeKind kind;
    };
    std::vector<Part> parts;
    for (std::size_t k = 0; k < piece.size(); ++k) {
        if (const auto part = part_in_disk(piece[k].p, piece[(k + 1) % piece.size()].p))
            parts.push_back({part->first, part->second, piece[k].next});
    }
    std::vector<Vertex> out;
    if (parts.empty()) {
        // No edge reaches the disk: the piece holds all of it or none.
        if (contains_centre(piece)) {
            for (const PlanePoint& p : rim_points())
                out.push_back({p, EdgeKind::rim});
        }
        return out;
    }
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const Part& part = parts[k];
        const PlanePoint& next_start = parts[(k + 1) % parts.size()].start;
        out.push_back({part.start, part.kind});
        if (same(part.end, next_start))
            continue;
        // Left the disk at part.end, back in at next_start: along the rim.
        out.push_back({part.end, EdgeKind::rim});
        // A gap of rounding size is no trip round the circle.
        if (std::hypot(next_start.u - part.end.u, next_start.v - part.end.v) > 1e-12)
            append_arc(out, part.end, next_start);
    }
    drop_repeats(out);
    return out;
}

class Tracer {
public:
    Tracer(const GridField& field, double level, Clip clip) : field_(field), level_(level), clip_(clip)
    {
        const auto size = static_cast<std::size_t>(field.size);
        if (field.size < smallest_grid || field.values.size() != size * size)
            throw StatisticsError("A contoured grid needs at least 2 x 2 values, one for each node");
    }

    // The region's boundary edges; the edges between two cells cancel out.
    std::vector<Edge> boundary() const
    {
        std::vector<Edge> edges;
        std::map<std::pair<Key, Key>, int> open_grid_edges;
        auto add = [&](const std::vector<Vertex>& polygon) {
            for (std::size_t k = 0; k < polygon.size(); ++k) {
                const Edge e{polygon[k].p, polygon[(k + 1) % polygon.size()].p, polygon[k].next};
                if (e.kind != EdgeKind::grid) {
                    edges.push_back(e);
                    continue;
                }
                const auto reverse = open_grid_edges.find({key(e.to), key(e.from)});
                if (reverse != open_grid_edges.end() && reverse->second > 0)
                    --reverse->second;
                else
                    ++open_grid_edges[{key(e.from), key(e.to)}];
            }
        };
        for (int row = 0; row + 1 < field_.size; ++row) {
            for (int column = 0; column + 1 < field_.size; ++column) {
                for (std::vector<Vertex>& piece : cell_pieces(column, row)) {
                    if (clip_ == Clip::primitive_circle)
                        piece = cut_to_disk(piece);
                    add(piece);
                }
            }
        }
        for (const auto& [ends, count] : open_grid_edges) {
            for (int k = 0; k < count; ++k)
                edges.push_back({PlanePoint{ends.first.first, ends.first.second},
                                 PlanePoint{ends.second.first, ends.second.second}, EdgeKind::grid});
        }
        return edges;
    }

private:
    PlanePoint node(int column, int row) const
    {
        return {grid_coordinate(column, field_.size), grid_coordinate(row, field_.size)};
    }
    double value(int column, int row) const
    {
        return field_.values[static_cast<std::size_t>(row) * static_cast<std::size_t>(field_.size) +
                             static_cast<std::size_t>(column)];
    }

    // Where the level crosses the edge between two neighbouring nodes,
    // reckoned from the node that comes first in the grid, so that both
    // cells beside the edge find the same point.
    PlanePoint crossing(std::array<int, 2> a, std::array<int, 2> b) const
    {
        if (std::pair{a[1], a[0]} > std::pair{b[1], b[0]})
            std::swap(a, b);
        const double fa = value(a[0], a[1]);
        const double fb = value(b[0], b[1]);
        const double t = (level_ - fa) / (fb - fa);
        const PlanePoint pa = node(a[0], a[1]);
        const PlanePoint pb = node(b[0], b[1]);
        return {pa.u + t * (pb.u - pa.u), pa.v + t * (pb.v - pa.v)};
    }

    // The cell's parts at or above the level, each a convex polygon turning
    // from +u to +v.
    std::vector<std::vector<Vertex>> cell_pieces(int column, int row) const
    {
        const std::array<std::array<int, 2>, 4> corner{
            {{column, row}, {column + 1, row}, {column + 1, row + 1}, {column, row + 1}}};
        std::array<double, 4> f{};
        std::array<bool, 4> high{};
        int highs = 0;
        for (int k = 0; k < 4; ++k) {
            f[k] = value(corner[k][0], corner[k][1]);
            high[k] = f[k] >= level_;
            highs += high[k] ? 1 : 0;
        }
        if (highs == 0)
            return {};
        const int last = field_.size - 1;
        // The kind of the cell's edge from corner k to corner k + 1.
        const std::array<EdgeKind, 4> side{
            row == 0 ? EdgeKind::square : EdgeKind::grid,
            column + 1 == last ? EdgeKind::square : EdgeKind::grid,
            row + 1 == last ? EdgeKind::square : EdgeKind::grid,
            column == 0 ? EdgeKind::square : EdgeKind::grid,
        };
        auto cross = [&](int k) { return crossing(corner[k], corner[(k + 1) % 4]); };

        std::vector<std::vector<Vertex>> pieces;
        const bool saddle = high[0] == high[2] && high[1] == high[3] && high[0] != high[1];
        if (saddle && (f[0] + f[1] + f[2] + f[3]) / 4 < level_) {
            // Two corners apart, each cut off by its own line.
            for (int k = 0; k < 4; ++k) {
                if (!high[k])
                    continue;
                const int previous = (k + 3) % 4;
                pieces.push_back({{node(corner[k][0], corner[k][1]), side[k]},
                                  {cross(k), EdgeKind::isoline},
                                  {cross(previous), side[previous]}});
            }
        } else {
            std::vector<Vertex> piece;
            for (int k = 0; k < 4; ++k) {
                const int next = (k + 1) % 4;
                if (high[k])
                    piece.push_back({node(corner[k][0], corner[k][1]), side[k]});
                if (high[k] != high[next])
                    piece.push_back({cross(k), high[next] ? side[k] : EdgeKind::isoline});
            }
            pieces.push_back(std::move(piece));
        }
        for (auto& piece : pieces)
            drop_repeats(piece);
        std::erase_if(pieces, [](const std::vector<Vertex>& p) { return p.empty(); });
        return pieces;
    }

    const GridField& field_;
    double level_;
    Clip clip_;
};

// Joins edges end to start: from each start that more edges leave than
// reach, then round what is left, which closes on itself.
template <typename Path>
std::vector<Path> join(const std::vector<Edge>& edges, bool open_paths)
{
    std::map<Key, std::vector<std::size_t>> leaving;
    std::map<Key, int> balance;
    for (std::size_t k = 0; k < edges.size(); ++k) {
        leaving[key(edges[k].from)].push_back(k);
        ++balance[key(edges[k].from)];
        --balance[key(edges[k].to)];
    }
    std::vector<bool> used(edges.size(), false);
    auto take = [&](const PlanePoint& at) -> std::optional<std::size_t> {
        const auto found = leaving.find(key(at));
        if (found == leaving.end())
            return std::nullopt;
        auto& candidates = found->second;
        while (!candidates.empty()) {
            const std::size_t k = candidates.back();
            candidates.pop_back();
            if (!used[k])
                return k;
        }
        return std::nullopt;
    };
    std::vector<Path> paths;
    auto walk = [&](std::size_t first, bool closing) {
        std::vector<PlanePoint> points{edges[first].from};
        used[first] = true;
        std::size_t current = first;
        for (;;) {
            const PlanePoint& end = edges[current].to;
            if (closing && same(end, points.front()))
                break;
            points.push_back(end);
            const auto next = take(end);
            if (!next)
                break;
            used[*next] = true;
            current = *next;
        }
        paths.push_back({std::move(points), closing});
    };
    if (open_paths) {
        for (std::size_t k = 0; k < edges.size(); ++k) {
            if (!used[k] && balance[key(edges[k].from)] > 0)
                walk(k, false);
        }
    }
    for (std::size_t k = 0; k < edges.size(); ++k) {
        if (!used[k])
            walk(k, true);
    }
    return paths;
}

struct ClosedRing {
    Ring points;
    bool closed;
};

std::vector<Ring> region_rings(const GridField& field, double level, Clip clip)
{
    std::vector<Ring> rings;
    for (ClosedRing& ring : join<ClosedRing>(Tracer(field, level, clip).boundary(), false))
        rings.push_back(std::move(ring.points));
    return rings;
}

}  // namespace

std::vector<Polyline> contour_lines(const GridField& field, double level, Clip clip)
{
    std::vector<Edge> lines;
    for (const Edge& e : Tracer(field, level, clip).boundary()) {
        if (e.kind == EdgeKind::isoline || e.kind == EdgeKind::grid)
            lines.push_back(e);
    }
    return join<Polyline>(lines, true);
}

std::vector<Ring> level_region(const GridField& field, double level, Clip clip)
{
    return region_rings(field, level, clip);
}

std::vector<FilledBand> filled_bands(const GridField& field, std::span<const double> levels, Clip clip)
{
    check_levels(levels);
    std::vector<FilledBand> bands;
    std::vector<Ring> above;
    for (std::size_t k = levels.size(); k-- > 0;) {
        std::vector<Ring> region = region_rings(field, levels[k], clip);
        FilledBand band{levels[k],
                        k + 1 < levels.size() ? levels[k + 1] : std::numeric_limits<double>::infinity(), region};
        // The next band up, turned the other way, is the hole.
        for (Ring& ring : above) {
            std::reverse(ring.begin(), ring.end());
            band.rings.push_back(std::move(ring));
        }
        above = std::move(region);
        bands.push_back(std::move(band));
    }
    std::reverse(bands.begin(), bands.end());
    return bands;
}

}  // namespace morvo
