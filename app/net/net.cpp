/*
 * Computes the curves of a net as points in units of its radius, rounds them to integer device
 * points and draws them on a canvas as runs of short chords. draw_net runs the drawing steps in
 * order; they share one NetParams, and curves on the sphere pass through project_to_device while
 * flat ones go straight to to_device. The canvas's pen carries over between steps: a styled net
 * sets its width as it goes, a plain one leaves it alone. The two builders supply the same kind of
 * parameters in pixels or in centimetres.
 */
#include "net.h"

#include "arithmetic.h"

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace morvo {
namespace {

// The rounded constant makes 180 degrees about 3.141597, slightly more than pi; an exact factor
// could move device points.
constexpr double radians_per_degree = 1.0 / DEGRES_PAR_RADIAN;

double radians(std::int32_t degrees) { return degrees * radians_per_degree; }

Point to_device(const NetParams& net, PlanePoint p)
{
    // The offset is rounded before the centre is added, so moving the centre shifts the net
    // without changing its shape. At scale 1, u = 150.4 about a centre of 340 gives 490.
    return {checked_add(net.centre.x, round_to_int(p.u * net.scale)),
            checked_add(net.centre.y, round_to_int(p.v * net.scale))};
}

Point project_to_device(const NetParams& net, double x, double y, double z)
{
    return to_device(net, project(net.projection, x, y, z, net.radius));
}

// Whether the lines are told apart by their pens; a net without its grid
// is styled no more for that.
bool styled(const NetParams& net)
{
    // Comparing whole styles means a field added to NetStyle counts as styling by itself. Changing
    // only the labels is enough to make a net styled.
    NetStyle plain;
    plain.grid = net.style.grid;
    return !(net.style == plain);
}

// The test for a positive major comes first and keeps the remainder from dividing by 0. With major
// = 10, angles 0 and 20 are major and 25 is not.
bool is_major(const NetStyle& style, std::int32_t angle) { return style.major > 0 && angle % style.major == 0; }

// The pen for a line at a whole-degree angle, where the net is styled.
void use_pen_for(Canvas& canvas, const NetParams& net, std::int32_t angle)
{
    if (styled(net))
        canvas.pen.width = is_major(net.style, angle) ? net.style.major_width : net.style.minor_width;
}

void draw_outer_circle(Canvas& canvas, const NetParams& net)
{
    // The outer circle and the centre mark are the net's frame: major.
    if (styled(net))
        canvas.pen.width = net.style.major > 0 ? net.style.major_width : net.style.minor_width;
    const double r = net.radius;
    canvas.move_to(checked_add(net.centre.x, round_to_int(r * net.scale)), net.centre.y);
    // 180 chords of 2 degrees; the last ends at 360 and closes the circle. At a radius of 300
    // pixels the excess in radians() is under 0.003 pixel and rounds away.
    for (std::int32_t i = 1; i <= 180; ++i) {
        const double a = radians(2 * i);
        const Point p = to_device(net, {r * std::cos(a), r * std::sin(a)});
        canvas.line_to(p.x, p.y);
    }
}

void draw_centre_mark(Canvas& canvas, const NetParams& net)
{
    const int m = net.mark_half_size;
    const Point c = net.centre;
    canvas.ellipse(checked_sub(c.x, m), checked_sub(c.y, m), checked_add(c.x, m), checked_add(c.y, m));
}

// Every meridian passes through the same latitudes a = -88 .. 88 degrees;
// their sines and cosines are computed once per plot.
constexpr int meridian_points = 177;

void draw_meridians(Canvas& canvas, std::int32_t pas, const NetParams& net)
{
    // The meridians at 0 and 180 would fall on the outer circle, so they are left out: a step of
    // 10 gives 17, from 10 to 170. A step of 180 or more, or a negative one, draws none.
    const std::int32_t count = int_div(180, pas) - 1;
    if (count <= 0)
        return;
    const double r = net.radius;
    std::array<double, meridian_points> x0s;
    std::array<double, meridian_points> y0s;
    for (int i = 0; i < meridian_points; ++i) {
        // Index 0 is latitude -88, index 88 the equator and index 176 latitude 88, so the lines
        // stop 2 degrees short of the poles.
        x0s[i] = r * std::cos(radians(i - 88));
        y0s[i] = r * std::sin(radians(i - 88));
    }
    for (std::int32_t j = 1; j <= count; ++j) {
        use_pen_for(canvas, net, j * pas);
        // Each meridian is the same semicircle turned about the y axis, so y stays as it is and
        // only x and z depend on the tilt.
        const double tilt = radians(j * pas);
        const double cos_tilt = std::cos(tilt);
        const double sin_tilt = std::sin(tilt);
        for (int i = 0; i < meridian_points; ++i) {
            const double x0 = x0s[i];
            const Point p = project_to_device(net, x0 * cos_tilt, y0s[i], x0 * sin_tilt);
            if (i == 0)
                canvas.move_to(p.x, p.y);
            else
                canvas.line_to(p.x, p.y);
        }
    }
}

void draw_labels(Canvas& canvas, const NetParams& net, Point on_circle, std::int32_t value)
{
    const Point c = net.centre;
    // Only the direction of the point counts; the distance comes from label_ring. On the 680-pixel
    // screen net, a point at (640, 340) gives theta 0 and an anchor at (650, 340), so the text
    // goes to (645, 335) and its mirror image for 90 to (25, 335).
    const double theta = std::atan2(checked_sub(on_circle.y, c.y), checked_sub(on_circle.x, c.x));
    const std::int32_t along = round_to_int(std::cos(theta) * net.label_ring);
    const std::int32_t lx = checked_add(c.x, along);
    const std::int32_t ly = checked_add(c.y, round_to_int(std::sin(theta) * net.label_ring));
    const std::string text = std::to_string(value);

    canvas.text_out(checked_sub(lx, net.right_label.left), checked_sub(ly, net.right_label.up), text);

    const bool mirrored = value != 180 && (value != 0 || net.mirror_zero_label);
    if (mirrored) {
        const LabelOffset& offset = value >= 100 ? net.mirrored_label_hundreds : net.mirrored_label;
        const std::int32_t mirror_x = checked_sub(c.x, along);
        canvas.text_out(checked_sub(mirror_x, offset.left), checked_sub(ly, offset.up), text);
    }
}

// Every parallel runs through the same longitudes t = 0 .. 180 degrees.
constexpr int parallel_points = 181;

void draw_parallels(Canvas& canvas, std::int32_t pas, const NetParams& net)
{
    // Both ends are included: a step of 10 gives 19 parallels, 0 to 180, and a step above 180 only
    // the one at 0. The parallels at 0 and 180 shrink to almost a point but still take labels.
    const std::int32_t count = int_div(180, pas);
    if (count < 0)
        return;
    std::array<double, parallel_points> cos_t;
    std::array<double, parallel_points> sin_t;
    for (int t = 0; t < parallel_points; ++t) {
        cos_t[t] = std::cos(radians(t));
        sin_t[t] = std::sin(radians(t));
    }
    const double r = net.radius;
    for (std::int32_t f = 0; f <= count; ++f) {
        const std::int32_t value = f * pas;
        use_pen_for(canvas, net, value);
        const bool labelled = net.style.labels == Labels::all
                              || (net.style.labels == Labels::major && is_major(net.style, value));
        const double phi = radians(value);
        // A parallel is a circle about the y axis: at 30 degrees its radius rho is about half of r
        // and its height y about 0.866 of r.
        const double rho = r * std::sin(phi);
        const double y = r * std::cos(phi);
        for (int t = 0; t < parallel_points; ++t) {
            const Point p = project_to_device(net, rho * cos_t[t], y, rho * sin_t[t]);
            // The label hangs on the first point, where z is 0. move_to follows the text, so the
            // line starts at p whatever position the text left.
            if (t == 0) {
                if (labelled)
                    draw_labels(canvas, net, p, value);
                canvas.move_to(p.x, p.y);
            } else {
                canvas.line_to(p.x, p.y);
            }
        }
    }
}

// Ticks on the outer circle every degree, pointing inward: longer every 5
// and every 10 degrees, as fractions of the radius.
void draw_ticks(Canvas& canvas, const NetParams& net)
{
    if (styled(net))
        canvas.pen.width = net.style.minor_width;
    const double r = net.radius;
    for (std::int32_t degree = 0; degree < 360; ++degree) {
        // Multiples of 10 are also multiples of 5, so they are tested first. At a radius of 300
        // pixels the ticks are 15, 9 and 4.5 pixels long.
        const double length = degree % 10 == 0 ? 0.05 : degree % 5 == 0 ? 0.03 : 0.015;
        const double a = radians(degree);
        const Point outer = to_device(net, {r * std::cos(a), r * std::sin(a)});
        const Point inner = to_device(net, {r * (1 - length) * std::cos(a), r * (1 - length) * std::sin(a)});
        canvas.move_to(outer.x, outer.y);
        canvas.line_to(inner.x, inner.y);
    }
}

// An overlay's marks, to lay it on a printed net: a cross at the centre,
// which no datum is taken for, and short marks outside the circle at N, E,
// S and W.
void draw_overlay_marks(Canvas& canvas, const NetParams& net)
{
    const int m = net.mark_half_size;
    const Point c = net.centre;
    canvas.move_to(checked_sub(c.x, m), c.y);
    canvas.line_to(checked_add(c.x, m + 1), c.y);
    canvas.move_to(c.x, checked_sub(c.y, m));
    canvas.line_to(c.x, checked_add(c.y, m + 1));
    // No pen is set for these marks, so they keep the width the outer circle was drawn with. They
    // reach out to 1.05 of the radius, 15 pixels at 300.
    const double r = net.radius;
    for (std::int32_t degree = 0; degree < 360; degree += 90) {
        const double a = radians(degree);
        const Point inner = to_device(net, {r * std::cos(a), r * std::sin(a)});
        const Point outer = to_device(net, {r * 1.05 * std::cos(a), r * 1.05 * std::sin(a)});
        canvas.move_to(inner.x, inner.y);
        canvas.line_to(outer.x, outer.y);
    }
}

void draw_azimuth_labels(Canvas& canvas, const NetParams& net)
{
    for (const AzimuthLabel& label : azimuth_labels(net))
        canvas.text_out(label.x, label.y, label.text);
}

}  // namespace

std::vector<AzimuthLabel> azimuth_labels(const NetParams& net)
{
    // A label's size is reckoned from the parallels' label offsets, which
    // are about half the type's height.
    const double half_height = net.right_label.up;
    const double digit_width = 1.2 * half_height;
    // The absolute value keeps the labels outside the circle even for a negative radius or scale.
    const double ring = std::abs(net.radius * net.scale) + half_height;
    std::vector<AzimuthLabel> labels;
    for (std::int32_t azimuth = 0; azimuth < 360; azimuth += 30) {
        std::string text = std::to_string(azimuth);
        const double half_width = digit_width * static_cast<double>(text.size()) / 2;
        const double east = std::sin(radians(azimuth)), north = std::cos(radians(azimuth));
        // Out far enough that the text's box clears the circle.
        const double out = ring + std::abs(east) * half_width + std::abs(north) * half_height;
        // The text is moved only after its length has been used for half_width. On the 680-pixel
        // screen net, azimuth 90 has half_width 6 and out 311, which puts the box at (645, 335).
        labels.push_back({std::move(text), round_to_int(net.centre.x + east * out - half_width),
                          round_to_int(net.centre.y - north * out - half_height), 2 * half_width, 2 * half_height});
    }
    return labels;
}

NetParams screen_net(int radius, int width, int height)
{
    return {.radius = static_cast<double>(radius),
            .scale = 1.0,
            .centre = {width / 2, height / 2},
            .mark_half_size = 4,
            .label_ring = radius + 10.0,
            .right_label = {5, 5},
            .mirrored_label = {5, 5},
            .mirrored_label_hundreds = {13, 5},
            .mirror_zero_label = true};
}

NetParams paper_net(double radius_cm)
{
    // For a radius of 8 cm the centre is (1177, 1235), rounded from 1176.6 and 1235.43.
    return paper_net(radius_cm, {round_to_int(echelle * (radius_cm + 2)), round_to_int(echelle * 10.5)});
}

NetParams paper_net(double radius_cm, Point centre)
{
    // The radius stays in centimetres, but label_ring is in device units and so is multiplied by
    // echelle here.
    return {.radius = radius_cm,
            .scale = echelle,
            .centre = centre,
            .mark_half_size = 10,
            .label_ring = (radius_cm + 0.3) * echelle,
            .right_label = {15, 15},
            .mirrored_label = {20, 15},
            .mirrored_label_hundreds = {30, 15},
            .mirror_zero_label = false};
}

void draw_net(Canvas& canvas, std::int32_t pas, const NetParams& params)
{
    draw_outer_circle(canvas, params);
    // Only the grid branch reads pas, so the step has no effect on an overlay.
    if (params.style.grid) {
        draw_centre_mark(canvas, params);
        draw_meridians(canvas, pas, params);
        draw_parallels(canvas, pas, params);
    } else {
        draw_overlay_marks(canvas, params);
    }
    if (params.style.ticks)
        draw_ticks(canvas, params);
    if (params.style.labels == Labels::azimuth)
        draw_azimuth_labels(canvas, params);
}

}  // namespace morvo
