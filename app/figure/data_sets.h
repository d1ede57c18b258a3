#pragma once

// The measurements a figure draws over its net, one data set a file or
// inline option, each with the style the command line gave it.

#include "colour.h"
#include "measurement.h"
#include "reading.h"
#include "rotation.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace morvo {

enum class DataKind { planes, lines };

// How planes are drawn: as great circles, as their poles, or both.
enum class PlaneDrawing { great_circles, poles, both };

enum class Symbol { circle, square, triangle, diamond, cross, plus, dot };

// A data set's style as given; what is not given comes from the style given
// before any data set, then from the defaults.
struct DataStyle {
    std::optional<PlaneDrawing> as;
    std::optional<Symbol> symbol;
    std::optional<double> symbol_size;  // millimetres on paper, pixels on screen
    std::optional<Colour> colour;
    std::optional<double> line_width;   // millimetres on paper, pixels on screen
    std::optional<std::string> name;
    std::optional<Colour> mark_colour;  // of its mean, fold axis and girdle
};

// A turn of a data set's measurements, and how it was given
// ("unfold 120/45"), as the statistics tell it.
struct DataRotation {
    Rotation rotation;
    std::string as_given;
};

// A data set of lines made from a data set of planes: the lines in which
// each pair of its planes meets, or the lines its rakes give.
enum class Derived { none, intersections, rakes };

struct DataSet {
    DataKind kind = DataKind::planes;
    std::string source;  // as the legend names it: the file's name, or the measurement as given
    std::string path;    // the file to read, "-" for standard input
    // Or the measurements given inline, one after another ("120/45").
    std::vector<std::string> inline_texts;

    bool given_inline() const { return !inline_texts.empty(); }
    DataStyle style;
    // How the file is read: the columns named or placed, the rows chosen,
    // the columns kept as labels and groups.
    ReadingOptions reading;
    std::vector<Plane> planes;
    std::vector<Line> lines;
    // Each measurement's label, and its group, when they are asked for.
    std::vector<std::string> labels;
    std::vector<std::string> groups;
    // Each plane's rake, when the reading asks for them.
    std::vector<std::optional<double>> rakes;

    // Made from the data set of planes at that place in the list, which
    // comes before it, rather than read.
    Derived derived = Derived::none;
    std::size_t derived_from = 0;
    // The turns applied to the measurements once read (or made), in order.
    std::vector<DataRotation> rotations;
    // The half-angles, degrees, of the cones drawn about each line.
    std::vector<double> cones;

    std::size_t count() const { return kind == DataKind::planes ? planes.size() : lines.size(); }
};

// The colour of the data set at a place in the figure when none is given:
// the colours of Okabe and Ito's palette, which readers who do not see
// every colour still tell apart, in turn (yellow, too pale on white, left
// out).
Colour palette_colour(std::size_t place);

// Why the data sets cannot be made: too many intersections to draw.
class DataSetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The most pairs of planes whose intersections a data set is made of.
inline constexpr std::int64_t most_intersection_pairs = 1'000'000;

// Makes each derived data set's lines from the planes it is derived from,
// as read, then turns every data set by its rotations, so that the lines a
// rake gives turn with their plane. Returns what the user is told: the
// pairs of planes left out as too near parallel. Throws DataSetError.
std::vector<std::string> make_data_sets(std::vector<DataSet>& sets);

// Each data set with groups split into one a group, in the order the
// groups first come, named "NAME: GROUP" and each in a palette colour of
// its own. Returns the place each data set (its first group) has after.
std::vector<std::size_t> split_into_groups(std::vector<DataSet>& sets);

// The style a data set is drawn with, every part settled.
struct SettledStyle {
    PlaneDrawing as;
    Symbol symbol;
    double symbol_size;
    Colour colour;
    double line_width;
    std::string name;
    Colour mark_colour;
};

// The set's own style over the common one over the defaults: great circles,
// circles for poles and triangles for lines, 2 mm (6 pixels), black (the
// figure gives each set its palette colour), lines of 0.25 mm (1 pixel),
// named after the source, its statistics' marks black.
SettledStyle settled_style(const DataSet& set, const DataStyle& common, bool on_screen);

}  // namespace morvo
