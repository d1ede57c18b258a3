// Printing through a private CUPS scheduler (tests/cups/scheduler, started by
// scripts/test): its default queue keeps each job's document as a PDF.
#include "error_boxes.h"
#include "job_watcher.h"
#include "morvo_net_run.h"
#include "print_fixture.h"
#include "printing.h"
#include "renderings.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace morvo;

namespace {

bool is_dark_near(const QImage& page, QPoint p)
{
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (qGray(page.pixel(p.x() + dx, p.y() + dy)) < 160)
                return true;
    return false;
}

bool is_white_at(const QImage& page, QPoint p) { return qGray(page.pixel(p)) > 240; }

// A file system mounted over a folder for a test, taken off again when it
// goes out of scope.
class Unmount {
public:
    explicit Unmount(QByteArray folder) : folder_(std::move(folder)) {}
    Unmount(const Unmount&) = delete;
    Unmount& operator=(const Unmount&) = delete;
    ~Unmount()
    {
        if (::umount(folder_.constData()) != 0)
            ADD_FAILURE() << "cannot unmount " << folder_.constData() << ": " << std::strerror(errno);
    }

private:
    QByteArray folder_;
};

// The scheduler keeps no job after its end, as `PreserveJobHistory No`
// has it, until the guard goes.
class NoJobHistory {
public:
    NoJobHistory() { history(false); }
    NoJobHistory(const NoJobHistory&) = delete;
    NoJobHistory& operator=(const NoJobHistory&) = delete;
    ~NoJobHistory() { history(true); }

private:
    static void history(bool kept)
    {
        EXPECT_EQ(QProcess::execute(MORVO_SCHEDULER, {"history", cups_dir(), kept ? "Yes" : "No"}), 0);
    }
};

// The test queue's A4 page in landscape at 300 dpi, and the top-left corner
// of its printable area: the driver's portrait margins are 18 pt on the
// left (the landscape page's top) and 12 pt at the bottom (its left).
constexpr QSize landscape_a4(3508, 2479);
constexpr QPoint printable_origin(50, 75);

TEST_F(Printing, EnterAtStartUpPrintsTheDefaultNetOnOneLandscapePage)
{
    ErrorBoxes boxes;
    QTest::keyClick(window->print_button, Qt::Key_Return);
    EXPECT_EQ(boxes.texts(), QStringList());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    const QStringList jobs = wait_for_jobs(1);
    ASSERT_EQ(jobs.size(), 1);
    const QString info = output_of("pdfinfo", {capture_dir().filePath(jobs[0])});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
    // A portrait A4 sheet, the page turned onto it.
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts"))) << info.toStdString();

    const QImage page = render(jobs[0]);
    ASSERT_LE(std::abs(page.width() - landscape_a4.width()), 1);
    ASSERT_LE(std::abs(page.height() - landscape_a4.height()), 1);
    const QPoint o = printable_origin;
    // The outer circle's extreme points, radius 941 units about (1177, 1235).
    for (QPoint extreme : {QPoint(2118, 1235), QPoint(236, 1235), QPoint(1177, 294), QPoint(1177, 2176)})
        EXPECT_TRUE(is_dark_near(page, o + extreme)) << extreme.x() << ',' << extreme.y();
    for (QPoint outside : {QPoint(2126, 1235), QPoint(228, 1235), QPoint(1177, 2184)})
        EXPECT_TRUE(is_white_at(page, o + outside)) << outside.x() << ',' << outside.y();
    // The centre mark: a white-filled ring of radius 10 on the two diameters.
    EXPECT_TRUE(is_dark_near(page, o + QPoint(1177 - 7, 1235 - 7)));
    EXPECT_TRUE(is_white_at(page, o + QPoint(1177 - 4, 1235 - 4)));
    EXPECT_TRUE(is_white_at(page, o + QPoint(1177 - 14, 1235 - 14)));
    // The label "90" on the right, at (2139, 1220), in 6-point type.
    int ink = 0;
    for (int x = 2139; x < 2139 + 25; ++x)
        for (int y = 1220; y < 1220 + 25; ++y)
            ink += qGray(page.pixel(o + QPoint(x, y))) < 128;
    EXPECT_GT(ink, 20);
}

TEST_F(Printing, TwoPressesPrintTwoIdenticalPages)
{
    press_print();
    press_print();
    const QStringList jobs = wait_for_jobs(2);
    ASSERT_EQ(jobs.size(), 2);
    EXPECT_EQ(render(jobs[0]), render(jobs[1]));
}

TEST_F(Printing, TheTypedRadiusAndStepAreUsed)
{
    const QImage page = print_and_render("5", "90");
    ASSERT_FALSE(page.isNull());
    const QPoint o = printable_origin;
    EXPECT_TRUE(is_dark_near(page, o + QPoint(824 + 588, 1235)));
    EXPECT_TRUE(is_white_at(page, o + QPoint(824 + 596, 1235)));
    // Step 90 has the vertical diameter as its only meridian.
    EXPECT_TRUE(is_dark_near(page, o + QPoint(824, 1000)));
    EXPECT_TRUE(is_white_at(page, o + QPoint(824 + 100, 1000)));
}

struct Fault {
    const char* name;
    QStringList break_it;   // a command run before Print
    QString message;        // what the error box says, from its start
};

void PrintTo(const Fault& fault, std::ostream* os) { *os << fault.name; }

class PrintingFaults : public Printing, public testing::WithParamInterface<Fault> {};

TEST_P(PrintingFaults, AreReportedAndTheNextPrintWorks)
{
    const Fault& fault = GetParam();
    if (fault.break_it.front() == "scheduler")
        scheduler(fault.break_it.at(1));
    else if (fault.break_it.front() == "leave")
        leave_in_capture(fault.break_it.at(1));
    else
        run(fault.break_it.front(), fault.break_it.mid(1));

    ErrorBoxes boxes;
    press_print();
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_TRUE(boxes.seen[0].text.startsWith(fault.message)) << boxes.seen[0].text.toStdString();
    EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Critical);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(captured().isEmpty());

