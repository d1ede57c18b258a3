#include "data_sets.h"

#include "printable_text.h"

namespace morvo {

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
            printable_text(pick(set.style.name, common.name, set.source))};
}

}  // namespace morvo
