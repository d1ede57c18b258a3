// The printed page on every kind of queue users have: with a driver that
// turns landscape pages either way, with the user's saved paper, without a
// driver (raw), and driverless IPP Everywhere. Each page is measured where
// the printer receives it.
#include "morvo_net_run.h"
#include "print_fixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QSizeF>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

using namespace morvo;

namespace {

struct Margins {
    double left, top, right, bottom;  // millimetres, on the sheet as fed
};

struct QueueKind {
    const char* queue;
    const char* received;  // the folder, under the scheduler's, where its printer keeps pages
    QSizeF sheet_mm;       // portrait
    Margins margins;
    bool clockwise;           // how the queue turns landscape pages
    const char* saved_media;  // the user's saved paper for the queue, if any
};

void PrintTo(const QueueKind& kind, std::ostream* os) { *os << kind.queue; }

constexpr double pt = 25.4 / 72;
// The test driver's A4 printable area: 18 pt left, 12 pt bottom and right,
// 16 pt top.
constexpr Margins driver_a4{18 * pt, 16 * pt, 12 * pt, 12 * pt};

double dots(double mm) { return mm / 25.4 * 300; }

class PrintQueues : public Printing, public testing::WithParamInterface<QueueKind> {
protected:
    void SetUp() override
    {
        Printing::SetUp();
        scheduler("queues");
        received().removeRecursively();
        QDir().mkpath(received().path());
        QFile::setPermissions(received().path(), QFile::Permissions(0x7777));
    }

    void TearDown() override
    {
        QFile::remove(lpoptions());
        Printing::TearDown();
    }

    QDir received() const { return QDir(cups_dir() + "/" + GetParam().received); }
    static QString lpoptions() { return QDir::homePath() + "/.cups/lpoptions"; }

    QStringList pages() const { return received().entryList({"*.pdf"}, QDir::Files); }
};

// The ink nearest the outside within 15 dots of where the outer circle
// should cross the line, walking along it from `from` by `step`.
int outermost_ink(const QImage& page, QPoint from, QPoint step)
{
    int found = -1;
    for (int i = 0; i <= 30; ++i) {
        const QPoint p = from + step * i;
        if (page.rect().contains(p) && qGray(page.pixel(p)) < 160)
            found = i;
    }
    return found;
}

TEST_P(PrintQueues, ThePageArrivesOnceOnThePaperChosenWithTheNetAtItsPlace)
{
    const QueueKind& kind = GetParam();
    if (kind.saved_media != nullptr) {
        QDir().mkpath(QDir::homePath() + "/.cups");
        QFile file(lpoptions());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QString("Default %1 media=%2\n").arg(kind.queue, kind.saved_media).toUtf8());
    } else {
        run("lpadmin", {"-d", kind.queue});
    }

    ErrorBoxes boxes;
    press_print();
    EXPECT_EQ(boxes.texts().join('\n').toStdString(), "");
    ASSERT_TRUE(QTest::qWaitFor([this] { return !pages().isEmpty(); }, 60000))
        << "no page reached " << kind.queue << "\n"
        << output_of("lpstat", {"-l", "-o", "-p", kind.queue}).toStdString()
        << output_of("tail", {"-20", cups_dir() + "/log/error_log"}).toStdString();
    ASSERT_EQ(pages().size(), 1);
    const QString file = received().filePath(pages().front());
    EXPECT_TRUE(output_of("pdfinfo", {file}).contains(QRegularExpression("Pages:\\s+1\\n")));

    const QImage sheet = render_sheet(file);
    EXPECT_NEAR(sheet.width(), dots(kind.sheet_mm.width()), 2);
    EXPECT_NEAR(sheet.height(), dots(kind.sheet_mm.height()), 2);
    const QImage page = sheet.transformed(QTransform().rotate(kind.clockwise ? -90 : 90));

    // The printable area's corner on the page as it is read.
    const Margins& m = kind.margins;
    const QPointF corner = kind.clockwise ? QPointF(dots(m.top), dots(m.right)) : QPointF(dots(m.bottom), dots(m.left));
    const QPoint centre = (corner + QPointF(1177, 1235)).toPoint();
    const int radius = 941;  // 8 cm at 117.66 units per centimetre
    const int left = outermost_ink(page, centre + QPoint(-radius + 15, 0), {-1, 0});
    const int right = outermost_ink(page, centre + QPoint(radius - 15, 0), {1, 0});
    const int top = outermost_ink(page, centre + QPoint(0, -radius + 15), {0, -1});
    const int bottom = outermost_ink(page, centre + QPoint(0, radius - 15), {0, 1});
    ASSERT_GE(std::min({left, right, top, bottom}), 0) << "the outer circle is not near its place";

    const double across = (radius - 15 + right) + (radius - 15 + left) + 1;
    const double down = (radius - 15 + bottom) + (radius - 15 + top) + 1;
    const double expected = 2 * 8 * 117.66;
    EXPECT_NEAR(across, expected, expected / 100);
    EXPECT_NEAR(down, expected, expected / 100);
    const double centre_x = centre.x() + (right - left) / 2.0, centre_y = centre.y() + (bottom - top) / 2.0;
    EXPECT_NEAR(centre_x, centre.x(), dots(1)) << "the centre is off along the page";
    EXPECT_NEAR(centre_y, centre.y(), dots(1)) << "the centre is off down the page";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PrintQueues,
    testing::Values(QueueKind{"morvo-capture", "capture", {210, 297}, driver_a4, false, nullptr},
                    QueueKind{"morvo-clockwise", "capture-clockwise", {210, 297}, driver_a4, true, nullptr},
                    QueueKind{"morvo-letter", "capture-letter", {210, 297}, driver_a4, false, "A4"},
                    QueueKind{"morvo-raw", "capture-raw", {210, 297}, {0, 0, 0, 0}, false, nullptr},
                    QueueKind{"morvo-everywhere", "everywhere/spool", {215.9, 279.4}, {5, 12, 5, 3}, false, nullptr},
                    // Its printer prefers reverse landscape, which only the
                    // printer itself tells.
                    QueueKind{"morvo-everywhere-reverse", "everywhere-reverse/spool", {215.9, 279.4}, {5, 12, 5, 3},
                              true, nullptr}),
    [](const testing::TestParamInfo<QueueKind>& info) {
        return QString(info.param.queue).replace('-', '_').toStdString();
    });

