/*
 * Reads a measurement file into a DataSet of planes or lines. The whole file is taken into memory,
 * its header is asked for the kind, and the ask function decides when the header is silent; then
 * the same text is parsed from its start. A file that cannot be read throws, while an empty result
 * means the question was not answered.
 */
#include "measurement_files.h"

#include "error_text.h"
#include "reading.h"
#include "runtime_error.h"

#include <QAbstractButton>
#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QIODevice>
#include <QMessageBox>
#include <QPushButton>

#include <cstddef>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

namespace morvo {

std::optional<DataSet> read_measurement_file(const QString& path, const AskKind& ask)
{
    QFile file(path);
    const QFileInfo info(path);
    if (info.isDir())
        throw RuntimeError("cannot read " + path.toStdString() + ": it is a folder");
    if (!file.open(QIODevice::ReadOnly))
        throw RuntimeError("cannot read " + path.toStdString() + ": " + file.errorString().toStdString());
    const QByteArray bytes = file.readAll();
    // readAll returns whatever bytes it got and does not itself tell of a failure, so a read that
    // broke off shows only here.
    if (file.error() != QFileDevice::NoError)
        throw RuntimeError("cannot read " + path.toStdString() + ": " + file.errorString().toStdString());
    std::istringstream text(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));

    DataSet set;
    set.path = path.toStdString();
    set.source = info.fileName().toStdString();
    switch (what_header_says(text)) {
    case HeaderSays::planes: set.kind = DataKind::planes; break;
    case HeaderSays::lines: set.kind = DataKind::lines; break;
    case HeaderSays::nothing: {
        // Without an answer the file is left out quietly: add_measurement_files skips an empty
        // result and goes on to the next path.
        const std::optional<DataKind> kind = ask(path);
        if (!kind)
            return std::nullopt;
        set.kind = *kind;
        break;
    }
    }
    // Looking at the header may have run into the end of the text; seekg does not move a stream
    // marked as failed, so the state is cleared first.
    text.clear();
    text.seekg(0);
    if (set.kind == DataKind::planes)
        read_planes(text, set.path, {}, set.planes);
    else
        read_lines(text, set.path, {}, set.lines);
    return set;
}

std::optional<DataKind> ask_in_dialog(const QString& path)
{
    const std::string title = application_title(QCoreApplication::applicationFilePath().toStdString());
    QMessageBox box(QMessageBox::Question, QString::fromStdString(title),
                    QFileInfo(path).fileName()
                        + " does not say what it holds. Are its rows planes (dip direction and dip) or lines "
                          "(trend and plunge)?",
                    QMessageBox::Cancel, QApplication::activeWindow());
    QPushButton* planes = box.addButton("Planes", QMessageBox::AcceptRole);
    QPushButton* lines = box.addButton("Lines", QMessageBox::AcceptRole);
    box.setDefaultButton(planes);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    // Cancel, or closing the box with Escape, matches neither button and falls through to the
    // empty result.
    if (box.clickedButton() == planes)
        return DataKind::planes;
    if (box.clickedButton() == lines)
        return DataKind::lines;
    return std::nullopt;
}

}  // namespace morvo
