#pragma once

#include "controls.h"
#include "fields.h"
#include "main_window.h"

#include <QEvent>
#include <QEventLoop>
#include <QLineEdit>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

// Handles events until an event of the given type reaches the object and
// the condition then holds (or holds already), or until the deadline; tells
// whether the condition holds.
inline bool wait_for_event(QObject* object, QEvent::Type type, const std::function<bool()>& holds,
                           std::chrono::milliseconds deadline = std::chrono::seconds(10))
{
    class Watch : public QObject {
    public:
        Watch(QEvent::Type type, const std::function<bool()>& holds, QEventLoop& loop)
            : type_(type), holds_(holds), loop_(loop)
        {
        }

    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == type_ && holds_())
                loop_.quit();
            return false;
        }

    private:
        QEvent::Type type_;
        const std::function<bool()>& holds_;
        QEventLoop& loop_;
    };

    if (holds())
        return true;
    QEventLoop loop;
    Watch watch(type, holds, loop);
    object->installEventFilter(&watch);
    QTimer::singleShot(deadline, &loop, &QEventLoop::quit);
    loop.exec();
    return holds();
}

// Waits for the widget's window to be exposed on the screen.
inline bool wait_until_exposed(QWidget& widget)
{
    QWindow* window = widget.windowHandle();
    return window != nullptr && wait_for_event(window, QEvent::Expose, [window] { return window->isExposed(); });
}

// Waits for the widget's window to become the active one.
inline bool wait_until_active(QWidget& widget)
{
    return wait_for_event(&widget, QEvent::WindowActivate, [&widget] { return widget.isActiveWindow(); });
}

// A fresh main window, shown and active, for each test.
class WindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<morvo::MainWindow>();
        window->show();
        ASSERT_TRUE(wait_until_exposed(*window));
        window->activateWindow();
        ASSERT_TRUE(wait_until_active(*window));
    }

    void TearDown() override { window.reset(); }

    std::unique_ptr<morvo::MainWindow> window;
};
