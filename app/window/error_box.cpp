/*
 * Shows the message in a box that runs its own event loop, so the call returns only after the user
 * has closed it.
 */
#include "error_box.h"

#include "error_text.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

#include <string>

namespace morvo {

void show_error_box(std::string_view message)
{
    const std::string title = application_title(QCoreApplication::applicationFilePath().toStdString());
    const std::string text = error_box_text(message);
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(title), QString::fromStdString(text),
                    QMessageBox::Ok, QApplication::activeWindow());
    // Blocks input to all the application's windows, even when no active window could be the
    // parent.
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

}  // namespace morvo
