#pragma once

#include <QEventLoop>
#include <QMetaObject>

#include <future>
#include <thread>
#include <utility>

namespace morvo {

// Runs work on a thread of its own while this (the user-interface) thread
// goes on handling window messages: paints, clicks and key presses. Returns
// what the work returns or throws what it throws. The work always runs to
// its end, even when the application quits meanwhile.
template <class Work>
auto off_ui_thread(Work work) -> decltype(work())
{
    using Result = decltype(work());
    std::packaged_task<Result()> task(std::move(work));
    std::future<Result> result = task.get_future();

    QEventLoop loop;
    std::thread worker([&task, &loop] {
        task();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    return result.get();
}

}  // namespace morvo
