#include "cups_service.h"

#include "cups_library.h"
#include "runtime_error.h"

#include <cups/cups.h>
#include <paper.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <langinfo.h>
#include <ratio>
#include <sys/socket.h>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace morvo::cups {

// The printer, its options as the user and the system saved them, and its
// driver's description, as the scheduler gave them.
struct Destination {
    cups_dest_t* dest = nullptr;
    cups_dinfo_t* info = nullptr;
    std::string printer_uri;  // where its jobs are asked after

    Destination() = default;
    Destination(const Destination&) = delete;
    Destination& operator=(const Destination&) = delete;
    ~Destination()
    {
        if (info != nullptr)
            library().cupsFreeDestInfo(info);
        if (dest != nullptr)
            library().cupsFreeDests(1, dest);
    }
};

ServiceError::ServiceError(const std::string& reason) : RuntimeError(messages::not_printed + reason), reason_(reason) {}

namespace {

const std::string service_unreachable = "the printing service (CUPS) is not running or cannot be reached";
const std::string service_lost = "the printing service (CUPS) stopped answering";

bool failed(ipp_status_t status) { return status >= IPP_STATUS_ERROR_BAD_REQUEST; }

[[noreturn]] void not_printed(const std::string& reason) { throw ServiceError(reason); }

// A spool with no room left answers that the request is too large.
bool spool_full()
{
    const std::string text = library().cupsLastErrorString();
    return library().cupsLastError() == IPP_STATUS_ERROR_REQUEST_ENTITY || text.find("Too Large") != std::string::npos
        || text.find("No space left") != std::string::npos;
}

// The scheduler's last word, put as the cause the user can act on.
std::string last_reason()
{
    if (spool_full())
        return "the printing service has no space left to keep the page";
    return library().cupsLastErrorString();
}

// One connection to the scheduler, for the thread that opened it.
class Connection {
public:
    Connection()
        : http_(library().httpConnect2(library().cupsServer(), library().ippPort(), nullptr, AF_UNSPEC, library().cupsEncryption(), 1, 30000, nullptr))
    {
        if (http_ == nullptr)
            not_printed(service_unreachable);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { library().httpClose(http_); }

    http_t* get() const { return http_; }

    // A scheduler that went away mid-answer is not a printer's fault.
    void throw_if_lost() const
    {
        if (library().httpError(http_) != 0)
            not_printed(service_lost);
    }

private:
    http_t* http_;
};

std::string text_of(ipp_t* response, const char* attribute)
{
    ipp_attribute_t* found = library().ippFindAttribute(response, attribute, IPP_TAG_ZERO);
    const char* text = found != nullptr ? library().ippGetString(found, 0, nullptr) : nullptr;
    return text != nullptr ? text : "";
}

int enum_of(ipp_t* response, const char* attribute, int otherwise)
{
    ipp_attribute_t* found = library().ippFindAttribute(response, attribute, IPP_TAG_ENUM);
    return found != nullptr ? library().ippGetInteger(found, 0) : otherwise;
}

// How a printer that says so prefers to turn landscape pages.
std::optional<Turn> preferred_turn(ipp_t* printer)
{
    switch (enum_of(printer, "landscape-orientation-requested-preferred", 0)) {
    case IPP_ORIENT_LANDSCAPE:
        return Turn::counter_clockwise;
    case IPP_ORIENT_REVERSE_LANDSCAPE:
        return Turn::clockwise;
    default:
        return std::nullopt;
    }
}

// The printer's own attributes that the job's page depends on.
struct PrinterFacts {
    std::string media_default;
    Turn turn = Turn::counter_clockwise;
};

// The turn a queue's driver declares for landscape pages, from its PPD.
std::optional<Turn> driver_turn(http_t* http, const char* queue)
{
    std::FILE* ppd = std::tmpfile();
    if (ppd == nullptr)
        return std::nullopt;
    const std::string resource = std::string("/printers/") + queue + ".ppd";
    std::optional<Turn> turn;
    if (library().cupsGetFd(http, resource.c_str(), fileno(ppd)) == HTTP_STATUS_OK) {
        std::rewind(ppd);
        char line[512];
        while (std::fgets(line, sizeof line, ppd) != nullptr) {
            const std::string text = line;
            if (text.rfind("*LandscapeOrientation:", 0) == 0) {
                turn = text.find("Minus90") != std::string::npos ? Turn::clockwise : Turn::counter_clockwise;
                break;
            }
        }
    }
    std::fclose(ppd);
    return turn;
}

PrinterFacts facts_of(http_t* http, const std::string& printer_uri)
{
    PrinterFacts facts;
    if (printer_uri.empty())
        return facts;
    static const char* const wanted[] = {"media-default", "landscape-orientation-requested-preferred"};
    ipp_t* request = library().ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    library().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printer_uri.c_str());
    library().ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
    ipp_t* response = library().cupsDoRequest(http, request, "/");
    if (response == nullptr)
        return facts;
    facts.media_default = text_of(response, "media-default");
    if (const std::optional<Turn> preferred = preferred_turn(response))
        facts.turn = *preferred;
    library().ippDelete(response);
    return facts;
}

// A driverless (IPP Everywhere) queue's printer, asked at its own address
// how it turns landscape pages: the scheduler does not pass that on.
std::optional<Turn> everywhere_printer_turn(const Destination& d)
{
    const char* model = library().cupsGetOption("printer-make-and-model", d.dest->num_options, d.dest->options);
    const char* device = library().cupsGetOption("device-uri", d.dest->num_options, d.dest->options);
    if (model == nullptr || device == nullptr || std::string_view(model).find("IPP Everywhere") == std::string_view::npos)
        return std::nullopt;
    char scheme[32], userpass[256], host[256], resource[1024];
    int port = 0;
    if (library().httpSeparateURI(HTTP_URI_CODING_ALL, device, scheme, sizeof scheme, userpass, sizeof userpass, host,
                        sizeof host, &port, resource, sizeof resource)
        < HTTP_URI_STATUS_OK)
        return std::nullopt;
    const std::string_view kind = scheme;
    if (kind != "ipp" && kind != "ipps")
        return std::nullopt;
    http_t* http = library().httpConnect2(host, port, nullptr, AF_UNSPEC,
                                kind == "ipps" ? HTTP_ENCRYPTION_ALWAYS : HTTP_ENCRYPTION_IF_REQUESTED, 1, 5000, nullptr);
    if (http == nullptr)
        return std::nullopt;
    ipp_t* request = library().ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    library().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, device);
    library().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "landscape-orientation-requested-preferred");
    ipp_t* response = library().cupsDoRequest(http, request, resource);
    std::optional<Turn> turn;
    if (response != nullptr) {
        turn = preferred_turn(response);
        library().ippDelete(response);
    }
    library().httpClose(http);
    return turn;
}

