// Starts the program as its entry does and prints how many microseconds
// passed from the start of main to the end of the window's first paint.
#include "main_window.h"
#include "qt_fonts.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace {

const auto started = std::chrono::steady_clock::now();

class FirstPaint : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // Runs once the paint has been handled.
            QTimer::singleShot(0, [] {
                const auto elapsed = std::chrono::steady_clock::now() - started;
                std::printf("%lld\n",
                            static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count()));
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    bool seen_ = false;
};

}  // namespace

int main(int argc, char** argv)
{
    (void)started;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    morvo::install_font_substitutes();
    morvo::MainWindow window;
    FirstPaint first_paint;
    window.installEventFilter(&first_paint);
    window.show();
    return application.exec();
}
