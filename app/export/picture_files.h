#pragma once

// The files a drawing is written as: PNG, SVG or PDF of a sheet (the
// screen's picture, or a page of paper with no turn), made the same
// wherever they are made, by the window's "Save picture as…" as by
// morvo-net.

#include "canvas.h"
#include "page_layout.h"
#include "part_sink.h"
#include "renderings.h"

#include <functional>
#include <string>
#include <vector>

namespace morvo {

// The screen's picture as a sheet of its own size, with no margins.
PageLayout picture_page(const Rendering& screen);

struct FileBytes {
    std::vector<std::string> parts;  // the file's bytes, written one part after another
    std::string error;  // the drawing's error, when it stopped on one (what was drawn is kept)
};

// Draws the figure on the canvas; the drawing's error, or an empty text.
using Drawing = std::function<std::string(Canvas&)>;

// The picture as PNG: at the rendering's resolution for a picture, at 300
// dots per inch for a page. Throws RenderError for a picture too large to
// make, naming its size.
FileBytes png_file(const Rendering& rendering, const PageLayout& page, const Drawing& draw);

// The sheet as SVG, in its own units; with a sink, the leading parts go
// there as they are made.
FileBytes svg_file(const Rendering& rendering, const PageLayout& page, const std::string& title, const Drawing& draw,
                   const PartSink& ahead = {});

// The sheet as a PDF page; with a sink, its large parts go there as they
// are made. Throws RenderError for a page that cannot be ended.
FileBytes pdf_file(const Rendering& rendering, const PageLayout& page, const std::string& title, const Drawing& draw,
                   const PartSink& ahead = {});

}  // namespace morvo
