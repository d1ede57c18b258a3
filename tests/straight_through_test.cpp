// A document may leave out the points its lines pass straight through: the
// line through the points left is the same line, and no other.

#include "canvas.h"
#include "straight_through.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using namespace morvo;

namespace {

TEST(StraightThrough, OnlyAPointBetweenItsNeighboursOnTheirLineIsPassedThrough)
{
    struct Case {
        Point before, middle, after;
        bool passed;
    };
    constexpr int big = 2000000000;
    const Case cases[] = {
        {{0, 0}, {1, 0}, {2, 0}, true},
        {{0, 0}, {2, 0}, {3, 0}, true},  // steps of other lengths
        {{3, 3}, {1, 1}, {0, 0}, true},
        {{0, 0}, {1, 2}, {2, 4}, true},
        {{0, 0}, {0, -5}, {0, -6}, true},
        {{-big, -big}, {0, 0}, {big, big}, true},
        {{0, 0}, {1, 2}, {2, 5}, false},  // a slight bend
        {{0, 0}, {1, 0}, {1, 1}, false},
        {{0, 0}, {2, 0}, {1, 0}, false},  // turning back
        {{0, 0}, {2, 0}, {0, 0}, false},
        {{0, 0}, {0, 0}, {1, 0}, false},  // repeated
        {{0, 0}, {1, 0}, {1, 0}, false},
        {{4, 4}, {4, 4}, {4, 4}, false},
        // Products of these steps overflow 64 bits: none may be taken for
        // a straight line.
        {{-big, -big}, {0, 0}, {big, big - 1}, false},
        {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}, false},
        {{INT_MIN, 0}, {INT_MAX, 1}, {INT_MIN, 2}, false},
        {{INT_MAX, INT_MIN}, {INT_MIN, INT_MAX}, {INT_MAX, INT_MAX}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(passes_straight_through(c.before, c.middle, c.after), c.passed)
            << "(" << c.before.x << "," << c.before.y << ") (" << c.middle.x << "," << c.middle.y << ") ("
            << c.after.x << "," << c.after.y << ")";
}

TEST(StraightThrough, ALineKeepsItsEndsAndEveryCorner)
{
    struct Case {
        std::vector<Point> points, corners;
    };
    const Case cases[] = {
        {{}, {}},
        {{{7, 7}}, {{7, 7}}},
        {{{0, 0}, {5, 0}}, {{0, 0}, {5, 0}}},
        {{{0, 0}, {5, 0}, {10, 0}}, {{0, 0}, {10, 0}}},
        // A square traced through the middles of its sides, closed.
        {{{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {5, 10}, {0, 10}, {0, 5}, {0, 0}},
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}},
        // Out and back: the far end is a corner.
        {{{0, 0}, {5, 0}, {10, 0}, {5, 0}, {0, 0}}, {{0, 0}, {10, 0}, {0, 0}}},
        // A repeated point stays, as do the points beside it.
        {{{0, 0}, {1, 0}, {1, 0}, {2, 0}, {3, 0}}, {{0, 0}, {1, 0}, {1, 0}, {3, 0}}},
        // Runs of different slopes meet at a corner.
        {{{0, 0}, {1, 1}, {2, 2}, {4, 3}, {6, 4}, {8, 5}}, {{0, 0}, {2, 2}, {8, 5}}},
    };
    std::vector<Point> corners{{99, 99}, {98, 98}};  // left from an earlier line
    for (const Case& c : cases) {
        leave_out_straight_through(c.points, corners);
        EXPECT_EQ(corners, c.corners) << c.points.size() << " points";
    }
}

}  // namespace
