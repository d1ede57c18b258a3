#include "canvas.h"
#include "net.h"
#include "renderings.h"
#include "qt_canvas.h"
#include "qt_colours.h"
#include "arithmetic.h"
#include "pixel_lines.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace morvo;

namespace {

constexpr QRgb black_pixel = 0xFF000000;
constexpr QRgb white_pixel = 0xFFFFFFFF;

QImage white_image(int w = 40, int h = 40, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(w, h, format);
    image.fill(Qt::white);
    return image;
}

// Lines reach a bitmap of 32-bit pixels directly; on any other bitmap (and
// on every device that is not a bitmap, and for any segment that reaches
// outside the bitmap) they are drawn by QPainter. Both ways must leave the
// same pixels.
struct Branch {
    const char* name;
    QImage::Format format;
};

void PrintTo(const Branch& branch, std::ostream* os) { *os << branch.name; }

class QtCanvasLines : public testing::TestWithParam<Branch> {
protected:
    QImage white_image(int w = 40, int h = 40) const { return ::white_image(w, h, GetParam().format); }
};

INSTANTIATE_TEST_SUITE_P(Branches, QtCanvasLines,
                         testing::Values(Branch{"direct_pixels", QImage::Format_RGB32},
                                         Branch{"painter", QImage::Format_RGB888}),
                         [](const testing::TestParamInfo<Branch>& info) { return std::string(info.param.name); });

TEST_P(QtCanvasLines, ALineLeavesItsEndPointUndrawn)
{
    QImage image = white_image();
    {
        QtCanvas canvas(image, 96);
        canvas.move_to(2, 2);
        canvas.line_to(10, 2);
        canvas.line_to(10, 12);
        EXPECT_EQ(canvas.position(), (Point{10, 12}));
    }
    EXPECT_EQ(image.pixel(2, 2), black_pixel);
    EXPECT_EQ(image.pixel(9, 2), black_pixel);
    EXPECT_EQ(image.pixel(10, 2), black_pixel);  // drawn as the start of the second line
    EXPECT_EQ(image.pixel(10, 11), black_pixel);
    EXPECT_EQ(image.pixel(10, 12), white_pixel);
}

// A polyline in one call leaves the pixels, and the position, of its
// lines drawn one by one; a line drawn after it goes on from its end.
TEST_P(QtCanvasLines, APolylineLeavesThePixelsOfItsLinesDrawnOneByOne)
{
    const std::vector<Point> points = {{3, 30}, {12, 4}, {35, 9}, {20, 36}, {20, 36}, {5, 33}, {37, 21}};
    QImage at_once = white_image();
    QImage one_by_one = white_image();
    {
        QtCanvas canvas(at_once, 96);
        canvas.polyline(points);
        EXPECT_EQ(canvas.position(), points.back());
        canvas.line_to(30, 2);
    }
    {
        QtCanvas canvas(one_by_one, 96);
        canvas.move_to(points[0].x, points[0].y);
        for (std::size_t i = 1; i < points.size(); ++i)
            canvas.line_to(points[i].x, points[i].y);
        canvas.line_to(30, 2);
    }
    EXPECT_EQ(at_once, one_by_one);
    EXPECT_EQ(at_once.pixel(37, 21), black_pixel);  // the last vertex, as the next line's start
}

TEST_P(QtCanvasLines, BoxesExcludeTheirRightAndBottomEdges)
{
    QImage image = white_image();
    {
        QtCanvas canvas(image, 96);
        canvas.brush.colour = 0x0000FF;  // red
        canvas.rectangle(1, 1, 11, 11);
        canvas.fill_rect(20, 20, 30, 25);
    }
    EXPECT_EQ(image.pixel(1, 1), black_pixel);
    EXPECT_EQ(image.pixel(10, 10), black_pixel);
    EXPECT_EQ(image.pixel(11, 5), white_pixel);
    EXPECT_EQ(image.pixel(5, 11), white_pixel);
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(0, 0), white_pixel);

