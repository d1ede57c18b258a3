// morvo-net's PDF page: the same drawing as its picture, at the paper's
// scale, read without complaint by a PDF reader.
#include "morvo_net_files.h"
#include "morvo_net_run.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QList>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The page rasterized by poppler at 300 dots per inch, and whatever poppler
// complained of while reading it.
struct Rasterized {
    QImage page;
    QString complaints;
};

Rasterized rasterized(const QString& pdf, const QString& stem)
{
    QProcess poppler;
    poppler.start("pdftoppm", {"-r", "300", "-png", "-singlefile", pdf, stem});
    poppler.waitForFinished(60000);
    return {QImage(stem + ".png"), QString::fromUtf8(poppler.readAllStandardError())};
}

// The pixels of the image whose grey is below `below`.
struct Ink {
    Ink(const QImage& image, int below) : width(image.width()), height(image.height())
    {
        const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
        marked.resize(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < height; ++y) {
            const uchar* row = grey.constScanLine(y);
            for (int x = 0; x < width; ++x)
                marked[static_cast<std::size_t>(y) * width + x] = row[x] < below;
        }
    }
    bool at(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height && marked[static_cast<std::size_t>(y) * width + x];
    }
    // The ink grown by `reach` pixels every way.
    Ink grown(int reach) const
    {
        Ink across = *this, out = *this;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int d = -reach; d <= reach && !across.marked[static_cast<std::size_t>(y) * width + x]; ++d)
                    across.marked[static_cast<std::size_t>(y) * width + x] = at(x + d, y);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int d = -reach; d <= reach && !out.marked[static_cast<std::size_t>(y) * width + x]; ++d)
                    out.marked[static_cast<std::size_t>(y) * width + x] = across.at(x, y + d);
        return out;
    }
    int width, height;
    std::vector<bool> marked;
};

// The pixels of `dark` with no pixel of `near` at their place, and how
// many pixels `dark` has.
std::pair<std::vector<QPoint>, long> strays(const Ink& dark, const Ink& near)
{
    std::vector<QPoint> stray;
    long inked = 0;
    for (int y = 0; y < dark.height; ++y)
        for (int x = 0; x < dark.width; ++x)
            if (dark.at(x, y)) {
                ++inked;
                if (!near.at(x, y))
                    stray.emplace_back(x, y);
            }
    return {stray, inked};
}

}  // namespace

