/*
 * Starts the program: answers --help and --version, checks for a display, then opens the window
 * and adds the files named on the command line. The display is checked before QApplication is
 * built, since Qt ends the process itself when it cannot connect to one. Unknown options are
 * judged only afterwards, once Qt has taken out its own.
 */
#include "application_icon.h"
#include "error_box.h"
#include "main_window.h"
#include "qt_fonts.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// One non-empty variable is enough. QT_QPA_PLATFORM counts because it can name a platform that
// needs no display, such as offscreen.
bool display_available()
{
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

constexpr const char* usage = "usage: morvo [Qt option]... [FILE]...\n";

constexpr const char* help =
    "Shows the stereographic (Wulff) net in a window, with the measurements of each FILE\n"
    "over it, and prints it on one landscape page of the default printer.\n"
    "\n"
    "A FILE holds one plane or line a row, read as morvo-net reads --planes and --lines:\n"
    "its header tells planes (dip direction or strike, and dip) from lines (trend and\n"
    "plunge); a file without one is asked about. Files dropped on the window, or chosen\n"
    "with Ctrl+O or the picture's menu, are added too.\n"
    "\n"
    "  -h, --help     this text\n"
    "  --version      the program's version\n"
    "\n"
    "Exit status: 0, or 1 without a display, 2 for an option it does not know.\n";

}  // namespace

int main(int argc, char** argv)
{
    // Answered without a display, as any command's --help is.
    for (int i = 1; i < argc; ++i) {
        // After -- everything is a file name: morvo -- --help does not print the help.
        if (std::strcmp(argv[i], "--") == 0)
            break;
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(usage, stdout);
            std::fputs(help, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs("morvo " MORVO_VERSION "\n", stdout);
            return 0;
        }
    }
    if (!display_available()) {
        std::fputs("Morvo needs a graphical display and none is set (DISPLAY is empty); "
                   "on a machine without one, run it as: xvfb-run -a morvo\n",
                   stderr);
        return 1;
    }
    QApplication application(argc, argv);
    // What Qt leaves of the command line: the files, after any "--".
    QStringList files = QApplication::arguments().mid(1);
    // The first -- is dropped and ends the check, so later names may begin with a dash; a lone -
    // is kept as a file name too.
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (files[i] == "--") {
            files.removeAt(i);
            break;
        }
        if (files[i].startsWith('-') && files[i] != "-") {
            std::fprintf(stderr, "morvo: unknown option \"%s\"\n%s", qPrintable(files[i]), usage);
            return 2;
        }
    }
    morvo::install_font_substitutes();
    morvo::set_application_icon();
    morvo::MainWindow window;
    // Showing comes first: it fills in the step and radius and draws the net, and adding files
    // redraws with the step read from that field.
    window.show();
    if (!files.isEmpty())
        morvo::run_handler([&window, &files] { window.add_measurement_files(files); });
    return application.exec();
}
