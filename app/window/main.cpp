#include "application_icon.h"
#include "main_window.h"
#include "qt_fonts.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

bool display_available()
{
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

}  // namespace

int main(int argc, char** argv)
{
    if (!display_available()) {
        std::fputs("Morvo needs a graphical display and none is set (DISPLAY is empty); "
                   "on a machine without one, run it as: xvfb-run -a morvo\n",
                   stderr);
        return 1;
    }
    QApplication application(argc, argv);
    morvo::install_font_substitutes();
    morvo::set_application_icon();
    morvo::MainWindow window;
    window.show();
    return application.exec();
}