std::optional<cups_size_t> size_of(const pwg_media_t* media)
{
    if (media == nullptr || media->width <= 0 || media->length <= 0)
        return std::nullopt;
    cups_size_t size{};
    snprintf(size.media, sizeof size.media, "%s", media->pwg);
    size.width = media->width;
    size.length = media->length;
    return size;
}

// A paper known by any of its PWG, IPP or PPD names.
std::optional<cups_size_t> known_paper(const std::string& name)
{
    if (name.empty())
        return std::nullopt;
    pwg_media_t* media = library().pwgMediaForPWG(name.c_str());
    if (media == nullptr)
        media = library().pwgMediaForLegacy(name.c_str());
    if (media == nullptr)
        media = library().pwgMediaForPPD(name.c_str());
    return size_of(media);
}

// The name of the system's paper size where libpaper's tools read it: the
// PAPERSIZE variable, else the first word of the file PAPERCONF names,
// else of /etc/papersize (lines starting with # are comments). Read here
// rather than by libpaper itself, whose later versions dropped PAPERCONF.
std::string system_paper_name()
{
    if (const char* named = std::getenv("PAPERSIZE"); named != nullptr && *named != '\0')
        return named;
    const char* file = std::getenv("PAPERCONF");
    std::ifstream conf(file != nullptr && *file != '\0' ? file : "/etc/papersize");
    std::string word;
    while (conf >> word) {
        if (word.front() != '#')
            return word;
        std::getline(conf, word);  // the rest of the comment
    }
    return {};
}

// The system's paper size, by libpaper's names in any case ("a4", "Letter",
// "LEGAL") or by a PWG, IPP or PPD name.
std::optional<cups_size_t> system_paper()
{
    const std::string name = system_paper_name();
    if (name.empty())
        return std::nullopt;
    // libpaper's table of papers is read once and kept: its end (paperdone)
    // is not safe in every version.
    static const bool table_read = paperinit() == 0;
    if (const struct paper* paper = table_read ? paperinfo(name.c_str()) : nullptr) {
        // libpaper measures in points; CUPS in hundredths of a millimetre.
        const auto hundredths = [](double points) { return static_cast<int>(std::lround(points * 2540 / 72)); };
        return size_of(library().pwgMediaForSize(hundredths(paperpswidth(paper)), hundredths(paperpsheight(paper))));
    }
    return known_paper(name);
}

// The locale's paper: Letter where its sheets are 279 mm long, else A4.
std::string locale_paper()
{
    const auto height = static_cast<int>(reinterpret_cast<std::intptr_t>(nl_langinfo(_NL_PAPER_HEIGHT)));
    return height == 279 ? "na_letter_8.5x11in" : "iso_a4_210x297mm";
}

