// The morvo-net tool, run as a user runs it.
#include "morvo_net_run.h"
#include "picture_box.h"
#include "window_fixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QRegularExpressionMatch>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

namespace {

// Splits standard output into one operation per line. Skipping empty parts drops the piece after
// the final newline, so back() is the last operation and size() counts operations only.
QStringList lines_of(const QByteArray& out) { return QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts); }

// Pins the trace of the default screen target at step 10: its start, the number of its chords and
// a sample of lines and labels. A change in rounding, drawing order or label placement shows up
// here.
TEST(MorvoNet, TheScreenTraceIsTheNetsOperations)
{
    const ToolRun run = morvo_net({"--step", "10"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList ops = lines_of(run.out);
    EXPECT_EQ(ops.front(), "move_to 640 340");  // the net, not the wipe
    // The first chord turns 2 degrees about the centre 340 340 at radius 300: 340 + 300 cos 2 =
    // 639.8 and 340 + 300 sin 2 = 350.5, which the trace gives as 640 350.
    EXPECT_EQ(ops[1], "line_to 640 350");
    // The total catches chords lost or added anywhere in the net, which the sampled operations
    // below would miss.
    EXPECT_EQ(ops.filter(QRegularExpression("^line_to ")).size(), 6592);
    for (const char* op : {"move_to 350 42", "line_to 350 638", "move_to 392 635", "line_to 288 635",
                           "text_out 389 640 10", "text_out 281 640 10", "text_out 645 335 90",
                           "text_out 25 335 90", "text_out 640 281 100", "text_out 22 281 100"})
        EXPECT_TRUE(ops.contains(op)) << op;
    // The list's count() compares whole lines, so these are exact repeats: the label 0 is written
    // twice at the same spot, and 180 once. Drawing 0 a single time would change the trace and
    // fail here.
    EXPECT_EQ(ops.count("text_out 335 645 0"), 2);
    EXPECT_EQ(ops.count("text_out 335 25 180"), 1);
}

// Checks the printed page in its own units, 117.66 to the centimetre, with the centre 10 cm across
// and 10.5 cm down.
TEST(MorvoNet, ThePaperTraceIsThePrintedPagesOperations)
{
    const ToolRun run = morvo_net({"--target", "paper", "--format", "trace", "-o", "-"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList ops = lines_of(run.out);
    // The circle starts at its rightmost point: (10 + 8) * 117.66 = 2117.9, given as 2118, and
    // 10.5 * 117.66 = 1235.4, given as 1235. The centre mark below is a box reaching 10 units each
    // way from 1177 1235.
    EXPECT_EQ(ops.front(), "move_to 2118 1235");
    for (const char* op : {"ellipse 1167 1225 1187 1245", "text_out 1162 2197 0", "text_out 1331 2182 10",
                           "text_out 988 2182 10", "text_out 2139 1220 90", "text_out 180 1220 90",
                           "text_out 2124 1051 100", "text_out 185 1051 100", "text_out 1162 243 180"})
        EXPECT_TRUE(ops.contains(op)) << op;
}

// The step goes through the window's reading of numbers, where a leading $ means hexadecimal.
// Errors met while drawing end the run with status 1, and the trace keeps what was drawn before
// them, with the error as its last line.
TEST(MorvoNet, ReadsTheStepAsTheWindowDoesAndEndsOnItsErrors)
{
    EXPECT_EQ(morvo_net({"--step", "$0A"}).out, morvo_net({"--step", "10"}).out);

    // An empty step is accepted as an option and fails only when the net's lines are worked out,
    // after the circle is already in the trace.
    const ToolRun empty = morvo_net({"--step", ""});
    EXPECT_EQ(empty.status, 1);
    EXPECT_TRUE(empty.err.contains("Division by zero"));
    const QStringList ops = lines_of(empty.out);
    // One move_to and 360 / 2 = 180 chords make the circle, the centre mark adds one operation and
    // the error one more: 183.
    ASSERT_EQ(ops.size(), 183);  // the circle, the centre mark, then the error
    EXPECT_EQ(ops.back(), "error Division by zero");

    // This radius overflows before the first operation, so the error is the only line, unlike the
    // empty step above.
    const ToolRun huge = morvo_net({"--target", "paper", "--radius", "1e39"});
    EXPECT_EQ(huge.status, 1);
    EXPECT_EQ(lines_of(huge.out), QStringList{"error Floating point overflow"});
}

// Status 2 means that the arguments were refused and nothing was drawn, so standard output must
// stay empty; status 1 is for runs that fail later. The cases cover unknown options and values, a
// missing value, a stray argument, a repeated option and file extensions that name no format.
TEST(MorvoNet, UnusableOptionsGiveTheUsageAndStatusTwo)
{
    for (const QStringList& arguments :
         {QStringList{"--bogus"}, QStringList{"--target", "moon"}, QStringList{"--format", "gif"},
          QStringList{"--step"}, QStringList{"extra"}, QStringList{"--step", "1", "--step", "2"},
          QStringList{"-o", "net.jpg"}, QStringList{"-o", "net.tiff"}, QStringList{"-o", "net.svgz"}}) {
        const ToolRun run = morvo_net(arguments);
        EXPECT_EQ(run.status, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains("usage: morvo-net")) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    // The extension decides the format only when --format is absent. The same .jpg name is refused
    // here, with the usable extensions listed, and accepted below once --format png is given.
    const ToolRun unknown_extension = morvo_net({"-o", "net.jpg"});
    EXPECT_TRUE(unknown_extension.err.contains(".png, .svg, .pdf, .trace, .csv")) << unknown_extension.err.toStdString();
    QTemporaryDir dir;
    EXPECT_EQ(morvo_net({"-o", dir.filePath("net.jpg"), "--format", "png"}).status, 0);

    for (const char* help_option : {"--help", "-h"}) {
        const ToolRun help = morvo_net({help_option});
        EXPECT_EQ(help.status, 0);
        // The last entry is a value of --target rather than an option, so the help has to list the
        // targets too.
        for (const char* option : {"--step", "--radius", "--target", "--format", "-o", "--version", "printer"})
            EXPECT_TRUE(help.out.contains(option)) << option;
    }
    const ToolRun version = morvo_net({"--version"});
    EXPECT_EQ(version.status, 0);
    // The version macro is a string literal, joined to its neighbours at compile time; the
    // comparison is exact, newline included.
    EXPECT_EQ(version.out, QByteArray("morvo-net " MORVO_VERSION "\n"));
}

// A failed write must give status 1 and leave the directory as it was, with no folders created on
// the way to the path and no partial file.
TEST(MorvoNet, AnUnwritablePathLeavesNoFile)
{
    QTemporaryDir dir;
    const QString missing_folder = dir.filePath("no/such/folder/net.png");
    const ToolRun run = morvo_net({"-o", missing_folder});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("cannot write")) << run.err.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());

    // A folder where the file should go: refused, the folder untouched.
    QDir(dir.path()).mkdir("taken.pdf");
    EXPECT_EQ(morvo_net({"-o", dir.filePath("taken.pdf")}).status, 1);
    EXPECT_TRUE(QFileInfo(dir.filePath("taken.pdf")).isDir());
    // The folder is still the only entry, so no leftover file lies beside it either.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"taken.pdf"});
}

// Measures the PDF twice: the page size as pdfinfo reports it, then the drawn diameter in a 300
// dpi rendering. The second catches a net scaled wrongly on a page of the right size.
TEST(MorvoNet, ThePaperPdfIsAtTrueSize)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("net.pdf");
    ASSERT_EQ(morvo_net({"--target", "paper", "-o", pdf}).status, 0);

    QProcess info;
    info.start("pdfinfo", {pdf});
    info.waitForFinished();
    // A4 to the hundredth of a point: 297 x 210 mm.
    const QString said = QString::fromUtf8(info.readAllStandardOutput());
    const QRegularExpressionMatch size = QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+) pts").match(said);
    ASSERT_TRUE(size.hasMatch()) << said.toStdString();
    // 297 mm is 841.89 points and 210 mm is 595.28. The tolerance is tight enough to fail a page
    // rounded to whole points, 842 by 595.
    EXPECT_NEAR(size.captured(1).toDouble(), 297 / 25.4 * 72, 0.01);
    EXPECT_NEAR(size.captured(2).toDouble(), 210 / 25.4 * 72, 0.01);

    // On the horizontal diameter the line runs from one side of the outer
    // circle to the other: 16 cm for a radius of 8.
    const QString png = dir.filePath("page");
    ASSERT_EQ(QProcess::execute("pdftoppm", {"-r", "300", "-png", "-singlefile", pdf, png}), 0);
    const QImage page(png + ".png");
    const double pixels_per_cm = 300 / 2.54;
    // 300 dots an inch is 118.11 a centimetre, which puts the centre near pixel 1181, 1240.
    const int cx = static_cast<int>(10.0 * pixels_per_cm), cy = static_cast<int>(10.5 * pixels_per_cm);
    // Looks for the horizontal diameter up to 3 rows either side of the expected one, since
    // rendering may shift it slightly. The probe is 200 pixels right of the centre, clear of the
    // centre mark and the vertical diameter. The first dark row ends the search, and row stays -1
    // when there is none.
    int row = -1;
    for (int y = cy - 3; y <= cy + 3 && row < 0; ++y)
        if (qGray(page.pixel(cx + 200, y)) < 128)
            row = y;
    ASSERT_GE(row, 0) << "no horizontal diameter near the centre";
    int right = cx + 200, left = cx + 200;
    // Walks outwards along the diameter while the next pixel is dark. The white gap between the
    // outer circle and the degree labels stops it, so a label touching the circle would lengthen
    // the measurement.
    while (qGray(page.pixel(right + 1, row)) < 128)
        ++right;
    while (qGray(page.pixel(left - 1, row)) < 128)
        --left;
    // Both end pixels are dark and belong to the line, hence the + 1. 16 cm is about 1890 pixels,
    // and the tolerance of 0.03 cm allows about 3.5.
    const double diameter_cm = (right - left + 1) / pixels_per_cm;
    EXPECT_NEAR(diameter_cm, 16.0, 0.03);
}

TEST(MorvoNet, SvgHasThePagesPhysicalSize)
{
    const ToolRun run = morvo_net({"--target", "paper", "--format", "svg"});
    ASSERT_EQ(run.status, 0);
    // The view box is the paper in drawing units, 11.766 to the millimetre: 297 * 11.766 =
    // 3494.502 and 210 * 11.766 = 2470.86. Together with the size in mm this keeps the drawing at
    // true scale.
    EXPECT_TRUE(run.out.contains("width=\"297mm\" height=\"210mm\" viewBox=\"0 0 3494.502 2470.86\""));
    EXPECT_TRUE(run.out.contains("<path "));
    // One text for each 10 degrees round the circle: 360 / 10 = 36.
    EXPECT_EQ(run.out.count("<text "), 36);
}

TEST(MorvoNet, VectorFilesAreTitledAndTheirLinesCoverWholeUnits)
{
    const ToolRun screen = morvo_net({"--format", "svg", "--step", "$0A"});
    ASSERT_EQ(screen.status, 0);
    // The title carries the value that was read, not the text typed: $0A appears as 10, and below
    // 7.50 appears as 7.5.
    EXPECT_TRUE(screen.out.contains("<title>Stereographic net, step 10\u00b0</title>"));
    // One-unit lines on half units, so that they fill whole pixels.
    EXPECT_EQ(screen.out.count("<path transform=\"translate(.5 .5)\""), screen.out.count("<path "));
    // Equal counts mean that no text lacks the font; the same comparison above does this for the
    // paths and their half-unit shift.
    EXPECT_EQ(screen.out.count("font-family=\"Liberation Sans, sans-serif\""), screen.out.count("<text "));

    const ToolRun paper = morvo_net({"--target", "paper", "--format", "svg", "--radius", "7.50"});
    EXPECT_TRUE(paper.out.contains("<title>Stereographic net, step 10\u00b0, radius 7.5 cm</title>"));
    EXPECT_EQ(paper.out.count("font-family=\"Liberation Serif, serif\""), paper.out.count("<text "));

    QTemporaryDir dir;
    const QString pdf = dir.filePath("net.pdf");
    ASSERT_EQ(morvo_net({"--target", "paper", "--step", "2", "-o", pdf}).status, 0);
    QProcess info;
    info.start("pdfinfo", {pdf});
    info.waitForFinished();
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput())
                    .contains(QRegularExpression("Title:\\s+Stereographic net, step 2\u00b0, radius 8 cm\\n")));
}

