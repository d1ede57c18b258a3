#pragma once

// The application's standard error handling: an error that ends a handler
// is shown in a modal box and the event loop goes on.

#include <exception>
#include <string_view>
#include <utility>

namespace morvo {

// Shows the stop box with one OK button, captioned with the application's
// title, while the program's other windows are disabled.
void show_error_box(std::string_view message);

// Runs one event handler; whatever it throws ends there and is shown in
// the error box, so no exception reaches Qt.
template <class Handler>
void run_handler(Handler&& handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& e) {
        show_error_box(e.what());
    } catch (...) {
        show_error_box("Unknown error");
    }
}

}  // namespace morvo