// The paper in the order lp takes it.
std::optional<cups_size_t> paper_for(http_t* http, const Destination& d, const PrinterFacts& facts)
{
    std::string saved;
    for (const char* option : {"media", "PageSize"})
        if (const char* value = library().cupsGetOption(option, d.dest->num_options, d.dest->options); value != nullptr) {
            saved = value;
            break;
        }
    std::string driver_default;
    if (d.info != nullptr)
        if (ipp_attribute_t* found = library().cupsFindDestDefault(http, d.dest, d.info, CUPS_MEDIA))
            if (const char* value = library().ippGetString(found, 0, nullptr))
                driver_default = value;

    for (const std::string& name : {saved, driver_default}) {
        const std::optional<cups_size_t> known = known_paper(name);
        if (!known)
            continue;
        // The driver's or printer's own sheet of that paper, with its
        // margins, asked for by the paper's PWG name.
        cups_size_t size{};
        if (d.info != nullptr
            && library().cupsGetDestMediaByName(http, d.dest, d.info, known->media, CUPS_MEDIA_FLAGS_DEFAULT, &size))
            return size;
        return known;
    }
    // A queue that states no paper of its own: no margins.
    if (auto known = known_paper(facts.media_default))
        return known;
    if (auto system = system_paper())
        return system;
    return known_paper(locale_paper());
}

// What the scheduler says of one job, and of the printer it went to.
struct JobStatus {
    bool known = true;  // whether the scheduler still tells of the job
    ipp_jstate_t job = IPP_JSTATE_PENDING;
    ipp_pstate_t printer = IPP_PSTATE_IDLE;
    std::string message;  // the printer's latest word, if any
};

std::optional<JobStatus> status_of(http_t* http, const std::string& printer_uri, int job_id)
{
    ipp_t* request = library().ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    library().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printer_uri.c_str());
    library().ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job_id);
    library().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, library().cupsUser());
    ipp_t* job = library().cupsDoRequest(http, request, "/");
    if (job == nullptr)
        return std::nullopt;
    JobStatus status;
    // The scheduler answers for a job it no longer knows (one it forgot
    // as it ended, when it keeps no history) or will not speak of: asking
    // again would only get the same answer.
    if (const ipp_status_t answer = library().ippGetStatusCode(job); answer >= IPP_STATUS_ERROR_BAD_REQUEST) {
        library().ippDelete(job);
        if (answer >= IPP_STATUS_ERROR_INTERNAL)
            return std::nullopt;
        status.known = false;
        return status;
    }
    status.job = static_cast<ipp_jstate_t>(enum_of(job, "job-state", IPP_JSTATE_PENDING));
    status.message = text_of(job, "job-printer-state-message");
    library().ippDelete(job);

    request = library().ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    library().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printer_uri.c_str());
    ipp_t* printer = library().cupsDoRequest(http, request, "/");
    if (printer != nullptr) {
        status.printer = static_cast<ipp_pstate_t>(enum_of(printer, "printer-state", IPP_PSTATE_IDLE));
        const std::string printer_message = text_of(printer, "printer-state-message");
        if (status.message.empty() || status.printer == IPP_PSTATE_STOPPED)
            status.message = printer_message.empty() ? status.message : printer_message;
        library().ippDelete(printer);
    }
    return status;
}

bool given_up(ipp_jstate_t state)
{
    return state == IPP_JSTATE_CANCELED || state == IPP_JSTATE_ABORTED;
}

std::string gave_up_reason(const JobStatus& status)
{
    std::string reason = status.job == IPP_JSTATE_CANCELED ? "the job was cancelled" : "the printer gave up the job";
    if (!status.message.empty())
        reason += " (" + status.message + ")";
    return reason;
}

std::string waiting_reason(const JobStatus& status)
{
    std::string reason = "the printer has stopped";
    if (!status.message.empty())
        reason += " (" + status.message + ")";
    return reason;
}

constexpr auto look_pause = std::chrono::milliseconds(50);

}  // namespace