// Every mark of a figure (the net and its labels, great circles, poles and
// lines in several symbols and colours, the legend and the caption) lies
// on the PDF page where the 300 dpi picture has it. Thousands of copies of
// one plane come first, so that the page's content spans many pieces and
// what is drawn last must still be found in its place.
TEST(MorvoNetPdf, ThePageShowsWhatThePictureShows)
{
    QTemporaryDir dir;
    QByteArray many = "dip_direction,dip\n";
    for (int i = 0; i < 2000; ++i)
        many += "120,45\n";
    const QString planes = written(dir, "many.csv", many);
    const QString more = written(dir, "bedding.csv", "strike,dip\n10,30\n250,75\n");
    const QString lines = written(dir, "lines.csv", "trend,plunge\n30,20\n200,60\n300,10\n95,0\n");
    const QStringList figure{"--target", "paper", "--projection", "equal-area", "--caption", "--legend", "--net-colour", "black",
                             "--planes", planes, "--planes", more, "--as", "both", "--colour", "blue",
                             "--lines", lines, "--symbol", "triangle", "--colour", "red",
                             "--name", "Слоистость 😀 (S1)",
                             "--line", "150/40", "--symbol", "square", "--line", "320/70", "--symbol", "diamond"};
    const ToolRun pdf = morvo_net(figure + QStringList{"-o", dir.filePath("figure.pdf")});
    const ToolRun png = morvo_net(figure + QStringList{"-o", dir.filePath("figure.png")});
    ASSERT_EQ(pdf.status, 0) << pdf.err.toStdString();
    ASSERT_EQ(png.status, 0) << png.err.toStdString();

    // The cross-reference table points at each object, as readers that do
    // not rebuild it rely on.
    QFile file(dir.filePath("figure.pdf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray document = file.readAll();
    const qsizetype table = document.mid(document.lastIndexOf("startxref\n") + 10).split('\n').front().toLongLong();
    ASSERT_TRUE(document.mid(table).startsWith("xref\n0 ")) << table;
    const QList<QByteArray> entries = document.mid(table).split('\n');
    const int objects = entries[1].split(' ')[1].toInt();
    ASSERT_GT(objects, 5);
    for (int i = 1; i < objects; ++i) {
        const QByteArray entry = entries[2 + i];
        ASSERT_EQ(entry.size(), 19) << "entry " << i;  // 20 bytes with its line end
        EXPECT_TRUE(document.mid(entry.left(10).toLongLong()).startsWith(QByteArray::number(i) + " 0 obj"))
            << "object " << i;
    }

    // The words are drawn as outlines, and can still be found, whatever
    // their alphabet.
    QProcess words;
    words.start("pdftotext", {dir.filePath("figure.pdf"), "-"});
    words.waitForFinished(60000);
    const QString text = QString::fromUtf8(words.readAllStandardOutput());
    for (const char* expected :
         {"Equal-area net, step 10\u00b0, radius 8 cm", "Слоистость 😀 (S1) (4)", "bedding.csv (2)", "N"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " in " << text.toStdString();

    const Rasterized page = rasterized(dir.filePath("figure.pdf"), dir.filePath("page"));
    EXPECT_EQ(page.complaints, "");
    const QImage picture(dir.filePath("figure.png"));
    ASSERT_FALSE(page.page.isNull());
    EXPECT_LE(std::abs(page.page.width() - picture.width()), 1);
    EXPECT_LE(std::abs(page.page.height() - picture.height()), 1);
    // Each smooths and rounds edges its own way (a thin corner or line may
    // come out light): the dark pixels of one must lie within three pixels
    // of any ink of the other.
    const Ink page_dark(page.page, 128), picture_dark(picture, 128);
    const Ink page_near = Ink(page.page, 250).grown(3), picture_near = Ink(picture, 250).grown(3);
    for (const auto& [dark, near, name] : {std::tuple{&page_dark, &picture_near, "the page"},
                                           std::tuple{&picture_dark, &page_near, "the picture"}}) {
        const auto [stray, inked] = strays(*dark, *near);
        EXPECT_GT(inked, 50000) << name;
        EXPECT_EQ(stray.size(), 0U) << "dark pixels of " << name << " far from any ink of the other, the first at "
                                    << (stray.empty() ? QPoint() : stray.front()).x() << ", "
                                    << (stray.empty() ? QPoint() : stray.front()).y();
    }
}

// A system out of threads still gets its PDF: each piece of the page is
// then deflated as it is drawn, and the file is the same.
TEST(MorvoNetPdf, APageIsTheSameWhenNoThreadCanBeStarted)
{
    if (!THREAD_REFUSAL_WORKS)
        GTEST_SKIP() << "the sanitizers' runtime comes before any preloaded library";
    QTemporaryDir dir;
    QByteArray planes = "dip_direction,dip\n";
    for (int i = 0; i < 3000; ++i)
        planes += QByteArray::number(i % 360) + "," + QByteArray::number(i % 90) + "\n";
    const QStringList figure{"--target", "paper", "--legend", "--planes", written(dir, "planes.csv", planes)};
    ASSERT_EQ(morvo_net(figure + QStringList{"-o", dir.filePath("usual.pdf")}).status, 0);

    const ToolRun refused =
        morvo_net_preloading(THREAD_REFUSAL, figure + QStringList{"-o", dir.filePath("refused.pdf")});
    EXPECT_EQ(refused.status, 0) << refused.err.toStdString();
    ASSERT_TRUE(refused.err.contains("thread refused")) << refused.err.toStdString();

    QFile usual(dir.filePath("usual.pdf")), without_threads(dir.filePath("refused.pdf"));
    ASSERT_TRUE(usual.open(QIODevice::ReadOnly));
    ASSERT_TRUE(without_threads.open(QIODevice::ReadOnly));
    EXPECT_GT(usual.size(), 3 << 20 >> 2);
    EXPECT_TRUE(usual.readAll() == without_threads.readAll());
}

namespace {

// A journal's preflight refuses a PDF that names a font it does not
// carry: every font of the page is embedded, as a subset, and the words,
// of any alphabet, can still be found.
TEST(MorvoNetPdf, EveryFontIsEmbeddedAndTheWordsCanBeFound)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("figure.pdf");
    const ToolRun run = morvo_net({"--target", "paper", "--caption", "--legend", "--plane", "120/45", "--name",
                                   "Слоистость 😀 (S1)", "--labels", "azimuth", "-o", pdf});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    QProcess fonts;
    fonts.start("pdffonts", {pdf});
    ASSERT_TRUE(fonts.waitForFinished(60000));
    const QStringList rows = QString::fromUtf8(fonts.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(rows.size(), 3) << rows.join('\n').toStdString();  // the heading, its rule, a font
    for (const QString& row : rows.mid(2)) {
        // name type encoding emb sub uni object generation
        const QStringList columns = row.split(' ', Qt::SkipEmptyParts);
        ASSERT_GE(columns.size(), 7) << row.toStdString();
        EXPECT_EQ(columns[columns.size() - 5], "yes") << "embedded: " << row.toStdString();
        EXPECT_EQ(columns[columns.size() - 4], "yes") << "a subset: " << row.toStdString();
        EXPECT_EQ(columns[columns.size() - 3], "yes") << "mapped to Unicode: " << row.toStdString();
    }
    QProcess words;
    words.start("pdftotext", {pdf, "-"});
    ASSERT_TRUE(words.waitForFinished(60000));
    const QString text = QString::fromUtf8(words.readAllStandardOutput());
    for (const char* expected : {"Stereographic net, step 10\u00b0, radius 8 cm", "Слоистость 😀 (S1) (1)", "330"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " in " << text.toStdString();
}

}  // namespace
