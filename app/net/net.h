#pragma once

// The stereographic (equal-angle) net: outer circle, centre mark, meridians
// and labelled parallels, drawn as it is computed onto a canvas.

#include "canvas.h"
#include "projection.h"

#include <cstdint>
#include <string>
#include <vector>

namespace morvo {

// Degrees per radian as the net has always used it (not 180/pi): the
// device points of the net depend on it.
inline constexpr double DEGRES_PAR_RADIAN = 57.2957;

// Which labels the net writes: its parallels' (all, or the major ones'),
// none, or azimuths round the outer circle every 30 degrees.
enum class Labels { all, major, none, azimuth };

// How the lines of a net are told apart. The plain net has none of it and
// draws with whatever pen the canvas has.
struct NetStyle {
    std::int32_t major = 0;  // degrees: lines whose angle is a multiple take the major pen; 0, none
    int minor_width = 1;     // pen widths, device units
    int major_width = 1;
    Labels labels = Labels::all;
    bool ticks = false;      // on the outer circle, every degree
    // Meridians and parallels; without them, an overlay: the outer circle,
    // a cross at the centre and short marks outside N, E, S and W.
    bool grid = true;
    friend bool operator==(const NetStyle&, const NetStyle&) = default;
};

// Where a label is written relative to its anchor on the label ring.
struct LabelOffset {
    int left;
    int up;
};

struct NetParams {
    double radius;            // R, in the rendering's unit
    double scale;             // device units per unit of R
    Point centre;             // device centre of the net
    int mark_half_size;       // of the centre mark, device units
    double label_ring;        // distance of the label anchors from the centre, device units
    LabelOffset right_label;
    LabelOffset mirrored_label;           // values below 100
    LabelOffset mirrored_label_hundreds;  // values of 100 or more
    bool mirror_zero_label;   // whether "0" is written on the left too
    Projection projection = Projection::equal_angle;
    NetStyle style = {};
    // The hemisphere the data drawn over the net are seen on; the net's own
    // lines and labels are the same for both.
    Hemisphere hemisphere = Hemisphere::lower;
};

// The picture's net: radius 300 pixels, centred in a width x height bitmap.
NetParams screen_net(int radius, int width, int height);

// Device units per centimetre on the printed page.
inline constexpr double echelle = 117.66;

// An azimuth of the outer circle's labels, 0 to 330 every 30 degrees
// clockwise from north: its text, the top left of its box, device units,
// and the box's size, each centred just outside the outer circle.
struct AzimuthLabel {
    std::string text;
    int x;
    int y;
    double width;
    double height;
};
std::vector<AzimuthLabel> azimuth_labels(const NetParams& net);

// The printed net for a radius in centimetres: its centre lies radius + 2 cm
// from the left of the printable area and 10.5 cm from its top.
NetParams paper_net(double radius_cm);
// The same net with its centre elsewhere on the page, in device units.
NetParams paper_net(double radius_cm, Point centre);

// Draws the net with a step of pas degrees, then the ticks and azimuths its
// style asks for; a style without its grid draws the overlay's marks in
// place of the meridians and parallels. Throws
// RuntimeError on a step of 0 (after the outer circle and the centre mark)
// and on arithmetic that the runtime refuses.
void draw_net(Canvas& canvas, std::int32_t pas, const NetParams& params);

}  // namespace morvo
