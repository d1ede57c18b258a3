/*
 * Draws nets onto a recording canvas and compares the recorded text operations with fixed strings,
 * counts and error messages. The helpers build screen or paper parameters, run the construction
 * and hand back what was recorded together with any error, so that a net cut short can be examined
 * too. Many checks index the list directly and so depend on the order of issue: 181 operations for
 * the outer circle, one for the centre mark, then meridians, then parallels. Others reduce the
 * list to numbers of curves and their labels, which a table of steps then checks.
 */
#include "net.h"
#include "renderings.h"
#include "recording_canvas.h"
#include "runtime_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace morvo;

namespace {

using Ops = std::vector<std::string>;

// The operations of one net, and the error that stopped it, if any.
struct Drawing {
    Ops ops;
    // Stays empty when the net was completed, which is why tests compare it with "" before looking
    // at the operations.
    std::string error;
};

Drawing draw(std::int32_t pas, const NetParams& params)
{
    // Declared outside the try block so that the operations issued before a throw can still be
    // read. Only RuntimeError is turned into text; other exceptions reach the test.
    RecordingCanvas canvas;
    Drawing d;
    try {
        draw_net(canvas, pas, params);
    } catch (const RuntimeError& e) {
        d.error = e.what();
    }
    d.ops = canvas.operations();
    return d;
}

Drawing screen(std::int32_t pas) { return draw(pas, screen_net(screen_radius, picture_width, picture_height)); }
// The parameters are built before draw is entered, so an error thrown by paper_net itself is not
// caught there and escapes to the caller.
Drawing paper(std::int32_t pas, double radius_cm) { return draw(pas, paper_net(radius_cm)); }

// Searching backwards from position 0 can only match at the start, so the rest of the string is
// not scanned.
bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

long count(const Ops& ops, const char* prefix)
{
    return std::count_if(ops.begin(), ops.end(), [&](const std::string& op) { return starts_with(op, prefix); });
}

bool contains(const Ops& ops, const std::string& op) { return std::find(ops.begin(), ops.end(), op) != ops.end(); }

// Counts the curves after the centre mark: a meridian opens with a bare
// move_to, a parallel with the move_to that follows its labels.
struct Shape {
    int meridians = 0;
    int parallels = 0;
    std::vector<std::string> labels;
};

// Starting at the ellipse leaves out the outer circle's own move_to. The count holds only for nets
// with labels and without ticks: an unlabelled parallel or a tick would be taken for a meridian.
Shape shape_of(const Ops& ops)
{
    Shape s;
    auto op = std::find_if(ops.begin(), ops.end(), [](const std::string& o) { return starts_with(o, "ellipse"); });
    bool after_label = false;
    for (; op != ops.end(); ++op) {
        if (starts_with(*op, "text_out")) {
            s.labels.push_back(op->substr(op->rfind(' ') + 1));
            // Stays set over several labels in a row, since a parallel may have two before its
            // single move_to.
            after_label = true;
        } else if (starts_with(*op, "move_to")) {
            (after_label ? s.parallels : s.meridians)++;
            after_label = false;
        }
    }
    return s;
}

TEST(ScreenNet, StepTenLandsOnTheKnownPixels)
{
    const Drawing d = screen(10);
    ASSERT_EQ(d.error, "");
    const Ops& ops = d.ops;
    EXPECT_EQ(ops[0], "move_to 640 340");
    EXPECT_EQ(ops[1], "line_to 640 350");
    EXPECT_EQ(ops[180], "line_to 640 340");
    EXPECT_EQ(ops[181], "ellipse 336 336 344 344");
    EXPECT_EQ(ops[182], "move_to 350 42");  // meridian of tilt 10
    // A meridian runs from -88 to 88 degrees, 177 points, so its last is 176 operations after its
    // move_to.
    EXPECT_EQ(ops[182 + 176], "line_to 350 638");

    // 180 for the circle, 17 meridians of 176 and 19 parallels of 180: 180 + 2992 + 3420 = 6592.
    EXPECT_EQ(count(ops, "line_to"), 6592);
    // Two labels for each of the 19 parallels, less one because 180 is labelled once.
    EXPECT_EQ(count(ops, "text_out"), 37);

    const Ops labels = {"text_out 335 645 0",   "text_out 389 640 10", "text_out 281 640 10",
                        "text_out 645 335 90",  "text_out 25 335 90",  "text_out 640 281 100",
                        "text_out 22 281 100", "text_out 335 25 180"};
    for (const auto& label : labels)
        EXPECT_TRUE(contains(ops, label)) << label;
    // The label of 0 sits on the vertical axis, so its mirrored copy falls on the same place and
    // the same operation is issued twice.
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "text_out 335 645 0"), 2);
    EXPECT_EQ(count(ops, "text_out 335 25 180"), 1);

    // The parallel of 10 degrees, from the right side to the left.
    const auto first = std::find(ops.begin(), ops.end(), "text_out 281 640 10") + 1;
    // The second label of 10 directly precedes the parallel's move_to. The ends lie 52 pixels
    // either side of the centre: 340 + 52 = 392 and 340 - 52 = 288.
    EXPECT_EQ(*first, "move_to 392 635");
    EXPECT_EQ(*(first + 180), "line_to 288 635");
}

