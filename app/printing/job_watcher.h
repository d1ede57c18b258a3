#pragma once

#include <QByteArray>
#include <QObject>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace morvo {

namespace cups {
struct Destination;
}

// Watches this program's jobs, each on a thread of its own, until the
// printer has printed it, or given it up, or the scheduler no longer tells
// of it, or the program ends; and hands over, on such a thread, a job whose
// owner went away before ending it. A job that is given up is told once, on
// the user-interface thread, to whoever set on_failure. Each thread is
// joined on the user-interface thread as soon as its watch ends. Lives on
// the user-interface thread as a child of the application, and ends its
// watches when the application goes.
class JobWatcher : public QObject {
public:
    static JobWatcher& instance();
    ~JobWatcher() override;

    void watch(std::shared_ptr<const cups::Destination> destination, int job_id);

    // Hands a document over without anyone waiting for it, then watches
    // its job; a page that is not taken is told as one given up.
    void hand_over(std::shared_ptr<const cups::Destination> destination, std::string title, QByteArray pdf);

    // Told, on the user-interface thread, the reason a job was not printed.
    std::function<void(const std::string&)> on_failure;

    // Told, on the user-interface thread, that a watch has ended and its
    // thread was joined.
    std::function<void()> on_watch_ended;

    // The watches whose threads have not been joined yet.
    std::size_t live_watches();

private:
    JobWatcher();
    template <class Work>
    void start(Work work);
    void report(const std::string& reason);
    void ended(std::uint64_t watch);

    struct Watch {
        std::uint64_t id;
        std::jthread thread;
    };

    std::mutex mutex_;
    bool ending_ = false;
    std::uint64_t next_id_ = 0;
    std::vector<Watch> watches_;
};

}  // namespace morvo
