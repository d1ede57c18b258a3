// Runs GoogleTest inside a QApplication, on the platform the environment
// names (the offscreen one for the window tests).
#include "qt_fonts.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    morvo::install_font_substitutes();
    return RUN_ALL_TESTS();
}
