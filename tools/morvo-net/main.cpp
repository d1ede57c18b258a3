// morvo-net: the net of the Morvo window, or of its printed page, written
// to a file as PNG, SVG, PDF or a trace of the drawing operations.
#include "data_reading.h"
#include "data_sets.h"
#include "figure.h"
#include "interrupt_cleanup.h"
#include "options.h"
#include "output_file.h"
#include "page_fit.h"
#include "part_sink.h"
#include "path_clashes.h"
#include "qt_fonts.h"
#include "render_error.h"
#include "sheets.h"
#include "statistics_error.h"
#include "statistics_figures.h"
#include "statistics_output.h"

#include <QGuiApplication>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

using namespace morvo;

namespace {

constexpr int drawing_error = 1;
constexpr int usage_error = 2;

int usage_failure(const std::string& reason)
{
    std::fprintf(stderr, "morvo-net: %s\n%s", reason.c_str(), usage_text().c_str());
    return usage_error;
}

// Writes the statistics where they go, not yet put in place; whether it
// could.
bool write_statistics(const Figure& figure, StatisticsOutput* stats)
{
    if (stats == nullptr)
        return true;
    try {
        stats->write(figure.statistics());
    } catch (const OutputError& e) {
        std::fprintf(stderr, "morvo-net: %s\n", e.what());
        return false;
    }
    return true;
}

// Puts the statistics' file in place; whether it could.
bool commit_statistics(StatisticsOutput* stats)
{
    if (stats == nullptr)
        return true;
    try {
        stats->commit();
    } catch (const OutputError& e) {
        std::fprintf(stderr, "morvo-net: %s\n", e.what());
        return false;
    }
    return true;
}

int run(const Options& options, const Figure& figure, OutputFile& output, StatisticsOutput* stats)
{
    if (is_binary(options.format) && output.is_terminal()) {
        std::fprintf(stderr,
                     "morvo-net: not writing %s to a terminal: name a file with -o, or redirect standard output\n",
                     name_of(options.format));
        return usage_error;
    }

    Output out;
    std::optional<Sheet> sheet;
    try {
        sheet.emplace(sheet_for(options));
        if (options.target == Target::paper && !options.allow_clip && options.format != Format::density) {
            if (const auto reason = misfit(options, figure, *sheet)) {
                std::fprintf(stderr, "morvo-net: %s\n", reason->c_str());
                return drawing_error;
            }
        }
        // Into a regular file, a large document is written as it is made:
        // the file is only put in place once it is whole.
        PartSink ahead;
        if (output.replaced_whole())
            ahead = [&](std::string_view part) { output.write_part(part); };
        out = render(options, figure, *sheet, ahead);
    } catch (const RenderError& e) {
        std::fprintf(stderr, "morvo-net: cannot write %s: %s\n", output.name().c_str(), e.what());
        return drawing_error;
    } catch (const std::exception& e) {
        // The printer target without a printer, a page that cannot be made,
        // or a file that cannot be written as it is made.
        std::fprintf(stderr, "morvo-net: %s\n", e.what());
        return drawing_error;
    }

    if (!out.error.empty())
        std::fprintf(stderr, "morvo-net: %s: %s\n", option_that_stopped(options, figure, *sheet).c_str(),
                     out.error.c_str());
    // The statistics, small, go first: where they cannot be written, a
    // figure written in place is not written either, and none is replaced.
    if (!write_statistics(figure, stats))
        return drawing_error;
    try {
        for (const std::string& part : out.parts)
            output.write_part(part);
        output.complete();
        output.commit();
    } catch (const OutputError& e) {
        std::fprintf(stderr, "morvo-net: %s\n", e.what());
        return drawing_error;
    }
    if (!commit_statistics(stats))
        return drawing_error;
    return out.error.empty() ? 0 : drawing_error;
}

int print(const Options& options, const Figure& figure, StatisticsOutput* stats)
{
    // The statistics are made ready first, so that a file that cannot take
    // them stops the tool before anything is printed.
    if (!write_statistics(figure, stats))
        return drawing_error;
    try {
        const std::string error = print_page(options, figure);
        if (!error.empty()) {
            // What was drawn is printed, and the statistics written with it.
            std::fprintf(stderr, "morvo-net: %s\n", error.c_str());
            commit_statistics(stats);
            return drawing_error;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "morvo-net: %s\n", e.what());
        return drawing_error;
    }
    return commit_statistics(stats) ? 0 : drawing_error;
}

// A build that looks for leaks ends as usual, so that they are seen.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool looks_for_leaks = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool looks_for_leaks = true;
#else
constexpr bool looks_for_leaks = false;
#endif
#else
constexpr bool looks_for_leaks = false;
#endif

// Once everything is written and in place, the process ends at once:
// freeing the figure's memory and Qt's piece by piece, only for the system
// to take back the whole, takes longer than drawing a small figure.
int end_at_once(int status)
{
    if (looks_for_leaks)
        return status;
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace

int main(int argc, char** argv)
{
    install_interrupt_cleanup();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Standard error is for the tool's own messages; Qt's notes about its
    // set-up on a headless machine are not.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "morvo-net: %s\n", qPrintable(message));
    });
    auto parsed = parse_command_line(argc, argv);
    // Every file the run reads and writes is told apart before any is
    // touched.
    if (const Parsed* drawing = std::get_if<Parsed>(&parsed); drawing != nullptr && drawing->request == Request::draw) {
        if (auto clash = path_clash(drawing->options))
            parsed = std::move(*clash);
    }
    // The measurements need nothing of Qt's: they are read while it starts
    // and while it looks up the fonts that pictures and pages lay text in.
    std::future<std::optional<ReadingFailure>> reading;
    std::vector<std::string> told_by_reading;
    bool lays_out_text = false;
    if (Parsed* drawing = std::get_if<Parsed>(&parsed); drawing != nullptr && drawing->request == Request::draw) {
        const Options& options = drawing->options;
        lays_out_text = options.print || options.format == Format::png || options.format == Format::svg
                        || options.format == Format::pdf;
        reading = read_data_sets_aside(drawing->options.figure.data_sets, drawing->options.reading, told_by_reading);
    }

