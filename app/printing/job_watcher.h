#pragma once

#include <QByteArray>
#include <QObject>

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
// printer has printed it, or given it up, or the program ends; and hands
// over, on such a thread, a job whose owner went away before ending it. A job that
// is given up is told once, on the user-interface thread, to whoever set
// on_failure. Lives on the user-interface thread as a child of the
// application, and ends its watches when the application goes.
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

private:
    JobWatcher();
    template <class Work>
    void start(Work work);
    void report(const std::string& reason);

    std::mutex mutex_;
    bool ending_ = false;
    std::vector<std::jthread> watches_;
};

}  // namespace morvo
