#pragma once

// A figure: the net with the measurements over it, built once from the data
// and drawn on any canvas, the same for the window, its printed page and
// every file morvo-net writes. What is reckoned from the data (each data
// set's statistics, the density and its contours) is reckoned here, once.

#include "canvas.h"
#include "colour.h"
#include "contour_figure.h"
#include "data_sets.h"
#include "geometry.h"
#include "legend.h"
#include "measurement.h"
#include "measurement_drawing.h"
#include "net.h"
#include "orientation_statistics.h"
#include "projection.h"
#include "renderings.h"

#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvo {

inline constexpr int default_font_points = 8;
inline constexpr int least_font_points = 6;
inline constexpr int most_font_points = 72;

// A small circle drawn on its own: the cone of the half-angle, degrees,
// about the axis.
struct SmallCircle {
    Line axis;
    double degrees;
};

// How a rose diagram's petals grow with their count: by area (the radius
// as the square root of the count), or by radius.
enum class RoseScale { area, linear };

// A rose diagram of the data sets' strikes and trends, drawn in place of
// the net, in bins of a whole number of degrees that divides 360.
struct RoseRequest {
    std::int32_t bin_degrees = 10;
    RoseScale scale = RoseScale::area;
};

// What a figure shows over its net, as asked for.
struct FigureRequest {
    Projection projection = Projection::equal_angle;
    // The hemisphere the data sets, cones, statistics' marks and contours
    // are drawn on (the net it is drawn with says so under it); the net is
    // the same for both, and orientations are named by their downward ends
    // on either.
    Hemisphere hemisphere = Hemisphere::lower;
    // The data sets in the order given, and the style given before any.
    std::vector<DataSet> data_sets;
    DataStyle common_style;
    bool grid = true;     // false: an overlay, the outer circle and its marks only
    // The net's lines; by default the rendering's pen, a light grey behind data.
    std::optional<Colour> net_colour;
    bool legend = false;
    // The legend's and the labels' type on paper, points.
    int font_points = default_font_points;
    bool girdle = false;  // the pi-girdle and fold axis of each data set of planes
    // The mean direction and its 95 % cone of each data set (of planes,
    // their poles').
    bool mean = false;
    // The densities contoured: of every data set together, of one alone.
    std::vector<ContourRequest> contours;
    std::vector<SmallCircle> small_circles;  // drawn in black over the data
    // A rose diagram in place of the net and everything drawn on it.
    std::optional<RoseRequest> rose;
};

// Built by build_figure and left where it was built: the statistics of
// many measurements are reckoned from its request on a thread of their own.
struct Figure {
    Figure() = default;
    Figure(const Figure&) = delete;
    Figure& operator=(const Figure&) = delete;

    FigureRequest request;
    std::vector<ContourFigure> contours;  // as asked for
    // Each data set's counts in the rose's bins, when a rose is asked for.
    std::vector<std::vector<std::int64_t>> rose_counts;
    // What the making of the data sets has to tell (pairs of planes left out).
    std::vector<std::string> notes;

    const std::vector<DataSet>& data_sets() const { return request.data_sets; }
    // Whether anything is drawn over the net: data, or the overlay's marks.
    bool has_overlay() const
    {
        return !request.data_sets.empty() || !request.small_circles.empty() || !request.grid;
    }
    // One a data set, named as the legend names it; waits for them where
    // they are still being reckoned, beside the drawing.
    const std::vector<OrientationStatistics>& statistics() const { return statistics_.get(); }

private:
    friend std::unique_ptr<const Figure> build_figure(FigureRequest request);
    void reckon_statistics();

    // Last, so that it is waited for before the request it is reckoned
    // from goes.
    std::shared_future<std::vector<OrientationStatistics>> statistics_;
};

// The figure of the data sets, once read: the derived data sets made and
// every data set turned (make_data_sets). Throws DataSetError for data sets
// that cannot be made and StatisticsError for contours that cannot be drawn.
std::unique_ptr<const Figure> build_figure(FigureRequest request);

// Draws the net of the step on the canvas as the rendering and the net's
// parameters say, and the figure over it on the net's hemisphere, with
// "upper hemisphere" under the net when it is the upper one and the
// caption under the net when one is given; or the rose diagram where the
// net would be, its outer ring the net's outer circle. On paper the legend
// goes where the place says. Returns the runtime's message when the
// drawing stops on an error, with what was drawn kept.
std::string draw_figure(Canvas& canvas, const Figure& figure, std::int32_t step, const Rendering& rendering,
                        const NetParams& net, const std::optional<std::string>& caption = std::nullopt,
                        const LegendPlace& legend_place = {});

// The colour the net's lines take, when not the rendering's pen's.
std::optional<Colour> net_colour(const Figure& figure);

// "Stereographic net, step 10°" (or "Equal-area net, …"); an overlay's
// "Overlay for the stereographic net"; a rose's "Rose diagram of strikes,
// bins 10°".
std::string figure_title(const Figure& figure, std::int32_t step);

// The legend's rows after the data sets': the statistics' figures drawn,
// with their values, then each density's levels.
std::vector<LegendRow> legend_rows(const Figure& figure);

// The legend and its rows.
Legend legend_of(const Figure& figure, const std::vector<LegendRow>& rows);

// How the rendering's millimetres (pixels on screen), its type height and
// the legend's come out in device units.
DeviceSizes device_sizes(const Rendering& rendering, const Figure& figure);

// The legend's and the labels' type: the rendering's, of the figure's size
// on paper.
Font legend_font(const Rendering& rendering, const Figure& figure);

// The caption's place, below the net and its labels (and below the
// hemisphere's note, where there is one), and the height the caption and
// the labels are reckoned with, in device units.
Point caption_place(const NetParams& net, int text_height);
int label_height(const Rendering& rendering);

// What a net whose data are seen on the upper hemisphere writes under it,
// and where: centred under the net, a type height below its labels, the
// top left of the text in device units.
inline constexpr std::string_view upper_hemisphere_note = "upper hemisphere";
Point hemisphere_note_place(const NetParams& net, int text_height);

// Whether the net writes its parallels' labels.
bool labelled(const NetParams& net);

}  // namespace morvo
