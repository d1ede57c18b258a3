// Runs the statistics layer on data files for the numpy cross-check
// (check_statistics.py):
//   statistics_probe density schmidt|kamb equal-angle|equal-area GRID
//                    CENTRE_X CENTRE_Y RADIUS SCALE planes|lines FILE
//   statistics_probe stats (planes|lines NAME FILE)...
// A data file holds two numbers a line: dip direction and dip of a plane,
// or trend and plunge of a line.

#include "density_csv.h"
#include "density_grid.h"
#include "geometry.h"
#include "measurement.h"
#include "orientation_statistics.h"
#include "projection.h"
#include "statistics_json.h"

#include <charconv>
#include <cstddef>
#include <exception>
#include <fstream>
#include <iostream>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace {

// Takes the text only if from_chars reads all of it: "12.5" passes, while "12.5x", an empty text,
// a leading space or plus sign, or a value out of double's range throws. The decimal sign is a
// point whatever the locale.
double number(std::string_view text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        throw std::runtime_error("not a number: " + std::string(text));
    return value;
}

// Keeps the rows in file order. Empty lines and those with '#' as their very first character are
// skipped; a line of blanks alone is neither, and throws.
std::vector<std::pair<double, double>> pairs(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::vector<std::pair<double, double>> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line.front() == '#')
            continue;
        std::istringstream fields(line);
        std::string a, b;
        // Read as text, not as doubles, so that number() checks each whole field. Fields after the
        // second are ignored.
        if (!(fields >> a >> b))
            throw std::runtime_error("two numbers wanted: " + line);
        rows.emplace_back(number(a), number(b));
    }
    return rows;
}

std::vector<morvo::Direction> directions(std::string_view kind, const std::string& path)
{
    std::vector<morvo::Direction> d;
    for (const auto& [first, second] : pairs(path)) {
        // A plane is stood for by its pole, so both kinds reach the statistics as directions of
        // lines. Every kind but "planes" is read as trend and plunge.
        const morvo::Line line = kind == "planes" ? morvo::pole(morvo::Plane{first, second}) : morvo::Line{first, second};
        d.push_back(morvo::direction(line));
    }
    return d;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        // The mode word and its nine arguments.
        if (args.size() == 10 && args[0] == "density") {
            const auto method = args[1] == "kamb" ? morvo::DensityMethod::kamb : morvo::DensityMethod::schmidt;
            const auto projection =
                args[2] == "equal-area" ? morvo::Projection::equal_area : morvo::Projection::equal_angle;
            // The cast drops a fraction: a GRID of 50.7 gives 50.
            const morvo::DensityGrid grid = morvo::density_grid(directions(args[8], args[9]), method, projection,
                                                                static_cast<int>(number(args[3])));
            const morvo::NetPlane device{number(args[4]), number(args[5]), number(args[6]), number(args[7]),
                                         projection};
            morvo::write_density_csv(std::cout, grid, device);
            return 0;
        }
        // The mode word, then whole triples: 4 arguments make one set, 7 make two, as (7 - 1) % 3
        // is 0. The bare word would pass the remainder test too, hence the lower bound.
        if (args.size() >= 4 && (args.size() - 1) % 3 == 0 && args[0] == "stats") {
            std::vector<morvo::OrientationStatistics> sets;
            for (std::size_t k = 1; k < args.size(); k += 3) {
                const auto kind = args[k] == "planes" ? morvo::MeasurementKind::planes : morvo::MeasurementKind::lines;
                sets.push_back(morvo::orientation_statistics(args[k + 1], kind, directions(args[k], args[k + 2])));
            }
            // Written after every file is read, so a bad one leaves no partial JSON on the output.
            morvo::write_statistics_json(std::cout, sets);
            return 0;
        }
        std::cerr << "usage: statistics_probe density|stats ...\n";
        // 2 marks a wrong command line, 1 a failure while running it.
        return 2;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
