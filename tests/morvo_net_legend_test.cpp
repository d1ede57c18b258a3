// The legend on paper: its type's size, beside the net where the sheet has
// room and under it where not, and weighed with the labels by the fit
// check, so that a column-wide figure fits and nothing runs off its sheet.
#include "morvo_net_files.h"
#include "morvo_net_run.h"

#include <QByteArray>
#include <QProcess>
#include <QRegularExpression>
#include <QRegularExpressionMatch>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

#include <gtest/gtest.h>

namespace {

const QString examples = QStringLiteral(MORVO_EXAMPLES_DIR "/");
constexpr double points_per_mm = 72 / 25.4;

// A word of a PDF's text and its box, in points from the page's top left.
struct Word {
    QString text;
    double left, top, right, bottom;
};

std::vector<Word> words_of(const QString& pdf)
{
    QProcess poppler;
    poppler.start("pdftotext", {"-bbox", pdf, "-"});
    poppler.waitForFinished(60000);
    const QString html = QString::fromUtf8(poppler.readAllStandardOutput());
    std::vector<Word> words;
    static const QRegularExpression word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble()});
    }
    return words;
}

const Word* find_word(const std::vector<Word>& words, const QString& text)
{
    for (const Word& w : words)
        if (w.text == text)
            return &w;
    return nullptr;
}

// A figure for a journal's column: poles and their girdle and fold axis,
// lineations, the azimuths round the circle and a legend of four rows.
QStringList column_figure(const QString& paper = "84x70mm")
{
    return {"--target", "paper", "--paper", paper, "--labels", "azimuth",
            "--planes", examples + "bedding.csv", "--name", "S0", "--as", "poles", "--girdle",
            "--lines", examples + "lineations.csv", "--name", "L1", "--legend"};
}

TEST(MorvoNetLegend, AColumnWideFigureFitsWithItsLegendUnderTheNet)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("figure.pdf");
    const ToolRun run = morvo_net(column_figure() + QStringList{"--place", "centre", "--radius", "1.8", "-o", pdf});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const std::vector<Word> words = words_of(pdf);
    ASSERT_FALSE(words.empty());
    // Every word as poppler sets it, within the 5 mm margin of the 84 x 70
    // mm page (a quarter point of rounding allowed).
    const double margin = 5 * points_per_mm - 0.25;
    for (const Word& w : words) {
        EXPECT_GE(w.left, margin) << w.text.toStdString();
        EXPECT_GE(w.top, margin) << w.text.toStdString();
        EXPECT_LE(w.right, 84 * points_per_mm - margin) << w.text.toStdString();
        EXPECT_LE(w.bottom, 70 * points_per_mm - margin) << w.text.toStdString();
    }
    // The legend under the net (the circle's bottom 35 + 18 mm down), its
    // four rows in columns side by side.
    for (const QString text : {"S0", "L1", "Fold"}) {
        const Word* w = find_word(words, text);
        ASSERT_NE(w, nullptr) << text.toStdString();
        EXPECT_GT(w->top, 53 * points_per_mm) << text.toStdString();
    }
    EXPECT_LT(find_word(words, "Fold")->top, find_word(words, "L1")->bottom);

    // Room beside the net on A4: the legend stands right of the net and
    // its labels (the centre 18 + 20 mm from the left).
    const QString a4 = dir.filePath("a4.pdf");
    ASSERT_EQ(morvo_net(column_figure("a4") + QStringList{"--radius", "1.8", "-o", a4}).status, 0);
    const std::vector<Word> beside = words_of(a4);
    for (const QString text : {"S0", "Fold"}) {
        const Word* w = find_word(beside, text);
        ASSERT_NE(w, nullptr) << text.toStdString();
        EXPECT_GT(w->left, (38 + 18) * points_per_mm) << text.toStdString();
        EXPECT_LT(w->top, 105 * points_per_mm) << text.toStdString();
    }
}

