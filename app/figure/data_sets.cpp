/*
 * Turns data sets as read into data sets ready to draw: lines are derived from planes,
 * measurements rotated, grouped sets split and styles resolved to concrete values. build_figure
 * runs make_data_sets first and split_into_groups second. That order matters, because derived_from
 * is an index into the list that splitting renumbers, and because deriving from rakes fills groups
 * that splitting then reads. Both change the caller's list in place.
 */
#include "data_sets.h"

#include "lines_on_planes.h"
#include "measurement.h"
#include "printable_text.h"
#include "rotation.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace morvo {

Colour palette_colour(std::size_t place)
{
    constexpr Colour palette[] = {rgb(0x00, 0x72, 0xB2), rgb(0xD5, 0x5E, 0x00), rgb(0x00, 0x9E, 0x73),
                                  rgb(0xCC, 0x79, 0xA7), rgb(0xE6, 0x9F, 0x00), rgb(0x56, 0xB4, 0xE9),
                                  rgb(0x00, 0x00, 0x00)};
    // Places past the end wrap round: place 7 gives 7 % 7 = 0, the first colour again.
    return palette[place % std::size(palette)];
}

namespace {

std::string name_of(const DataSet& set) { return set.style.name ? *set.style.name : set.source; }

// The lines the planes of `from` give, as `set` asks.
std::optional<std::string> derive(DataSet& set, const DataSet& from)
{
    if (set.derived == Derived::intersections) {
        const auto n = static_cast<std::int64_t>(from.planes.size());
        // Tested before the intersections are computed, so that too large a set stops early. A
        // count equal to the limit passes: 1,414 planes make 998,991 unordered pairs, 1,415 make
        // 1,000,405.
        if (pair_count(n) > most_intersection_pairs)
            throw DataSetError(name_of(set) + ": the " + std::to_string(n) + " planes of " + name_of(from) + " make "
                               + std::to_string(pair_count(n)) + " pairs, more than the "
                               + std::to_string(most_intersection_pairs)
                               + " whose intersections are drawn: choose fewer planes");
        Intersections made = intersections(from.planes);
        set.lines = std::move(made.lines);
        if (made.parallel_pairs == 0)
            return std::nullopt;
        return name_of(set) + ": " + std::to_string(made.parallel_pairs)
               + (made.parallel_pairs == 1 ? " pair of planes" : " pairs of planes")
               + " closer than 1\u00b0 to parallel left out";
    }
    for (std::size_t i = 0; i < from.planes.size() && i < from.rakes.size(); ++i) {
        if (!from.rakes[i])
            continue;
        set.lines.push_back(rake_line(from.planes[i], *from.rakes[i]));
        if (i < from.labels.size())
            set.labels.push_back(from.labels[i]);
        if (i < from.groups.size())
            set.groups.push_back(from.groups[i]);
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> make_data_sets(std::vector<DataSet>& sets)
{
    std::vector<std::string> told;
    for (DataSet& set : sets)
        if (set.derived != Derived::none && set.derived_from < sets.size())
            if (auto note = derive(set, sets[set.derived_from]))
                told.push_back(std::move(*note));
    // A second pass, because a source stands before the sets derived from it: turned in the first
    // pass, it would hand derive planes already rotated, and the derived set's own rotations would
    // come on top.
    for (DataSet& set : sets)
        for (const DataRotation& turn : set.rotations) {
            for (Plane& plane : set.planes)
                plane = rotated(plane, turn.rotation);
            for (Line& line : set.lines)
                line = rotated(line, turn.rotation);
        }
    return told;
}

std::vector<std::size_t> split_into_groups(std::vector<DataSet>& sets)
{
    std::vector<DataSet> split;
    split.reserve(sets.size());
    std::vector<std::size_t> places;
    for (DataSet& set : sets) {
        // Taken before anything is pushed, so it is the place of the set's first group. Set A with
        // groups x, y, x followed by ungrouped B gives A: x, A: y, B and the places 0 and 2.
        places.push_back(split.size());
        // Matching sizes make groups[i] valid below; a set that fails the test passes through
        // whole.
        if (set.groups.empty() || set.groups.size() != set.count()) {
            split.push_back(std::move(set));
            continue;
        }
        const std::string name = set.style.name ? *set.style.name : set.source;
        const std::size_t first = split.size();
        std::vector<std::string> values;
        for (std::size_t i = 0; i < set.count(); ++i) {
            const std::string& value = set.groups[i];
            std::size_t at = 0;
            while (at < values.size() && values[at] != value)
                ++at;
            if (at == values.size()) {
                values.push_back(value);
                // Only what drawing needs is copied. derived stays none, so a group does not count
                // as a set still to be made.
                DataSet group;
                group.kind = set.kind;
                group.source = set.source;
                group.path = set.path;
                group.style = set.style;
                group.rotations = set.rotations;
                group.cones = set.cones;
                // Each group is told apart by its colour.
                group.style.colour.reset();
                group.style.name = name + ": " + (value.empty() ? std::string("(empty)") : value);
                split.push_back(std::move(group));
            }
            // Looked up only after the push_back above, which may reallocate split and would leave
            // an earlier reference dangling.
            DataSet& group = split[first + at];
            if (set.kind == DataKind::planes)
                group.planes.push_back(set.planes[i]);
            else
                group.lines.push_back(set.lines[i]);
            if (!set.labels.empty())
                group.labels.push_back(set.labels[i]);
        }
    }
    sets = std::move(split);
    return places;
}

SettledStyle settled_style(const DataSet& set, const DataStyle& common, bool on_screen)
{
    // Tests whether a value was given, not what it is, so a set's own size of 0 still wins over
    // the common style.
    const auto pick = [](const auto& own, const auto& shared, auto fallback) {
        return own ? *own : shared ? *shared : fallback;
    };
    const Symbol default_symbol = set.kind == DataKind::lines ? Symbol::triangle : Symbol::circle;
    return {pick(set.style.as, common.as, PlaneDrawing::great_circles),
            pick(set.style.symbol, common.symbol, default_symbol),
            pick(set.style.symbol_size, common.symbol_size, on_screen ? 6.0 : 2.0),
            pick(set.style.colour, common.colour, black),
            pick(set.style.line_width, common.line_width, on_screen ? 1.0 : 0.25),
            // Named in every file made, whatever bytes the name was given in.
            printable_text(pick(set.style.name, common.name, set.source)),
            pick(set.style.mark_colour, common.mark_colour, black)};
}

}  // namespace morvo
