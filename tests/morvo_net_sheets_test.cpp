// morvo-net's nets for hand plotting and publication: the paper the user
// has, the net placed on it, told when it cannot fit, captioned.
#include "morvo_net_run.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <string>

#include <gtest/gtest.h>

namespace {

struct Sheet {
    const char* paper;
    const char* orientation;
    const char* place;
    double width_pt;   // the PDF page
    double height_pt;
};

void PrintTo(const Sheet& s, std::ostream* os) { *os << s.paper << ' ' << s.orientation << ' ' << s.place; }

class Sheets : public testing::TestWithParam<Sheet> {
protected:
    QStringList sheet_options() const
    {
        return {"--target", "paper", "--paper", GetParam().paper, "--orientation", GetParam().orientation,
                "--place", GetParam().place};
    }
    QTemporaryDir dir;
};

// The largest radius that fits fits, one hundredth more does not, and
// --allow-clip writes that one all the same.
TEST_P(Sheets, TheLargestRadiusThatFitsIsToldAndFits)
{
    const ToolRun too_big = morvo_net(sheet_options() + QStringList{"--radius", "500", "-o", dir.filePath("big.pdf")});
    EXPECT_EQ(too_big.status, 1);
    EXPECT_FALSE(QFile::exists(dir.filePath("big.pdf")));
    const QRegularExpressionMatch told =
        QRegularExpression("the net does not fit on the page: .* the largest radius that fits is ([0-9.]+) cm")
            .match(too_big.err);
    ASSERT_TRUE(told.hasMatch()) << too_big.err.toStdString();
    const double largest = told.captured(1).toDouble();
    EXPECT_GT(largest, 5);

    EXPECT_EQ(morvo_net(sheet_options() + QStringList{"--radius", QString::number(largest, 'f', 2)}).status, 0);
    const QString beyond = QString::number(largest + 0.01, 'f', 2);
    EXPECT_EQ(morvo_net(sheet_options() + QStringList{"--radius", beyond}).status, 1);
    EXPECT_EQ(morvo_net(sheet_options() + QStringList{"--radius", beyond, "--allow-clip"}).status, 0);
}

// The PDF's page is the paper in its orientation, and a centred net has its
// centre mark at the page's centre.
TEST_P(Sheets, ThePdfHasThePaperAndTheNetItsPlace)
{
    const QString pdf = dir.filePath("net.pdf");
    const ToolRun run = morvo_net(sheet_options() + QStringList{"--radius", "5", "--step", "90", "-o", pdf});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    QProcess info;
    info.start("pdfinfo", {pdf});
    info.waitForFinished();
    const QRegularExpressionMatch size =
        QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+) pts").match(QString::fromUtf8(info.readAllStandardOutput()));
    ASSERT_TRUE(size.hasMatch());
    EXPECT_NEAR(size.captured(1).toDouble(), GetParam().width_pt, 1);
    EXPECT_NEAR(size.captured(2).toDouble(), GetParam().height_pt, 1);

    ASSERT_EQ(QProcess::execute("pdftoppm", {"-r", "300", "-png", "-singlefile", pdf, dir.filePath("page")}), 0);
    const QImage page(dir.filePath("page.png"));
    const double dots_per_cm = 300 / 2.54;
    const QPoint centre = QString(GetParam().place) == "centre"
                              ? QPoint(page.width() / 2, page.height() / 2)
                              : QPoint(qRound(7 * dots_per_cm), qRound(10.5 * dots_per_cm));
    // Step 90: the two diameters cross at the centre; a point 2 cm out on
    // each is ink, and so is the outer circle 5 cm out.
    const auto inked = [&page](QPoint p) {
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy)
                if (qGray(page.pixel(p + QPoint(dx, dy))) < 160)
                    return true;
        return false;
    };
    const int two_cm = qRound(2 * dots_per_cm), five_cm = qRound(5 * dots_per_cm);
    EXPECT_TRUE(inked(centre + QPoint(two_cm, 0)));
    EXPECT_TRUE(inked(centre + QPoint(0, two_cm)));
    EXPECT_TRUE(inked(centre + QPoint(five_cm, 0)));
    EXPECT_TRUE(inked(centre - QPoint(five_cm, 0)));
    EXPECT_FALSE(inked(centre + QPoint(two_cm, two_cm)));
}

