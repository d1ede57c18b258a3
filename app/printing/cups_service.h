#pragma once

// The printing service (the CUPS scheduler), asked and waited on in
// blocking calls: run them off the user-interface thread.

#include "page_layout.h"
#include "runtime_error.h"

#include <QByteArray>

#include <functional>
#include <memory>
#include <string>

namespace morvo::cups {

struct Destination;

// The printing service's failure to take a page: what() is the user's
// "The page was not printed: …", reason() the cause alone.
class ServiceError : public RuntimeError {
public:
    explicit ServiceError(const std::string& reason);
    const std::string& reason() const { return reason_; }

private:
    std::string reason_;
};

struct FoundPrinter {
    std::shared_ptr<Destination> destination;
    PageLayout page;  // the paper's page, read in landscape
};

// The system's default printer and the page it prints on. Its paper comes,
// as lp would take it, from the user's and the system's saved options for
// the printer (lpoptions), else from the driver's or the printer's own
// default with its margins, else (a queue with neither, such as a raw one)
// from the scheduler's default paper, the system's paper size or the
// locale's, with no margins. Throws when there is no default printer, when
// it gives no usable paper at all, or when the scheduler cannot be reached.
FoundPrinter find_default_printer();

// What became of a job that was handed over.
enum class JobEnd { handed_over, waiting };

// Hands one PDF document to the printer as a job with the destination's
// options, as lp sends them, and watches it for a moment. Returns whether it
// is under way or waits for a stopped printer (its reason in `why`); throws
// the scheduler's reason when the job is refused, cancelled or given up.
// The job's number goes to `submitted` as soon as the scheduler has it.
JobEnd submit(const Destination& destination, const std::string& title, const QByteArray& pdf, std::string& why,
              const std::function<void(int)>& submitted = {});

// Watches a job the scheduler has until it ends (or the scheduler no longer
// knows it); returns the reason it was not printed, or nothing once it is.
// `keep_going` is asked between looks.
std::string watch_to_the_end(const Destination& destination, int job_id, const std::function<bool()>& keep_going);

}  // namespace morvo::cups
