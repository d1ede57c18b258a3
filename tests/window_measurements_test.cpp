// Measurements in the window: files given at the start, dropped, or chosen
// with Ctrl+O are drawn over the net as morvo-net draws them; a file that
// cannot be read is told and changes nothing shown.
#include "error_box.h"
#include "error_boxes.h"
#include "main_window.h"
#include "picture_box.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QAbstractButton>
#include <QAction>
#include <QByteArray>
#include <QApplication>
#include <QDialog>
#include <QDropEvent>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QList>
#include <QMessageBox>
#include <QMetaObject>
#include <QObject>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>

using namespace morvo;

namespace {

// Answers the first dialog of its kind as it is shown (its Show event), from
// the dialog's own event loop.
template <class Dialog>
class WhenShown : public QObject {
public:
    // Installed on the application, the filter sees the events of every object in its thread, so
    // the dialog need not exist yet. The object has to be made before the call that opens the
    // dialog, since that call may not return until the dialog is answered.
    explicit WhenShown(std::function<void(Dialog*)> answer) : answer_(std::move(answer))
    {
        QApplication::instance()->installEventFilter(this);
    }
    ~WhenShown() override { QApplication::instance()->removeEventFilter(this); }
    // Set at the first matching dialog. Later dialogs of the kind get no answer, and a test can
    // read it to learn whether the dialog came at all.
    bool seen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !seen)
            if (auto* dialog = qobject_cast<Dialog*>(watched)) {
                // Set before the answer is queued, so a second Show event cannot queue another.
                seen = true;
                // Queued, so the answer runs after the Show event has been dealt with. The dialog
                // is the context object: if it is destroyed first, the call is dropped. The call
                // also uses this object, which must therefore outlive it.
                QMetaObject::invokeMethod(dialog, [this, dialog] { answer_(dialog); }, Qt::QueuedConnection);
            }
        // Lets the event go on to the dialog, which still has to show itself.
        return false;
    }

private:
    std::function<void(Dialog*)> answer_;
};

// The folder macro must be a string literal, as it is joined to the file name at compile time.
const QString bedding = MORVO_EXAMPLES_DIR "/bedding.csv";
const QString lineations = MORVO_EXAMPLES_DIR "/lineations.csv";

// Adds to the shown window a temporary folder for files, readers of what the window shows, and a
// stand-by answer that fails any test in which a file's kind is asked about unexpectedly.
class Measurements : public WindowTest {
protected:
    // A fatal failure inside WindowTest::SetUp returns only from that function, so the lines after
    // it still run; the window is made there before anything can fail, and GoogleTest then skips
    // the test body.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        WindowTest::SetUp();
        // No test here opens the real question unless it says so.
        window->ask_kind = [](const QString&) -> std::optional<DataKind> {
            ADD_FAILURE() << "asked about a file";
            return std::nullopt;
        };
    }
    // A copy of the pixels as they are now, to be compared after later plots have changed the
    // bitmap.
    QImage picture() const { return window->picture->bitmap().copy(); }
    // Read through the accessibility interface, so the tests check the words a screen reader would
    // be given.
    QString description() const
    {
        return QAccessible::queryAccessibleInterface(window->picture)->text(QAccessible::Description);
    }
    // Writes a file into the temporary folder and returns its full path. A failed write is
    // recorded as a test failure but does not stop the test, and the path is returned all the
    // same.
    QString file(const QString& name, const QByteArray& text) const
    {
        QFile out(dir.filePath(name));
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
            ADD_FAILURE() << "cannot write " << name.toStdString();
        return out.fileName();
    }
    // Counts the pixels whose red and blue differ. Greys, black and white have them equal and do
    // not count, and neither does a pure green or magenta: (200,0,0) counts, (90,90,90) does not.
    static int coloured_pixels(const QImage& image)
    {
        int coloured = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                coloured += qRed(image.pixel(x, y)) != qBlue(image.pixel(x, y));
        return coloured;
    }
    QTemporaryDir dir;
};

