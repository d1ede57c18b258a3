// morvo-net: the net of the Morvo window, or of its printed page, written
// to a file as PNG, SVG, PDF or a trace of the drawing operations.
#include "arithmetic.h"
#include "conversions.h"
#include "net.h"
#include "pdf_page.h"
#include "qt_canvas.h"
#include "qt_fonts.h"
#include "recording_canvas.h"
#include "renderings.h"
#include "runtime_error.h"
#include "svg_canvas.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>

#include <cstdio>
#include <optional>
#include <string>
#include <variant>

using namespace morvo;

namespace {

enum class Target { screen, paper };
enum class Format { png, svg, pdf, trace };

struct Options {
    std::string step = "10";
    std::string radius = "8";
    Target target = Target::screen;
    Format format = Format::trace;
    QString output;  // empty or "-": standard output
};

constexpr int usage_error = 2;
constexpr int drawing_error = 1;

const char* const usage = "usage: morvo-net [--step TEXT] [--radius TEXT] [--target screen|paper] "
                          "[--format png|svg|pdf|trace] [-o FILE]\n";

const char* const help_text =
    "Writes the stereographic net of Morvo as a file: the window's picture or the printed page.\n"
    "\n"
    "  --step TEXT            the step in whole degrees, read as the window's step field reads it\n"
    "                         (default \"10\"); example: --step 5, or --step '$0A' for 10\n"
    "  --radius TEXT          the printed radius in centimetres, read as the radius field reads it\n"
    "                         (default \"8\"); used by the paper target; example: --radius 7.5\n"
    "  --target screen|paper  screen: the 680 x 680 picture of the window at a radius of 300 pixels\n"
    "                         (default); paper: the printed page's drawing at 117.66 units per\n"
    "                         centimetre on a landscape A4 page; example: --target paper\n"
    "  --format png|svg|pdf|trace\n"
    "                         the kind of file; by default the output file's extension, else trace.\n"
    "                         trace lists the drawing operations, one a line, in device units;\n"
    "                         example: --format svg\n"
    "  -o FILE                where to write; '-' or none: standard output; example: -o net.pdf\n"
    "  --help                 this text\n"
    "\n"
    "Example: morvo-net --target paper --radius 10 --step 2 -o wulff.pdf\n"
    "\n"
    "Exit status: 0 when the net is drawn whole; 1 when its drawing stops on an error (what was\n"
    "drawn is still written, the error goes to standard error) or the file cannot be written;\n"
    "2 for options it cannot use.\n";

std::optional<Format> format_named(const QString& name)
{
    if (name == "png") return Format::png;
    if (name == "svg") return Format::svg;
    if (name == "pdf") return Format::pdf;
    if (name == "trace") return Format::trace;
    return std::nullopt;
}

// Returns the options, or the reason they are unusable.
std::variant<Options, std::string> parse(const QStringList& arguments, bool& wants_help)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption step("step", "", "TEXT");
    const QCommandLineOption radius("radius", "", "TEXT");
    const QCommandLineOption target("target", "", "screen|paper");
    const QCommandLineOption format("format", "", "png|svg|pdf|trace");
    const QCommandLineOption output("o", "", "FILE");
    const QCommandLineOption help("help");
    parser.addOptions({step, radius, target, format, output, help});
    if (!parser.parse(arguments))
        return parser.errorText().toStdString();
    if (!parser.positionalArguments().isEmpty())
        return "unexpected argument \"" + parser.positionalArguments().front().toStdString() + "\"";
    wants_help = parser.isSet(help);

    Options options;
    for (const auto* option : {&step, &radius, &target, &format, &output})
        if (parser.values(*option).size() > 1)
            return "--" + option->names().front().toStdString() + " is given more than once";
    if (parser.isSet(step))
        options.step = parser.value(step).toStdString();
    if (parser.isSet(radius))
        options.radius = parser.value(radius).toStdString();
    if (parser.isSet(target)) {
        const QString name = parser.value(target);
        if (name != "screen" && name != "paper")
            return "--target takes screen or paper, not \"" + name.toStdString() + "\"";
        options.target = name == "paper" ? Target::paper : Target::screen;
    }
    options.output = parser.value(output);
    if (parser.isSet(format)) {
        const auto named = format_named(parser.value(format));
        if (!named)
            return "--format takes png, svg, pdf or trace, not \"" + parser.value(format).toStdString() + "\"";
        options.format = *named;
    } else if (const auto by_extension = format_named(QFileInfo(options.output).suffix().toLower())) {
        options.format = *by_extension;
    }
    return options;
}

// The chosen target: how the net is drawn, and the sheet it is drawn on,
// in millimetres.
struct Sheet {
    Rendering rendering;
    PageLayout page;
    bool is_picture() const { return rendering.picture.has_value(); }
    // The sheet's size in the rendering's device units.
    int width_units() const { return units(page.width); }
    int height_units() const { return units(page.height); }
    int units(double mm) const { return static_cast<int>(std::lround(mm / 25.4 * rendering.units_per_inch)); }
};

