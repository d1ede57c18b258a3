// Starts the real program on the X display of the environment (the private
// Xvfb server of scripts/test) and checks the pixels on that screen.
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QMetaObject>
#include <QObject>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace {

bool is_black(QRgb pixel) { return qGray(pixel) < 64; }
bool is_white(QRgb pixel) { return qGray(pixel) > 240; }

QImage grab_screen() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

// Tells of every change to what the screen shows, whichever program draws
// it: the X server's Damage extension, watching the root window.
class ScreenChanges : public QObject, public QAbstractNativeEventFilter {
public:
    ScreenChanges()
    {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        connection_ = x11 != nullptr ? x11->connection() : nullptr;
        if (connection_ == nullptr)
            return;
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
        if (damage == nullptr || !damage->present)
            return;
        first_event_ = damage->first_event;
        std::unique_ptr<xcb_damage_query_version_reply_t, decltype(&std::free)> version(
            xcb_damage_query_version_reply(connection_,
                                           xcb_damage_query_version(connection_, XCB_DAMAGE_MAJOR_VERSION,
                                                                    XCB_DAMAGE_MINOR_VERSION),
                                           nullptr),
            &std::free);
        if (!version)
            return;
        damage_ = xcb_generate_id(connection_);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        xcb_damage_create(connection_, damage_, root, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        xcb_flush(connection_);
        qGuiApp->installNativeEventFilter(this);
    }

    ~ScreenChanges() override
    {
        if (damage_ != 0) {
            qGuiApp->removeNativeEventFilter(this);
            xcb_damage_destroy(connection_, damage_);
            xcb_flush(connection_);
        }
    }

    bool watching() const { return damage_ != 0; }

    // Handles events until what the screen shows satisfies shows (looked at
    // now and after each change), or until the deadline; gives the last
    // screen looked at, or a null image when shows never held.
    QImage wait_until(const std::function<bool(const QImage&)>& shows, std::chrono::milliseconds deadline)
    {
        QEventLoop loop;
        QImage screen;
        bool held = false;
        const auto look = [&] {
            screen = grab_screen();
            held = shows(screen);
            if (held)
                loop.quit();
        };
        on_change_ = look;
        QTimer::singleShot(deadline, &loop, &QEventLoop::quit);
        look();
        if (!held)
            loop.exec();
        on_change_ = nullptr;
        return held ? screen : QImage();
    }

    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override
    {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) == first_event_ + XCB_DAMAGE_NOTIFY) {
            // Heard: the next change is told again.
            xcb_damage_subtract(connection_, damage_, XCB_NONE, XCB_NONE);
            xcb_flush(connection_);
            // Looked at once this event is handled; dropped if the watch
            // has ended by then.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (on_change_)
                        on_change_();
                },
                Qt::QueuedConnection);
            return true;
        }
        return false;
    }

private:
    xcb_connection_t* connection_ = nullptr;
    std::uint8_t first_event_ = 0;
    xcb_damage_damage_t damage_ = 0;
    std::function<void()> on_change_;
};

class RealProgram : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(changes.watching()) << "the X server does not tell of changes to the screen (no Damage extension)";
        morvo.setProgram(MORVO_PROGRAM);
        morvo.setProcessChannelMode(QProcess::ForwardedChannels);
        morvo.start();
        ASSERT_TRUE(morvo.waitForStarted(10000));
        // The window comes up in the corner with its net and background in
        // one paint: the picture's frame at row 1 under its untouched white
        // row 0 (the screen behind the window is black).
        screen = changes.wait_until(
            [](const QImage& shown) {
                return is_white(shown.pixel(100, 0)) && is_black(shown.pixel(100, 1)) && is_white(shown.pixel(100, 2))
                       && is_black(shown.pixel(640, 340));
            },
            std::chrono::seconds(30));
        ASSERT_FALSE(screen.isNull()) << "the window did not show its net";
    }

    void TearDown() override
    {
        morvo.terminate();
        if (!morvo.waitForFinished(5000))
            morvo.kill();
    }

    ScreenChanges changes;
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