TEST(MorvoNet, APictureWithoutColourIsAGreyPng)
{
    const ToolRun run = morvo_net({"--format", "png"});
    ASSERT_EQ(run.status, 0);
    // The header's colour type, 0: grey, 8 bits a pixel.
    ASSERT_GT(run.out.size(), 26);
    // A PNG opens with an 8-byte signature and a 4-byte chunk length, so the chunk's name is at
    // 12. Width and height take bytes 16 to 23, then come the bit depth at 24 and the colour type
    // at 25.
    EXPECT_EQ(run.out.mid(12, 4), "IHDR");
    EXPECT_EQ(run.out.at(24), 8);
    EXPECT_EQ(run.out.at(25), 0);
}

TEST(MorvoNet, AColouredPictureIsAnRgbPngOfItsColours)
{
    // The same symbols in red and in black, away from the circle, the
    // centre mark and the "N": where the black ones leave grey g, the red
    // ones must leave (255, g, g), and every other pixel is the same.
    const QStringList figure{"--net", "none", "--line", "45/60", "--line", "200/30", "--line", "300/45",
                             "--symbol", "circle", "--symbol-size", "12", "--format", "png"};
    const ToolRun red = morvo_net(figure + QStringList{"--colour", "red"});
    const ToolRun black = morvo_net(figure + QStringList{"--colour", "black"});
    ASSERT_EQ(red.status, 0) << red.err.toStdString();
    ASSERT_EQ(black.status, 0) << black.err.toStdString();
    ASSERT_GT(red.out.size(), 26);
    EXPECT_EQ(red.out.at(25), 2);  // colour type 2: red, green and blue
    // Both pictures are brought to one pixel format, so that they can be compared whatever colour
    // type each file has.
    const QImage in_red = QImage::fromData(red.out, "PNG").convertToFormat(QImage::Format_RGB32);
    const QImage in_black = QImage::fromData(black.out, "PNG").convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(in_red.size(), QSize(680, 680));
    ASSERT_EQ(in_black.size(), in_red.size());
    int symbol_pixels = 0, wrong = 0;
    for (int y = 0; y < in_red.height(); ++y) {
        for (int x = 0; x < in_red.width(); ++x) {
            const QRgb r = in_red.pixel(x, y), b = in_black.pixel(x, y);
            // Equal pixels are background or parts that --colour leaves alone; only the symbols
            // may differ.
            if (r == b)
                continue;
            ++symbol_pixels;
            // Antialiased red over white keeps red at 255 and lowers the other two channels as
            // black would lower all three: where black leaves 128, red leaves (255, 128, 128).
            if (qRed(r) != 255 || qGreen(r) != qGray(b) || qBlue(r) != qGray(b))
                ++wrong;
        }
    }
    // Without this, two identical pictures with no symbols at all would pass with no wrong pixel.
    EXPECT_GT(symbol_pixels, 100);
    EXPECT_EQ(wrong, 0);
}