Sheet sheet_for(Target target)
{
    if (target == Target::screen) {
        // The picture at the screen's resolution on a sheet of its own size.
        const Rendering screen = screen_rendering();
        const double mm_per_pixel = 25.4 / screen.units_per_inch;
        return {screen, {screen.picture->width * mm_per_pixel, screen.picture->height * mm_per_pixel, 0, 0, 0, 0}};
    }
    // The printed page's drawing at true size on a landscape A4 sheet.
    return {paper_rendering(true_size_units_per_inch), landscape_a4};
}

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

// The PNG of the paper target is rendered at this resolution.
constexpr int png_paper_dots_per_inch = 300;

struct Output {
    QByteArray bytes;
    std::string error;
};

Output render_trace(const Options& options, Sheet sheet)
{
    // The trace is of the net alone: the picture is not wiped first.
    sheet.rendering.picture.reset();
    RecordingCanvas canvas;
    Output out;
    out.error = draw(canvas, options, sheet.rendering);
    for (const std::string& op : canvas.operations())
        out.bytes += QByteArray::fromStdString(op + '\n');
    if (!out.error.empty())
        out.bytes += QByteArray::fromStdString("error " + out.error + '\n');
    return out;
}

QByteArray png_of(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

Output render_png(const Options& options, const Sheet& sheet)
{
    const double units_per_inch = sheet.rendering.units_per_inch;
    const double dots_per_inch = sheet.is_picture() ? units_per_inch : png_paper_dots_per_inch;
    const auto dots = [&](double mm) { return static_cast<int>(std::lround(mm / 25.4 * dots_per_inch)); };
    QImage image(dots(sheet.page.width), dots(sheet.page.height), QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(static_cast<int>(std::lround(dots_per_inch / 0.0254)));
    image.setDotsPerMeterY(image.dotsPerMeterX());
    Output out;
    {
        QtCanvas canvas(image, static_cast<int>(std::lround(units_per_inch)));
        if (dots_per_inch != units_per_inch) {
            const double scale = dots_per_inch / units_per_inch;
            canvas.painter().scale(scale, scale);
        }
        out.error = draw(canvas, options, sheet.rendering);
    }
    out.bytes = png_of(image);
    return out;
}

Output render_svg(const Options& options, const Sheet& sheet)
{
    const auto physical = [&](double mm, int units) {
        return sheet.is_picture() ? std::to_string(units) + "px" : QString::number(mm).toStdString() + "mm";
    };
    SvgCanvas canvas(sheet.rendering.units_per_inch);
    Output out;
    out.error = draw(canvas, options, sheet.rendering);
    const double units_per_mm = sheet.rendering.units_per_inch / 25.4;
    out.bytes = QByteArray::fromStdString(canvas.document(
        sheet.is_picture() ? sheet.width_units() : sheet.page.width * units_per_mm,
        sheet.is_picture() ? sheet.height_units() : sheet.page.height * units_per_mm,
        physical(sheet.page.width, sheet.width_units()), physical(sheet.page.height, sheet.height_units())));
    return out;
}

Output render_pdf(const Options& options, const Sheet& sheet)
{
    PdfPage page(sheet.page, sheet.rendering.units_per_inch, "");
    Output out;
    out.error = draw(page.canvas(), options, sheet.rendering);
    out.bytes = page.finish();
    return out;
}

bool write_output(const QString& path, const QByteArray& bytes, std::string& reason)
{
    if (path.isEmpty() || path == "-") {
        if (std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout)
                != static_cast<size_t>(bytes.size())
            || std::fflush(stdout) != 0) {
            reason = "cannot write to standard output";
            return false;
        }
        return true;
    }
    // Written beside the target under another name, then renamed: the file
    // is there whole or not at all.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        reason = "cannot write " + path.toStdString() + ": " + file.errorString().toStdString();
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Standard error is for the tool's own messages; Qt's notes about its
    // set-up on a headless machine are not.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "morvo-net: %s\n", qPrintable(message));
    });
    int qt_argc = 1;  // the tool's own options are not Qt's
    QGuiApplication application(qt_argc, argv);
    install_font_substitutes();

    bool wants_help = false;
    const auto parsed = parse(arguments, wants_help);
    if (wants_help) {
        std::fputs(usage, stdout);
        std::fputs(help_text, stdout);
        return 0;
    }
    if (const auto* reason = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "morvo-net: %s\n%s", reason->c_str(), usage);
        return usage_error;
    }
    const Options& options = std::get<Options>(parsed);

    const Sheet sheet = sheet_for(options.target);
    Output out;
    switch (options.format) {
    case Format::trace: out = render_trace(options, sheet); break;
    case Format::png: out = render_png(options, sheet); break;
    case Format::svg: out = render_svg(options, sheet); break;
    case Format::pdf: out = render_pdf(options, sheet); break;
    }

    std::string write_failure;
    const bool written = write_output(options.output, out.bytes, write_failure);
    if (!out.error.empty())
        std::fprintf(stderr, "morvo-net: %s\n", out.error.c_str());
    if (!written)
        std::fprintf(stderr, "morvo-net: %s\n", write_failure.c_str());
    return out.error.empty() && written ? 0 : drawing_error;
}
