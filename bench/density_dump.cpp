// Writes the density benchmark's poles, the grid's node directions, the
// cone's cosine and the counts into a folder, for scripts/bench to count
// again with numpy: poles.f64 and nodes.f64 hold (east, north, down)
// triples, counts.i64 one count a node, cos.f64 the cosine, all in the
// machine's byte order.
#include "density_grid.h"
#include "density_poles.h"
#include "geometry.h"
#include "projection.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <ios>
#include <iostream>
#include <string>
#include <vector>

namespace {

template <typename T>
bool write(const std::string& path, const std::vector<T>& values)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(values.data()), static_cast<std::streamsize>(values.size() * sizeof(T)));
    out.close();
    return static_cast<bool>(out);
}

std::vector<double> triples(const std::vector<morvo::Direction>& directions)
{
    std::vector<double> t;
    t.reserve(3 * directions.size());
    for (const morvo::Direction& d : directions)
        t.insert(t.end(), {d.east, d.north, d.down});
    return t;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: density_dump FOLDER\n";
        return 2;
    }
    const std::string folder = argv[1];
    const std::vector<morvo::Direction> poles = morvo::density_bench_poles(100000);
    const morvo::DensityGrid grid =
        morvo::density_grid(poles, morvo::DensityMethod::kamb, morvo::Projection::equal_area, 101);
    std::vector<morvo::Direction> nodes;
    for (int row = 0; row < grid.size; ++row)
        for (int column = 0; column < grid.size; ++column)
            nodes.push_back(grid.node_direction(column, row));
    const bool written = write(folder + "/poles.f64", triples(poles)) && write(folder + "/nodes.f64", triples(nodes)) &&
                         write(folder + "/counts.i64", grid.counts) &&
                         write(folder + "/cos.f64", std::vector<double>{grid.cone.cos_angle});
    if (!written) {
        std::cerr << "density_dump: cannot write into " << folder << "\n";
        return 1;
    }
    return 0;
}
