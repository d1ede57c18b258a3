#include "sheets.h"

#include "arithmetic.h"
#include "contour_figure.h"
#include "conversions.h"
#include "density_csv.h"
#include "measurement_drawing.h"
#include "net.h"
#include "page_memory.h"
#include "pdf_canvas.h"
#include "png_writer.h"
#include "qt_canvas.h"
#include "recording_canvas.h"
#include "render_error.h"
#include "runtime_error.h"
#include "statistics_error.h"
#include "statistics_figures.h"
#include "qt_fonts.h"
#include "svg_canvas.h"

#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace morvo {
namespace {

constexpr double mm_per_inch = 25.4;

// The PNG of the paper and printer targets is rendered at this resolution.
constexpr int png_page_dots_per_inch = 300;
// What a PNG's picture may take in memory, 32 bits a pixel: a sheet of
// 1.38 m square at 300 dots per inch.
constexpr double largest_picture_bytes = 1 << 30;

// A picture of the size, its pixels not yet set; null when there is not
// enough memory.
QImage blank_picture(int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    const auto bytes_per_line = static_cast<std::size_t>(width) * 4;
    PageMemory pixels = page_memory(bytes_per_line * static_cast<std::size_t>(height));
    if (!pixels)
        return {};
    QImage image(pixels.get(), width, height, static_cast<qsizetype>(bytes_per_line), QImage::Format_RGB32,
                 [](void* memory) { std::free(memory); }, pixels.get());
    if (!image.isNull())
        pixels.release();
    return image;
}

// Draws the chosen net and the figure on the canvas; returns the runtime's
// message when the drawing stops on an error, with what was drawn kept.
std::string draw(Canvas& canvas, const Options& options, const Figure& figure, const Sheet& sheet,
                 const Rendering& rendering)
{
    NetParams net;
    std::int32_t step = 0;
    try {
        net = net_for(options, figure, sheet);
        step = text_to_int(options.step);
    } catch (const RuntimeError& e) {
        return e.what();
    }
    return draw_figure(canvas, figure, step, rendering, net,
                       options.caption ? std::optional<std::string>(title_for(options, figure)) : std::nullopt);
}

Output render_trace(const Options& options, const Figure& figure, const Sheet& sheet)
{
    // The trace is of the net alone: the picture is not wiped first.
    Rendering rendering = sheet.rendering;
    rendering.picture.reset();
    RecordingCanvas canvas;
    Output out;
    out.error = draw(canvas, options, figure, sheet, rendering);
    std::string bytes;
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
        write_density_csv(csv, figure.contours->grid, net_plane(net_for(options, figure, sheet)));
        out.parts.push_back(csv.str());
    } catch (const RuntimeError& e) {
        throw RenderError(option_that_stopped(options, figure, sheet) + ": " + e.what());
    } catch (const StatisticsError& e) {
        throw RenderError(e.what());
    }
    return out;
}

Output render_png(const Options& options, const Figure& figure, const Sheet& sheet)
{
    const double units_per_inch = sheet.rendering.units_per_inch;
    const double dots_per_inch = sheet.is_picture() ? units_per_inch : png_page_dots_per_inch;
    const auto dots = [&](double mm) { return static_cast<int>(std::lround(mm / mm_per_inch * dots_per_inch)); };
    const int width = dots(sheet.page.width), height = dots(sheet.page.height);
    const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
    if (static_cast<double>(width) * height * 4 > largest_picture_bytes)
        throw RenderError("a PNG of " + size + " is larger than the 1 GiB picture morvo-net makes");
    QImage image = blank_picture(width, height);
    if (image.isNull())
        throw RenderError("not enough memory for a picture of " + size);
    image.fill(Qt::white);
    image.setDotsPerMeterX(static_cast<int>(std::lround(dots_per_inch / (mm_per_inch / 1000))));
    image.setDotsPerMeterY(image.dotsPerMeterX());
    Output out;
    {
        QtCanvas canvas(image, static_cast<int>(std::lround(units_per_inch)));
        if (dots_per_inch != units_per_inch || sheet.page.left != 0 || sheet.page.top != 0) {
            QPainter& painter = canvas.painter();
            painter.translate(sheet.page.left / mm_per_inch * dots_per_inch, sheet.page.top / mm_per_inch * dots_per_inch);
            const double scale = dots_per_inch / units_per_inch;
            painter.scale(scale, scale);
        }
        out.error = draw(canvas, options, figure, sheet, sheet.rendering);
    }
    out.parts.push_back(png_bytes(image));
    return out;
}