// The system's paper, for a queue that states none of its own (a raw one),
// as libpaper reads it: PAPERSIZE, else the file PAPERCONF names; else the
// locale's.
struct SystemPaper {
    const char* source;     // what gives the paper
    const char* papersize;  // PAPERSIZE, if set
    const char* paperconf;  // what the file PAPERCONF names holds, if it exists
    QSizeF sheet_pt;        // the portrait sheet that comes out
};

void PrintTo(const SystemPaper& paper, std::ostream* os) { *os << paper.source; }

constexpr QSizeF a4_pt(595.28, 841.89), letter_pt(612, 792), legal_pt(612, 1008), a3_pt(841.89, 1190.55);

class SystemPapers : public Printing, public testing::WithParamInterface<SystemPaper> {};

TEST_P(SystemPapers, AreReadAsLibpaperWritesThem)
{
    const SystemPaper& paper = GetParam();
    scheduler("queues");
    run("lpadmin", {"-d", "morvo-raw"});
    const QString conf = scratch.filePath("papersize");
    if (paper.paperconf != nullptr) {
        QFile file(conf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(paper.paperconf), qstrlen(paper.paperconf));
    }
    // Never the machine's /etc/papersize: PAPERCONF names a file of the
    // test's own, or none.
    const QStringList environment{"env", "-u", "PAPERSIZE", "LC_ALL=C", "PAPERCONF=" + conf,
                                  paper.papersize != nullptr ? QString("PAPERSIZE=") + paper.papersize : "LC_ALL=C"};
    const QString pdf = scratch.filePath("preview.pdf");
    const ToolRun tool = morvo_net({"--target", "printer", "-o", pdf}, environment);
    ASSERT_EQ(tool.status, 0) << tool.err.toStdString();

    const QRegularExpressionMatch size =
        QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+) pts").match(output_of("pdfinfo", {pdf}));
    ASSERT_TRUE(size.hasMatch());
    EXPECT_NEAR(size.captured(1).toDouble(), paper.sheet_pt.width(), 1) << paper.source;
    EXPECT_NEAR(size.captured(2).toDouble(), paper.sheet_pt.height(), 1) << paper.source;
}

INSTANTIATE_TEST_SUITE_P(
    Sources, SystemPapers,
    testing::Values(SystemPaper{"papersize_letter", "letter", nullptr, letter_pt},
                    SystemPaper{"papersize_in_capitals", "LEGAL", nullptr, legal_pt},
                    SystemPaper{"papersize_before_paperconf", "a3", "legal\n", a3_pt},
                    SystemPaper{"paperconf_legal", nullptr, "legal\n", legal_pt},
                    SystemPaper{"paperconf_after_comments", nullptr, "# the office's paper\n\n  Letter\n", letter_pt},
                    SystemPaper{"paperconf_pwg_name", nullptr, "na_legal_8.5x14in\n", legal_pt},
                    SystemPaper{"paperconf_a3", nullptr, "a3\n", a3_pt},
                    SystemPaper{"unknown_name_gives_the_locales", "no-such-paper", nullptr, a4_pt},
                    SystemPaper{"none_gives_the_locales", nullptr, nullptr, a4_pt}),
    [](const testing::TestParamInfo<SystemPaper>& info) { return std::string(info.param.source); });

// The user's saved paper, read by a client that runs as an ordinary user
// with its own home: the Letter queue lays the page out on A4.
TEST_F(Printing, AnOrdinaryUsersSavedPaperIsThePagesPaper)
{
    scheduler("queues");
    QTemporaryDir home;
    QFile::setPermissions(home.path(), QFile::Permissions(0x7777));
    run("lpadmin", {"-d", "morvo-letter"});
    const auto page_size = [&](const QString& name) {
        const QString pdf = home.filePath(name);
        const ToolRun tool = morvo_net_as_ordinary_user({"--target", "printer", "-o", pdf}, home.path());
        EXPECT_EQ(tool.status, 0) << tool.err.toStdString();
        return output_of("pdfinfo", {pdf});
    };
    EXPECT_TRUE(page_size("default.pdf").contains(QRegularExpression("Page size:\\s+612 x 792 pts")));

    QDir(home.path()).mkpath(".cups");
    QFile options(home.filePath(".cups/lpoptions"));
    ASSERT_TRUE(options.open(QIODevice::WriteOnly));
    options.write("Dest morvo-letter media=A4\n");
    options.close();
    QFile::setPermissions(home.filePath(".cups"), QFile::Permissions(0x7777));
    QFile::setPermissions(home.filePath(".cups/lpoptions"), QFile::Permissions(0x6666));
    EXPECT_TRUE(page_size("saved.pdf").contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts")));
}

}  // namespace
