#pragma once

#include <QEventLoop>
#include <QMetaObject>
#include <QObject>

#include <chrono>
#include <future>
#include <thread>
#include <utility>

namespace morvo {

// Runs work on a thread of its own while this (the user-interface) thread
// goes on handling window messages: paints, clicks and key presses. Returns
// what the work returns or throws what it throws. It waits for the work's
// end even when the application is asked to quit meanwhile, still handling
// events, so the window stays responsive until then.
template <class Work>
auto off_ui_thread(Work work) -> decltype(work())
{
    using Result = decltype(work());
    std::packaged_task<Result()> task(std::move(work));
    std::future<Result> result = task.get_future();

    QObject waker;
    std::thread worker([&task, &waker] {
        task();
        // Wakes the wait below; the event is dropped if nobody takes it.
        QMetaObject::invokeMethod(&waker, [] {}, Qt::QueuedConnection);
    });
    QEventLoop loop;
    while (result.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    worker.join();
    return result.get();
}

}  // namespace morvo
