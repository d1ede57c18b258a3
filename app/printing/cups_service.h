#pragma once

// The printing service (the CUPS scheduler), asked and waited on in
// blocking calls: run them off the user-interface thread.

#include "page_layout.h"

#include <QByteArray>

#include <memory>
#include <string>

namespace morvo::cups {

struct Destination;

struct FoundPrinter {
    std::shared_ptr<Destination> destination;
    PageLayout page;  // the driver's default page, in landscape
};

// The system's default printer and its driver's default page. Throws when
// there is none, when its settings cannot be read, or when the scheduler
// does not answer.
FoundPrinter find_default_printer();

// Hands one PDF document to the printer as a job, and watches it for a
// moment. Throws the scheduler's reason when the job is refused, or given
// up as soon as it starts.
void submit(const Destination& destination, const std::string& title, const QByteArray& pdf);

}  // namespace morvo::cups