TEST_F(Measurements, AreDrawnOverTheNetAsMorvoNetDrawsThemAndRemovedLeaveItAsItWas)
{
    // Taken before any file is added, as the state that removing the measurements must bring back.
    const QImage bare = picture();
    const QString bare_description = description();
    EXPECT_FALSE(window->remove_action->isEnabled());

    window->add_measurement_files({bedding, lineations});
    ASSERT_NE(window->figure(), nullptr);
    const QImage shown = picture();
    EXPECT_NE(shown, bare);
    EXPECT_GT(coloured_pixels(shown), 200);
    EXPECT_EQ(description(), QString::fromUtf8("Stereographic net, step 10\u00b0; bedding.csv: 10 planes; "
                                               "lineations.csv: 5 lines"));
    EXPECT_TRUE(window->remove_action->isEnabled());

    // The same picture as morvo-net's screen target of the same files.
    QProcess tool;
    // The window's picture carries the legend, so the tool has to be asked for one too. The files
    // are named in the order in which the window was given them.
    tool.start(MORVO_NET, {"--format", "png", "--planes", bedding, "--lines", lineations, "--legend"});
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    // QImage's comparison also looks at the pixel format, so both images are brought to the same
    // one first.
    const QImage exported = QImage::fromData(tool.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(exported, shown.convertToFormat(QImage::Format_RGB32));

    // Plot Screen draws both again, at the typed step.
    window->step_field->setText("15");
    QTest::mouseClick(window->plot_button, Qt::LeftButton);
    EXPECT_GT(coloured_pixels(picture()), 200);
    EXPECT_TRUE(description().startsWith(QString::fromUtf8("Stereographic net, step 15\u00b0; bedding.csv")));

    // The bare picture was drawn at step 10, so the field is put back before the removal;
    // otherwise the nets themselves would differ.
    window->step_field->setText("10");
    window->remove_action->trigger();
    EXPECT_EQ(window->figure(), nullptr);
    EXPECT_EQ(picture(), bare);
    EXPECT_EQ(description(), bare_description);
    EXPECT_FALSE(window->remove_action->isEnabled());
}

TEST_F(Measurements, AFileThatCannotBeReadIsToldAndChangesNothingShown)
{
    // One good set is already shown, so that each failure below has something it could disturb.
    window->add_measurement_files({lineations});
    const QImage before = picture();
    const QString said = description();
    const QString bad = file("bad.csv", "dd,dip\n120,45\n130,95\n");
    // In the first case a readable file comes before the bad one: the files of one call are added
    // all together or not at all.
    const struct {
        QStringList files;
        QString told;
    } cases[] = {
        {{bedding, bad}, bad + ":3:2: dip '95' is not between 0 and 90."},
        {{dir.filePath("missing.csv")}, "cannot read " + dir.filePath("missing.csv") + ": No such file or directory."},
        {{dir.path()}, "cannot read " + dir.path() + ": it is a folder."},
    };
    for (const auto& c : cases) {
        ErrorBoxes boxes;
        run_handler([&] { window->add_measurement_files(c.files); });
        ASSERT_TRUE(boxes.wait_for(1));
        EXPECT_EQ(boxes.texts(), QStringList{c.told});
        EXPECT_EQ(picture(), before) << c.told.toStdString();
        EXPECT_EQ(description(), said);
        ASSERT_NE(window->figure(), nullptr);
        // Still the lineations alone; bedding.csv from the first case was not kept.
        EXPECT_EQ(window->figure()->data_sets().size(), 1u);
    }
}

TEST_F(Measurements, AFileWhoseHeaderDoesNotSayIsAskedAboutOnce)
{
    const QString plain = file("plain.txt", "112 8\n118 12\n");
    QStringList asked;
    // The path is noted before the count is looked at, so the first question finds a size of 1 and
    // is declined, and the second finds 2 and is answered with lines.
    window->ask_kind = [&asked](const QString& path) -> std::optional<DataKind> {
        asked << path;
        return asked.size() == 1 ? std::optional<DataKind>() : DataKind::lines;
    };
    // Declined: nothing is added.
    window->add_measurement_files({plain});
    EXPECT_EQ(window->figure(), nullptr);
    // Answered: read as lines, the header-named file beside it as planes.
    window->add_measurement_files({plain, bedding});
    // One question for each call, both about plain.txt; bedding.csv is never asked about.
    EXPECT_EQ(asked, (QStringList{plain, plain}));
    ASSERT_NE(window->figure(), nullptr);
    ASSERT_EQ(window->figure()->data_sets().size(), 2u);
    EXPECT_EQ(window->figure()->data_sets()[0].kind, DataKind::lines);
    // Both rows count as data: the first is not taken for a header.
    EXPECT_EQ(window->figure()->data_sets()[0].count(), 2u);
    EXPECT_EQ(window->figure()->data_sets()[1].kind, DataKind::planes);
}

// The question itself: a small box whose "Lines" reads the rows as lines.
TEST_F(Measurements, TheQuestionIsABoxOfPlanesLinesAndCancel)
{
    const QString plain = file("plain.txt", "112 8\n");
    QStringList buttons;
    // The names are all collected before the click, since the click ends the dialog. The filter is
    // in place before the question is asked below, which waits for its answer.
    const WhenShown<QMessageBox> answer([&buttons](QMessageBox* box) {
        for (QAbstractButton* button : box->buttons())
            buttons << button->text();
        for (QAbstractButton* button : box->buttons())
            if (button->text() == "Lines")
                button->click();
    });
    // Called directly, past the window's ask_kind, which the fixture has replaced with one that
    // fails the test.
    EXPECT_EQ(ask_in_dialog(plain), DataKind::lines);
    // The order of buttons in a message box depends on the platform's layout, so only their names
    // are compared.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"Cancel", "Lines", "Planes"}));
}

TEST_F(Measurements, FilesDroppedOnTheWindowAreAdded)
{
    // The drag and drop events hold only a pointer to this data, so it has to live until both have
    // been sent.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(bedding), QUrl::fromLocalFile(lineations)});
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &drop);
    ASSERT_NE(window->figure(), nullptr);
    EXPECT_EQ(window->figure()->data_sets().size(), 2u);

    // Addresses that are not local files are not taken.
    QMimeData web;
    web.setUrls({QUrl("https://example.org/bedding.csv")});
    QDragEnterEvent refused(QPoint(100, 100), Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());
}

