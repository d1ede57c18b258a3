#pragma once

// A window and the private CUPS scheduler of scripts/test (tests/cups/
// scheduler), whose default queue keeps each job's document as a PDF.

#include "error_boxes.h"
#include "window_fixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

inline QString cups_dir() { return qEnvironmentVariable("MORVO_CUPS_DIR"); }

inline void scheduler(const QString& command)
{
    ASSERT_EQ(QProcess::execute(MORVO_SCHEDULER, {command, cups_dir()}), 0) << command.toStdString();
}

inline void run(const QString& program, const QStringList& arguments)
{
    ASSERT_EQ(QProcess::execute(program, arguments), 0) << program.toStdString();
}

inline QString output_of(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline QDir capture_dir() { return QDir(cups_dir() + "/capture"); }
inline QStringList captured()
{
    return capture_dir().entryList({"job-*.pdf"}, QDir::Files, QDir::Time | QDir::Reversed);
}

class Printing : public WindowTest {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(cups_dir().isEmpty()) << "MORVO_CUPS_DIR is not set: run the tests through scripts/test";
        scheduler("start");
        clear_capture();
        WindowTest::SetUp();
    }

    void TearDown() override
    {
        WindowTest::TearDown();
        scheduler("start");
    }

    // Waits until the scheduler has handed `count` documents to the backend.
    QStringList wait_for_jobs(int count)
    {
        if (!QTest::qWaitFor([count] { return captured().size() >= count; }, 20000))
            ADD_FAILURE() << "waited in vain for " << count << " printed pages";
        return captured();
    }

    QImage render(const QString& job)
    {
        const QString prefix = scratch.path() + "/" + job;
        run("pdftoppm", {"-r", "300", "-png", "-singlefile", capture_dir().filePath(job), prefix});
        return QImage(prefix + ".png");
    }

    void press_print() { QTest::mouseClick(window->print_button, Qt::LeftButton); }

    static void clear_capture()
    {
        for (const QString& file : capture_dir().entryList(QDir::Files))
            capture_dir().remove(file);
    }

    // A file that makes the capture backend slow ("delay", holding seconds)
    // or fail ("fail").
    static void leave_in_capture(const QString& name, const QByteArray& content = "1")
    {
        QFile file(capture_dir().filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    void expect_print_works()
    {
        const qsizetype before = captured().size();
        ErrorBoxes boxes;
        press_print();
        EXPECT_EQ(boxes.texts(), QStringList());
        EXPECT_EQ(wait_for_jobs(before + 1).size(), before + 1);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }

    QTemporaryDir scratch;
};

