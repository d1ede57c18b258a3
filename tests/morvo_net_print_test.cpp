// morvo-net --print: a figure of measurements printed on the default
// printer, the very page its printer target previews.
#include "morvo_net_run.h"
#include "print_fixture.h"

#include <QFile>
#include <QIODevice>
#include <QImage>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

namespace {

// The net with measurements, and the rose diagram of the bedding.
TEST_F(Printing, MorvoNetPrintsTheFigureItsPrinterTargetPreviews)
{
    const QStringList figures[] = {
        {"--step", "15", "--radius", "6.5", "--projection", "equal-area", "--plane", "120/45", "--as", "both",
         "--line", "30/20", "--legend"},
        {"--radius", "6.5", "--planes", MORVO_EXAMPLES_DIR "/bedding.csv", "--rose", "--bin", "15", "--legend"},
    };
    for (const QStringList& figure : figures) {
        const std::string said = figure.join(' ').toStdString();
        clear_capture();
        const ToolRun printed = morvo_net(QStringList{"--print"} + figure);
        ASSERT_EQ(printed.status, 0) << said << ": " << printed.err.toStdString();
        const QStringList jobs = wait_for_jobs(1);
        ASSERT_EQ(jobs.size(), 1) << said;
        const QImage page = render(jobs[0]);

        const QString file = scratch.filePath("preview.pdf");
        const ToolRun preview = morvo_net(QStringList{"--target", "printer", "-o", file} + figure);
        ASSERT_EQ(preview.status, 0) << said << ": " << preview.err.toStdString();
        const QImage expected = render_sheet(file).transformed(QTransform().rotate(90));

        ASSERT_EQ(expected.size(), page.size()) << said;
        int drawn = 0, different = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                drawn += qGray(expected.pixel(x, y)) < 128;
                different += std::abs(qGray(page.pixel(x, y)) - qGray(expected.pixel(x, y))) > 96;
            }
        EXPECT_GT(drawn, 10000) << said;
        EXPECT_LT(different, drawn / 100) << said << ": " << different << " of " << drawn << " drawn pixels differ";
    }
}

// The printer target's page on the upper hemisphere: the trace tells it,
// the line lies by its upward end, and "upper hemisphere" is written under
// the net, a type height (25 units at 300 dpi) below its label ring.
TEST_F(Printing, MorvoNetPrinterTargetShowsTheUpperHemisphere)
{
    const ToolRun run = morvo_net({"--target", "printer", "--format", "trace", "--hemisphere", "upper", "--line",
                                   "30/20", "--symbol", "circle"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList ops = QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(ops.isEmpty());
    EXPECT_EQ(ops.front(), "hemisphere upper");
    // The net of 8 cm about (1177, 1235), 117.66 units a centimetre.
    EXPECT_EQ(ops.filter("upper hemisphere"), QStringList{"text_out 1057 2237 upper hemisphere"});
    const qsizetype datum = ops.indexOf("datum line 30 20");
    ASSERT_GE(datum, 0);
    const qsizetype symbol = ops.indexOf(QRegularExpression("ellipse .*"), datum);
    ASSERT_GT(symbol, datum);
    const QStringList box = ops[symbol].split(' ');
    ASSERT_EQ(box.size(), 5) << ops[symbol].toStdString();
    const double x = (box[1].toDouble() + box[3].toDouble()) / 2, y = (box[2].toDouble() + box[4].toDouble()) / 2;
    // The upward end: trend 210, 70 degrees from the zenith.
    const double r = 8 * 117.66 * std::tan(35 * std::numbers::pi / 180);
    const double azimuth = 210 * std::numbers::pi / 180;
    EXPECT_LE(std::hypot(x - (1177 + r * std::sin(azimuth)), y - (1235 - r * std::cos(azimuth))), 1.0)
        << ops[symbol].toStdString();
}

TEST_F(Printing, MorvoNetPrintTellsWhyNothingWasPrinted)
{
    const ToolRun to_file = morvo_net({"--print", "--line", "30/20", "-o", scratch.filePath("x.pdf")});
    EXPECT_EQ(to_file.status, 2);
    EXPECT_TRUE(to_file.err.contains("--print writes no file")) << to_file.err.toStdString();

    scheduler("stop");
    const ToolRun absent = morvo_net({"--print", "--line", "30/20"});
    EXPECT_EQ(absent.status, 1);
    EXPECT_TRUE(absent.err.startsWith("morvo-net: The page was not printed: the printing service (CUPS) is not "
                                      "running or cannot be reached"))
        << absent.err.toStdString();
    EXPECT_TRUE(captured().isEmpty());
}

// The printing library is loaded only to print: where it cannot be, the
// figure is not printed, and the message says which library failed.
TEST_F(Printing, MorvoNetPrintTellsWhenThePrintingLibraryCannotBeLoaded)
{
    QFile broken(scratch.filePath("libcups.so.2"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a library");
    broken.close();
    const ToolRun absent = morvo_net({"--print", "--line", "30/20"}, {"env", "LD_LIBRARY_PATH=" + scratch.path()});
    EXPECT_EQ(absent.status, 1);
    EXPECT_TRUE(absent.err.startsWith("morvo-net: The page was not printed: the printing library (libcups.so.2) "
                                      "cannot be loaded: "))
        << absent.err.toStdString();
    EXPECT_TRUE(captured().isEmpty());

    // Everything that does not print is made without it.
    const ToolRun picture = morvo_net({"--line", "30/20", "-o", scratch.filePath("figure.pdf")},
                                      {"env", "LD_LIBRARY_PATH=" + scratch.path()});
    EXPECT_EQ(picture.status, 0) << picture.err.toStdString();
}

}  // namespace
