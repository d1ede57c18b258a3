#pragma once

// Printing through the system's printing service (CUPS): the default
// printer with its driver's default page settings, and jobs of one page
// whose surface is the printable area at 300 device units per inch.

#include "canvas.h"
#include "pdf_page.h"

#include <memory>
#include <string>

namespace morvo {

namespace cups {
struct Destination;
}

inline constexpr int page_dots_per_inch = 300;

class PrintJob;

class Printer {
public:
    // The system's default printer. Throws "Printing in progress" while
    // another job of this program is being spooled, and the printing
    // service's errors when there is no default printer or its settings
    // cannot be read. The printer stays in use until it is destroyed.
    static Printer default_printer();

    Printer(Printer&&) noexcept;
    Printer& operator=(Printer&&) = delete;
    ~Printer();

    // The driver's default page, turned to landscape.
    const PageLayout& page() const { return page_; }

    // What the page surface starts with when the job begins.
    Pen pen;
    Font font;

    // Begins a document of one page. Throws "Printer selected is not valid"
    // when no page surface can be made.
    std::unique_ptr<PrintJob> begin_doc(const std::string& title);

private:
    Printer(std::shared_ptr<cups::Destination> destination, PageLayout page);

    std::shared_ptr<cups::Destination> destination_;
    PageLayout page_;
    bool in_use_ = true;
};

class PrintJob {
public:
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    Canvas& canvas();

    // Ends the page and the document and hands them to the printing
    // service. Throws the service's reason when it does not take the job.
    void end_doc();

    struct Document;

private:
    friend class Printer;
    explicit PrintJob(std::unique_ptr<Document> document);

    std::unique_ptr<Document> document_;
};

}  // namespace morvo