TEST(ScreenNet, StepOneIssuesEverySegment)
{
    const Drawing d = screen(1);
    EXPECT_EQ(d.error, "");
    // 180 + 179 meridians of 176 + 181 parallels of 180 = 64264.
    EXPECT_EQ(count(d.ops, "line_to"), 64264);
}

struct ShapeCase {
    std::int32_t pas;
    int meridians;
    int parallels;
    std::vector<std::string> labels;
};

class ScreenNetShape : public testing::TestWithParam<ShapeCase> {};

TEST_P(ScreenNetShape, HasTheMeridiansParallelsAndLabelsOfItsStep)
{
    const ShapeCase& c = GetParam();
    const Drawing d = screen(c.pas);
    ASSERT_EQ(d.error, "");
    const Shape s = shape_of(d.ops);
    EXPECT_EQ(s.meridians, c.meridians);
    EXPECT_EQ(s.parallels, c.parallels);
    EXPECT_EQ(s.labels, c.labels);
}

// 180 / 7 truncates to 25, so the last parallel is 175. As 180 is never reached, each value
// appears twice.
std::vector<std::string> step_seven_labels()
{
    std::vector<std::string> labels;
    for (int v = 0; v <= 175; v += 7) {
        labels.push_back(std::to_string(v));
        labels.push_back(std::to_string(v));
    }
    return labels;
}

// The cases surround the places where 180 / pas changes: 90 gives 2, hence one meridian and three
// parallels; 91 to 180 give 1, hence no meridian and two parallels; 181 and -181 truncate to 0 and
// leave the parallel of 0; -180 gives -1 and leaves nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, ScreenNetShape,
    testing::Values(ShapeCase{7, 24, 26, step_seven_labels()},
                    ShapeCase{90, 1, 3, {"0", "0", "90", "90", "180"}},
                    ShapeCase{91, 0, 2, {"0", "0", "91", "91"}},
                    ShapeCase{179, 0, 2, {"0", "0", "179", "179"}},
                    ShapeCase{180, 0, 2, {"0", "0", "180"}},
                    ShapeCase{181, 0, 1, {"0", "0"}},
                    ShapeCase{2147483647, 0, 1, {"0", "0"}},
                    ShapeCase{-1, 0, 0, {}},
                    ShapeCase{-180, 0, 0, {}},
                    ShapeCase{-181, 0, 1, {"0", "0"}},
                    ShapeCase{-2147483647 - 1, 0, 1, {"0", "0"}}),
    [](const testing::TestParamInfo<ShapeCase>& info) {
        const auto pas = info.param.pas;
        // Widened before the sign is turned, since the negative of the lowest 32-bit value does
        // not fit in 32 bits. The sign is spelled out because test names cannot hold a minus.
        return (pas < 0 ? "minus_" : "") + std::to_string(pas < 0 ? -static_cast<long long>(pas) : pas);
    });

TEST(ScreenNet, StepNinetyHasTheVerticalDiameterAsItsMeridian)
{
    const Ops ops = screen(90).ops;
    // It stops two degrees short of each pole: 300 tan 44 degrees.
    EXPECT_EQ(ops[182], "move_to 340 50");
    EXPECT_EQ(ops[182 + 176], "line_to 340 630");
}

TEST(ScreenNet, StepZeroStopsAfterTheCentreMark)
{
    const Drawing d = screen(0);
    EXPECT_EQ(d.error, "Division by zero");
    // One move_to, 180 line_to and the ellipse come before the step is first divided by.
    ASSERT_EQ(d.ops.size(), 182u);
    EXPECT_EQ(d.ops.back(), "ellipse 336 336 344 344");
}

TEST(ScreenNet, ASecondPlotOnTheSameCanvasRepeatsTheFirst)
{
    // Nothing of one plot carries over to the next on the same surface: not
    // the wider pens of a styled net (its ticks come last, two pixels wide),
    // nor anything the construction might keep between calls.
    NetParams net = screen_net(screen_radius, picture_width, picture_height);
    net.style = {.major = 10, .minor_width = 2, .major_width = 3, .labels = Labels::all, .ticks = true};
    RecordingCanvas canvas;
    plot(canvas, 7, screen_rendering(), net);
    // A copy, because the canvas goes on recording during the second plot.
    const Ops first = canvas.operations();
    ASSERT_EQ(first.front(), "rectangle 1 1 679 679");  // the wipe, with the one-pixel pen
    plot(canvas, 7, screen_rendering(), net);
    const Ops second(canvas.operations().begin() + static_cast<long>(first.size()), canvas.operations().end());

    // The second wipes with the one-pixel pen again, then draws the same net.
    Ops expected = first;
    // A fresh canvas needs no pen change before the wipe, but the first plot leaves the ticks'
    // two-pixel pen behind, so the second has this one extra operation in front.
    expected.insert(expected.begin(), "pen_width 1");
    EXPECT_EQ(second, expected);
}

