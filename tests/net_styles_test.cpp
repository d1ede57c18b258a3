// The equal-area net and the styled net: the same construction with the
// Lambert factor, the major and minor pens, the labels chosen, the ticks.
#include "net.h"
#include "recording_canvas.h"
#include "renderings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

using namespace morvo;

namespace {

using Ops = std::vector<std::string>;

Ops trace(std::int32_t pas, const NetParams& net)
{
    RecordingCanvas canvas;
    draw_net(canvas, pas, net);
    return canvas.operations();
}

NetParams screen(Projection projection, NetStyle style = {})
{
    NetParams net = screen_net(screen_radius, picture_width, picture_height);
    net.projection = projection;
    net.style = style;
    return net;
}

// The polylines of a trace, each a move_to and the line_to that follow it.
std::vector<std::vector<Point>> polylines(const Ops& ops)
{
    std::vector<std::vector<Point>> lines;
    for (const std::string& op : ops) {
        std::istringstream words(op);
        std::string name;
        Point p;
        words >> name >> p.x >> p.y;
        if (name == "move_to")
            lines.push_back({p});
        else if (name == "line_to")
            lines.back().push_back(p);
    }
    return lines;
}

TEST(EqualArea, TheFactorIsTheSquareRootOfTheStereographicOne)
{
    // On the outer circle (z = 0) both give the point itself.
    EXPECT_DOUBLE_EQ(equal_area_projection(300, 0, 0, 300).u, 300);
    // At 60 degrees from the centre: sqrt(300 / 450) against 300 / 450.
    const PlanePoint area = equal_area_projection(150, 0, 259.8076211353316, 300);
    const PlanePoint angle = projection(150, 0, 259.8076211353316, 300);
    EXPECT_NEAR(area.u, 150 * std::sqrt(300 / 559.8076211353316), 1e-9);
    EXPECT_NEAR(angle.u, 150 * 300 / 559.8076211353316, 1e-9);
}

TEST(EqualArea, PointsOfTheNetAgainstFiguresWorkedByHand)
{
    const auto area = polylines(trace(30, screen(Projection::equal_area)));
    const auto angle = polylines(trace(30, screen(Projection::equal_angle)));
    // The outer circle, then meridians of tilt 30 to 150, then parallels.
    ASSERT_EQ(area.size(), 1u + 5u + 7u);
    EXPECT_EQ(area[0], angle[0]);

    // The meridian of tilt 90 at latitude 30: y0 = 150, z = 259.81, so
    // v = 150 * sqrt(300 / 559.81) = 109.8 against 80.4 stereographic; at
    // latitude 60: 259.81 * sqrt(300 / 450) = 212.1 against 173.2.
    const auto& meridian_90 = area[3];
    EXPECT_EQ(meridian_90[88 + 30], (Point{340, 340 + 110}));
    EXPECT_EQ(angle[3][88 + 30], (Point{340, 340 + 80}));
    EXPECT_EQ(meridian_90[88 + 60], (Point{340, 340 + 212}));
    EXPECT_EQ(angle[3][88 + 60], (Point{340, 340 + 173}));

    // The parallel of 60 degrees: rho = 259.81, y = 150. At t = 0 it meets
    // the outer circle where the stereographic one does; at t = 90,
    // z = 259.81 and v = 150 * sqrt(300 / 559.81) = 109.8.
    const auto& parallel_60 = area[6 + 2];
    EXPECT_EQ(parallel_60[0], angle[6 + 2][0]);
    EXPECT_EQ(parallel_60[0], (Point{340 + 260, 340 + 150}));
    EXPECT_EQ(parallel_60[90], (Point{340, 340 + 110}));
    // The horizontal diameter at t = 30 and 60: u = 259.81 * sqrt(300 / 450)
    // = 212.1 and 150 * sqrt(300 / 559.81) = 109.8.
    const auto& parallel_90 = area[6 + 3];
    EXPECT_EQ(parallel_90[30], (Point{340 + 212, 340}));
    EXPECT_EQ(parallel_90[60], (Point{340 + 110, 340}));
}

TEST(NetStyle, MajorLinesAndChosenLabelsChangeOnlyPensAndLabels)
{
    const Ops plain = trace(2, screen(Projection::equal_angle));
    const Ops styled = trace(2, screen(Projection::equal_angle,
                                       {.major = 10, .minor_width = 1, .major_width = 2, .labels = Labels::major}));
    const auto without = [](const Ops& ops, const char* prefix) {
        Ops kept;
        for (const std::string& op : ops)
            if (op.rfind(prefix, 0) != 0)
                kept.push_back(op);
        return kept;
    };
    const auto labels_of = [](const Ops& ops) {
        Ops labels;
        for (const std::string& op : ops)
            if (op.rfind("text_out", 0) == 0)
                labels.push_back(op);
        return labels;
    };
    EXPECT_EQ(without(without(styled, "pen_width"), "text_out"), without(plain, "text_out"));
    Ops major_labels;
    for (const std::string& label : labels_of(plain)) {
        const int value = std::stoi(label.substr(label.find_last_of(' ') + 1));
        if (value % 10 == 0)
            major_labels.push_back(label);
    }
    EXPECT_EQ(labels_of(styled), major_labels);

    // The frame and every tenth line take the major pen, the others the minor.
    const auto first = std::find(styled.begin(), styled.end(), "pen_width 2");
    EXPECT_EQ(first - styled.begin(), 1);  // right after the circle's move_to
    EXPECT_EQ(std::count(styled.begin(), styled.end(), "pen_width 2"),
              1 + 17 + 19);  // the frame, meridians 10..170 and parallels 0..180, each after a minor one
    const Ops none = trace(2, screen(Projection::equal_angle, {.labels = Labels::none}));
    EXPECT_TRUE(labels_of(none).empty());
    EXPECT_EQ(without(none, "text_out"), without(plain, "text_out"));
}

TEST(NetStyle, TicksFollowTheNetEveryDegreeLongerEveryFiveAndTen)
{
    const Ops plain = trace(10, screen(Projection::equal_angle));
    const Ops ticked = trace(10, screen(Projection::equal_angle, {.ticks = true}));
    ASSERT_EQ(ticked.size(), plain.size() + 2 * 360);
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), ticked.begin()));
    const auto ticks = polylines(Ops(ticked.begin() + static_cast<long>(plain.size()), ticked.end()));
    ASSERT_EQ(ticks.size(), 360u);
    const auto length = [](const std::vector<Point>& tick) {
        return std::hypot(tick[1].x - tick[0].x, tick[1].y - tick[0].y);
    };
    // At 0 degrees, from the circle's rightmost point inward: 5% of 300.
    EXPECT_EQ(ticks[0][0], (Point{640, 340}));
    EXPECT_EQ(ticks[0][1], (Point{625, 340}));
    EXPECT_NEAR(length(ticks[5]), 9, 1);
    EXPECT_NEAR(length(ticks[1]), 4.5, 1);
    EXPECT_NEAR(length(ticks[90]), 15, 1);
}

}  // namespace
