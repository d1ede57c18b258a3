#include "sheets.h"

#include "arithmetic.h"
#include "contour_figure.h"
#include "conversions.h"
#include "density_csv.h"
#include "measurement_drawing.h"
#include "net.h"
#include "page_fit.h"
#include "picture_files.h"
#include "recording_canvas.h"
#include "render_error.h"
#include "runtime_error.h"
#include "statistics_error.h"
#include "statistics_figures.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace morvo {
namespace {

// Draws the chosen net and the figure on the canvas; returns the runtime's
// message when the drawing stops on an error, with what was drawn kept.
std::string draw(Canvas& canvas, const Options& options, const Figure& figure, const Sheet& sheet,
                 const Rendering& rendering)
{
    Placement placed;
    std::int32_t step = 0;
    try {
        placed = placement_for(options, figure, sheet);
        step = text_to_int(options.step);
    } catch (const RuntimeError& e) {
        return e.what();
    }
    return draw_figure(canvas, figure, step, rendering, placed.net,
                       options.caption ? std::optional<std::string>(title_for(options, figure)) : std::nullopt,
                       placed.legend);
}

Output render_trace(const Options& options, const Figure& figure, const Sheet& sheet)
{
    // The trace is of the net alone: the picture is not wiped first.
    Rendering rendering = sheet.rendering;
    rendering.picture.reset();
    RecordingCanvas canvas;
    Output out;
    out.error = draw(canvas, options, figure, sheet, rendering);
    // A header tells a trace whose positions are the upper hemisphere's; its
    // datum lines name the measurements as read all the same.
    std::string bytes = figure.request.hemisphere == Hemisphere::upper ? "hemisphere upper\n" : "";
    for (const std::string& op : canvas.operations()) {
        bytes += op;
        bytes += '\n';
    }
    if (!out.error.empty())
        bytes += "error " + out.error + '\n';
    out.parts.push_back(std::move(bytes));
    return out;
}

// The density grid as CSV, its nodes where the sheet's net puts them. A
// net the radius does not allow leaves nothing to write.
Output render_density(const Options& options, const Figure& figure, const Sheet& sheet)
{
    Output out;
    try {
        std::ostringstream csv;
        write_density_csv(csv, figure.contours.front().grid, net_plane(placement_for(options, figure, sheet).net));
        out.parts.push_back(csv.str());
    } catch (const RuntimeError& e) {
        throw RenderError(option_that_stopped(options, figure, sheet) + ": " + e.what());
    } catch (const StatisticsError& e) {
        throw RenderError(e.what());
    }
    return out;
}

// What the sheet's drawing of the figure gives.
Drawing drawing_of(const Options& options, const Figure& figure, const Sheet& sheet)
{
    return [&options, &figure, &sheet](Canvas& canvas) { return draw(canvas, options, figure, sheet, sheet.rendering); };
}

Output output_of(FileBytes bytes) { return {std::move(bytes.parts), std::move(bytes.error)}; }

// The PDF document once its page is ended: the page's own error, should
// ending it fail, is what keeps the file from being made.
template <typename Finish>
std::string finished(Finish&& finish)
{
    try {
        return std::forward<Finish>(finish)().toStdString();
    } catch (const RuntimeError& e) {
        throw RenderError(e.what());
    }
}

Output render_pdf(const Options& options, const Figure& figure, Sheet& sheet, const PartSink& ahead)
{
    const std::string title = title_for(options, figure);
    if (!sheet.printer)
        return output_of(pdf_file(sheet.rendering, sheet.page, title, drawing_of(options, figure, sheet), ahead));
    // The page the window's Print makes, kept instead of spooled.
    Output out;
    Printer& printer = *sheet.printer;
    printer.pen = sheet.rendering.pen;
    printer.font = sheet.rendering.font;
    const std::unique_ptr<PrintJob> job = printer.begin_doc(title, page_units_per_inch);
    out.error = draw(job->canvas(), options, figure, sheet, sheet.rendering);
    out.parts.push_back(finished([&] { return job->keep_document(); }));
    return out;
}

}  // namespace

Sheet sheet_for(const Options& options)
{
    switch (options.target) {
    case Target::screen: {
        // The picture at the screen's resolution on a sheet of its own size.
        const Rendering screen = screen_rendering();
        return {screen, picture_page(screen), std::nullopt};
    }
    case Target::paper: {
        // The printed page's drawing at true size on the sheet, with no margins.
        const double long_side = options.paper.height, short_side = options.paper.width;
        const PageLayout page = options.portrait ? PageLayout{short_side, long_side, 0, 0, 0, 0}
                                                 : PageLayout{long_side, short_side, 0, 0, 0, 0};
        return {paper_rendering(true_size_units_per_inch), page, std::nullopt};
    }
    case Target::printer:
        break;
    }
    // A preview: its page is never handed to the printer, whatever is thrown.
    Printer printer = Printer::default_printer(Printer::Purpose::preview);
    const PageLayout page = printer.page();
    return {paper_rendering(page_units_per_inch), page, std::move(printer)};
}

