#include "net.h"
#include "renderings.h"
#include "qt_canvas.h"
#include "qt_colours.h"
#include "qt_fonts.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QImage>
#include <gtest/gtest.h>

using namespace morvo;

namespace {

constexpr QRgb black_pixel = 0xFF000000;
constexpr QRgb white_pixel = 0xFFFFFFFF;

QImage white_image(int w = 40, int h = 40)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

TEST(QtCanvas, ALineLeavesItsEndPointUndrawn)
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

TEST(QtCanvas, BoxesExcludeTheirRightAndBottomEdges)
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
QImage net_image(std::int32_t step)
{
    QImage image = white_image(680, 680);
    CanvasKind canvas(image, 96);
    draw_net(canvas, step, screen_net(screen_radius, picture_width, picture_height));
    canvas.painter().end();
    return image;
}

TEST(QtCanvas, RunsOfLinesLeaveTheSamePixelsAsSingleLines)
{
    for (std::int32_t step : {1, 7, 10, 90, -10, 181}) {
        const QImage a = net_image<QtCanvas>(step), b = net_image<SingleLineCanvas>(step);
        int different_pixels = 0;
        for (int x = 0; x < 680; ++x)
            for (int y = 0; y < 680; ++y)
                different_pixels += a.pixel(x, y) != b.pixel(x, y);
        EXPECT_EQ(different_pixels, 0) << "step " << step;
    }
}

TEST(QtCanvas, APenChangeOrAMoveEndsARun)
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

TEST(QtCanvas, LinesReachingFarOutsideTheBitmapAreClipped)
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

TEST(QtCanvas, DiagonalsStepOnePixelPerColumnWithoutTheirEnd)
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