Output render_svg(const Options& options, const Figure& figure, const Sheet& sheet, const PartSink& ahead)
{
    const double units_per_mm = sheet.rendering.units_per_inch / mm_per_inch;
    const auto physical = [&](double mm) {
        return sheet.is_picture() ? std::to_string(std::lround(mm * units_per_mm)) + "px"
                                  : QString::number(mm).toStdString() + "mm";
    };
    const auto units = [&](double mm) { return sheet.is_picture() ? std::round(mm * units_per_mm) : mm * units_per_mm; };
    SvgCanvas canvas(sheet.rendering.units_per_inch,
                     {units(sheet.page.width), units(sheet.page.height), units(sheet.page.left), units(sheet.page.top)},
                     physical(sheet.page.width), physical(sheet.page.height), title_for(options, figure), ahead);
    Output out;
    out.error = draw(canvas, options, figure, sheet, sheet.rendering);
    out.parts = canvas.finish();
    return out;
}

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

Output render_pdf(const Options& options, const Figure& figure, Sheet& sheet)
{
    Output out;
    const std::string title = title_for(options, figure);
    if (sheet.printer) {
        // The page the window's Print makes, kept instead of spooled.
        Printer& printer = *sheet.printer;
        printer.pen = sheet.rendering.pen;
        printer.font = sheet.rendering.font;
        const std::unique_ptr<PrintJob> job = printer.begin_doc(title, page_units_per_inch);
        out.error = draw(job->canvas(), options, figure, sheet, sheet.rendering);
        out.parts.push_back(finished([&] { return job->keep_document(); }));
        return out;
    }
    // The paper and the screen's picture are whole sheets with no turn.
    PdfCanvas canvas(sheet.rendering.units_per_inch,
                     {sheet.page.width, sheet.page.height, sheet.page.left, sheet.page.top}, title);
    out.error = draw(canvas, options, figure, sheet, sheet.rendering);
    out.parts = canvas.finish();
    return out;
}

}  // namespace

Sheet sheet_for(const Options& options)
{
    switch (options.target) {
    case Target::screen: {
        // The picture at the screen's resolution on a sheet of its own size.
        const Rendering screen = screen_rendering();
        const double mm_per_pixel = mm_per_inch / screen.units_per_inch;
        return {screen,
                {screen.picture->width * mm_per_pixel, screen.picture->height * mm_per_pixel, 0, 0, 0, 0},
                std::nullopt};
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

NetParams net_for(const Options& options, const Figure& figure, const Sheet& sheet)
{
    if (options.target == Target::screen) {
        NetParams net = screen_net(screen_radius, picture_width, picture_height);
        net.projection = figure.request.projection;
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
        net.style.grid = figure.request.grid;
        return net;
    }

    NetParams net = options.centred ? paper_net(radius, {round_to_int(sheet.page.width / 20 * echelle),
                                                         round_to_int(sheet.page.height / 20 * echelle)})
                                    : paper_net(radius);
    net.projection = figure.request.projection;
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
    std::string title = figure.request.projection == Projection::equal_area ? "Equal-area net" : "Stereographic net";
    title += ", step " + std::to_string(text_to_int(options.step)) + "\u00b0";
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
    case Format::png: return render_png(options, figure, sheet);
    case Format::svg: return render_svg(options, figure, sheet, ahead);
    case Format::pdf: return render_pdf(options, figure, sheet);
    case Format::density: return render_density(options, figure, sheet);
    case Format::trace: break;
    }
    return render_trace(options, figure, sheet);
}

}  // namespace morvo
