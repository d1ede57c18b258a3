#pragma once

#include "controls.h"
#include "fields.h"
#include "main_window.h"

#include <QLineEdit>

#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>

// A fresh main window, shown and active, for each test.
class WindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<morvo::MainWindow>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void TearDown() override { window.reset(); }

    std::unique_ptr<morvo::MainWindow> window;
};
