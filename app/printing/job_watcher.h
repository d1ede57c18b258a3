#pragma once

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
// printer has printed it, or given it up, or the program ends. A job that
// is given up is told once, on the user-interface thread, to whoever set
// on_failure. Lives on the user-interface thread as a child of the
// application, and ends its watches when the application goes.
class JobWatcher : public QObject {
public:
    static JobWatcher& instance();
    ~JobWatcher() override;

    void watch(std::shared_ptr<const cups::Destination> destination, int job_id);

    // Told, on the user-interface thread, the reason a job was not printed.
    std::function<void(const std::string&)> on_failure;

private:
    JobWatcher();
    void report(const std::string& reason);

    std::mutex mutex_;
    bool ending_ = false;
    std::vector<std::jthread> watches_;
};

}  // namespace morvo
