// Starts the real program on the X display of the environment (the private
// Xvfb server of scripts/test) and checks the pixels on that screen.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

bool is_black(QRgb pixel) { return qGray(pixel) < 64; }
bool is_white(QRgb pixel) { return qGray(pixel) > 240; }

QImage grab_screen() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

class RealProgram : public testing::Test {
protected:
    void SetUp() override
    {
        morvo.setProgram(MORVO_PROGRAM);
        morvo.setProcessChannelMode(QProcess::ForwardedChannels);
        morvo.start();
        ASSERT_TRUE(morvo.waitForStarted(10000));
        // The picture's frame at row 1, under its untouched white row 0, shows
        // once the window is up in the corner and painted (the screen behind
        // it is black).
        const bool shown = QTest::qWaitFor(
            [this] {
                screen = grab_screen();
                return is_white(screen.pixel(100, 0)) && is_black(screen.pixel(100, 1))
                       && is_white(screen.pixel(100, 2)) && is_black(screen.pixel(640, 340));
            },
            30000);
        ASSERT_TRUE(shown) << "the window did not show its net";
        // Let the first paints settle: two grabs a moment apart agree.
        const bool settled = QTest::qWaitFor(
            [this] {
                QTest::qWait(200);
                QImage again = grab_screen();
                std::swap(again, screen);
                return again == screen;
            },
            10000);
        ASSERT_TRUE(settled);
    }

    void TearDown() override
    {
        morvo.terminate();
        if (!morvo.waitForFinished(5000))
            morvo.kill();
    }

    QProcess morvo;
    QImage screen;
};

int dark_pixels_in(const QImage& image, QRect box)
{
    int dark = 0;
    for (int x = box.left(); x <= box.right(); ++x)
        for (int y = box.top(); y <= box.bottom(); ++y)
            dark += qGray(image.pixel(x, y)) < 128;
    return dark;
}

TEST_F(RealProgram, ShowsTheDefaultNetAtTheTopLeftOfTheScreen)
{
    // The wiping rectangle's frame is one pixel in from the picture's edge.
    for (int x : {1, 100, 340, 678})
        EXPECT_TRUE(is_black(screen.pixel(x, 1))) << x;
    for (int x : {2, 100, 340, 677})
        EXPECT_TRUE(is_white(screen.pixel(x, 0))) << x;
    EXPECT_TRUE(is_black(screen.pixel(1, 400)));
    EXPECT_TRUE(is_black(screen.pixel(678, 400)));

    // The outer circle's rightmost point, and nothing right of it on its row.
    EXPECT_TRUE(is_black(screen.pixel(640, 340)));
    EXPECT_TRUE(is_white(screen.pixel(641, 340)));
    // The vertical diameter stops 2 degrees short of the poles.
    EXPECT_TRUE(is_black(screen.pixel(340, 100)));
    EXPECT_TRUE(is_white(screen.pixel(340, 45)));

    // The label "90" on the right, written on its white box at (645, 335).
    const QRect label(645, 335, 12, 12);
    EXPECT_GT(dark_pixels_in(screen, label), 8);
    EXPECT_EQ(dark_pixels_in(screen, QRect(660, 330, 15, 20)), 0);
    // The background's gradient, blue at the top and pale blue at the bottom.
    EXPECT_EQ(screen.pixel(850, 2), qRgb(0, 0, 255));
    EXPECT_EQ(screen.pixel(850, 690), qRgb(208, 218, 255));

    // "180" is written once, centred over the top pole.
    EXPECT_GT(dark_pixels_in(screen, QRect(335, 25, 18, 12)), 8);
}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fputs("screen_tests need an X display: run them through scripts/test, which starts Xvfb\n", stderr);
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
