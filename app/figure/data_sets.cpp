#include "data_sets.h"

#include "printable_text.h"

#include <cstddef>
#include <iterator>

namespace morvo {

Colour palette_colour(std::size_t place)
{
    constexpr Colour palette[] = {rgb(0x00, 0x72, 0xB2), rgb(0xD5, 0x5E, 0x00), rgb(0x00, 0x9E, 0x73),
                                  rgb(0xCC, 0x79, 0xA7), rgb(0xE6, 0x9F, 0x00), rgb(0x56, 0xB4, 0xE9),
                                  rgb(0x00, 0x00, 0x00)};
    return palette[place % std::size(palette)];
}

SettledStyle settled_style(const DataSet& set, const DataStyle& common, bool on_screen)
{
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