INSTANTIATE_TEST_SUITE_P(Papers, Sheets,
                         testing::Values(Sheet{"a4", "landscape", "left", 842, 595},
                                         Sheet{"a4", "portrait", "centre", 595, 842},
                                         Sheet{"letter", "landscape", "centre", 792, 612},
                                         Sheet{"a3", "portrait", "left", 842, 1191},
                                         Sheet{"legal", "landscape", "left", 1008, 612},
                                         Sheet{"300x200mm", "landscape", "centre", 850.4, 566.9}),
                         [](const testing::TestParamInfo<Sheet>& info) {
                             return QString("%1_%2_%3").arg(info.param.paper, info.param.orientation, info.param.place)
                                 .replace(QRegularExpression("[^A-Za-z0-9_]"), "_")
                                 .toStdString();
                         });

// A radius below zero draws the net mirrored about its centre, here 3 cm
// off the sheet: the fit check refuses it as any other, and nothing is
// written.
TEST(MorvoNetSheets, ARadiusBelowZeroGoesThroughTheFitCheck)
{
    QTemporaryDir dir;
    const ToolRun run = morvo_net({"--target", "paper", "--radius", "-5", "-o", dir.filePath("net.svg")});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("the net does not fit on the page: a radius of -5 cm runs off A4 landscape"))
        << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("net.svg")));
}

TEST(MorvoNetSheets, TheCaptionTellsTheNetOnThePageAndInTheFile)
{
    const ToolRun trace = morvo_net({"--target", "paper", "--projection", "equal-area", "--caption", "--step", "5"});
    ASSERT_EQ(trace.status, 0) << trace.err.toStdString();
    const QString caption = QString::fromUtf8("Equal-area net, step 5\u00b0, radius 8 cm");
    const QStringList ops = QString::fromUtf8(trace.out).split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(ops.isEmpty());
    // Left-aligned with the outer circle, two type heights below the label
    // ring: 1235 + 977 + 2 * 25.
    EXPECT_EQ(ops.back(), "text_out 236 2262 " + caption);

    QTemporaryDir dir;
    const ToolRun svg = morvo_net({"--target", "paper", "--projection", "equal-area", "--caption", "--step", "5",
                                   "-o", dir.filePath("net.svg")});
    ASSERT_EQ(svg.status, 0);
    QFile file(dir.filePath("net.svg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains("<title>" + caption + "</title>"));
    EXPECT_TRUE(text.contains(">" + caption + "</text>"));
}

TEST(MorvoNetSheets, PenWidthsAreGivenInMillimetresOnPaper)
{
    const ToolRun run =
        morvo_net({"--target", "paper", "--step", "5", "--major", "10", "--line-width", "0.2", "--major-width", "0.5"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // 0.2 mm and 0.5 mm at 117.66 units per centimetre.
    EXPECT_TRUE(run.out.contains("pen_width 6\n"));
    EXPECT_TRUE(run.out.contains("pen_width 2\n"));
    const ToolRun defaults = morvo_net({"--target", "paper", "--major", "10", "--step", "5"});
    EXPECT_TRUE(defaults.out.contains("pen_width 3\n"));
}

TEST(MorvoNetSheets, OptionsThatDoNotFitTheTargetAreRefused)
{
    for (const QStringList& arguments :
         {QStringList{"--paper", "a4"}, QStringList{"--place", "centre"}, QStringList{"--caption"},
          QStringList{"--line-width", "0.2"}, QStringList{"--target", "printer", "--ticks"},
          QStringList{"--major", "15"},
          QStringList{"--major", "0"}, QStringList{"--labels", "major"}, QStringList{"--projection", "mercator"},
          QStringList{"--target", "paper", "--paper", "b5"}, QStringList{"--target", "paper", "--paper", "0x0mm"},
          QStringList{"--target", "paper", "--line-width", "-1"}, QStringList{"--target", "paper", "--place", "right"}}) {
        const ToolRun run = morvo_net(arguments);
        EXPECT_EQ(run.status, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    // A multiple of the step is a major interval.
    EXPECT_EQ(morvo_net({"--step", "5", "--major", "15", "--labels", "major"}).status, 0);
}

}  // namespace
