#include "density_csv.h"

#include "number_text.h"
#include "statistics_error.h"
#include "trend_plunge.h"

#include <ios>
#include <string>

namespace morvo {

void write_density_csv(std::ostream& out, const DensityGrid& grid, const NetPlane& device)
{
    std::string text = "x,y,trend,plunge,density\n";
    // The rows run from the north of the page, west to east, on either
    // hemisphere: the upper hemisphere's net turns the grid half a turn
    // about the centre, so there the nodes are taken from the last back.
    const bool turned = device.hemisphere == Hemisphere::upper;
    const int last = grid.size - 1;
    for (int from_north = 0; from_north < grid.size; ++from_north) {
        const int row = turned ? last - from_north : from_north;
        for (int from_west = 0; from_west < grid.size; ++from_west) {
            const int column = turned ? last - from_west : from_west;
            if (!grid_node_inside(column, row, grid.size))
                continue;
            const PlanePoint at =
                unit_disc_to_device(device, {grid_coordinate(column, grid.size), grid_coordinate(row, grid.size)});
            const Line line = trend_plunge(grid.node_direction(column, row));
            text += number_text(at.u) + ',' + number_text(at.v) + ',' + number_text(line.trend) + ',' +
                    number_text(line.plunge) + ',' + number_text(grid.at(column, row)) + '\n';
        }
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        text.clear();
    }
    if (!out)
        throw StatisticsError("The density grid could not be written");
}

}  // namespace morvo
