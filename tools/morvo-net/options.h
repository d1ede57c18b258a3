#pragma once

// morvo-net's command line.

#include "data_sets.h"
#include "density_grid.h"
#include "figure.h"
#include "net.h"
#include "reading.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace morvo {

enum class Target { screen, paper, printer };
// density: the contoured density's grid as CSV.
enum class Format { png, svg, pdf, trace, density };

// A sheet of paper, portrait, in millimetres.
struct Paper {
    std::string name;
    double width;
    double height;
};

// --contours, --grid, --levels and --fill as given, before any data set or
// after one.
struct ContourOptions {
    std::optional<DensityMethod> method;
    std::optional<int> grid_size;               // nodes a side
    std::optional<std::vector<double>> levels;  // rising
    std::optional<bool> fill;                   // the bands between the levels filled
};

struct Options {
    std::string step = "10";
    std::string radius = "8";
    Target target = Target::screen;
    Format format = Format::trace;
    std::string output;  // "-", or not given (empty): standard output

    // How the net is drawn (screen and paper); its projection is the
    // figure's.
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

    // What is drawn over the net: the measurements, in the order given,
    // with their styles, the contours and the statistics' figures.
    FigureRequest figure;
    ReadingOptions reading;
    // The turns given before any data set, every data set's first.
    std::vector<DataRotation> rotations;
    bool print = false;   // the printer target's page to the default printer

    // The densities contoured, put into the figure's request once the
    // command line is read: as given before any data set (of every data
    // set together, and what a set's own do not say), and after each.
    ContourOptions common_contours;
    std::vector<ContourOptions> set_contours;  // by the data set's place; as many as were given
    // Where the statistics of each data set go: a JSON file, "-" for a
    // table on standard error; empty: nowhere.
    std::string stats;

    // A rose diagram in place of the net, put into the figure's request
    // once the command line is read.
    bool rose = false;
    std::optional<std::int32_t> bin;  // degrees
    std::optional<RoseScale> rose_scale;
};

// What the command line asks for: the options, or help, or the version.
enum class Request { draw, help, version };

struct Parsed {
    Request request = Request::draw;
    Options options;
    bool format_given = false;  // else the format comes from the file's extension
    // How many options were taken, and the count when the last inline
    // measurement was: inline measurements one after another are one set.
    std::size_t options_taken = 0;
    std::size_t inline_taken_at = 0;
};

// The parsed command line (the program's name first), or the reason it
// cannot be used. Options take effect in the order they are given.
std::variant<Parsed, std::string> parse_command_line(int argc, char* const* argv);

bool is_binary(Format format);
const char* name_of(Format format);

std::string usage_text();
std::string help_text();

// The text as a shell would take it back: as it is when it holds only
// plain characters, else in single quotes.
std::string quoted_argument(const std::string& text);

}  // namespace morvo
