#pragma once

// The density of a figure's measurements, of every data set together or of
// one alone (planes by their poles, lines as they are), contoured at its
// levels over the net: the bands between the levels filled under the net,
// the contour lines over it, and their rows of the legend. The trace tells
// each contour line by a line "contour LEVEL" before it ("contour LEVEL K"
// for the Kth data set's alone, counting from 1) and each band by "band
// LOWER UPPER" (UPPER "inf" for the band above the highest level).

#include "canvas.h"
#include "colour.h"
#include "contours.h"
#include "data_sets.h"
#include "density_grid.h"
#include "geometry.h"
#include "legend.h"
#include "measurement_drawing.h"
#include "net.h"
#include "projection.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace morvo {

// The contours asked for: the method, the grid's nodes a side, the levels
// (rising; none: the method's default levels for the data), whether the
// bands between them are filled, and the data set they are of.
struct ContourRequest {
    DensityMethod method = DensityMethod::kamb;
    int grid_size = 101;
    std::vector<double> levels;
    bool fill = false;
    // The data set contoured alone, by its place among them; none: every
    // data set together.
    std::optional<std::size_t> data_set;
};

struct ContourFigure {
    DensityGrid grid;
    std::vector<double> levels;
    std::vector<std::vector<Polyline>> lines;  // each level's
    std::vector<FilledBand> bands;             // none unless filled
    bool filled;
    std::optional<std::size_t> data_set;
    // The lines' colour: the data set's, or black for every set together.
    Colour colour;
    // What the legend names the density by: "Kamb contours (sigma)", or
    // "Kamb contours of NAME (sigma)" for one set among others.
    std::string title;
};

// The directions a density counts: the lines', and the planes' poles.
std::vector<Direction> counted_directions(std::span<const DataSet> sets);

// The contours asked for, of the data sets once read (each drawn with its
// style over the common one), in the net's projection: at the levels given,
// else the method's default levels for the highest density within the
// outer circle. Throws StatisticsError.
ContourFigure contour_figure(const std::vector<DataSet>& sets, const DataStyle& common, const ContourRequest& request,
                             Projection projection);

// The bands, each filled with its colour and no outline.
void draw_bands(Canvas& canvas, const NetParams& net, const ContourFigure& figure);

// The contour lines in their colour, a pixel wide on screen, 0.25 mm on
// paper.
void draw_contour_lines(Canvas& canvas, const NetParams& net, const ContourFigure& figure, const DeviceSizes& sizes);

// The title, then a row a level: a stroke of the lines' colour and the
// level, or with the bands filled a swatch of the band's colour and its
// range.
std::vector<LegendRow> contour_legend(const ContourFigure& figure);

}  // namespace morvo
