// morvo-net's printer target: the very page the Print button sends to the
// default printer, written to a file instead.
#include "job_watcher.h"
#include "morvo_net_run.h"
#include "print_fixture.h"
#include "printing.h"
#include "renderings.h"
#include "runtime_error.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <exception>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

using namespace morvo;

namespace {

// Counts the pixels with a grey level below 128, which gives the comparison below a measure of how
// much was drawn.
int dark_pixels(const QImage& page)
{
    int dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            dark += qGray(page.pixel(x, y)) < 128;
    return dark;
}

TEST_F(Printing, ThePrinterTargetIsThePagePrintSends)
{
    const QImage printed = print_and_render("6.5", "15");
    ASSERT_FALSE(printed.isNull());

    const QString file = scratch.filePath("preview.pdf");
    const ToolRun tool = morvo_net({"--target", "printer", "--step", "15", "--radius", "6.5", "-o", file});
    ASSERT_EQ(tool.status, 0) << tool.err.toStdString();
    // The PDF holds a portrait sheet with the page turned onto it. The quarter turn brings it to
    // the landscape of the printed image; without it, width and height would be swapped and the
    // size check would fail.
    const QImage preview = render_sheet(file).transformed(QTransform().rotate(90));

    ASSERT_EQ(preview.size(), printed.size());
    // Only pixels more than 96 grey levels apart count as different, so slight shading differences
    // along edges are tolerated.
    int different = 0;
    for (int y = 0; y < printed.height(); ++y)
        for (int x = 0; x < printed.width(); ++x)
            different += std::abs(qGray(printed.pixel(x, y)) - qGray(preview.pixel(x, y))) > 96;
    const int drawn = dark_pixels(printed);
    // Two nearly blank pages must not pass as equal. The limit below is an integer division:
    // 25,099 drawn pixels give 250, so at most 249 may differ.
    EXPECT_GT(drawn, 10000);
    EXPECT_LT(different, drawn / 100) << different << " of " << drawn << " drawn pixels differ";
}

// With measurements shown, Print sends the page morvo-net's printer target
// makes of the same files: the net, the data in the palette's colours and
// the legend, pixel for pixel.
TEST_F(Printing, PrintWithMeasurementsIsThePrinterTargetsPageOfTheSameFiles)
{
    const QString bedding = MORVO_EXAMPLES_DIR "/bedding.csv", lineations = MORVO_EXAMPLES_DIR "/lineations.csv";
    window->add_measurement_files({bedding, lineations});
    ASSERT_NE(window->figure(), nullptr);
    window->radius_field->setText("6.5");
    window->step_field->setText("15");
    press_print();
    const QStringList jobs = wait_for_jobs(1);
    ASSERT_EQ(jobs.size(), 1);
    // RGB32 gives each pixel the same opaque alpha, so the whole values can be compared with !=
    // further down.
    const QImage printed = render(jobs[0], 150).convertToFormat(QImage::Format_RGB32);

    const QString file = scratch.filePath("preview.pdf");
    const ToolRun tool = morvo_net({"--target", "printer", "--step", "15", "--radius", "6.5", "--planes", bedding,
                                    "--lines", lineations, "--legend", "-o", file});
    ASSERT_EQ(tool.status, 0) << tool.err.toStdString();
    const QImage preview =
        render_sheet(file, 150).transformed(QTransform().rotate(90)).convertToFormat(QImage::Format_RGB32);

    ASSERT_EQ(preview.size(), printed.size());
    // Greys have equal red and blue, so a pixel where these differ must be coloured. A colour with
    // equal red and blue, such as pure green, is not counted.
    int different = 0, coloured = 0;
    for (int y = 0; y < printed.height(); ++y)
        for (int x = 0; x < printed.width(); ++x) {
            const QRgb p = printed.pixel(x, y);
            different += p != preview.pixel(x, y);
            coloured += qRed(p) != qBlue(p);
        }
    EXPECT_EQ(different, 0);
    // The data are there, in colour.
    EXPECT_GT(coloured, 500);
}

TEST_F(Printing, ThePrinterTargetWithoutASchedulerSaysThePageWasNotPreviewed)
{
    scheduler("stop");
    // Even the trace format needs the scheduler, since the page is laid out for the default
    // printer.
    for (const QString format : {"trace", "pdf"}) {
        const ToolRun tool = morvo_net({"--target", "printer", "--format", format, "-o", scratch.filePath("preview")});
        EXPECT_EQ(tool.status, 1) << format.toStdString();
        EXPECT_TRUE(tool.err.startsWith("morvo-net: The page was not previewed: the printing service (CUPS) is not "
                                        "running or cannot be reached"))
            << tool.err.toStdString();
        EXPECT_FALSE(tool.err.contains("printed")) << tool.err.toStdString();
    }
}

TEST_F(Printing, APreviewKeepsItsPageWhateverIsThrown)
{
    // The watcher is shared by the whole process, so the test compares against this starting count
    // instead of expecting zero.
    const std::size_t watches = JobWatcher::instance().live_watches();
    // The exception leaves while the job is open, so unwinding destroys the job before its
    // printer. For an ordinary print, dropping an unended job hands its page over; a preview must
    // not.
    const auto draw_and_throw = [](auto thrown) {
        try {
            Printer printer = Printer::default_printer(Printer::Purpose::preview);
            const std::unique_ptr<PrintJob> job = printer.begin_doc("preview", page_units_per_inch);
            job->canvas().ellipse(100, 100, 200, 200);
            throw thrown;
        } catch (const std::exception&) {
        }
    };
    draw_and_throw(RuntimeError(messages::float_overflow));
    draw_and_throw(std::bad_alloc());
    draw_and_throw(std::logic_error("a fault while drawing"));
    // Handing a page over starts a watch at once; none was started.
    EXPECT_EQ(JobWatcher::instance().live_watches(), watches);

    // A preview's end hands nothing over either.
    Printer printer = Printer::default_printer(Printer::Purpose::preview);
    const std::unique_ptr<PrintJob> job = printer.begin_doc("preview", page_units_per_inch);
    // The job is still alive when the count is read, so this checks end_doc itself and not the
    // destructor.
    job->end_doc();
    EXPECT_EQ(JobWatcher::instance().live_watches(), watches);
}

TEST_F(Printing, ThePrinterTargetWithoutAPrinterSaysSoAsPrintDoes)
{
    // Removes the default queue but leaves the scheduler running, so the failure is a missing
    // printer and not an unreachable service.
    run("lpadmin", {"-x", "morvo-capture"});
    const ToolRun tool = morvo_net({"--target", "printer", "-o", scratch.filePath("preview.pdf")});
    EXPECT_EQ(tool.status, 1);
    EXPECT_TRUE(tool.err.contains("There is no default printer currently selected")) << tool.err.toStdString();
    EXPECT_FALSE(QFile::exists(scratch.filePath("preview.pdf")));
    // Hidden entries are listed too, so a partial or temporary file left beside the missing output
    // would also fail the test.
    EXPECT_EQ(QDir(scratch.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList());
}

}  // namespace