FoundPrinter find_default_printer()
{
    const Connection http;
    auto destination = std::make_shared<Destination>();
    destination->dest = library().cupsGetNamedDest(http.get(), nullptr, nullptr);
    if (destination->dest == nullptr) {
        http.throw_if_lost();
        const ipp_status_t status = library().cupsLastError();
        if (!failed(status) || status == IPP_STATUS_ERROR_NOT_FOUND)
            throw RuntimeError(messages::no_default_printer);
        not_printed(last_reason());
    }
    Destination& d = *destination;
    if (const char* uri = library().cupsGetOption("printer-uri-supported", d.dest->num_options, d.dest->options))
        d.printer_uri = uri;
    d.info = library().cupsCopyDestInfo(http.get(), d.dest);
    PrinterFacts facts = facts_of(http.get(), d.printer_uri);
    if (const std::optional<Turn> declared = driver_turn(http.get(), d.dest->name))
        facts.turn = *declared;
    if (const std::optional<Turn> own = everywhere_printer_turn(d))
        facts.turn = *own;
    const std::optional<cups_size_t> media = paper_for(http.get(), d, facts);
    if (!media) {
        http.throw_if_lost();
        throw RuntimeError(messages::settings_unreadable);
    }

    // CUPS gives sizes in hundredths of a millimetre.
    auto mm = [](int hundredths) { return hundredths / 100.0; };
    return {destination, landscape(mm(media->width), mm(media->length), mm(media->left), mm(media->top),
                                   mm(media->right), mm(media->bottom), facts.turn)};
}

JobEnd submit(const Destination& d, const std::string& title, const QByteArray& pdf, std::string& why,
              const std::function<void(int)>& submitted)
{
    const Connection connection;
    http_t* http = connection.get();
    const char* name = title.empty() ? nullptr : title.c_str();

    // The destination's options, as lp sends them: with the paper the user
    // or the system saved for it, which the page was laid out on; else the
    // printer's own default, which it was laid out on too.
    int job_id = 0;
    if (failed(library().cupsCreateDestJob(http, d.dest, d.info, &job_id, name, d.dest->num_options, d.dest->options))) {
        connection.throw_if_lost();
        not_printed(last_reason());
    }
    const bool started =
        library().cupsStartDestDocument(http, d.dest, d.info, job_id, name, CUPS_FORMAT_PDF, 0, nullptr, 1)
        == HTTP_STATUS_CONTINUE;
    const http_status_t written =
        started ? library().cupsWriteRequestData(http, pdf.constData(), static_cast<size_t>(pdf.size()))
                : HTTP_STATUS_ERROR;
    // A scheduler that stops taking the page part-way (its spool is full)
    // answers why and closes the connection, which breaks off the writing
    // of the rest; its answer is still there to be read.
    const bool broken_off = started && written == HTTP_STATUS_ERROR;
    const bool finished = (written == HTTP_STATUS_CONTINUE || broken_off)
                          && !failed(library().cupsFinishDestDocument(http, d.dest, d.info));
    if (written != HTTP_STATUS_CONTINUE || !finished) {
        const bool lost = broken_off || library().httpError(http) != 0;
        const std::string reason = lost && !spool_full() ? service_lost : last_reason();
        library().cupsCancelDestJob(http, d.dest, job_id);
        not_printed(reason);
    }
    if (submitted)
        submitted(job_id);

    // A job that the printer gives up at once is a page that was not
    // printed, and one kept for a stopped printer waits: look for three
    // seconds, until it is done or clearly under way.
    if (d.printer_uri.empty())
        return JobEnd::handed_over;
    constexpr int looks = 60;
    for (int look = 0; look < looks; ++look) {
        const std::optional<JobStatus> status = status_of(http, d.printer_uri, job_id);
        if (!status || !status->known || status->job == IPP_JSTATE_COMPLETED)
            return JobEnd::handed_over;
        if (given_up(status->job))
            not_printed(gave_up_reason(*status));
        if (status->printer == IPP_PSTATE_STOPPED || status->job == IPP_JSTATE_STOPPED) {
            why = waiting_reason(*status);
            return JobEnd::waiting;
        }
        std::this_thread::sleep_for(look_pause);
    }
    return JobEnd::handed_over;
}

std::string watch_to_the_end(const Destination& d, int job_id, const std::function<bool()>& keep_going)
{
    if (d.printer_uri.empty())
        return {};
    constexpr auto pause = std::chrono::milliseconds(250);
    while (keep_going()) {
        http_t* http = library().httpConnect2(library().cupsServer(), library().ippPort(), nullptr, AF_UNSPEC, library().cupsEncryption(), 1, 5000, nullptr);
        std::optional<JobStatus> status;
        if (http != nullptr) {
            status = status_of(http, d.printer_uri, job_id);
            library().httpClose(http);
        }
        // A job the scheduler no longer tells of may have been printed or
        // not: nothing is said of it.
        if (status && (!status->known || status->job == IPP_JSTATE_COMPLETED))
            return {};
        if (status && given_up(status->job))
            return messages::not_printed + gave_up_reason(*status);
        // A scheduler that is away keeps its jobs: look again later.
        for (auto slept = std::chrono::milliseconds(0); slept < pause && keep_going(); slept += look_pause)
            std::this_thread::sleep_for(look_pause);
    }
    return {};
}

}  // namespace morvo::cups