namespace {

// The net of the options' target as placed and styled.
NetParams placed_net(const Options& options, const Figure& figure, const Sheet& sheet)
{
    if (options.target == Target::screen) {
        NetParams net = screen_net(screen_radius, picture_width, picture_height);
        net.projection = figure.request.projection;
        net.hemisphere = figure.request.hemisphere;
        if (options.major > 0 || options.labels != Labels::all || options.ticks)
            net.style = {.major = options.major, .minor_width = 1, .major_width = 2, .labels = options.labels,
                         .ticks = options.ticks};
        net.style.grid = figure.request.grid;
        return net;
    }
    const double radius = to_held_real(text_to_real(options.radius));
    if (options.target == Target::printer) {
        NetParams net = paper_net(radius);
        net.projection = figure.request.projection;
        net.hemisphere = figure.request.hemisphere;
        net.style.grid = figure.request.grid;
        return net;
    }

    NetParams net = options.centred ? paper_net(radius, {round_to_int(sheet.page.width / 20 * echelle),
                                                         round_to_int(sheet.page.height / 20 * echelle)})
                                    : paper_net(radius);
    net.projection = figure.request.projection;
    net.hemisphere = figure.request.hemisphere;
    const bool styled = options.major > 0 || options.labels != Labels::all || options.ticks || options.line_width_mm
                        || options.major_width_mm;
    if (styled) {
        // Millimetres to the page's units, at least one.
        const auto units = [](double mm) { return std::max(1, round_to_int(mm / 10 * echelle)); };
        const int minor = options.line_width_mm ? units(*options.line_width_mm) : 1;
        net.style = {.major = options.major,
                     .minor_width = minor,
                     .major_width = options.major_width_mm ? units(*options.major_width_mm) : 3 * minor,
                     .labels = options.labels,
                     .ticks = options.ticks};
    }
    net.style.grid = figure.request.grid;
    return net;
}

}  // namespace

NetParams net_for(const Options& options, const Figure& figure, const Sheet& sheet)
{
    NetParams net = placed_net(options, figure, sheet);
    // A rose's outer ring is the net's outer circle, with none of its labels.
    if (figure.request.rose)
        net.style.labels = Labels::none;
    return net;
}

std::string print_page(const Options& options, const Figure& figure)
{
    Printer printer = Printer::default_printer(Printer::Purpose::print);
    const Sheet sheet{paper_rendering(page_units_per_inch), printer.page(), std::nullopt};
    printer.pen = sheet.rendering.pen;
    printer.font = sheet.rendering.font;
    const std::unique_ptr<PrintJob> job = printer.begin_doc(title_for(options, figure), page_units_per_inch);
    const std::string error = draw(job->canvas(), options, figure, sheet, sheet.rendering);
    // What was drawn goes to the printer, as the window's Print sends it.
    job->end_doc();
    return error.empty() ? error : option_that_stopped(options, figure, sheet) + ": " + error;
}

std::string title_for(const Options& options, const Figure& figure)
{
    const std::string title = figure_title(figure, text_to_int(options.step));
    if (options.target == Target::screen)
        return title;
    std::string radius = options.radius;
    try {
        radius = QString::number(to_held_real(text_to_real(options.radius))).toStdString();
    } catch (const RuntimeError&) {
    }
    return title + ", radius " + radius + " cm";
}

std::string option_that_stopped(const Options& options, const Figure& figure, const Sheet& sheet)
{
    if (options.target != Target::screen) {
        Options default_step = options;
        default_step.step = Options{}.step;
        default_step.major = 0;
        if (default_step.labels == Labels::major)
            default_step.labels = Labels::all;
        Rendering rendering = sheet.rendering;
        rendering.picture.reset();
        RecordingCanvas canvas;
        if (!draw(canvas, default_step, figure, sheet, rendering).empty())
            return "--radius " + quoted_argument(options.radius);
    }
    return "--step " + quoted_argument(options.step);
}

Output render(const Options& options, const Figure& figure, Sheet& sheet, const PartSink& ahead)
{
    switch (options.format) {
    case Format::png: return output_of(png_file(sheet.rendering, sheet.page, drawing_of(options, figure, sheet)));
    case Format::svg:
        return output_of(svg_file(sheet.rendering, sheet.page, title_for(options, figure),
                                  drawing_of(options, figure, sheet), ahead));
    case Format::pdf: return render_pdf(options, figure, sheet, ahead);
    case Format::density: return render_density(options, figure, sheet);
    case Format::trace: break;
    }
    return render_trace(options, figure, sheet);
}

}  // namespace morvo
