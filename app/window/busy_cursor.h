#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace morvo {

// Shows the wait cursor over all of the program's windows for as long as
// it lives, whichever way the scope is left.
class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace morvo