TEST_F(Measurements, CtrlOAndThePicturesMenuOfferTheFileDialog)
{
    // Under this policy Qt builds the context menu from the widget's own actions, so the list of
    // actions below is the menu, in its order.
    EXPECT_EQ(window->picture->contextMenuPolicy(), Qt::ActionsContextMenu);
    QStringList offered;
    for (const QAction* action : window->picture->actions())
        offered << action->text();
    EXPECT_EQ(offered, (QStringList{QString::fromUtf8("Add measurements\u2026"), "Remove measurements",
                                    QString::fromUtf8("Save picture as\u2026")}));

    const WhenShown<QFileDialog> answer([](QFileDialog* dialog) {
        dialog->selectFile(bedding);
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
    QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(answer.seen);
    ASSERT_NE(window->figure(), nullptr);
    // The source is the file's name without its folder.
    EXPECT_EQ(window->figure()->data_sets().front().source, "bedding.csv");
}

// A file that cannot be opened gives a marker text, so that it is not mistaken for an empty one.
QByteArray contents_of(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// "Save picture as…" writes the bytes morvo-net writes for the same figure
// on the screen target, in each format, with data or without.
TEST_F(Measurements, SavePictureAsWritesTheBytesMorvoNetWrites)
{
    const QStringList data{"--planes", bedding, "--lines", lineations, "--legend"};
    window->add_measurement_files({bedding, lineations});
    // With data comes first: the files were added above, and the second round only has to remove
    // them.
    for (const bool with_data : {true, false}) {
        if (!with_data)
            window->remove_action->trigger();
        for (const QString& format : {QString("png"), QString("svg"), QString("pdf")}) {
            const QString saved = dir.filePath("saved." + format), exported = dir.filePath("exported." + format);
            window->save_picture_as(saved);
            QProcess tool;
            // No format option is given, so the tool takes the format from the file's ending, as
            // the window does with the saved name.
            tool.start(MORVO_NET, (with_data ? data : QStringList()) + QStringList{"-o", exported});
            ASSERT_TRUE(tool.waitForFinished(60000));
            ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
            EXPECT_EQ(contents_of(saved), contents_of(exported)) << format.toStdString() << (with_data ? " with data" : "");
        }
    }

    // A name that tells no format, or a file that cannot be made: told, and
    // nothing is left in its place.
    for (const auto& refused :
         {std::pair{dir.filePath("net.gif"), "cannot tell the format of " + dir.filePath("net.gif")},
          std::pair{dir.filePath("missing/net.png"), "cannot write " + dir.filePath("missing/net.png")}}) {
        // The .gif ending names no format on offer, and the folder "missing" was never made, so
        // the second file cannot be created. Only the start of each message is compared, leaving
        // room for a reason after it.
        const QString& path = refused.first;
        const QString& told = refused.second;
        ErrorBoxes boxes;
        run_handler([&] { window->save_picture_as(path); });
        ASSERT_TRUE(boxes.wait_for(1));
        EXPECT_TRUE(boxes.texts().front().startsWith(told)) << boxes.texts().front().toStdString();
        EXPECT_FALSE(QFile::exists(path));
    }
}

// The program's own options, answered as morvo-net answers its own.
TEST(MorvoProgram, AnswersHelpAndVersionAndRefusesWhatItDoesNotKnow)
{
    // Each option is tried in a process of its own and needs no window here, hence a plain TEST
    // without the fixture.
    QProcess version;
    version.start(MORVO_PROGRAM, {"--version"});
    ASSERT_TRUE(version.waitForFinished(60000));
    EXPECT_EQ(version.exitCode(), 0);
    EXPECT_EQ(version.readAllStandardOutput(), "morvo " MORVO_VERSION "\n");

    QProcess help;
    help.start(MORVO_PROGRAM, {"--help"});
    ASSERT_TRUE(help.waitForFinished(60000));
    EXPECT_EQ(help.exitCode(), 0);
    EXPECT_TRUE(help.readAllStandardOutput().startsWith("usage: morvo [Qt option]... [FILE]...\n"));

    QProcess unknown;
    unknown.start(MORVO_PROGRAM, {"--frobnicate"});
    ASSERT_TRUE(unknown.waitForFinished(60000));
    // A wrong call ends with status 2, and its message goes to standard error together with the
    // usage.
    EXPECT_EQ(unknown.exitCode(), 2);
    EXPECT_TRUE(unknown.readAllStandardError().contains("morvo: unknown option \"--frobnicate\"\nusage: morvo"));
}

}  // namespace
