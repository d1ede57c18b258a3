#pragma once

// The files a test hands morvo-net, and the lines it writes back: a
// trace's operations and the points they name.

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <Qt>
#include <gtest/gtest.h>

#include <vector>

inline QStringList lines_of(const QByteArray& out) { return QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts); }

// A file of the temporary folder holding the text.
inline QString written(const QTemporaryDir& dir, const QString& name, const QByteArray& text)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

// What a file morvo-net wrote holds; empty when there is none.
inline QByteArray read_file(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A point of a trace, device units.
struct Spot {
    double x, y;
};

// The numbers after an operation's name: "line_to 10 20" gives 10 and 20.
inline std::vector<double> numbers_of(const QString& op)
{
    std::vector<double> numbers;
    const QStringList words = op.split(' ', Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < words.size(); ++i)
        numbers.push_back(words[i].toDouble());
    return numbers;
}

// The points the move_to and line_to operations go to, in turn.
inline std::vector<Spot> vertices_of(const QStringList& operations)
{
    std::vector<Spot> vertices;
    for (const QString& op : operations)
        if (op.startsWith("move_to") || op.startsWith("line_to")) {
            const std::vector<double> xy = numbers_of(op);
            vertices.push_back({xy[0], xy[1]});
        }
    return vertices;
}

// Whether a line of a trace is a drawing operation rather than a note on
// what is drawn next.
inline bool is_operation(const QString& op)
{
    static const QRegularExpression drawing("^(move_to|line_to|rectangle|ellipse|polygon|fill_rect|fill_path|"
                                            "text_out|pen_width) ");
    return drawing.match(op).hasMatch();
}

// The operations after each note that starts with `prefix`, up to the next
// note or text, pen widths left out.
struct Marked {
    QString note;
    QStringList operations;
};

inline std::vector<Marked> marked(const QStringList& ops, const QString& prefix)
{
    std::vector<Marked> found;
    bool in = false;
    for (const QString& op : ops) {
        if (!is_operation(op)) {
            in = op.startsWith(prefix);
            if (in)
                found.push_back({op, {}});
        } else if (op.startsWith("text_out")) {
            in = false;
        } else if (in && !op.startsWith("pen_width")) {
            found.back().operations += op;
        }
    }
    return found;
}