// A step or radius is one number, with nothing after it, or it is refused
// with what the window's field would have made of it; the drawing's errors
// name the option that caused them.
TEST(MorvoNet, NumberTextsAreWholeNumbersAndErrorsNameTheirOption)
{
    // One run of the tool: the option under test, its text, and the expected exit status and
    // message.
    struct Case {
        const char* option;
        const char* text;
        int status;
        const char* message;  // the first line of standard error; empty: none
    };
    // The list's type is spelled out because it cannot be deduced from nested braces. Status 2
    // rows are refused as text, status 1 rows are valid numbers or an empty step that the drawing
    // fails on. The messages put quotes round a text that is empty or holds a space or a $.
    for (const Case& c : std::initializer_list<Case>{
             {"--radius", "7.5 ", 2, "--radius '7.5 ': not a number; the window's field would read it as 75"},
             {"--radius", "7,5", 2, "--radius 7,5: not a number; the window's field would read it as 7"},
             {"--radius", "7.5cm", 2, "--radius 7.5cm: not a number; the window's field would read it as 75"},
             {"--radius", ".5", 2, "--radius .5: not a number; the window's field would read it as 0"},
             {"--step", "7.5", 2, "--step 7.5: not a whole number; the window's field would read it as 7"},
             {"--step", "1e9", 2, "--step 1e9: not a whole number; the window's field would read it as 1"},
             {"--step", "10 ", 2, "--step '10 ': not a whole number; the window's field would read it as 10"},
             {"--step", "$", 2, "--step '$': not a whole number; the window's field would read it as 0"},
             {"--step", "$0A0", 0, ""},
             {"--step", " 10", 0, ""},
             {"--radius", "7.", 0, ""},
             {"--radius", "+75e-1", 0, ""},
             {"--step", "0", 1, "--step 0: Division by zero"},
             {"--step", "", 1, "--step '': Division by zero"},
             {"--radius", "1e39", 1, "--radius 1e39: Floating point overflow"},
             {"--radius", "0", 1, "--radius 0: Invalid floating point operation"},
         }) {
        const ToolRun run = morvo_net({"--target", "paper", c.option, c.text});
        const QString said = c.option + QString(" [") + c.text + "]";
        EXPECT_EQ(run.status, c.status) << said.toStdString() << ": " << run.err.toStdString();
        // Only the first line is compared, since more may follow it. An empty message expects an
        // empty first line, so an accepted number must not bring a warning there.
        EXPECT_EQ(run.err.section('\n', 0, 0), *c.message ? QString("morvo-net: ") + c.message : QString())
            << said.toStdString();
        // Status 1 runs are left out because their trace still reaches standard output, ending in
        // its error line.
        if (c.status == 2) {
            EXPECT_TRUE(run.out.isEmpty()) << said.toStdString();
        }
    }
}

