#include "qt_colours.h"

#include <QGuiApplication>
#include <QPalette>

#include <cstdint>

namespace morvo {
namespace {

// The system colours by their index, as the palette roles that play them.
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
    if (!is_system_colour(colour))
        return colour & 0xFFFFFF;
    const QColor c = QGuiApplication::palette().color(QPalette::Active, palette_role(colour & 0xFF));
    return rgb(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
               static_cast<std::uint8_t>(c.blue()));
}

QColor to_qcolor(Colour colour)
{
    const Colour c = resolve_colour(colour);
    return QColor(red_of(c), green_of(c), blue_of(c));
}

}  // namespace morvo
