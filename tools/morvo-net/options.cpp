#include "options.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <optional>

namespace morvo {

const char* const usage_text = "usage: morvo-net [--step TEXT] [--radius TEXT] [--target screen|paper|printer] "
                               "[--format png|svg|pdf|trace] [-o FILE]\n";

const char* const help_text =
    "Writes the stereographic net of Morvo as a file: the window's picture or the printed page.\n"
    "\n"
    "  --step TEXT            the step in whole degrees, read as the window's step field reads it\n"
    "                         (default \"10\"); example: --step 5, or --step '$0A' for 10\n"
    "  --radius TEXT          the printed radius in centimetres, read as the radius field reads it\n"
    "                         (default \"8\"); used by the paper and printer targets; example: --radius 7.5\n"
    "  --target screen|paper|printer\n"
    "                         screen: the 680 x 680 picture of the window at a radius of 300 pixels\n"
    "                         (default); paper: the printed page's drawing at true size, 117.66 units\n"
    "                         per centimetre on a landscape A4 sheet with no margins; printer: exactly\n"
    "                         the page the window's Print sends to the default printer, on its paper,\n"
    "                         inside its margins, at 300 units per inch; example: --target paper\n"
    "  --format png|svg|pdf|trace\n"
    "                         the kind of file; by default the output file's extension (.png, .svg,\n"
    "                         .pdf, .trace), else trace. trace lists the drawing operations, one a\n"
    "                         line, in device units; example: --format svg\n"
    "  -o FILE                where to write; '-' or none: standard output; example: -o net.pdf\n"
    "                         A regular file is replaced whole once the net is written, or left as it\n"
    "                         was; in a folder you cannot write to, a file you can write is written in\n"
    "                         place (not atomically). Devices, pipes and sockets are written in place.\n"
    "                         PNG and PDF are not written to a terminal.\n"
    "  -h, --help             this text\n"
    "  --version              the program's version\n"
    "\n"
    "Example: morvo-net --target paper --radius 10 --step 2 -o wulff.pdf\n"
    "\n"
    "Exit status: 0 when the net is drawn whole; 1 when its drawing stops on an error (what was\n"
    "drawn is still written, the error goes to standard error) or the file cannot be written;\n"
    "2 for options it cannot use.\n";

namespace {

std::optional<Format> format_named(const QString& name)
{
    if (name == "png") return Format::png;
    if (name == "svg") return Format::svg;
    if (name == "pdf") return Format::pdf;
    if (name == "trace") return Format::trace;
    return std::nullopt;
}

std::optional<Target> target_named(const QString& name)
{
    if (name == "screen") return Target::screen;
    if (name == "paper") return Target::paper;
    if (name == "printer") return Target::printer;
    return std::nullopt;
}

}  // namespace

bool is_binary(Format format) { return format == Format::png || format == Format::pdf; }

const char* name_of(Format format)
{
    switch (format) {
    case Format::png: return "PNG";
    case Format::svg: return "SVG";
    case Format::pdf: return "PDF";
    case Format::trace: break;
    }
    return "trace";
}

std::variant<Parsed, std::string> parse_command_line(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption step("step", "", "TEXT");
    const QCommandLineOption radius("radius", "", "TEXT");
    const QCommandLineOption target("target", "", "screen|paper|printer");
    const QCommandLineOption format("format", "", "png|svg|pdf|trace");
    const QCommandLineOption output("o", "", "FILE");
    const QCommandLineOption help(QStringList{"h", "help"});
    const QCommandLineOption version("version");
    parser.addOptions({step, radius, target, format, output, help, version});
    if (!parser.parse(arguments))
        return parser.errorText().toStdString();
    Parsed parsed;
    if (parser.isSet(help)) {
        parsed.request = Request::help;
        return parsed;
    }
    if (parser.isSet(version)) {
        parsed.request = Request::version;
        return parsed;
    }
    if (!parser.positionalArguments().isEmpty())
        return "unexpected argument \"" + parser.positionalArguments().front().toStdString() + "\"";

    Options& options = parsed.options;
    for (const auto* option : {&step, &radius, &target, &format, &output})
        if (parser.values(*option).size() > 1)
            return "--" + option->names().front().toStdString() + " is given more than once";
    if (parser.isSet(step))
        options.step = parser.value(step).toStdString();
    if (parser.isSet(radius))
        options.radius = parser.value(radius).toStdString();
    if (parser.isSet(target)) {
        const auto named = target_named(parser.value(target));
        if (!named)
            return "--target takes screen, paper or printer, not \"" + parser.value(target).toStdString() + "\"";
        options.target = *named;
    }
    options.output = parser.value(output);
    if (parser.isSet(format)) {
        const auto named = format_named(parser.value(format));
        if (!named)
            return "--format takes png, svg, pdf or trace, not \"" + parser.value(format).toStdString() + "\"";
        options.format = *named;
    } else if (const QString extension = QFileInfo(options.output).suffix(); !extension.isEmpty()) {
        const auto by_extension = format_named(extension.toLower());
        if (!by_extension)
            return "cannot tell the format from \"." + extension.toStdString()
                   + "\": name a file ending in .png, .svg, .pdf or .trace, or give --format png|svg|pdf|trace";
        options.format = *by_extension;
    }
    return parsed;
}

}  // namespace morvo