    int qt_argc = 1;  // the tool's own options are not Qt's
    QGuiApplication application(qt_argc, argv);
    take_signals_on_this_thread();
    install_font_substitutes();
    if (lays_out_text)
        look_up_installed_fonts();

    if (const auto* reason = std::get_if<std::string>(&parsed))
        return usage_failure(*reason);
    Parsed& request = std::get<Parsed>(parsed);
    switch (request.request) {
    case Request::help:
        std::fputs(usage_text().c_str(), stdout);
        std::fputs(help_text().c_str(), stdout);
        return 0;
    case Request::version:
        std::printf("morvo-net %s\n", MORVO_VERSION);
        return 0;
    case Request::draw:
        break;
    }
    // Every measurement is read before anything is written.
    if (const auto failure = reading.get()) {
        std::fprintf(stderr, "morvo-net: %s\n", failure->message().c_str());
        return usage_error;
    }
    for (const std::string& note : told_by_reading)
        std::fprintf(stderr, "morvo-net: %s\n", note.c_str());
    Options& options = request.options;
    std::unique_ptr<const Figure> built;
    try {
        built = build_figure(std::move(options.figure));
    } catch (const StatisticsError& e) {
        std::fprintf(stderr, "morvo-net: %s\n", e.what());
        return usage_error;
    } catch (const DataSetError& e) {
        std::fprintf(stderr, "morvo-net: %s\n", e.what());
        return usage_error;
    }
    const Figure& figure = *built;
    for (const std::string& note : figure.notes)
        std::fprintf(stderr, "morvo-net: %s\n", note.c_str());
    // Every output is opened before anything is written, so that one that
    // cannot be written leaves the others unwritten too.
    std::optional<OutputFile> output;
    if (!options.print) {
        try {
            output.emplace(options.output.empty() ? "-" : options.output);
        } catch (const OutputError& e) {
            std::fprintf(stderr, "morvo-net: %s\n", e.what());
            return drawing_error;
        }
    }
    std::optional<StatisticsOutput> stats;
    if (!options.stats.empty()) {
        try {
            stats.emplace(options.stats);
        } catch (const OutputError& e) {
            std::fprintf(stderr, "morvo-net: --stats: %s\n", e.what());
            return drawing_error;
        }
    }
    for (const std::string& note : undefined_figures(figure))
        std::fprintf(stderr, "morvo-net: %s\n", note.c_str());
    StatisticsOutput* stats_output = stats ? &*stats : nullptr;
    if (options.print)
        return print(options, figure, stats_output);
    const int status = run(options, figure, *output, stats_output);
    return status == 0 ? end_at_once(status) : status;
}