    EXPECT_EQ(image.pixel(20, 20), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(29, 24), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(30, 24), white_pixel);
    EXPECT_EQ(image.pixel(29, 25), white_pixel);
}

// Symbols drawn again and again on a bitmap of 32-bit pixels are copied
// from a stamp painted once; every other bitmap has them painted each time.
// Both must leave the same pixels, wherever a shape lies (the bitmap's edges
// too), however it is drawn, and whatever was drawn before it.
TEST(QtCanvas, ShapesDrawnAgainAndAgainLeaveThePixelsOfShapesDrawnEachTime)
{
    QImage stamped = white_image(120, 90, QImage::Format_RGB32);
    QImage painted = white_image(120, 90, QImage::Format_RGB888);
    for (QImage* image : {&stamped, &painted}) {
        QtCanvas canvas(*image, 96);
        std::mt19937 random(7);
        std::uniform_int_distribution<int> place(-10, 125);
        std::uniform_int_distribution<int> side(0, 14);
        for (int i = 0; i < 3000; ++i) {
            canvas.pen = Pen{i % 3 == 0 ? 0x0000FF : black, 1 + i % 4, i % 7 == 0 ? PenStyle::dash : PenStyle::solid};
            canvas.brush = Brush{0x00FF00, i % 2 == 0};
            const int x = place(random), y = place(random) * 3 / 4, w = side(random), h = side(random);
            switch (i % 4) {
            case 0: canvas.ellipse(x, y, x + w, y + w); break;
            case 1: canvas.ellipse(x, y, x + w, y + h); break;
            case 2: canvas.rectangle(x, y, x + w, y + h); break;
            case 3: canvas.polygon({{x, y - w / 2}, {x + w / 2, y + w / 2}, {x - w / 2, y + w / 2}}); break;
            }
            if (i % 500 == 499) {
                // A shape drawn with xor, one after it, and one too large
                // for a stamp.
                canvas.pen.mode = PenMode::xor_;
                canvas.ellipse(x, y, x + 9, y + 9);
                canvas.pen.mode = PenMode::copy;
                canvas.ellipse(x + 2, y + 2, x + 11, y + 11);
                canvas.pen = Pen{};
                canvas.ellipse(-30, -20, 100, 110);
            }
        }
        // A three-pixel pen rounds its halfway points by where the shape
        // lies: these two differ though they are the same shape.
        canvas.pen = Pen{black, 3};
        canvas.brush = Brush{0x00FF00, true};
        canvas.ellipse(91, 57, 97, 63);
        canvas.ellipse(10, 10, 16, 16);
    }
    EXPECT_EQ(stamped, painted.convertToFormat(QImage::Format_RGB32));
}