// A radius too large on the column's page tells the largest that fits
// (centred, which a sheet this small needs), and that one fits.
TEST(MorvoNetLegend, TheLargestRadiusWithTheLegendIsToldAndFits)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("figure.pdf");
    const ToolRun left = morvo_net(column_figure() + QStringList{"--radius", "5", "-o", pdf});
    EXPECT_EQ(left.status, 1);
    const QRegularExpressionMatch told =
        QRegularExpression("placed left; no radius fits; with --place centre the largest radius that fits is "
                           "([0-9.]+) cm \\(or give --allow-clip\\)")
            .match(left.err);
    ASSERT_TRUE(told.hasMatch()) << left.err.toStdString();
    const double largest = told.captured(1).toDouble();
    EXPECT_GE(largest, 1.8);

    const QStringList centred = column_figure() + QStringList{"--place", "centre", "-o", pdf, "--radius"};
    const ToolRun too_big = morvo_net(centred + QStringList{"5"});
    EXPECT_TRUE(too_big.err.contains("the largest radius that fits is " + told.captured(1) + " cm"))
        << too_big.err.toStdString();
    EXPECT_EQ(morvo_net(centred + QStringList{QString::number(largest, 'f', 2)}).status, 0);
    EXPECT_EQ(morvo_net(centred + QStringList{QString::number(largest + 0.01, 'f', 2)}).status, 1);
}

TEST(MorvoNetLegend, TheFontSizeSetsTheLegendsType)
{
    QTemporaryDir dir;
    double heights[2] = {0, 0};
    const char* sizes[2] = {"8", "12"};
    for (int i = 0; i < 2; ++i) {
        const QString pdf = dir.filePath(QString("figure-%1.pdf").arg(sizes[i]));
        const QStringList size = i == 0 ? QStringList{} : QStringList{"--font-size", sizes[i]};
        const ToolRun run = morvo_net(column_figure("a4") + size + QStringList{"--radius", "5", "-o", pdf});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        const std::vector<Word> words = words_of(pdf);
        const Word* fold = find_word(words, "Fold");
        ASSERT_NE(fold, nullptr);
        heights[i] = fold->bottom - fold->top;
    }
    // 8 points by default, then 12: half as large again.
    EXPECT_NEAR(heights[1] / heights[0], 1.5, 0.05);
    EXPECT_NEAR(heights[0], 8, 2);

    for (const QStringList& bad : {QStringList{"--font-size", "5"}, QStringList{"--font-size", "73"},
                                   QStringList{"--font-size", "7.5"}, QStringList{"--font-size", "8pt"}}) {
        const ToolRun run = morvo_net(column_figure() + bad + QStringList{"--radius", "1"});
        EXPECT_EQ(run.status, 2) << bad.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains("--font-size takes whole points from 6 to 72, not \"" + bad[1] + "\""))
            << run.err.toStdString();
    }
    const ToolRun screen = morvo_net({"--line", "10/20", "--legend", "--font-size", "9"});
    EXPECT_EQ(screen.status, 2);
    EXPECT_TRUE(screen.err.contains("--font-size is for the paper target only")) << screen.err.toStdString();
}

// A label past the outer circle counts in the fit: a net that fits
// without it does not with it.
TEST(MorvoNetLegend, LabelsAreWeighedByTheFitCheck)
{
    QTemporaryDir dir;
    const QString file = written(dir, "east.csv", "trend,plunge,station\n90,0,a station named at length\n");
    const QStringList figure{"--target", "paper", "--paper", "120x100mm", "--place", "centre", "--lines", file,
                             "--format", "trace", "--radius"};
    const ToolRun unlabelled = morvo_net(figure + QStringList{"9"});
    const QRegularExpressionMatch told =
        QRegularExpression("the largest radius that fits is ([0-9.]+) cm").match(unlabelled.err);
    ASSERT_TRUE(told.hasMatch()) << unlabelled.err.toStdString();
    const QString largest = told.captured(1);
    EXPECT_EQ(morvo_net(figure + QStringList{largest}).status, 0);
    const ToolRun labelled = morvo_net(figure + QStringList{largest, "--label", "station"});
    EXPECT_EQ(labelled.status, 1);
    EXPECT_TRUE(labelled.err.contains("the net does not fit on the page")) << labelled.err.toStdString();
}

}  // namespace
