#include "printing.h"

#include "cups_service.h"
#include "job_watcher.h"
#include "off_ui_thread.h"
#include "pdf_page.h"
#include "runtime_error.h"

#include <QByteArray>

#include <functional>
#include <utility>

namespace morvo {

struct PrintJob::Document {
    std::shared_ptr<cups::Destination> destination;
    std::string title;
    std::unique_ptr<PdfPage> page;
    bool preview = false;
    bool ended = false;
};

namespace {

// Whether this program has a job between its printer set-up and the end of
// its spooling. Touched on the user-interface thread only.
bool printer_in_use = false;

}  // namespace

Printer Printer::default_printer(Purpose purpose)
{
    if (printer_in_use)
        throw RuntimeError(messages::printing_in_progress);
    printer_in_use = true;
    try {
        cups::FoundPrinter found = off_ui_thread(cups::find_default_printer);
        return Printer(std::move(found.destination), found.page, purpose);
    } catch (const cups::ServiceError& e) {
        printer_in_use = false;
        if (purpose == Purpose::preview)
            throw RuntimeError(messages::not_previewed + e.reason());
        throw;
    } catch (...) {
        printer_in_use = false;
        throw;
    }
}

Printer::Printer(std::shared_ptr<cups::Destination> destination, PageLayout page, Purpose purpose)
    : destination_(std::move(destination)), page_(page), purpose_(purpose)
{
}

Printer::Printer(Printer&& other) noexcept
    : pen(other.pen), font(std::move(other.font)), destination_(std::move(other.destination_)),
      page_(other.page_), purpose_(other.purpose_), in_use_(other.in_use_)
{
    other.in_use_ = false;
}

Printer::~Printer()
{
    if (in_use_)
        printer_in_use = false;
}

std::unique_ptr<PrintJob> Printer::begin_doc(const std::string& title, int units_per_inch)
{
    auto document = std::make_unique<PrintJob::Document>();
    document->destination = destination_;
    document->title = title;
    document->preview = purpose_ == Purpose::preview;
    document->page = std::make_unique<PdfPage>(page_, units_per_inch, title);
    document->page->canvas().pen = pen;
    document->page->canvas().font = font;
    return std::unique_ptr<PrintJob>(new PrintJob(std::move(document)));
}

PrintJob::PrintJob(std::unique_ptr<Document> document) : document_(std::move(document)) {}

PrintJob::~PrintJob()
{
    // A job is never dropped: what was drawn still goes to the printer,
    // without waiting here for it to be taken. A preview never goes there.
    Document& d = *document_;
    if (d.ended || d.preview)
        return;
    d.ended = true;
    JobWatcher::instance().hand_over(d.destination, d.title, d.page->finish());
}

Canvas& PrintJob::canvas() { return document_->page->canvas(); }

QByteArray PrintJob::keep_document()
{
    Document& d = *document_;
    d.ended = true;
    return d.page->finish();
}

void PrintJob::end_doc()
{
    Document& d = *document_;
    if (d.ended || d.preview)
        return;
    d.ended = true;
    const QByteArray& pdf = d.page->finish();
    std::string why;
    int job_id = 0;
    const cups::JobEnd end = off_ui_thread(
        [&d, &pdf, &why, &job_id] { return cups::submit(*d.destination, d.title, pdf, why, [&job_id](int id) { job_id = id; }); });
    // The job is watched to its end; a printer that gives it up later is
    // told then.
    JobWatcher::instance().watch(d.destination, job_id);
    if (end == cups::JobEnd::waiting)
        throw RuntimeError(messages::page_waits + why);
}

}  // namespace morvo
