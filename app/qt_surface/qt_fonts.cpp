#include "qt_fonts.h"

#include "arithmetic.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace morvo {

int points_to_pixels(int points, int dots_per_inch) { return MulDiv(points, dots_per_inch, 72); }

void install_font_substitutes()
{
    QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "DejaVu Sans"});
    QFont::insertSubstitutions("Times Roman", {"Liberation Serif", "DejaVu Serif"});
}

void look_up_installed_fonts() { QFontDatabase::families(); }

}  // namespace morvo
