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
    for (int row = 0; row < grid.size; ++row) {
        for (int column = 0; column < grid.size; ++column) {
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
