#include "sheets.h"

#include "arithmetic.h"
#include "conversions.h"
#include "net.h"
#include "pdf_page.h"
#include "png_writer.h"
#include "qt_canvas.h"
#include "recording_canvas.h"
#include "runtime_error.h"
#include "svg_canvas.h"

#include <QImage>
#include <QString>

#include <cmath>

namespace morvo {
namespace {

constexpr double mm_per_inch = 25.4;

// The PNG of the paper and printer targets is rendered at this resolution.
constexpr int png_page_dots_per_inch = 300;

// Draws the chosen net on the canvas; returns the runtime's message when
// the drawing stops on an error, with what was drawn kept.
std::string draw(Canvas& canvas, const Options& options, const Rendering& rendering)
{
    try {
        const NetParams net = options.target == Target::screen
                                  ? screen_net(screen_radius, picture_width, picture_height)
                                  : paper_net(to_held_real(text_to_real(options.radius)));
        plot(canvas, text_to_int(options.step), rendering, net);
    } catch (const RuntimeError& e) {
        return e.what();
    }
    return {};
}

Output render_trace(const Options& options, const Sheet& sheet)
{
    // The trace is of the net alone: the picture is not wiped first.
    Rendering rendering = sheet.rendering;
    rendering.picture.reset();
    RecordingCanvas canvas;
    Output out;
    out.error = draw(canvas, options, rendering);
    for (const std::string& op : canvas.operations())
        out.bytes += QByteArray::fromStdString(op + '\n');
    if (!out.error.empty())
        out.bytes += QByteArray::fromStdString("error " + out.error + '\n');
    return out;
}

Output render_png(const Options& options, const Sheet& sheet)
{
    const double units_per_inch = sheet.rendering.units_per_inch;
    const double dots_per_inch = sheet.is_picture() ? units_per_inch : png_page_dots_per_inch;
    const auto dots = [&](double mm) { return static_cast<int>(std::lround(mm / mm_per_inch * dots_per_inch)); };
    QImage image(dots(sheet.page.width), dots(sheet.page.height), QImage::Format_RGB32);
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
        out.error = draw(canvas, options, sheet.rendering);
    }
    out.bytes = png_bytes(image);
    return out;
}

Output render_svg(const Options& options, const Sheet& sheet)
{
    const double units_per_mm = sheet.rendering.units_per_inch / mm_per_inch;
    const auto physical = [&](double mm) {
        return sheet.is_picture() ? std::to_string(std::lround(mm * units_per_mm)) + "px"
                                  : QString::number(mm).toStdString() + "mm";
    };
    SvgCanvas canvas(sheet.rendering.units_per_inch);
    Output out;
    out.error = draw(canvas, options, sheet.rendering);
    const auto units = [&](double mm) { return sheet.is_picture() ? std::round(mm * units_per_mm) : mm * units_per_mm; };
    out.bytes = QByteArray::fromStdString(canvas.document(
        {units(sheet.page.width), units(sheet.page.height), units(sheet.page.left), units(sheet.page.top)},
        physical(sheet.page.width), physical(sheet.page.height), title_for(options)));
    return out;
}

Output render_pdf(const Options& options, Sheet& sheet)
{
    Output out;
    const std::string title = title_for(options);
    if (sheet.printer) {
        // The page the window's Print makes, kept instead of spooled.
        Printer& printer = *sheet.printer;
        printer.pen = sheet.rendering.pen;
        printer.font = sheet.rendering.font;
        const std::unique_ptr<PrintJob> job = printer.begin_doc(title, page_units_per_inch);
        out.error = draw(job->canvas(), options, sheet.rendering);
        out.bytes = job->keep_document();
        return out;
    }
    PdfPage page(sheet.page, sheet.rendering.units_per_inch, title);
    out.error = draw(page.canvas(), options, sheet.rendering);
    out.bytes = page.finish();
    return out;
}

}  // namespace

Sheet sheet_for(Target target)
{
    switch (target) {
    case Target::screen: {
        // The picture at the screen's resolution on a sheet of its own size.
        const Rendering screen = screen_rendering();
        const double mm_per_pixel = mm_per_inch / screen.units_per_inch;
        return {screen,
                {screen.picture->width * mm_per_pixel, screen.picture->height * mm_per_pixel, 0, 0, 0, 0},
                std::nullopt};
    }
    case Target::paper:
        // The printed page's drawing at true size on a landscape A4 sheet.
        return {paper_rendering(true_size_units_per_inch), landscape_a4, std::nullopt};
    case Target::printer:
        break;
    }
    Printer printer = Printer::default_printer();
    const PageLayout page = printer.page();
    return {paper_rendering(page_units_per_inch), page, std::move(printer)};
}

std::string title_for(const Options& options)
{
    std::string title = "Stereographic net, step " + std::to_string(text_to_int(options.step)) + "\u00b0";
    if (options.target == Target::screen)
        return title;
    std::string radius = options.radius;
    try {
        radius = QString::number(to_held_real(text_to_real(options.radius))).toStdString();
    } catch (const RuntimeError&) {
    }
    return title + ", radius " + radius + " cm";
}

Output render(const Options& options, Sheet& sheet)
{
    switch (options.format) {
    case Format::png: return render_png(options, sheet);
    case Format::svg: return render_svg(options, sheet);
    case Format::pdf: return render_pdf(options, sheet);
    case Format::trace: break;
    }
    return render_trace(options, sheet);
}

}  // namespace morvo
