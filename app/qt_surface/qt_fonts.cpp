/*
 * Registers substitute families for two font names and has Qt load its font database before text
 * needs it.
 */
#include "qt_fonts.h"


#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace morvo {

void install_font_substitutes()
{
    QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "DejaVu Sans"});
    QFont::insertSubstitutions("Times Roman", {"Liberation Serif", "DejaVu Serif"});
}

void look_up_installed_fonts() { QFontDatabase::families(); }

}  // namespace morvo
