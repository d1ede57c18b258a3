/*
 * Lays out and draws the legend as a grid filled column by column, the data sets' rows first and
 * the further rows after them. Measuring and drawing both start from the same two steps: the rows
 * are sized and split into columns, then the grid's top-left corner is found from the net and the
 * place. The box reported beforehand therefore matches what is drawn, as long as both calls get
 * the same arguments. Drawing changes the canvas's pen and brush for the marks and puts the
 * caller's back before each text.
 */
#include "legend.h"

#include "arithmetic.h"
#include "text_width.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

namespace morvo {
namespace {

// Rows half a line apart on screen, a quarter on paper.
int row_height(const DeviceSizes& sizes)
{
    return sizes.on_screen ? sizes.legend_height * 3 / 2 : sizes.legend_height * 5 / 4;
}

int thin_line(const DeviceSizes& sizes)
{
    // At least one device unit, however small units_per_size is: on paper 12 gives 3, and 1 still
    // gives 1.
    return std::max(1, round_to_int((sizes.on_screen ? 1.0 : 0.25) * sizes.units_per_size));
}

// How the rows are set: in columns of so many rows, each so wide.
struct Columns {
    int count;
    int rows;
    int width;
    int gap;
};

// Measures the same texts, settled the same way, that draw_legend writes; a change to one must be
// made in the other, or texts overrun their columns.
Columns columns_of(const Legend& legend, const DeviceSizes& sizes, const LegendPlace& place)
{
    const int h = sizes.legend_height;
    int widest = 0;
    for (const DataSet& set : legend.sets)
        widest = std::max(widest, text_width(legend_text(set, settled_style(set, legend.common, sizes.on_screen)), h));
    for (const LegendRow& row : legend.more)
        widest = std::max(widest, text_width(row.text, h));
    const int rows = static_cast<int>(legend.sets.size() + legend.more.size());
    // The first 2 * h of a column holds the mark, and draw_legend starts the text at that offset.
    Columns columns{1, rows, 2 * h + widest, 2 * h};
    // Returning on no rows also keeps the clamp below from getting an upper bound of 0 under its
    // lower bound of 1.
    if (sizes.on_screen || place.side != LegendPlace::Side::under || rows == 0)
        return columns;
    // As many columns as the room between the limits holds, at least one,
    // then as few as hold the rows in as many lines.
    const long room = static_cast<long>(place.right_limit) - place.left_limit + columns.gap;
    // The last column needs no gap after it, so room has one gap added: width 100, gap 20 and
    // limits 340 apart give 360 / 120 = 3.
    const long fit = room / (static_cast<long>(columns.width) + columns.gap);
    const int count = static_cast<int>(std::clamp<long>(fit, 1, rows));
    columns.rows = (rows + count - 1) / count;
    // Counted again because rounding the rows up can leave a column empty: 4 rows in 3 columns
    // make 2 lines, which fill only 2 columns.
    columns.count = (rows + columns.rows - 1) / columns.rows;
    return columns;
}

int width_of(const Columns& columns) { return columns.count * columns.width + (columns.count - 1) * columns.gap; }

// The top-left corner of the legend.
Point corner_of(const NetParams& net, const DeviceSizes& sizes, const LegendPlace& place, const Columns& columns)
{
    if (sizes.on_screen)
        return {sizes.legend_height, sizes.legend_height};
    const int circle = std::abs(round_to_int(net.radius * net.scale));
    if (place.side == LegendPlace::Side::under) {
        const int width = width_of(columns);
        // The left limit wins where the legend is wider than the room, so it then runs over on the
        // right.
        const int left = std::max(place.left_limit, std::min(net.centre.x - width / 2, place.right_limit - width));
        return {left, place.top};
    }
    // Beside the net, clear of its right-hand labels (three digits and
    // their offset).
    const int ring = std::abs(round_to_int(net.label_ring));
    return {net.centre.x + std::max(circle, ring) + 3 * sizes.text_height, net.centre.y - circle};
}

// Leaves its own pen and brush on the canvas; the caller puts the former ones back.
void draw_row_mark(Canvas& canvas, const LegendRow& row, Point at, const DeviceSizes& sizes)
{
    const int h = sizes.legend_height;
    const int thin = thin_line(sizes);
    canvas.pen = Pen{black, thin, PenStyle::solid, PenMode::copy};
    canvas.brush = Brush{row.colour, true};
    switch (row.mark) {
    case LegendRow::Mark::swatch:
        canvas.rectangle(at.x, at.y, at.x + h + h / 2 + 1, at.y + h + 1);
        break;
    case LegendRow::Mark::stroke:
        canvas.pen.colour = row.colour;
        canvas.move_to(at.x, at.y + h / 2);
        canvas.line_to(at.x + h + h / 2, at.y + h / 2);
        break;
    case LegendRow::Mark::square:
    case LegendRow::Mark::diamond:
        // A diamond reaches a third further than the half size given, so h = 16 gives 6 and a
        // reach of 8, just the row's type height.
        draw_figure_mark(canvas, row.mark == LegendRow::Mark::square ? FigureMark::square : FigureMark::diamond,
                         {at.x + h / 2, at.y + h / 2}, std::max(1, h * 3 / 8), row.colour, thin);
        break;
    case LegendRow::Mark::none:
        break;
    }
}

void draw_set_mark(Canvas& canvas, const DataSet& set, const SettledStyle& style, Point at, const DeviceSizes& sizes)
{
    const int h = sizes.legend_height;
    use_style(canvas, style, sizes);
    const bool stroke_only = set.kind == DataKind::planes && style.as == PlaneDrawing::great_circles;
    if (stroke_only) {
        canvas.move_to(at.x, at.y + h / 2);
        canvas.line_to(at.x + h + h / 2, at.y + h / 2);
    } else {
        // Capped at half the type's height, so that a large symbol stays within its row.
        draw_symbol(canvas, style.symbol, {at.x + h / 2, at.y + h / 2}, std::min(half_size(style, sizes), h / 2));
    }
}

}  // namespace

std::string legend_text(const DataSet& set, const SettledStyle& style)
{
    return style.name + " (" + std::to_string(set.count()) + ")";
}

LegendBox legend_box(const NetParams& net, const Legend& legend, const DeviceSizes& sizes, const LegendPlace& place)
{
    const Columns columns = columns_of(legend, sizes, place);
    const Point corner = corner_of(net, sizes, place, columns);
    // The last row is as high as its type.
    const int height = columns.rows == 0 ? 0 : row_height(sizes) * (columns.rows - 1) + sizes.legend_height;
    return {corner.x, corner.y, corner.x + width_of(columns), corner.y + height};
}

void draw_legend(Canvas& canvas, const NetParams& net, const Legend& legend, const DeviceSizes& sizes,
                 const LegendPlace& place)
{
    const Pen pen = canvas.pen;
    const Brush brush = canvas.brush;
    const Columns columns = columns_of(legend, sizes, place);
    const Point corner = corner_of(net, sizes, place, columns);
    const int h = sizes.legend_height;
    int row = 0;
    // Down each column in turn.
    const auto next_place = [&]() {
        // With 3 rows a column, row 4 lands in the second column, second line. The divisor is at
        // least 1 whenever there is a row to place.
        const Point at{corner.x + (row / columns.rows) * (columns.width + columns.gap),
                       corner.y + (row % columns.rows) * row_height(sizes)};
        ++row;
        return at;
    };
    for (const DataSet& set : legend.sets) {
        const SettledStyle style = settled_style(set, legend.common, sizes.on_screen);
        const Point at = next_place();
        draw_set_mark(canvas, set, style, at, sizes);
        canvas.pen = pen;
        canvas.brush = brush;
        canvas.text_out(at.x + 2 * h, at.y, legend_text(set, style));
    }
    for (const LegendRow& legend_row : legend.more) {
        const Point at = next_place();
        draw_row_mark(canvas, legend_row, at, sizes);
        canvas.pen = pen;
        canvas.brush = brush;
        canvas.text_out(at.x + 2 * h, at.y, legend_row.text);
    }
}

}  // namespace morvo
