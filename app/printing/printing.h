#pragma once

// Printing through the system's printing service (CUPS): the default
// printer with its driver's default page settings, and jobs of one page
// whose surface is the printable area.
//
// How printing shares the user-interface thread
// ---------------------------------------------
// Every call to the printing service (finding the printer, handing a page
// over, watching the job for a moment) runs on a worker thread. The
// user-interface thread waits for it inside the calling handler, handling
// the window's events meanwhile, so the window never freezes on a slow or
// absent scheduler. While it waits:
// - paints, Plot Screen and the fields' exits run to their ends as usual;
// - another Print fails at once with "Printing in progress" (from the
//   printer's set-up until the page is handed over), and the job under way
//   goes on;
// - the window may be closed, or the program asked to quit. The page under
//   way is still drawn and handed over whole: the handler keeps waiting,
//   handling events, until the printing service has it or has said why not
//   (CUPS's own time-outs bound that), and the program ends after it.
// Nothing here spins an event loop inside a destructor: a job that is
// destroyed before it was ended is handed over by the JobWatcher, on a
// thread of its own that the program joins when it ends.
//
// Once handed over, each job is watched off the user-interface thread
// until it is printed or given up, or the program ends (JobWatcher); a job
// given up later is told once, when it happens, while the window goes on.

#include "canvas.h"
#include "page_layout.h"

#include <QByteArray>

#include <memory>
#include <string>

namespace morvo {

namespace cups {
struct Destination;
}

class PrintJob;

class Printer {
public:
    // What the printer's pages are for: the printer, or a preview of the
    // very page it would be sent, which never reaches the printer.
    enum class Purpose { print, preview };

    // The system's default printer. Throws "Printing in progress" while
    // another job of this program is being spooled, and the printing
    // service's errors when there is no default printer or its settings
    // cannot be read (for a preview, "The page was not previewed: …"). The
    // printer stays in use until it is destroyed.
    static Printer default_printer(Purpose purpose = Purpose::print);

    Printer(Printer&&) noexcept;
    Printer& operator=(Printer&&) = delete;
    ~Printer();

    // The driver's default page, turned to landscape.
    const PageLayout& page() const { return page_; }

    // What the page surface starts with when the job begins.
    Pen pen;
    Font font;

    // Begins a document of one page whose surface has units_per_inch device
    // units per inch. Throws "Printer selected is not valid" when no page
    // surface can be made.
    std::unique_ptr<PrintJob> begin_doc(const std::string& title, int units_per_inch);

private:
    Printer(std::shared_ptr<cups::Destination> destination, PageLayout page, Purpose purpose);

    std::shared_ptr<cups::Destination> destination_;
    PageLayout page_;
    Purpose purpose_;
    bool in_use_ = true;
};

class PrintJob {
public:
    // A job that was not ended is handed over without waiting for it; a
    // preview's is dropped.
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    Canvas& canvas();

    // Ends the page and the document and hands them to the printing
    // service, which keeps watching the job (JobWatcher). Throws the
    // service's reason when it does not take the job or gives it up at once,
    // and "The page waits to be printed: …" when it keeps the job for a
    // stopped printer. A preview's page is never handed over: it is dropped.
    void end_doc();

    // Ends the page and the document and gives them, as the printing
    // service would have had them, instead of handing them over.
    QByteArray keep_document();

    struct Document;

private:
    friend class Printer;
    explicit PrintJob(std::unique_ptr<Document> document);

    std::unique_ptr<Document> document_;
};

}  // namespace morvo
