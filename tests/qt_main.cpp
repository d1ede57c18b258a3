// Runs GoogleTest inside a QApplication, on the platform the environment
// names (the offscreen one for the window tests).
#include "qt_fonts.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // The build lists the tests (gtest_discover_tests): no Qt for that.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    morvo::install_font_substitutes();
    return RUN_ALL_TESTS();
}
