// The net computed point by point with every sine and cosine taken where it
// is used, as the plainest reading of the geometry: the construction must
// issue exactly these operations for every step.
#include "arithmetic.h"
#include "net.h"
#include "renderings.h"
#include "recording_canvas.h"
#include "runtime_error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using namespace morvo;

namespace {

// Returns the expected operations in the order they must be issued: outer circle, centre mark,
// meridians, then parallels with their labels. The step must not be zero, since 180 is divided by
// it below.
std::vector<std::string> reference_net(std::int32_t pas, const NetParams& n)
{
    std::vector<std::string> ops;
    auto rad = [](double degrees) { return degrees * (1.0 / DEGRES_PAR_RADIAN); };
    // Only the scaled offset from the centre is rounded; the centre is added afterwards.
    auto point = [&](double u, double v) {
        return std::to_string(n.centre.x + round_to_int(u * n.scale)) + ' '
               + std::to_string(n.centre.y + round_to_int(v * n.scale));
    };
    auto projected = [&](double x, double y, double z) {
        // Depth draws a point towards the centre: at z = 0 the factor is 1, at z = radius it is
        // one half.
        const double k = n.radius / (z + n.radius);
        return point(x * k, y * k);
    };
    const double r = n.radius;
    ops.push_back("move_to " + point(r, 0));
    for (int i = 1; i <= 180; ++i)
        ops.push_back("line_to " + point(r * std::cos(rad(2 * i)), r * std::sin(rad(2 * i))));
    const int m = n.mark_half_size;
    ops.push_back("ellipse " + std::to_string(n.centre.x - m) + ' ' + std::to_string(n.centre.y - m) + ' '
                  + std::to_string(n.centre.x + m) + ' ' + std::to_string(n.centre.y + m));
    // Integer division truncates: step 7 gives 25 - 1 = 24 meridians, step 91 gives none, and a
    // negative step keeps the bound below 1.
    for (int j = 1; j <= 180 / pas - 1; ++j) {
        const double t = rad(j * pas);
        for (int a = -88; a <= 88; ++a) {
            const double x0 = r * std::cos(rad(a)), y0 = r * std::sin(rad(a));
            ops.push_back((a == -88 ? "move_to " : "line_to ") + projected(x0 * std::cos(t), y0, x0 * std::sin(t)));
        }
    }
    // The count starts at 0, so a step beyond 180 either way still gives the parallel of 0, while
    // steps from -180 to -1 give none.
    for (int f = 0; f <= 180 / pas; ++f) {
        const int value = f * pas;
        const double rho = r * std::sin(rad(value)), y = r * std::cos(rad(value));
        for (int t = 0; t <= 180; ++t) {
            const std::string p = projected(rho * std::cos(rad(t)), y, rho * std::sin(rad(t)));
            if (t > 0) {
                ops.push_back("line_to " + p);
                continue;
            }
            // The label's angle comes from the rounded point, read back from its text: stoi stops
            // at the blank for x and skips it for y. The unrounded values could place a label one
            // unit off.
            const int px = std::stoi(p), py = std::stoi(p.substr(p.find(' ')));
            const double theta = std::atan2(py - n.centre.y, px - n.centre.x);
            const int along = round_to_int(std::cos(theta) * n.label_ring);
            const int ly = n.centre.y + round_to_int(std::sin(theta) * n.label_ring);
            const std::string text = std::to_string(value);
            // On the screen net, value 10 starts 52 across and 295 along y from the centre, an
            // angle of 80 degrees. A ring of 310 gives along = 54, so the text goes to x = 340 +
            // 54 - 5 = 389.
            ops.push_back("text_out " + std::to_string(n.centre.x + along - n.right_label.left) + ' '
                          + std::to_string(ly - n.right_label.up) + ' ' + text);
            if (value != 180 && (value != 0 || n.mirror_zero_label)) {
                const LabelOffset& o = value >= 100 ? n.mirrored_label_hundreds : n.mirrored_label;
                ops.push_back("text_out " + std::to_string(n.centre.x - along - o.left) + ' '
                              + std::to_string(ly - o.up) + ' ' + text);
            }
            ops.push_back("move_to " + p);
        }
    }
    return ops;
}

TEST(NetConstruction, IssuesTheOperationsOfThePlainGeometryForEveryStep)
{
    for (const NetParams& params : {screen_net(screen_radius, picture_width, picture_height), paper_net(8), paper_net(-3), paper_net(0.5)}) {
        // Running to 200 both ways includes quotients that truncate to zero.
        for (std::int32_t pas = -200; pas <= 200; ++pas) {
            if (pas == 0)
                continue;
            RecordingCanvas canvas;
            draw_net(canvas, pas, params);
            ASSERT_EQ(canvas.operations(), reference_net(pas, params)) << "step " << pas;
        }
    }
}

}  // namespace