TEST(PaperNet, DefaultsLandOnTheKnownDeviceUnits)
{
    const Drawing d = paper(10, 8);
    ASSERT_EQ(d.error, "");
    const Ops& ops = d.ops;
    EXPECT_EQ(ops[0], "move_to 2118 1235");
    EXPECT_EQ(ops[181], "ellipse 1167 1225 1187 1245");
    const Ops labels = {"text_out 1162 2197 0",   "text_out 1331 2182 10",  "text_out 988 2182 10",
                        "text_out 2139 1220 90",  "text_out 180 1220 90",   "text_out 2124 1051 100",
                        "text_out 185 1051 100", "text_out 1162 243 180"};
    for (const auto& label : labels)
        EXPECT_TRUE(contains(ops, label)) << label;
    EXPECT_EQ(count(ops, "text_out 1162 2197 0"), 1);
    // Both 0 and 180 are labelled once here, so 19 parallels give 2 * 19 - 2 = 36 labels, one
    // fewer than on the screen.
    EXPECT_EQ(count(ops, "text_out"), 36);

    const Shape s = shape_of(ops);
    EXPECT_EQ(s.meridians, 17);
    EXPECT_EQ(s.parallels, 19);
}

TEST(PaperNet, RadiusFiveIsCentredAtItsMargin)
{
    const Ops ops = paper(10, 5).ops;
    EXPECT_EQ(ops[0], "move_to 1412 1235");  // centre 824, radius 588
    EXPECT_EQ(ops[181], "ellipse 814 1225 834 1245");
}

TEST(PaperNet, StepNinetyLabelsZeroAndOneEightyOnce)
{
    const Drawing d = paper(90, 8);
    ASSERT_EQ(d.error, "");
    const Shape s = shape_of(d.ops);
    EXPECT_EQ(s.meridians, 1);
    EXPECT_EQ(s.labels, (std::vector<std::string>{"0", "90", "90", "180"}));
}

TEST(PaperNet, NegativeRadiusTurnsTheNetHalfATurn)
{
    const Drawing d = paper(10, -3);
    ASSERT_EQ(d.error, "");
    const NetParams net = paper_net(-3);
    // The centre moves with the radius: 1177 for 8, 824 for 5, 235 for 0, and here past the left
    // edge of the coordinates.
    EXPECT_EQ(net.centre.x, -118);
    EXPECT_EQ(d.ops[0], "move_to -471 1235");  // left of the centre

    // The parallel of 90 degrees starts on the left; its first label lies
    // inside the circle on the right.
    const auto label = std::find_if(d.ops.begin(), d.ops.end(),
                                    [](const std::string& o) { return o.ends_with(" 90"); });
    ASSERT_NE(label, d.ops.end());
    // The label ring is negative as well, so the start at 180 degrees puts the label 318 to the
    // right of the centre, within the circle's 353; 15 is the text's left offset. The blank in "
    // 90" keeps a coordinate such as 1190 from matching.
    EXPECT_EQ(*label, "text_out " + std::to_string(-118 + 318 - 15) + " 1220 90");
}

TEST(PaperNet, ZeroRadiusStopsAtTheFirstProjection)
{
    const Drawing d = paper(10, 0);
    // With radius 0 every depth is 0 too, so the projection factor becomes 0 / 0. The circle and
    // the mark need no projection and are already recorded.
    EXPECT_EQ(d.error, "Invalid floating point operation");
    ASSERT_EQ(d.ops.size(), 182u);
    EXPECT_EQ(d.ops[0], "move_to 235 1235");
    EXPECT_EQ(d.ops[180], "line_to 235 1235");

    // Without meridians or parallels there is no projection to fail.
    EXPECT_EQ(paper(-10, 0).error, "");
}

TEST(PaperNet, RadiiBeyondTheWholeNumberRangeGiveAnError)
{
    // The two radii lie on either side of the largest one whose parameters still fit.
    EXPECT_THROW(paper_net(18251700), RuntimeError);
    EXPECT_NO_THROW(paper_net(18251500));
    // The centre still fits, but the points to its right do not.
    const Drawing d = paper(10, 12000000);
    // At about 117.7 units per centimetre the centre lies near 1.41 thousand million and the
    // circle's first point near 2.82, above the limit of 2147483647, so not even the first move_to
    // is recorded.
    EXPECT_EQ(d.error, "Integer overflow");
    EXPECT_TRUE(d.ops.empty());
}

}  // namespace
