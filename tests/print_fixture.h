#pragma once

// A window and the private CUPS scheduler of scripts/test (tests/cups/
// scheduler), whose default queue keeps each job's document as a PDF.

#include "error_boxes.h"
#include "job_watcher.h"
#include "window_fixture.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTransform>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QAbstractEventDispatcher>
#include <QFileSystemWatcher>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

inline QString cups_dir() { return qEnvironmentVariable("MORVO_CUPS_DIR"); }

// The exit status of the scheduler script for a command; callbacks check
// it where a failure counts.
inline int scheduler_status(const QString& command) { return QProcess::execute(MORVO_SCHEDULER, {command, cups_dir()}); }

inline void scheduler(const QString& command) { ASSERT_EQ(scheduler_status(command), 0) << command.toStdString(); }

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
        // The system's paper is A4 here, whatever the machine's is; every
        // user may read it.
        ASSERT_TRUE(QFile::setPermissions(paper_dir.path(), QFile::Permissions(0x7755)));
        QFile papersize(paper_dir.filePath("papersize"));
        ASSERT_TRUE(papersize.open(QIODevice::WriteOnly) && papersize.write("a4\n") == 3);
        papersize.close();
        ASSERT_TRUE(papersize.setPermissions(QFile::Permissions(0x6444)));
        qputenv("PAPERCONF", QFile::encodeName(papersize.fileName()));
        qunsetenv("PAPERSIZE");
        scheduler("start");
        clear_capture();
        WindowTest::SetUp();
    }

    void TearDown() override
    {
        release_hold();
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

    // The sheet that came out, at 300 dots per inch unless said, as the
    // printer fed it.
    QImage render_sheet(const QString& file, int dots_per_inch = 300)
    {
        const QString prefix = scratch.filePath(QFileInfo(file).fileName());
        run("pdftoppm", {"-r", QString::number(dots_per_inch), "-png", "-singlefile", file, prefix});
        return QImage(prefix + ".png");
    }

    // The page of a job as it is read: a portrait sheet turned as the
    // test queue turns landscape pages (a quarter turn counter-clockwise
    // onto the sheet, so a quarter turn clockwise to read it).
    QImage render(const QString& job, int dots_per_inch = 300)
    {
        const QImage sheet = render_sheet(capture_dir().filePath(job), dots_per_inch);
        if (sheet.width() > sheet.height())
            return sheet;
        return sheet.transformed(QTransform().rotate(90));
    }

    void press_print() { QTest::mouseClick(window->print_button, Qt::LeftButton); }

    // Prints the net for the radius and step typed, and renders the one page
    // that arrives (a null image when none does).
    QImage print_and_render(const QString& radius, const QString& step)
    {
        window->radius_field->setText(radius);
        window->step_field->setText(step);
        press_print();
        const QStringList jobs = wait_for_jobs(1);
        EXPECT_EQ(jobs.size(), 1);
        return jobs.size() == 1 ? render(jobs[0]) : QImage();
    }

    static void clear_capture()
    {
        for (const QString& file : capture_dir().entryList(QDir::Files | QDir::System))
            capture_dir().remove(file);
    }

    // A file that makes the capture backend fail ("fail").
    static void leave_in_capture(const QString& name)
    {
        QFile file(capture_dir().filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // Holds the capture backend before it takes a job: it reads a pipe
    // that stays open until release_hold() closes it.
    void hold_printer()
    {
        const QByteArray hold = QFile::encodeName(capture_dir().filePath("hold"));
        ASSERT_EQ(::mkfifo(hold.constData(), 0666), 0);
        ASSERT_EQ(::chmod(hold.constData(), 0666), 0);
        // Opened both ways it never blocks, and is the pipe's writer.
        hold_ = ::open(hold.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(hold_, 0);
    }

    // Lets a held backend go on (it reads the end of the pipe), and any
    // later one too (the pipe is gone).
    void release_hold()
    {
        capture_dir().remove("hold");
        if (hold_ >= 0)
            ::close(hold_);
        hold_ = -1;
    }

    static bool job_at_printer() { return !capture_dir().entryList({"started-*"}, QDir::Files).isEmpty(); }

    // Runs the action from the event loop as soon as a job has reached the
    // printer's backend (the scheduler has it), whatever the program is
    // waiting on then: the backend's marker file is watched for.
    void when_job_at_printer(std::function<void()> action)
    {
        watch_ = std::make_unique<QFileSystemWatcher>(QStringList{capture_dir().path()});
        QFileSystemWatcher* watcher = watch_.get();
        QObject::connect(watcher, &QFileSystemWatcher::directoryChanged, [watcher, action = std::move(action)] {
            if (!job_at_printer())
                return;
            QObject::disconnect(watcher, nullptr, nullptr, nullptr);
            action();
        });
    }

    // Runs the action as an event once the program next waits for events:
    // inside a press, while the printing service works.
    static void when_waiting(std::function<void()> action)
    {
        auto waiting = std::make_shared<QMetaObject::Connection>();
        *waiting = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                                    [waiting, action = std::move(action)] {
                                        QObject::disconnect(*waiting);
                                        post(action);
                                    });
    }

    // Runs the action as an event, the next time the program handles events.
    static void post(std::function<void()> action)
    {
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(action), Qt::QueuedConnection);
    }

    // Waits until every job watch of the program has ended and its thread
    // has been joined, as the watcher tells, and says whether none is left.
    // A watch that never ends is caught by the test's own time limit.
    static bool wait_for_idle_watcher()
    {
        morvo::JobWatcher& watcher = morvo::JobWatcher::instance();
        QEventLoop loop;
        watcher.on_watch_ended = [&] {
            if (watcher.live_watches() == 0)
                loop.quit();
        };
        if (watcher.live_watches() != 0)
            loop.exec();
        watcher.on_watch_ended = nullptr;
        return watcher.live_watches() == 0;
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
    QTemporaryDir paper_dir;

private:
    std::unique_ptr<QFileSystemWatcher> watch_;
    int hold_ = -1;
};