// The bytes of a PDF made at another moment: its date and identifier apart.
QByteArray timeless(QByteArray pdf)
{
    // The dates and identifiers of the document, in its dictionary and, as
    // newer Qt writes them, in its XMP metadata.
    static const QRegularExpression moment("/(CreationDate|ModDate) \\(D:[^)]*\\)|/ID \\[ *<[0-9A-Fa-f]*> *<[0-9A-Fa-f]*> *\\]"
                                           "|xmp:(CreateDate|ModifyDate|MetadataDate)(=\"[^\"]*\"|>[^<]*<)|uuid:[0-9A-Fa-f-]+");
    // Latin-1 gives each byte one character, so the pattern can be matched in binary data that is
    // not valid UTF-8.
    return QString::fromLatin1(pdf).remove(moment).toLatin1();
}

// Every file is the same whatever the locale, though the locale's decimal
// point is a comma: no number is written through the process's locale.
TEST(MorvoNet, EveryFormatIsTheSameInACommaDecimalLocale)
{
    const char* locale_dir = std::getenv("MORVO_LOCALE_DIR");
    // Skipped rather than passed, so that a run without the locales does not look like a check of
    // them.
    if (locale_dir == nullptr)
        GTEST_SKIP() << "MORVO_LOCALE_DIR is not set: run the tests through scripts/test for a locale with a decimal comma";
    for (const char* locale : {"de_DE.UTF-8", "fr_FR.UTF-8"}) {
        // Serves as the wrapper for morvo_net: env sets the variables for the child alone, and the
        // test's own process keeps its locale.
        const QStringList in_locale{"env", QString("LOCPATH=") + locale_dir, QString("LC_ALL=") + locale};
        // The locale is there and writes its numbers with a comma.
        QProcess printf;
        // A locale that cannot be loaded leaves programs in the C locale, and the comparisons
        // below would then succeed without testing a comma.
        printf.start(in_locale.front(), in_locale.mid(1) + QStringList{"printf", "%.1f", "0.5"});
        printf.waitForFinished();
        ASSERT_EQ(printf.readAllStandardOutput(), "0,5") << locale;

        for (const char* target : {"screen", "paper"}) {
            for (const char* format : {"png", "svg", "pdf", "trace", "density"}) {
                QStringList arguments{"--target", target, "--format", format, "--step", "5", "--major", "10"};
                // Contour levels, bands and statistics, all numbers.
                arguments << "--planes" << MORVO_STATISTICS_DIR "/bedding.txt" << "--contours" << "kamb"
                          << "--levels" << "2,4.5" << "--fill" << "--girdle" << "--legend";
                // These options are refused for the screen target, so they join only for paper.
                // The radius and line width have fractions to put a decimal point at stake.
                if (QString(target) == "paper")
                    arguments << "--radius" << "7.25" << "--line-width" << "0.25" << "--caption" << "--place" << "centre";
                const ToolRun c = morvo_net(arguments, {"env", "LC_ALL=C"});
                const ToolRun comma = morvo_net(arguments, in_locale);
                // Both runs must succeed before their bytes are compared, or two equal failures
                // would count as a match.
                ASSERT_EQ(c.status, 0) << c.err.toStdString();
                ASSERT_EQ(comma.status, 0) << comma.err.toStdString();
                EXPECT_EQ(timeless(comma.out), timeless(c.out)) << locale << ' ' << target << ' ' << format;
            }
        }
    }
}

// Gives these tests a suite name of their own while taking the window and its set-up from
// WindowTest.
class MorvoNetAndWindow : public WindowTest {};

// Ties the tool to the window: the same step must give the same picture, pixel for pixel, through
// both.
TEST_F(MorvoNetAndWindow, TheScreenPngIsTheWindowsBitmap)
{
    // 10 divides the quarter circle evenly and 7 does not, so the net's uneven last interval is
    // compared as well.
    for (const char* step : {"10", "7"}) {
        window->step_field->setText(step);
        // The click draws the net for the step just typed; the bitmap read below is the result, so
        // it has to come first.
        QTest::mouseClick(window->plot_button, Qt::LeftButton);
        const ToolRun run = morvo_net({"--step", step, "--format", "png"});
        ASSERT_EQ(run.status, 0);
        // QImage's equality also compares the pixel format, and the exported PNG is grey, so it is
        // converted before the comparison.
        const QImage exported = QImage::fromData(run.out, "PNG").convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(exported, window->picture->bitmap()) << "step " << step;
    }
}

}  // namespace
