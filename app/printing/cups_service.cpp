#include "cups_service.h"

#include "runtime_error.h"

#include <cups/cups.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

namespace morvo::cups {

// The printer and its driver's description, as the scheduler gave them.
struct Destination {
    cups_dest_t* dest = nullptr;
    cups_dinfo_t* info = nullptr;

    Destination() = default;
    Destination(const Destination&) = delete;
    Destination& operator=(const Destination&) = delete;
    ~Destination()
    {
        if (info != nullptr)
            cupsFreeDestInfo(info);
        if (dest != nullptr)
            cupsFreeDests(1, dest);
    }
};

namespace {

bool failed(ipp_status_t status) { return status >= IPP_STATUS_ERROR_BAD_REQUEST; }

[[noreturn]] void throw_service_error()
{
    throw RuntimeError(std::string(messages::not_printed) + cupsLastErrorString());
}

// One connection to the scheduler, for the thread that opened it.
class Connection {
public:
    Connection()
        : http_(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr))
    {
        if (http_ == nullptr)
            throw RuntimeError(std::string(messages::not_printed) + "the printing service does not answer ("
                               + std::strerror(errno) + ")");
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { httpClose(http_); }

    http_t* get() const { return http_; }

    // A scheduler that went away mid-answer is not a printer's fault.
    void throw_if_lost() const
    {
        if (const int lost = httpError(http_); lost != 0)
            throw RuntimeError(std::string(messages::not_printed) + "the printing service stopped answering ("
                               + std::strerror(lost) + ")");
    }

private:
    http_t* http_;
};

// The driver's default page size with its margins.
bool default_media(const Connection& http, const Destination& d, cups_size_t& media)
{
    if (ipp_attribute_t* name = cupsFindDestDefault(http.get(), d.dest, d.info, CUPS_MEDIA)) {
        if (const char* media_name = ippGetString(name, 0, nullptr))
            return cupsGetDestMediaByName(http.get(), d.dest, d.info, media_name, CUPS_MEDIA_FLAGS_DEFAULT, &media);
    }
    return cupsGetDestMediaDefault(http.get(), d.dest, d.info, CUPS_MEDIA_FLAGS_DEFAULT, &media);
}

// What the scheduler says of one job, and of the printer it went to.
struct JobStatus {
    ipp_jstate_t job = IPP_JSTATE_PENDING;
    ipp_pstate_t printer = IPP_PSTATE_IDLE;
    std::string message;  // the printer's latest word, if any
};

std::string text_of(ipp_t* response, const char* attribute)
{
    ipp_attribute_t* found = ippFindAttribute(response, attribute, IPP_TAG_ZERO);
    const char* text = found != nullptr ? ippGetString(found, 0, nullptr) : nullptr;
    return text != nullptr ? text : "";
}

int enum_of(ipp_t* response, const char* attribute, int otherwise)
{
    ipp_attribute_t* found = ippFindAttribute(response, attribute, IPP_TAG_ENUM);
    return found != nullptr ? ippGetInteger(found, 0) : otherwise;
}

std::optional<JobStatus> status_of(http_t* http, const char* printer_uri, int job_id)
{
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printer_uri);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job_id);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ipp_t* job = cupsDoRequest(http, request, "/");
    if (job == nullptr)
        return std::nullopt;
    JobStatus status;
    status.job = static_cast<ipp_jstate_t>(enum_of(job, "job-state", IPP_JSTATE_PENDING));
    status.message = text_of(job, "job-printer-state-message");
    ippDelete(job);

    request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printer_uri);
    ipp_t* printer = cupsDoRequest(http, request, "/");
    if (printer != nullptr) {
        status.printer = static_cast<ipp_pstate_t>(enum_of(printer, "printer-state", IPP_PSTATE_IDLE));
        if (status.message.empty())
            status.message = text_of(printer, "printer-state-message");
        ippDelete(printer);
    }
    return status;
}

// A job that the printer gives up on at once is a page that was not
// printed: watch a new job for a moment, until it is done or clearly under
// way, and report its failure.
void watch_job(http_t* http, const Destination& d, int job_id)
{
    const char* printer_uri = cupsGetOption("printer-uri-supported", d.dest->num_options, d.dest->options);
    if (printer_uri == nullptr)
        return;
    constexpr auto pause = std::chrono::milliseconds(50);
    constexpr int looks = 60;  // three seconds
    for (int look = 0; look < looks; ++look) {
        const std::optional<JobStatus> status = status_of(http, printer_uri, job_id);
        if (!status || status->job == IPP_JSTATE_COMPLETED)
            return;
        const bool given_up = status->job == IPP_JSTATE_STOPPED || status->job == IPP_JSTATE_CANCELED
                              || status->job == IPP_JSTATE_ABORTED;
        if (given_up || status->printer == IPP_PSTATE_STOPPED) {
            std::string reason = given_up ? "the printer gave up the job" : "the printer has stopped";
            if (!status->message.empty())
                reason += " (" + status->message + ")";
            throw RuntimeError(messages::not_printed + reason);
        }
        std::this_thread::sleep_for(pause);
    }
}

}  // namespace

FoundPrinter find_default_printer()
{
    const Connection http;
    auto destination = std::make_shared<Destination>();
    destination->dest = cupsGetNamedDest(http.get(), nullptr, nullptr);
    if (destination->dest == nullptr) {
        http.throw_if_lost();
        const ipp_status_t status = cupsLastError();
        if (!failed(status) || status == IPP_STATUS_ERROR_NOT_FOUND)
            throw RuntimeError(messages::no_default_printer);
        throw_service_error();
    }
    destination->info = cupsCopyDestInfo(http.get(), destination->dest);
    cups_size_t media{};
    if (destination->info == nullptr || !default_media(http, *destination, media)) {
        http.throw_if_lost();
        throw RuntimeError(messages::settings_unreadable);
    }

    // CUPS gives sizes in hundredths of a millimetre.
    auto mm = [](int hundredths) { return hundredths / 100.0; };
    return {destination, landscape(mm(media.width), mm(media.length), mm(media.left), mm(media.top),
                                   mm(media.right), mm(media.bottom))};
}

void submit(const Destination& d, const std::string& title, const QByteArray& pdf)
{
    const Connection connection;
    http_t* http = connection.get();
    const char* name = title.empty() ? nullptr : title.c_str();
    int job_id = 0;
    if (failed(cupsCreateDestJob(http, d.dest, d.info, &job_id, name, 0, nullptr)))
        throw_service_error();
    const bool sent =
        cupsStartDestDocument(http, d.dest, d.info, job_id, name, CUPS_FORMAT_PDF, 0, nullptr, 1)
            == HTTP_STATUS_CONTINUE
        && cupsWriteRequestData(http, pdf.constData(), static_cast<size_t>(pdf.size())) == HTTP_STATUS_CONTINUE;
    if (!sent || failed(cupsFinishDestDocument(http, d.dest, d.info))) {
        const std::string reason = cupsLastErrorString();
        cupsCancelDestJob(http, d.dest, job_id);
        throw RuntimeError(messages::not_printed + reason);
    }
    watch_job(http, d, job_id);
}

}  // namespace morvo::cups
