/*
 * Turns a drawing callback into the bytes of a PNG, SVG or PDF. Each writer sets up a canvas from
 * the rendering's units and the page's millimetres, runs the callback on it, and then collects the
 * parts. An error returned by the callback is passed on beside the bytes, while a failure to make
 * the file is thrown.
 */
#include "picture_files.h"

#include "page_memory.h"
#include "pdf_canvas.h"
#include "png_writer.h"
#include "qt_canvas.h"
#include "render_error.h"
#include "runtime_error.h"
#include "svg_canvas.h"

#include <QImage>
#include <QPainter>
#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <utility>

namespace morvo {
namespace {

constexpr double mm_per_inch = 25.4;

// The PNG of a page is rendered at this resolution.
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
    // Widened before multiplying, so that the byte count is not computed in int.
    const auto bytes_per_line = static_cast<std::size_t>(width) * 4;
    PageMemory pixels = page_memory(bytes_per_line * static_cast<std::size_t>(height));
    if (!pixels)
        return {};
    QImage image(pixels.get(), width, height, static_cast<qsizetype>(bytes_per_line), QImage::Format_RGB32,
                 [](void* memory) { std::free(memory); }, pixels.get());
    // The image frees the pixels through its cleanup function only once it is valid; until then
    // `pixels` still owns them. Releasing earlier would leak them when QImage refuses the buffer.
    if (!image.isNull())
        pixels.release();
    return image;
}

}  // namespace

PageLayout picture_page(const Rendering& screen)
{
    // At 96 units an inch, 800 pixels become about 211.67 mm. Without a picture the page is 0 by
    // 0.
    const double mm_per_pixel = mm_per_inch / screen.units_per_inch;
    const double width = screen.picture ? screen.picture->width : 0, height = screen.picture ? screen.picture->height : 0;
    return {width * mm_per_pixel, height * mm_per_pixel, 0, 0, 0, 0};
}

FileBytes png_file(const Rendering& rendering, const PageLayout& page, const Drawing& draw)
{
    const double units_per_inch = rendering.units_per_inch;
    const double dots_per_inch = rendering.picture ? units_per_inch : png_page_dots_per_inch;
    // A4's 210 mm at 300 dots per inch gives 2480 dots; rounding also brings a screen picture back
    // to its whole pixels.
    const auto dots = [&](double mm) { return static_cast<int>(std::lround(mm / mm_per_inch * dots_per_inch)); };
    const int width = dots(page.width), height = dots(page.height);
    const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
    // Compared as double, since the product could overflow an int, and before any pixels are
    // allocated.
    if (static_cast<double>(width) * height * 4 > largest_picture_bytes)
        throw RenderError("a PNG of " + size + " is larger than the 1 GiB picture morvo-net makes");
    QImage image = blank_picture(width, height);
    if (image.isNull())
        throw RenderError("not enough memory for a picture of " + size);
    // The pixels come unset, so the background must be painted before drawing.
    image.fill(Qt::white);
    image.setDotsPerMeterX(static_cast<int>(std::lround(dots_per_inch / (mm_per_inch / 1000))));
    image.setDotsPerMeterY(image.dotsPerMeterX());
    FileBytes out;
    {
        QtCanvas canvas(image, static_cast<int>(std::lround(units_per_inch)));
        if (dots_per_inch != units_per_inch || page.left != 0 || page.top != 0) {
            QPainter& painter = canvas.painter();
            // Moved before scaling, so that the margins count in the image's dots and are not
            // scaled themselves.
            painter.translate(page.left / mm_per_inch * dots_per_inch, page.top / mm_per_inch * dots_per_inch);
            const double scale = dots_per_inch / units_per_inch;
            painter.scale(scale, scale);
        }
        out.error = draw(canvas);
    }
    // Moved, because png_bytes filters the rows in the image's own memory and a shared image would
    // first be copied.
    out.parts.push_back(png_bytes(std::move(image)));
    return out;
}

FileBytes svg_file(const Rendering& rendering, const PageLayout& page, const std::string& title, const Drawing& draw,
                   const PartSink& ahead)
{
    const bool picture = rendering.picture.has_value();
    const double units_per_mm = rendering.units_per_inch / mm_per_inch;
    const auto physical = [&](double mm) {
        return picture ? std::to_string(std::lround(mm * units_per_mm)) + "px" : QString::number(mm).toStdString() + "mm";
    };
    // A picture's sizes are rounded to whole units here as in `physical`, so both agree despite
    // the trip through millimetres.
    const auto units = [&](double mm) { return picture ? std::round(mm * units_per_mm) : mm * units_per_mm; };
    SvgCanvas canvas(rendering.units_per_inch, {units(page.width), units(page.height), units(page.left), units(page.top)},
                     physical(page.width), physical(page.height), title, ahead);
    FileBytes out;
    out.error = draw(canvas);
    out.parts = canvas.finish();
    return out;
}

FileBytes pdf_file(const Rendering& rendering, const PageLayout& page, const std::string& title, const Drawing& draw,
                   const PartSink& ahead)
{
    PdfCanvas canvas(rendering.units_per_inch, {page.width, page.height, page.left, page.top}, title, ahead);
    FileBytes out;
    // An error here does not stop the file: finish still runs, and gives what has not already gone
    // to `ahead`.
    out.error = draw(canvas);
    out.parts = canvas.finish();
    return out;
}

}  // namespace morvo
