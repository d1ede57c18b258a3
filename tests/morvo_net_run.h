#pragma once

// Runs the morvo-net tool as a user runs it.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <unistd.h>
#include <utility>

struct ToolRun {
    int status = -1;
    QByteArray out;
    QString err;
};

// Runs morvo-net with the arguments, through `wrapper` (such as setpriv)
// when one is given, with output_file as its standard output when one is given
// (a file the child opens for writing: a terminal, say).
inline ToolRun morvo_net(const QStringList& arguments, const QStringList& wrapper = {},
                         const QString& output_file = {}, const QString& program = MORVO_NET)
{
    QProcess process;
    if (!output_file.isEmpty())
        process.setStandardOutputFile(output_file);
    if (wrapper.isEmpty())
        process.start(program, arguments);
    else
        process.start(wrapper.front(), wrapper.mid(1) + QStringList{program} + arguments);
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            QString::fromUtf8(process.readAllStandardError())};
}

// Runs morvo-net with the library preloaded into it (one that refuses to
// start threads, say).
inline ToolRun morvo_net_preloading(const QString& library, const QStringList& arguments)
{
    return morvo_net(arguments, {"env", "LD_PRELOAD=" + library});
}

// Runs morvo-net as an ordinary user (nobody) when the tests run as the
// superuser, else as the user running them, with HOME set when given. The
// program is run from a copy that every user may reach, wherever the build
// tree lies.
inline ToolRun morvo_net_as_ordinary_user(const QStringList& arguments, const QString& home = {})
{
    QStringList wrapper;
    if (::geteuid() == 0)
        wrapper = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
    if (!home.isEmpty())
        wrapper += QStringList{"env", "HOME=" + home};
    QTemporaryDir reachable;
    const QString copy = reachable.filePath("morvo-net");
    QFile::setPermissions(reachable.path(), QFile::Permissions(0x7555));
    if (!QFile::copy(MORVO_NET, copy))
        return {-1, {}, "cannot copy morvo-net to " + copy};
    QFile::setPermissions(copy, QFile::Permissions(0x7555));
    return morvo_net(arguments, wrapper, {}, copy);
}
