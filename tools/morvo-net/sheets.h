#pragma once

// The sheets morvo-net draws the net on, one a target, and the files it
// makes of them.

#include "figure.h"
#include "options.h"
#include "page_layout.h"
#include "part_sink.h"
#include "printing.h"
#include "renderings.h"

#include <optional>
#include <string>
#include <vector>

namespace morvo {

// How the net is drawn, on a sheet in millimetres whose margins lie
// outside the surface the net is drawn on; for the printer target, the
// default printer it comes from.
struct Sheet {
    Rendering rendering;
    PageLayout page;
    std::optional<Printer> printer;

    bool is_picture() const { return rendering.picture.has_value(); }
};

// The sheet the options ask for. Throws the printing service's errors for
// the printer target when there is no default printer.
Sheet sheet_for(const Options& options);

// The net the options ask for on the sheet: placed, projected and styled.
// Throws the runtime's errors for a radius it cannot take.
NetParams net_for(const Options& options, const Figure& figure, const Sheet& sheet);

// "Stereographic net, step 10°, radius 8 cm" (or "Equal-area net, …", "Rose
// diagram of strikes, bins 10°, radius 8 cm"), as the options read.
std::string title_for(const Options& options, const Figure& figure);

// Draws the printer target's page and hands it to the default printer, as
// the window's Print does. Returns the drawing's error with the option that
// caused it, if it stopped on one (what was drawn is printed); throws the
// printing service's errors.
std::string print_page(const Options& options, const Figure& figure);

struct Output {
    std::vector<std::string> parts;  // the file's bytes, written one part after another
    std::string error;  // the runtime's message when the drawing stopped on it
};

// The file of the sheet in the options' format. A format that can hands its
// leading parts to `ahead` as they are made, when there is one, and keeps
// only the rest in the output.
Output render(const Options& options, const Figure& figure, Sheet& sheet, const PartSink& ahead = {});

// The option whose text stopped the drawing on an error, as given: the
// radius when the net of the default step stops on it too, else the step
// ("--step 0", "--radius 1e39").
std::string option_that_stopped(const Options& options, const Figure& figure, const Sheet& sheet);

}  // namespace morvo