// The symbols of many measurements come to a bitmap all at once, one shape
// at many places, and are copied from one stamp: they must leave the pixels
// of each shape drawn by itself, which on 24-bit pixels the painter draws,
// wherever the places lie (the bitmap's edges too) and however the shape is
// drawn.
TEST(QtCanvas, AShapeAtManyPlacesLeavesThePixelsOfEachDrawnByItself)
{
    std::mt19937 random(5);
    std::uniform_int_distribution<int> place(-12, 132);
    std::vector<Point> places(300);
    for (Point& p : places)
        p = {place(random), place(random) * 3 / 4};
    using Kind = Shape::Kind;
    const std::vector<Shape> shapes = {
        {Kind::ellipse, -3, -3, 3, 3, {}},
        {Kind::ellipse, -1, -1, 1, 1, {}},
        {Kind::ellipse, -5, -2, 6, 2, {}},
        {Kind::ellipse, 4, 4, -4, -4, {}},     // its corners given the other way round
        {Kind::ellipse, -40, -40, 40, 40, {}},  // too large for a stamp
        {Kind::rectangle, -3, -3, 3, 3, {}},
        {Kind::rectangle, 0, -3, 0, 3, {}},     // of no width
        {Kind::rectangle, -1, -3, 1, 3, {}},    // a pixel wide
        {Kind::ellipse, -3, -1, 3, 1, {}},      // a pixel high
        {Kind::polygon, 0, 0, 0, 0, {{0, -3}, {3, 3}, {-3, 3}}},
        {Kind::polygon, 0, 0, 0, 0, {{0, -4}, {4, 0}, {0, 4}, {-4, 0}}},
        {Kind::polygon, 0, 0, 0, 0, {{-35, 0}, {35, 2}, {0, 5}}},  // too wide for a stamp
        {Kind::polygon, 0, 0, 0, 0, {}},
    };
    const std::vector<Pen> pens = {Pen{}, Pen{0x0000FF, 2}, Pen{black, 3}, Pen{black, 1, PenStyle::dash},
                                   Pen{black, 1, PenStyle::solid, PenMode::xor_}};
    for (std::size_t s = 0; s < shapes.size(); ++s) {
        const Shape& shape = shapes[s];
        for (std::size_t p = 0; p < pens.size(); ++p) {
            for (const bool filled : {true, false}) {
                QImage at_once = white_image(120, 90, QImage::Format_RGB32);
                QImage each = white_image(120, 90, QImage::Format_RGB888);
                {
                    QtCanvas canvas(at_once, 96);
                    canvas.pen = pens[p];
                    canvas.brush = Brush{0x00FF00, filled};
                    canvas.shapes(shape, places);
                }
                {
                    QtCanvas canvas(each, 96);
                    canvas.pen = pens[p];
                    canvas.brush = Brush{0x00FF00, filled};
                    for (const Point& at : places) {
                        const int x1 = at.x + shape.x1, y1 = at.y + shape.y1, x2 = at.x + shape.x2,
                                  y2 = at.y + shape.y2;
                        std::vector<Point> corners;
                        for (const Point& c : shape.corners)
                            corners.push_back({at.x + c.x, at.y + c.y});
                        switch (shape.kind) {
                        case Kind::ellipse: canvas.ellipse(x1, y1, x2, y2); break;
                        case Kind::rectangle: canvas.rectangle(x1, y1, x2, y2); break;
                        case Kind::polygon: canvas.polygon(corners); break;
                        }
                    }
                }
                EXPECT_EQ(at_once, each.convertToFormat(QImage::Format_RGB32))
                    << "shape " << s << ", pen " << p << (filled ? ", filled" : ", hollow");
            }
        }
    }
}

TEST(QtCanvas, AnEllipseIsInscribedInItsBox)
{
    QImage image = white_image();
    {
        QtCanvas canvas(image, 96);
        canvas.ellipse(10, 10, 19, 19);
    }
    int drawn_outside = 0;
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 40; ++y)
            drawn_outside += (x < 10 || y < 10 || x >= 19 || y >= 19) && image.pixel(x, y) != white_pixel;
    EXPECT_EQ(drawn_outside, 0);
    EXPECT_EQ(image.pixel(14, 10), black_pixel);
    EXPECT_EQ(image.pixel(18, 14), black_pixel);
}

TEST(QtCanvas, TextSitsOnAnOpaqueBoxAndMovesThePosition)
{
    QImage image(60, 30, QImage::Format_RGB32);
    image.fill(Qt::black);
    Point after;
    {
        QtCanvas canvas(image, 96);
        canvas.font.colour = 0x0000FF;
        canvas.text_out(5, 5, "10");
        after = canvas.position();
    }
    EXPECT_GT(after.x, 5 + 8);
    EXPECT_LT(after.x, 5 + 16);
    EXPECT_EQ(after.y, 5);
    EXPECT_EQ(image.pixel(5, 5), white_pixel);          // the box, over black
    EXPECT_EQ(image.pixel(after.x - 1, 5), white_pixel);
    EXPECT_EQ(image.pixel(after.x, 5), black_pixel);    // right of the box
    EXPECT_EQ(image.pixel(5, 4), black_pixel);          // above it
    int red = 0;
    for (int x = 5; x < after.x; ++x)
        for (int y = 5; y < 18; ++y)
            red += qRed(image.pixel(x, y)) > 128 && qGreen(image.pixel(x, y)) < 128;
    EXPECT_GT(red, 5);
}

