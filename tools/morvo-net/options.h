#pragma once

// morvo-net's command line.

#include "net.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace morvo {

enum class Target { screen, paper, printer };
enum class Format { png, svg, pdf, trace };

// A sheet of paper, portrait, in millimetres.
struct Paper {
    std::string name;
    double width;
    double height;
};

struct Options {
    std::string step = "10";
    std::string radius = "8";
    Target target = Target::screen;
    Format format = Format::trace;
    QString output;  // empty or "-": standard output

    // How the net is drawn (screen and paper).
    Projection projection = Projection::equal_angle;
    std::int32_t major = 0;  // degrees; 0: no major lines
    Labels labels = Labels::all;
    std::optional<double> line_width_mm;
    std::optional<double> major_width_mm;
    bool ticks = false;

    // The paper target's sheet.
    Paper paper{"A4", 210, 297};
    bool portrait = false;
    bool centred = false;
    bool allow_clip = false;
    bool caption = false;
};

// What the command line asks for: the options, or help, or the version.
enum class Request { draw, help, version };

struct Parsed {
    Request request = Request::draw;
    Options options;
};

// The parsed command line (the program's name first), or the reason it
// cannot be used.
std::variant<Parsed, std::string> parse_command_line(const QStringList& arguments);

bool is_binary(Format format);
const char* name_of(Format format);

extern const char* const usage_text;
extern const char* const help_text;

}  // namespace morvo
