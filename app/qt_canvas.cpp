/*
 * Draws lines, boxes, ellipses and text on a Qt paint device through one QPainter that the canvas
 * holds for its whole life. The pen, brush and font are plain values the caller sets beforehand;
 * they are turned into Qt objects at each drawing call, so a change takes effect at the next one.
 * Colours go through resolve_colour, which looks system colours up in the current palette. line_to
 * and text_out also move the current position, from which the next line starts.
 */
#include "qt_canvas.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPalette>
#include <QString>

#include <algorithm>
#include <utility>

namespace morvo {
namespace {

// Boxes are given by two corners whose right and bottom edges are
// exclusive; as a QRect that is the width and height between them.
QRect exclusive_box(int x1, int y1, int x2, int y2)
{
    // The corners may come in either order: (10, 2) and (4, 8) give a box 6 by 6 at (4, 2). Equal
    // coordinates give a side of zero.
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    return QRect(QPoint(x1, y1), QSize(x2 - x1, y2 - y1));
}

// A stroked QRect grows by the pen's width; take it back so the outline
// lies inside the box.
QRect stroked_box(int x1, int y1, int x2, int y2)
{
    return exclusive_box(x1, y1, x2, y2).adjusted(0, 0, -1, -1);
}

Qt::PenStyle to_qt(PenStyle style)
{
    switch (style) {
    case PenStyle::dash: return Qt::DashLine;
    case PenStyle::dot: return Qt::DotLine;
    case PenStyle::clear: return Qt::NoPen;
    case PenStyle::solid: break;
    }
    // Reached by solid and by a value outside the enum.
    return Qt::SolidLine;
}

QPalette::ColorRole palette_role(unsigned index)
{
    switch (index) {
    case 1: return QPalette::Window;          // desktop
    case 5: return QPalette::Base;            // window
    case 8: return QPalette::Text;            // window text
    case 9: return QPalette::HighlightedText; // caption text
    case 13: return QPalette::Highlight;
    case 14: return QPalette::HighlightedText;
    case 15: return QPalette::Button;         // button face
    case 16: return QPalette::Dark;           // button shadow
    case 17: return QPalette::PlaceholderText;// grey text
    case 18: return QPalette::ButtonText;
    case 20: return QPalette::Light;          // button highlight
    case 21: return QPalette::Shadow;         // dark shadow
    case 22: return QPalette::Midlight;       // light
    case 23: return QPalette::ToolTipText;
    case 24: return QPalette::ToolTipBase;
    default: return QPalette::Window;
    }
}

}  // namespace

Colour resolve_colour(Colour colour)
{
    // An ordinary colour keeps its low 24 bits and never touches the palette.
    if (!is_system_colour(colour))
        return colour & 0xFFFFFF;
    // The Active group is asked for by name, so the colour doesn't change when the window loses
    // focus.
    const QColor c = QGuiApplication::palette().color(QPalette::Active, palette_role(colour & 0xFF));
    return rgb(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
               static_cast<std::uint8_t>(c.blue()));
}

QColor to_qcolor(Colour colour)
{
    const Colour c = resolve_colour(colour);
    return QColor(red_of(c), green_of(c), blue_of(c));
}

int points_to_pixels(int points, int dots_per_inch)
{
    // Widened before multiplying so that the product can't overflow an int.
    const long long scaled = static_cast<long long>(points) * dots_per_inch;
    // Half of 72 is added away from zero because the division truncates: 8 points at 96 dots per
    // inch give (768 + 36) / 72 = 11.
    return static_cast<int>((scaled + (scaled >= 0 ? 36 : -36)) / 72);
}

void install_font_substitutes()
{
    QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "DejaVu Sans"});
    QFont::insertSubstitutions("Times Roman", {"Liberation Serif", "DejaVu Serif"});
}

QtCanvas::QtCanvas(QPaintDevice& device, int dots_per_inch)
    : painter_(&device), dots_per_inch_(dots_per_inch)
{
}

void QtCanvas::use_pen_and_brush()
{
    // A flat cap leaves a line's end point undrawn.
    QPen qpen(to_qcolor(pen.colour), std::max(pen.width, 1), to_qt(pen.style), Qt::FlatCap, Qt::MiterJoin);
    // Set afresh each time, as text_out leaves its own pen and composition mode on the painter.
    painter_.setPen(qpen);
    painter_.setBrush(brush.solid ? QBrush(to_qcolor(brush.colour)) : QBrush(Qt::NoBrush));
    painter_.setCompositionMode(pen.mode == PenMode::xor_ ? QPainter::RasterOp_SourceXorDestination
                                                          : QPainter::CompositionMode_SourceOver);
}

QFont QtCanvas::device_font() const
{
    QFont f(QString::fromStdString(font.name));
    // Qt accepts only pixel sizes above zero, so a size that rounds to 0 becomes 1.
    f.setPixelSize(std::max(1, points_to_pixels(font.size_points, dots_per_inch_)));
    return f;
}

void QtCanvas::line_to(int x, int y)
{
    use_pen_and_brush();
    const Point from = position();
    painter_.drawLine(from.x, from.y, x, y);
    set_position({x, y});
}

void QtCanvas::rectangle(int x1, int y1, int x2, int y2)
{
    use_pen_and_brush();
    painter_.drawRect(stroked_box(x1, y1, x2, y2));
}

void QtCanvas::ellipse(int x1, int y1, int x2, int y2)
{
    use_pen_and_brush();
    painter_.drawEllipse(stroked_box(x1, y1, x2, y2));
}

void QtCanvas::fill_rect(int x1, int y1, int x2, int y2)
{
    if (brush.solid)
        painter_.fillRect(exclusive_box(x1, y1, x2, y2), to_qcolor(brush.colour));
}

void QtCanvas::text_out(int x, int y, const std::string& text)
{
    const QString qtext = QString::fromStdString(text);
    const QFont f = device_font();
    const QFontMetrics metrics(f, painter_.device());
    const int width = metrics.horizontalAdvance(qtext);
    if (brush.solid)
        painter_.fillRect(QRect(x, y, width, metrics.height()), to_qcolor(brush.colour));
    painter_.setFont(f);
    painter_.setPen(to_qcolor(font.colour));
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Qt places text by its baseline, while y is the top of the text, hence the ascent.
    painter_.drawText(x, y + metrics.ascent(), qtext);
    set_position({x + width, y});
}

}  // namespace morvo