TEST(QtCanvas, FontPointsFollowTheDeviceResolution)
{
    EXPECT_EQ(points_to_pixels(8, 96), 11);
    EXPECT_EQ(points_to_pixels(6, 300), 25);
    EXPECT_EQ(points_to_pixels(8, 120), 13);
}

TEST(QtCanvas, TheProgramsFontsMapToInstalledFaces)
{
    QFont sans("MS Sans Serif");
    sans.setPixelSize(11);
    EXPECT_EQ(QFontInfo(sans).family(), "Liberation Sans");
    QFont serif("Times Roman");
    EXPECT_EQ(QFontInfo(serif).family(), "Liberation Serif");
}

TEST(Colours, SystemColoursResolveThroughThePalette)
{
    EXPECT_EQ(resolve_colour(0xFFDAD0), 0xFFDAD0u);
    const QColor text = QGuiApplication::palette().color(QPalette::Text);
    EXPECT_EQ(to_qcolor(window_text_colour), text);
    EXPECT_EQ(to_qcolor(0xFF0000), QColor(0, 0, 255));
}

}  // namespace

namespace {

// Draws every line on its own, as the platform's line_to does.
class SingleLineCanvas : public QtCanvas {
public:
    using QtCanvas::QtCanvas;
    void line_to(int x, int y) override
    {
        QtCanvas::line_to(x, y);
        flush();
    }
};

template <class CanvasKind>
QImage net_image(std::int32_t step, QImage::Format format = QImage::Format_RGB32,
                 const NetParams& net = screen_net(screen_radius, picture_width, picture_height))
{
    QImage image = white_image(680, 680, format);
    CanvasKind canvas(image, 96);
    draw_net(canvas, step, net);
    canvas.painter().end();
    return image;
}

// On both branches; a net with major lines also draws runs with a wider
// pen, which no bitmap takes directly.
TEST_P(QtCanvasLines, RunsOfLinesLeaveTheSamePixelsAsSingleLines)
{
    const NetParams plain = screen_net(screen_radius, picture_width, picture_height);
    NetParams styled = plain;
    styled.style = {.major = 30, .minor_width = 1, .major_width = 3, .labels = Labels::all, .ticks = true};
    const std::vector<std::pair<std::int32_t, NetParams>> nets = {
        {1, plain}, {7, plain}, {90, plain}, {-10, plain}, {181, plain}, {10, styled}};
    for (const auto& [step, net] : nets) {
        const QImage runs = net_image<QtCanvas>(step, GetParam().format, net);
        const QImage single = net_image<SingleLineCanvas>(step, GetParam().format, net);
        int drawn = 0, different = 0;
        for (int x = 0; x < 680; ++x)
            for (int y = 0; y < 680; ++y) {
                drawn += single.pixel(x, y) == black_pixel;
                different += runs.pixel(x, y) != single.pixel(x, y);
            }
        EXPECT_GT(drawn, 1000) << "step " << step;
        EXPECT_EQ(different, 0) << "step " << step << (net.style == NetStyle{} ? "" : " with major lines");
    }
}

TEST(QtCanvas, ThePainterDrawsTheNetOnTheSamePixelsAsTheDirectLines)
{
    for (std::int32_t step : {1, 7, 10}) {
        const QImage direct = net_image<QtCanvas>(step);
        const QImage painted = net_image<QtCanvas>(step, QImage::Format_RGB888).convertToFormat(QImage::Format_RGB32);
        int drawn = 0, different = 0;
        for (int x = 0; x < 680; ++x)
            for (int y = 0; y < 680; ++y) {
                drawn += direct.pixel(x, y) == black_pixel;
                different += direct.pixel(x, y) != painted.pixel(x, y);
            }
        EXPECT_GT(drawn, 1000) << "step " << step;
        EXPECT_EQ(different, 0) << "step " << step << ": " << different << " of " << drawn;
    }
}

TEST_P(QtCanvasLines, APenChangeOrAMoveEndsARun)
{
    QImage image = white_image();
    {
        QtCanvas canvas(image, 96);
        canvas.move_to(2, 2);
        canvas.line_to(10, 2);
        canvas.pen.colour = 0x0000FF;
        canvas.line_to(10, 10);
        canvas.move_to(20, 20);
        canvas.line_to(30, 20);
    }
    EXPECT_EQ(image.pixel(5, 2), black_pixel);
    EXPECT_EQ(image.pixel(10, 5), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(25, 20), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(15, 15), white_pixel);  // no line from (10, 10) to (20, 20)
}

}  // namespace

