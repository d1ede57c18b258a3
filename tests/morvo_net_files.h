#pragma once

// The files a test hands morvo-net, and the lines it writes back: a
// trace's operations and the points they name.

#include <QByteArray>
#include <QFile>
#include <QIODevice>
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
