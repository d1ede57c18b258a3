#pragma once

// morvo-net's command line.

#include <QString>
#include <QStringList>

#include <string>
#include <variant>

namespace morvo {

enum class Target { screen, paper, printer };
enum class Format { png, svg, pdf, trace };

struct Options {
    std::string step = "10";
    std::string radius = "8";
    Target target = Target::screen;
    Format format = Format::trace;
    QString output;  // empty or "-": standard output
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