namespace {

TEST_P(QtCanvasLines, LinesReachingFarOutsideTheBitmapAreClipped)
{
    QImage image = white_image();
    {
        QtCanvas canvas(image, 96);
        canvas.move_to(-2000000000, 5);
        canvas.line_to(2000000000, 5);
        canvas.line_to(2000000000, -2000000000);
    }
    for (int x = 0; x < 40; ++x)
        EXPECT_EQ(image.pixel(x, 5), black_pixel) << x;
    EXPECT_EQ(image.pixel(20, 6), white_pixel);
}

TEST_P(QtCanvasLines, DiagonalsStepOnePixelPerColumnWithoutTheirEnd)
{
    QImage image = white_image();
    {
        QtCanvas canvas(image, 96);
        canvas.move_to(30, 30);
        canvas.line_to(20, 25);  // shallow, leftward and up
        canvas.move_to(5, 5);
        canvas.line_to(8, 14);   // steep
    }
    int shallow = 0, steep = 0;
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 40; ++y) {
            const bool black = image.pixel(x, y) == black_pixel;
            shallow += black && y >= 20;
            steep += black && y < 20;
        }
    EXPECT_EQ(shallow, 10);
    EXPECT_EQ(steep, 9);
    EXPECT_EQ(image.pixel(30, 30), black_pixel);
    EXPECT_EQ(image.pixel(20, 25), white_pixel);
    EXPECT_EQ(image.pixel(8, 14), white_pixel);
}

}  // namespace

