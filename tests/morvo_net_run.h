#pragma once

// Runs the morvo-net tool as a user runs it.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

struct ToolRun {
    int status = -1;
    QByteArray out;
    QString err;
};

// Runs morvo-net with the arguments, through `wrapper` (such as setpriv)
// when one is given, with output_file as its standard output when one is given
// (a file the child opens for writing: a terminal, say).
inline ToolRun morvo_net(const QStringList& arguments, const QStringList& wrapper = {},
                         const QString& output_file = {})
{
    QProcess process;
    if (!output_file.isEmpty())
        process.setStandardOutputFile(output_file);
    if (wrapper.isEmpty())
        process.start(MORVO_NET, arguments);
    else
        process.start(wrapper.front(), wrapper.mid(1) + QStringList{MORVO_NET} + arguments);
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            QString::fromUtf8(process.readAllStandardError())};
}
