/*
 * Registers the icon at six sizes from the program's resources, so Qt can pick a fitting one for
 * each use.
 */
#include "application_icon.h"

#include <QGuiApplication>
#include <QIcon>
#include <QString>

#include <initializer_list>

namespace morvo {

void set_application_icon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QString(":/icons/%1x%1/org.morvo.Morvo.png").arg(size), QSize(size, size));
    QGuiApplication::setWindowIcon(icon);
}

}  // namespace morvo
