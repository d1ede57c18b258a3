/*
 * Runs each print job's blocking calls on a thread of its own and sends the outcome back to the
 * user-interface thread as queued calls. Both entry points pass their work to start(), which files
 * the thread under an id; failures go through report(), and ended() removes and joins the thread.
 * The mutex guards the list and the ending flag, and is never held during a join or a callback.
 */
#include "job_watcher.h"

#include "cups_service.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <exception>
#include <stop_token>
#include <utility>

namespace morvo {

JobWatcher& JobWatcher::instance()
{
    // Made on the user-interface thread by the first print, owned by the
    // application.
    static JobWatcher* watcher = new JobWatcher;
    return *watcher;
}

JobWatcher::JobWatcher() : QObject(QCoreApplication::instance()) {}

JobWatcher::~JobWatcher()
{
    // Declared outside the locked block so the threads are joined after the mutex is released: a
    // watch inside report() needs that mutex to finish, and joining under it would deadlock.
    std::vector<Watch> watches;
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
        watches.swap(watches_);
    }
    // Each watch sees its stop at its next look, and is joined here.
    for (Watch& watch : watches)
        watch.thread.request_stop();
}

std::size_t JobWatcher::live_watches()
{
    const std::lock_guard lock(mutex_);
    return watches_.size();
}

template <class Work>
void JobWatcher::start(Work work)
{
    const std::lock_guard lock(mutex_);
    if (ending_)
        return;
    // Ids, not positions, name the watches: when 0 of 0, 1, 2 is erased, watch 2 moves to position
    // 1 but is still found.
    const std::uint64_t id = next_id_++;
    // The watch's last act asks the user-interface thread to join it; one
    // still running when the watcher goes is joined by the watcher's end.
    watches_.push_back({id, std::jthread([this, id, work = std::move(work)](std::stop_token stop) mutable {
                            work(stop);
                            // Queued after any report() from the same work, so on_failure runs
                            // before on_watch_ended.
                            QMetaObject::invokeMethod(this, [this, id] { ended(id); }, Qt::QueuedConnection);
                        })});
}

void JobWatcher::ended(std::uint64_t watch)
{
    std::jthread finished;
    {
        const std::lock_guard lock(mutex_);
        for (auto it = watches_.begin(); it != watches_.end(); ++it)
            if (it->id == watch) {
                finished = std::move(it->thread);
                watches_.erase(it);
                break;
            }
    }
    if (!finished.joinable())
        return;
    finished.join();
    if (on_watch_ended)
        on_watch_ended();
}

void JobWatcher::watch(std::shared_ptr<const cups::Destination> destination, int job_id)
{
    start([this, destination = std::move(destination), job_id](std::stop_token stop) {
        const std::string reason =
            cups::watch_to_the_end(*destination, job_id, [&stop] { return !stop.stop_requested(); });
        if (!reason.empty())
            report(reason);
    });
}

void JobWatcher::hand_over(std::shared_ptr<const cups::Destination> destination, std::string title, QByteArray pdf)
{
    start([this, destination = std::move(destination), title = std::move(title), pdf = std::move(pdf)](
              std::stop_token stop) {
        int job_id = 0;
        try {
            std::string why;
            // The returned JobEnd is ignored: a job waiting for a stopped printer is watched like
            // one under way.
            cups::submit(*destination, title, pdf, why, [&job_id](int id) { job_id = id; });
        } catch (const std::exception& e) {
            report(e.what());
            return;
        }
        const std::string reason =
            cups::watch_to_the_end(*destination, job_id, [&stop] { return !stop.stop_requested(); });
        if (!reason.empty())
            report(reason);
    });
}

void JobWatcher::report(const std::string& reason)
{
    const std::lock_guard lock(mutex_);
    if (ending_)
        return;
    // The reason is captured by copy, as the caller's string may be gone when the call runs.
    QMetaObject::invokeMethod(
        this,
        [this, reason] {
            if (on_failure)
                on_failure(reason);
        },
        Qt::QueuedConnection);
}

}  // namespace morvo