namespace {

// Every pixel of a line, walked in full, as the plainest reading of the
// line rule.
std::vector<std::pair<int, int>> whole_line(int x0, int y0, int x1, int y1)
{
    // Walked along x; a steep line is walked with its axes swapped.
    const bool steep = std::abs(y1 - y0) > std::abs(x1 - x0);
    if (steep) {
        std::swap(x0, y0);
        std::swap(x1, y1);
    }
    std::vector<std::pair<int, int>> pixels;
    const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    int x = x0, y = y0;
    for (int i = 0, error = dx / 2; i < dx; ++i) {
        pixels.push_back(steep ? std::make_pair(y, x) : std::make_pair(x, y));
        x += x0 < x1 ? 1 : -1;
        if ((error -= dy) < 0) {
            y += y0 < y1 ? 1 : -1;
            error += dx;
        }
    }
    return pixels;
}

TEST(PixelLines, AClippedLineKeepsThePixelsOfTheWholeLineInsideTheBounds)
{
    const PixelBounds bounds{10, 20, 50, 45};
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(-300, 300);
    for (int line = 0; line < 20000; ++line) {
        const int x0 = coordinate(random), y0 = coordinate(random), x1 = coordinate(random), y1 = coordinate(random);
        std::vector<std::pair<int, int>> expected;
        for (const auto& [x, y] : whole_line(x0, y0, x1, y1))
            if (bounds.contains(x, y))
                expected.emplace_back(x, y);
        std::vector<std::pair<int, int>> walked;
        for_each_line_pixel(x0, y0, x1, y1, bounds, [&](int x, int y) { walked.emplace_back(x, y); });
        ASSERT_EQ(walked, expected) << x0 << ',' << y0 << " to " << x1 << ',' << y1;
    }
}

TEST(PixelLines, ALineInsideTheBufferSetsThePixelsOfTheWholeLine)
{
    constexpr int side = 48;
    std::vector<std::uint32_t> pixels(side * side);
    const PixelBuffer buffer{pixels.data(), side, side, side};
    std::mt19937 random(11);
    std::uniform_int_distribution<int> coordinate(0, side - 1);
    for (int line = 0; line < 20000; ++line) {
        const int x0 = coordinate(random), y0 = coordinate(random), x1 = coordinate(random), y1 = coordinate(random);
        std::fill(pixels.begin(), pixels.end(), 0u);
        draw_pixel_line(buffer, x0, y0, x1, y1, 1u);
        std::set<std::pair<int, int>> drawn;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                if (pixels[y * side + x] != 0u)
                    drawn.emplace(x, y);
        const std::vector<std::pair<int, int>> whole = whole_line(x0, y0, x1, y1);
        const std::set<std::pair<int, int>> expected(whole.begin(), whole.end());
        ASSERT_EQ(drawn, expected)
            << x0 << ',' << y0 << " to " << x1 << ',' << y1;
    }
}

// A curve's lines, drawn through their points in one call, cross in and
// out of the buffer: each sets the pixels of its whole line that lie in it.
TEST(PixelLines, APolylineSetsThePixelsOfEachOfItsLinesInTheBuffer)
{
    constexpr int side = 40;
    std::vector<std::uint32_t> pixels(side * side);
    const PixelBuffer buffer{pixels.data(), side, side, side};
    std::mt19937 random(13);
    std::uniform_int_distribution<int> coordinate(-12, side + 11);
    std::uniform_int_distribution<int> count(0, 12);
    for (int curve = 0; curve < 5000; ++curve) {
        std::vector<Point> points(static_cast<std::size_t>(count(random)));
        for (Point& p : points)
            p = {coordinate(random), coordinate(random)};
        std::fill(pixels.begin(), pixels.end(), 0u);
        draw_pixel_polyline(buffer, points, 1u);
        std::set<std::pair<int, int>> drawn;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                if (pixels[y * side + x] != 0u)
                    drawn.emplace(x, y);
        std::set<std::pair<int, int>> expected;
        for (std::size_t i = 1; i < points.size(); ++i)
            for (const auto& [x, y] : whole_line(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y))
                if (buffer.contains(x, y))
                    expected.emplace(x, y);
        ASSERT_EQ(drawn, expected) << "curve " << curve << " of " << points.size() << " points";
    }
}

TEST(PixelLines, LinesAcrossTheWholeCoordinateRangeAreClippedExactly)
{
    // Slope 1/2 from far left: at x = 0 the line has taken 2e9 steps and
    // risen ceil((2e9 * 2e9 - 2e9) / 4e9) = 1e9 pixels.
    std::vector<std::pair<int, int>> walked;
    for_each_line_pixel(-2000000000, 0, 2000000000, 2000000000, PixelBounds{0, 0, 4, 1000000002},
                        [&](int x, int y) { walked.emplace_back(x, y); });
    const std::vector<std::pair<int, int>> expected = {
        {0, 1000000000}, {1, 1000000000}, {2, 1000000001}, {3, 1000000001}};
    EXPECT_EQ(walked, expected);

    // The diagonal from corner to corner of the coordinate range.
    std::vector<std::pair<int, int>> diagonal;
    for_each_line_pixel(-2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647, PixelBounds{0, 0, 40, 40},
                        [&](int x, int y) { diagonal.emplace_back(x, y); });
    ASSERT_EQ(diagonal.size(), 40u);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(diagonal[i], std::make_pair(i, i));
}

}  // namespace