    clear_capture();
    scheduler("start");
    expect_print_works();
}

INSTANTIATE_TEST_SUITE_P(
    Table, PrintingFaults,
    testing::Values(Fault{"no_default_queue", {"lpadmin", "-x", "morvo-capture"},
                          "There is no default printer currently selected."},
                    Fault{"queue_rejects_jobs", {"cupsreject", "morvo-capture"}, "The page was not printed: "},
                    Fault{"scheduler_stopped", {"scheduler", "stop"},
                          "The page was not printed: the printing service (CUPS) is not running or cannot be reached."},
                    Fault{"backend_fails", {"leave", "fail"},
                          "The page was not printed: the printer gave up the job (the capture printer refuses the job)"}),
    [](const testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

TEST_F(Printing, ASecondPrintWhileSpoolingIsRefusedAndTheFirstArrivesWhole)
{
    // A held printer keeps the first job spooling.
    hold_printer();
    ErrorBoxes boxes;
    bool reached = false;
    bool redrawn = false;
    // Runs while the first press waits on the printing service.
    when_job_at_printer([&] {
        reached = true;
        press_print();
        // The window goes on drawing meanwhile.
        window->step_field->setText("90");
        QTest::mouseClick(window->plot_button, Qt::LeftButton);
        redrawn = pas == 90;
        release_hold();
    });
    press_print();

    EXPECT_TRUE(reached);
    EXPECT_TRUE(redrawn);
    EXPECT_EQ(boxes.texts(), QStringList{"Printing in progress."});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    const QStringList jobs = wait_for_jobs(1);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(output_of("pdfinfo", {capture_dir().filePath(jobs[0])}).contains(QRegularExpression("Pages:\\s+1\\n")));

    clear_capture();
    expect_print_works();
}

TEST_F(Printing, APageKeptForAStoppedPrinterWaitsAndPrintsOnceItIsStarted)
{
    run("cupsdisable", {"-r", "paused for the test", "morvo-capture"});
    ErrorBoxes boxes;
    press_print();
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_TRUE(boxes.texts().front().startsWith("The page waits to be printed: the printer has stopped"))
        << boxes.texts().front().toStdString();
    EXPECT_TRUE(boxes.texts().front().contains("paused for the test")) << boxes.texts().front().toStdString();
    EXPECT_TRUE(captured().isEmpty());

    run("cupsenable", {"morvo-capture"});
    EXPECT_EQ(wait_for_jobs(1).size(), 1);
    // Exactly once: the next press makes the second page, and no box more.
    expect_print_works();
    EXPECT_EQ(captured().size(), 2);
    EXPECT_EQ(boxes.seen.size(), 1u);
}

TEST_F(Printing, ACancelledJobIsNotPrintedAndSaysSo)
{
    hold_printer();
    ErrorBoxes boxes;
    int cancelled = -1;
    when_job_at_printer([&] {
        cancelled = QProcess::execute("cancel", {"-a", "morvo-capture"});
        release_hold();
    });
    press_print();
    EXPECT_EQ(cancelled, 0);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_TRUE(boxes.texts().front().startsWith("The page was not printed: the job was cancelled"))
        << boxes.texts().front().toStdString();
    EXPECT_TRUE(captured().isEmpty());
}

TEST_F(Printing, APrinterThatGivesUpLaterIsToldOnceWhileTheWindowGoesOn)
{
    hold_printer();
    leave_in_capture("fail");
    ErrorBoxes boxes;
    press_print();
    // The job is under way when the press ends.
    EXPECT_EQ(boxes.texts(), QStringList());
    ASSERT_TRUE(job_at_printer());
    window->step_field->setText("90");
    QTest::mouseClick(window->plot_button, Qt::LeftButton);
    EXPECT_EQ(pas, 90);

    release_hold();
    EXPECT_TRUE(QTest::qWaitFor([&boxes] { return !boxes.seen.empty(); }, 20000));
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_TRUE(boxes.texts().front().startsWith("The page was not printed: the printer gave up the job"))
        << boxes.texts().front().toStdString();

    capture_dir().remove("fail");
    clear_capture();
    expect_print_works();
    EXPECT_EQ(boxes.seen.size(), 1u);
}

TEST_F(Printing, AFullSpoolIsNamedAsSuch)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "filling the scheduler's spool with a small tmpfs needs the superuser";
    const QByteArray spool = QFile::encodeName(cups_dir() + "/spool");
    struct stat before {};
    ASSERT_EQ(::stat(spool.constData(), &before), 0);
    if (::mount("tmpfs", spool.constData(), "tmpfs", 0, "size=16k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    {
        // Unmounted whatever the assertions do.
        const Unmount full_spool(spool);
        ASSERT_EQ(::chown(spool.constData(), before.st_uid, before.st_gid), 0);
        ASSERT_EQ(::chmod(spool.constData(), before.st_mode & 07777), 0);
        ErrorBoxes boxes;
        press_print();
        EXPECT_EQ(boxes.texts(),
                  QStringList{"The page was not printed: the printing service has no space left to keep the page."});

        // A page of megabytes is still being sent when the scheduler gives
        // up on it and closes the connection: its answer is what is told.
        QFile planes(scratch.filePath("planes.csv"));
        ASSERT_TRUE(planes.open(QIODevice::WriteOnly));
        for (int i = 0; i < 3000; ++i)
            planes.write(QByteArray::number(i * 37 % 360) + ',' + QByteArray::number(i * 11 % 90) + '\n');
        planes.close();
        const ToolRun large = morvo_net({"--print", "--planes", planes.fileName()});
        EXPECT_EQ(large.status, 1);
        EXPECT_EQ(large.err.toStdString(),
                  "morvo-net: The page was not printed: the printing service has no space left to keep the page\n");
        EXPECT_TRUE(captured().isEmpty());
    }
    expect_print_works();
}

TEST_F(Printing, ASchedulerStoppedWhileSettingUpThePrinterIsReported)
{
    // A frozen scheduler holds the printer's set-up; it is ended while the
    // press waits on it.
    scheduler("pause");
    ErrorBoxes boxes;
    int stopped = -1;
    when_waiting([&] { stopped = scheduler_status("stop"); });
    press_print();
    EXPECT_EQ(stopped, 0);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_TRUE(boxes.texts().front().startsWith("The page was not printed: ")) << boxes.texts().front().toStdString();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    scheduler("start");
    expect_print_works();
}

TEST_F(Printing, AJobThatReachedTheSchedulerBeforeItStoppedIsPrintedOnceItIsBack)
{
    hold_printer();
    ErrorBoxes boxes;
    bool reached = false;
    int stopped = -1;
    when_job_at_printer([&] {
        reached = true;
        stopped = scheduler_status("stop");
        release_hold();
    });
    press_print();
    EXPECT_TRUE(reached);
    EXPECT_EQ(stopped, 0);
    EXPECT_EQ(boxes.texts(), QStringList());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    scheduler("start");
    EXPECT_EQ(wait_for_jobs(1).size(), 1);
}

TEST_F(Printing, ClosingTheWindowAndQuittingWhileAPageIsSpooledStillHandsItOverWithoutFreezing)
{
    hold_printer();
    ErrorBoxes boxes;
    bool reached = false;
    bool print_returned = false;
    bool handled_while_waiting = false;
    when_job_at_printer([&] {
        reached = true;
        window->close();
        QCoreApplication::quit();
        // The window still handles events while its page is handed over.
        post([&] {
            handled_while_waiting = !print_returned;
            release_hold();
        });
    });
    post([&] {
        press_print();
        print_returned = true;
    });
    // The program's own event loop, which the quit ends; a press that never
    // ends is caught by the test's own time limit.
    EXPECT_EQ(QCoreApplication::exec(), 0);

    EXPECT_TRUE(reached);
    EXPECT_TRUE(print_returned);
    EXPECT_TRUE(handled_while_waiting);
    EXPECT_EQ(boxes.texts(), QStringList());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(wait_for_jobs(1).size(), 1);
}

TEST_F(Printing, AJobTheSchedulerForgetsAsItEndsEndsItsWatchAndNothingIsSaid)
{
    const NoJobHistory forgetful;
    ErrorBoxes boxes;
    press_print();
    EXPECT_EQ(wait_for_jobs(1).size(), 1);
    EXPECT_TRUE(wait_for_idle_watcher()) << JobWatcher::instance().live_watches() << " job watches still live";
    EXPECT_EQ(boxes.texts(), QStringList());
}

TEST_F(Printing, EachWatchThreadIsJoinedAsItsJobEnds)
{
    const auto threads = [] { return QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(); };
    // Qt's own threads, started by a first print, are there before.
    expect_print_works();
    ASSERT_TRUE(wait_for_idle_watcher());
    const qsizetype idle = threads();

    press_print();
    press_print();
    EXPECT_EQ(wait_for_jobs(3).size(), 3);
    EXPECT_TRUE(wait_for_idle_watcher()) << JobWatcher::instance().live_watches() << " job watches still live";
    EXPECT_EQ(threads(), idle);
}

TEST_F(Printing, AJobDroppedUnendedIsStillHandedOverWithoutWaitingForIt)
{
    std::unique_ptr<PrintJob> job;
    {
        Printer printer = Printer::default_printer();
        job = printer.begin_doc("", page_units_per_inch);
        job->canvas().ellipse(100, 100, 200, 200);
    }
    bool handled_during_destruction = false;
    post([&] { handled_during_destruction = true; });
    job.reset();
    EXPECT_FALSE(handled_during_destruction);
    EXPECT_EQ(wait_for_jobs(1).size(), 1);
}

TEST_F(Printing, ARadiusOfZeroReportsTheErrorAndStillPrintsTheCentreMark)
{
    window->radius_field->setText("0");
    ErrorBoxes boxes;
    press_print();
    EXPECT_EQ(boxes.texts(), QStringList{"Invalid floating point operation."});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    const QStringList jobs = wait_for_jobs(1);
    ASSERT_EQ(jobs.size(), 1);
    const QImage page = render(jobs[0]);
    EXPECT_TRUE(is_dark_near(page, printable_origin + QPoint(235 - 7, 1235 - 7)));
}

TEST_F(Printing, AnOverlargeRadiusStopsBeforeThePrinterIsTouched)
{
    scheduler("stop");
    window->radius_field->setText("1e39");
    ErrorBoxes boxes;
    press_print();
    EXPECT_EQ(boxes.texts(), QStringList{"Floating point overflow."});
}

}  // namespace
