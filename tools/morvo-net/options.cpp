#include "options.h"

#include "conversions.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace morvo {

const char* const usage_text =
    "usage: morvo-net [--step TEXT] [--radius TEXT] [--target screen|paper|printer] [--format png|svg|pdf|trace]\n"
    "                 [--projection equal-angle|equal-area] [--major N] [--labels all|major|none] [--ticks]\n"
    "                 [--line-width MM] [--major-width MM] [--paper a4|letter|a3|legal|WxHmm]\n"
    "                 [--orientation landscape|portrait] [--place left|centre] [--caption] [--allow-clip] [-o FILE]\n";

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
    "\n"
    "How the net is drawn (screen and paper targets):\n"
    "  --projection equal-angle|equal-area\n"
    "                         equal-angle: the stereographic (Wulff) net (default); equal-area: the\n"
    "                         Lambert (Schmidt) net, same lines, areas kept; example: --projection equal-area\n"
    "  --major N              meridians and parallels at multiples of N degrees (a multiple of the\n"
    "                         step) take the major pen, the others the minor one; example: --major 10\n"
    "  --labels all|major|none\n"
    "                         which parallels are labelled (default all; major needs --major)\n"
    "  --ticks                ticks on the outer circle every degree, longer every 5 and 10 degrees\n"
    "  --line-width MM        the minor pen on paper, in millimetres (default one unit, 0.085 mm)\n"
    "  --major-width MM       the major pen on paper (default three times the minor); on screen the\n"
    "                         major pen is 2 pixels\n"
    "\n"
    "The paper target's sheet:\n"
    "  --paper a4|letter|a3|legal|WxHmm\n"
    "                         the paper (default a4); example: --paper 250x353mm\n"
    "  --orientation landscape|portrait\n"
    "                         (default landscape)\n"
    "  --place left|centre    left: the centre radius + 2 cm from the left edge and 10.5 cm from the\n"
    "                         top, as printed (default); centre: at the centre of the sheet\n"
    "  --caption              a line under the net telling its projection, step and radius\n"
    "  --allow-clip           write a net that runs off the sheet; without it a net whose lines,\n"
    "                         labels or caption come closer than 5 mm to an edge (what printers\n"
    "                         cannot print on) is an error that tells the largest radius that fits\n"
    "\n"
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

std::optional<Paper> paper_named(const QString& name)
{
    const QString lower = name.toLower();
    if (lower == "a4") return Paper{"A4", 210, 297};
    if (lower == "letter") return Paper{"Letter", 215.9, 279.4};
    if (lower == "a3") return Paper{"A3", 297, 420};
    if (lower == "legal") return Paper{"Legal", 215.9, 355.6};
    static const QRegularExpression size("^(\\d+(?:\\.\\d+)?)x(\\d+(?:\\.\\d+)?)mm$");
    const QRegularExpressionMatch match = size.match(lower);
    if (!match.hasMatch())
        return std::nullopt;
    const double width = match.captured(1).toDouble(), height = match.captured(2).toDouble();
    if (!(width >= 10 && height >= 10 && width <= 10000 && height <= 10000))
        return std::nullopt;
    return Paper{name.toStdString(), std::min(width, height), std::max(width, height)};
}

// A positive length in millimetres, at most a metre.
std::optional<double> millimetres(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !(value > 0 && value <= 1000))
        return std::nullopt;
    return value;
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
    const QCommandLineOption projection("projection", "", "equal-angle|equal-area");
    const QCommandLineOption major("major", "", "N");
    const QCommandLineOption labels("labels", "", "all|major|none");
    const QCommandLineOption ticks("ticks");
    const QCommandLineOption line_width("line-width", "", "MM");
    const QCommandLineOption major_width("major-width", "", "MM");
    const QCommandLineOption paper("paper", "", "a4|letter|a3|legal|WxHmm");
    const QCommandLineOption orientation("orientation", "", "landscape|portrait");
    const QCommandLineOption place("place", "", "left|centre");
    const QCommandLineOption caption("caption");
    const QCommandLineOption allow_clip("allow-clip");
    parser.addOptions({step, radius, target, format, output, help, version, projection, major, labels, ticks,
                       line_width, major_width, paper, orientation, place, caption, allow_clip});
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
    for (const auto* option : {&step, &radius, &target, &format, &output, &projection, &major, &labels, &line_width,
                               &major_width, &paper, &orientation, &place})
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

    if (parser.isSet(projection)) {
        const QString name = parser.value(projection);
        if (name != "equal-angle" && name != "equal-area")
            return "--projection takes equal-angle or equal-area, not \"" + name.toStdString() + "\"";
        options.projection = name == "equal-area" ? Projection::equal_area : Projection::equal_angle;
    }
    if (parser.isSet(major)) {
        bool ok = false;
        options.major = parser.value(major).toInt(&ok);
        const std::int32_t pas = text_to_int(options.step);
        if (!ok || options.major <= 0 || pas == 0 || options.major % pas != 0)
            return "--major takes a whole number of degrees that is a multiple of the step, not \""
                   + parser.value(major).toStdString() + "\"";
    }
    if (parser.isSet(labels)) {
        const QString name = parser.value(labels);
        if (name == "all") options.labels = Labels::all;
        else if (name == "major") options.labels = Labels::major;
        else if (name == "none") options.labels = Labels::none;
        else return "--labels takes all, major or none, not \"" + name.toStdString() + "\"";
        if (options.labels == Labels::major && options.major == 0)
            return "--labels major needs --major";
    }
    options.ticks = parser.isSet(ticks);
    for (auto [option, width] :
         {std::pair{&line_width, &options.line_width_mm}, std::pair{&major_width, &options.major_width_mm}}) {
        if (!parser.isSet(*option))
            continue;
        *width = millimetres(parser.value(*option));
        if (!*width)
            return "--" + option->names().front().toStdString() + " takes a width in millimetres, not \""
                   + parser.value(*option).toStdString() + "\"";
    }
    if (parser.isSet(paper)) {
        const auto named = paper_named(parser.value(paper));
        if (!named)
            return "--paper takes a4, letter, a3, legal or a size such as 250x353mm, not \""
                   + parser.value(paper).toStdString() + "\"";
        options.paper = *named;
    }
    if (parser.isSet(orientation)) {
        const QString name = parser.value(orientation);
        if (name != "landscape" && name != "portrait")
            return "--orientation takes landscape or portrait, not \"" + name.toStdString() + "\"";
        options.portrait = name == "portrait";
    }
    if (parser.isSet(place)) {
        const QString name = parser.value(place);
        if (name != "left" && name != "centre")
            return "--place takes left or centre, not \"" + name.toStdString() + "\"";
        options.centred = name == "centre";
    }
    options.caption = parser.isSet(caption);
    options.allow_clip = parser.isSet(allow_clip);

    // The window's Print has none of the styling, and only paper has a sheet.
    if (options.target == Target::printer) {
        for (const auto* option : {&projection, &major, &labels, &ticks})
            if (parser.isSet(*option))
                return "--" + option->names().front().toStdString()
                       + " is not for the printer target, which draws exactly what Print sends";
    }
    if (options.target != Target::paper) {
        for (const auto* option : {&line_width, &major_width, &paper, &orientation, &place, &caption, &allow_clip})
            if (parser.isSet(*option))
                return "--" + option->names().front().toStdString() + " is for the paper target only";
    }
    return parsed;
}

}  // namespace morvo
