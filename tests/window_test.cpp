/*
 * Drives a real main window with keys, clicks and focus changes, and checks what it draws, how it
 * is laid out and what it tells assistive technology. The fixture gives each test a new window
 * that is already exposed and active, since focus and key handling depend on that. Text in the
 * step field takes effect only when a plot runs, so the tests read pas to learn whether a redraw
 * happened and with which step, and look at single pixels to see what was drawn. pas outlives the
 * window, and several tests count on a new window setting it back to 10.
 */
#include "application_icon.h"
#include "error_boxes.h"
#include "main_window.h"
#include "picture_box.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace morvo;

namespace {

// Dark grey counts as black, so a line need not be pure black, while white must be exact and
// opaque. A light grey pixel is neither.
bool is_black(QRgb pixel) { return qGray(pixel) < 64; }
bool is_white(QRgb pixel) { return pixel == 0xFFFFFFFF; }

class Window : public WindowTest {
protected:
    // A reference to the live bitmap: the next plot changes what it shows. A test that compares
    // two plots has to copy it.
    const QImage& picture() const { return window->picture->bitmap(); }

    // Types as a user would, with the focus in the field, so that leaving the field afterwards
    // counts as leaving it. The selection makes the first key replace the old text; an empty text
    // sends no keys, so Delete has to remove the selection.
    void type_into(QLineEdit* field, const QString& text)
    {
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
        QTest::keyClicks(field, text);
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Delete);
    }

    // A pixel of the meridian of tilt 90, the vertical diameter, that no
    // other figure of a step-10 net touches.
    bool has_nets_vertical_diameter() const { return is_black(picture().pixel(340, 200)); }
};

// Checks the state right after showing, before any input: the first net is already drawn from the
// default texts of the fields.
TEST_F(Window, StartsAtTheTopLeftWithTheDefaultNetAndTheFocusOnPrint)
{
    EXPECT_EQ(window->windowTitle(), " Morvo  canevas  plot");
    EXPECT_EQ(window->pos(), QPoint(0, 0));
    EXPECT_EQ(window->size(), QSize(858, 692));
    EXPECT_EQ(window->step_field->text(), "10");
    EXPECT_EQ(window->radius_field->text(), "8");
    EXPECT_EQ(pas, 10);
    // The circle's centre is at 340,340, so a radius of 300 puts its rightmost point at x = 640,
    // the pixel checked below.
    EXPECT_EQ(rayon, 300);
    EXPECT_EQ(QApplication::focusWidget(), window->print_button);

    ASSERT_EQ(picture().size(), QSize(680, 680));
    EXPECT_TRUE(is_white(picture().pixel(0, 0)));   // outside the wiping frame
    EXPECT_TRUE(is_black(picture().pixel(1, 1)));   // the frame
    // The bitmap's columns run from 0 to 679 and the frame from 1 to 678, which leaves one white
    // pixel on each side.
    EXPECT_TRUE(is_black(picture().pixel(678, 300)));
    EXPECT_TRUE(is_white(picture().pixel(679, 300)));
    EXPECT_TRUE(is_black(picture().pixel(640, 340)));  // rightmost point of the circle
    EXPECT_TRUE(has_nets_vertical_diameter());
    // No waiting cursor may be left over from the first plot.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(Window, LaysOutItsControlsAsDesigned)
{
    // Geometry is relative to a widget's parent, so the small coordinates of the fields and of the
    // Print and Plot buttons count from their panel's corner, not the window's.
    EXPECT_EQ(window->picture->geometry(), QRect(0, 0, 680, 680));
    EXPECT_EQ(window->radius_panel->geometry(), QRect(704, 80, 137, 81));
    EXPECT_EQ(window->step_panel->geometry(), QRect(704, 0, 137, 81));
    EXPECT_EQ(window->print_button->geometry(), QRect(30, 48, 75, 25));
    EXPECT_EQ(window->radius_field->geometry(), QRect(80, 12, 41, 21));
    EXPECT_EQ(window->step_field->geometry(), QRect(80, 10, 41, 21));
    EXPECT_EQ(window->plot_button->geometry(), QRect(32, 48, 75, 25));
    EXPECT_EQ(window->close_button->geometry(), QRect(736, 184, 75, 25));
    EXPECT_EQ(window->print_button->text(), "Print");
    EXPECT_EQ(window->plot_button->text(), "Plot Screen");
    // The ampersand makes Alt+C the button's shortcut, which AltCClosesAndEscapeDoesNot relies on.
    EXPECT_EQ(window->close_button->text(), "&Close");
    EXPECT_FALSE(window->close_button->icon().isNull());
    EXPECT_TRUE(window->step_caption->isReadOnly());
    EXPECT_TRUE(window->radius_caption->isReadOnly());
    EXPECT_EQ(window->step_caption->text(), QString::fromUtf8("Step (\u00b0)"));
    EXPECT_EQ(window->radius_caption->text(), "Radius (Cm)");
    // UI automation finds each control by its designer name.
    const std::vector<std::pair<const char*, QWidget*>> designer_names = {
        {"Image1", window->picture},       {"Panel1", window->radius_panel}, {"Button1", window->print_button},
        {"Edit3", window->radius_field},   {"Edit4", window->radius_caption}, {"Panel2", window->step_panel},
        {"Edit1", window->step_field},     {"Edit2", window->step_caption}, {"Button3", window->plot_button},
        {"BitBtn1", window->close_button}};
    // Compares addresses, so the name must lead to this very control and not merely to one like
    // it.
    for (const auto& [name, control] : designer_names)
        EXPECT_EQ(window->findChild<QWidget*>(name), control) << name;
    EXPECT_EQ(window->objectName(), "fmorvo");
    for (QPushButton* button : {window->print_button, window->plot_button, window->close_button}) {
        EXPECT_FALSE(button->isDefault());
        EXPECT_FALSE(button->autoDefault());
    }
}

TEST_F(Window, TabVisitsEveryFieldAndButtonInOrder)
{
    // The focus starts on Print, so the list begins with the control after it and ends with Print
    // again, closing the circle. The read-only captions are stops too.
    const std::vector<QWidget*> expected = {window->radius_field, window->radius_caption, window->step_field, window->step_caption,
                                            window->plot_button, window->close_button, window->print_button};
    for (QWidget* next : expected) {
        // The key goes to whatever holds the focus now, so each step starts where the one before
        // it ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
}

TEST_F(Window, LeavingEitherFieldRedrawsWithTheTypedStep)
{
    type_into(window->step_field, "90");
    EXPECT_EQ(pas, 10);  // typing alone draws nothing
    // Tab moves the focus to the step caption, and it is this leaving of the field that draws.
    QTest::keyClick(window->step_field, Qt::Key_Tab);
    EXPECT_EQ(pas, 90);
    EXPECT_FALSE(is_black(picture().pixel(350, 200)));  // the tilt-10 meridian is gone

    // The focus is on the step caption by now, so the field left by Backtab is the radius field.
    // Leaving it must read the step field again, whose text was set without typing.
    window->step_field->setText("10");
    window->radius_field->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(window->radius_field, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), window->print_button);
    EXPECT_EQ(pas, 10);
}

TEST_F(Window, PlotScreenFromTheStepFieldDrawsTwice)
{
    type_into(window->step_field, "90");
    // The press takes the focus from the field: the first plot.
    QTest::mousePress(window->plot_button, Qt::LeftButton);
    EXPECT_EQ(pas, 90);
    // The click itself: the second plot, reading the field again.
    window->step_field->setText("30");
    // The button reports its click on release. By then the field holds 30, so a pas of 30 can come
    // only from this second plot.
    QTest::mouseRelease(window->plot_button, Qt::LeftButton);
    EXPECT_EQ(pas, 30);
}

TEST_F(Window, SwitchingToAnotherWindowDoesNotRedraw)
{
    // The field still has the focus when the other window takes over, so it loses it without the
    // user having left it. With 90 typed, a redraw would show in pas.
    type_into(window->step_field, "90");
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(wait_until_active(other));
    window->activateWindow();
    ASSERT_TRUE(wait_until_active(*window));
    EXPECT_EQ(pas, 10);
    EXPECT_EQ(window->step_field->text(), "90");
    EXPECT_EQ(window->pos(), QPoint(0, 0));
}

TEST_F(Window, AStepOfZeroShowsTheStandardErrorBoxAndGoesOn)
{
    // An empty field and letters must end in the same error as a typed 0.
    for (const char* step : {"0", "", "abc"}) {
        window->step_field->setText(step);
        ErrorBoxes boxes;
        QTest::mouseClick(window->plot_button, Qt::LeftButton);
        // Fatal on purpose: the first box is read next, and there is none in an empty list. The
        // box is expected to have come and gone by the time the click returns.
        ASSERT_EQ(boxes.seen.size(), 1u) << step;
        const SeenBox& seen = boxes.seen.front();
        // The program file's name (Window_Tests.offscreen) without its
        // folder, cut at its first ".", lower case after its first character.
        EXPECT_EQ(seen.title.toStdString(), "Window_tests");
        EXPECT_EQ(seen.text, "Division by zero.");
        EXPECT_EQ(seen.icon, QMessageBox::Critical);
        EXPECT_EQ(seen.buttons, 1);
        EXPECT_EQ(seen.modality, Qt::ApplicationModal);
        // The plot was broken off by the error, yet the cursor must have been restored.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        // The outer circle and centre mark are drawn, no meridian.
        EXPECT_TRUE(is_black(picture().pixel(640, 340)));
        EXPECT_FALSE(has_nets_vertical_diameter());
        EXPECT_TRUE(window->isVisible());
    }
    // A good step after the failures must draw the whole net again.
    window->step_field->setText("10");
    QTest::mouseClick(window->plot_button, Qt::LeftButton);
    EXPECT_TRUE(has_nets_vertical_diameter());
}

TEST_F(Window, ANegativeStepWipesAndDrawsOnlyTheCircleAndMark)
{
    // Unlike zero, a negative step raises no error: it is stored as it is, and no meridian is
    // drawn.
    window->step_field->setText("-10");
    QTest::mouseClick(window->plot_button, Qt::LeftButton);
    EXPECT_EQ(pas, -10);
    EXPECT_TRUE(is_black(picture().pixel(640, 340)));
    EXPECT_FALSE(has_nets_vertical_diameter());
}

TEST_F(Window, AltCClosesAndEscapeDoesNot)
{
    QTest::keyClick(window->print_button, Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    // A mnemonic presses its button visibly, so the click comes a moment later.
    QSignalSpy clicked(window->close_button, &QPushButton::clicked);
    // Sent to the step field rather than to the button, as a shortcut has to work from anywhere in
    // the window.
    QTest::keyClick(window->step_field, Qt::Key_C, Qt::AltModifier);
    ASSERT_TRUE(clicked.wait()) << "Alt+C did not press Close";
    EXPECT_FALSE(window->isVisible());
}

TEST_F(Window, ClosingFromAFieldDoesNotRedraw)
{
    // Typed rather than set, so that the field holds the focus which closing the window then takes
    // away.
    type_into(window->step_field, "0");  // a redraw would show the error box
    ErrorBoxes boxes;
    // The window connected to focus changes first, so by the time the spy
    // sees the field lose its focus the window has had its say.
    QSignalSpy focus_changes(qApp, &QApplication::focusChanged);
    window->close();
    // The change may already have come during close(). The spy's wait() looks only for a further
    // signal and would then run into its time limit, so it is called only when none has been seen.
    if (focus_changes.isEmpty()) {
        ASSERT_TRUE(focus_changes.wait()) << "the field kept its focus";
    }
    // The first argument of focusChanged is the widget that lost the focus.
    EXPECT_EQ(focus_changes.front().at(0).value<QWidget*>(), window->step_field);
    EXPECT_EQ(boxes.texts(), QStringList());
    EXPECT_EQ(pas, 10);
}

TEST_F(Window, EachPlotWipesThePictureFirst)
{
    // Returns a copy, as picture() refers to the bitmap that the next plot draws over.
    const auto plot = [this](const char* step) {
        window->step_field->setText(step);
        QTest::mouseClick(window->plot_button, Qt::LeftButton);
        return picture().copy();
    };
    // The step-45 net has lines that neither the first net (10) nor the
    // step-7 one have.
    const QImage first = plot("7");
    EXPECT_NE(plot("45"), first);
    EXPECT_TRUE(plot("7") == first) << "the step-45 net shows through";
}

TEST_F(Window, TheCloseButtonClosesTheWindow)
{
    QTest::mouseClick(window->close_button, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(Window, TypingCanBeUndoneButALargePasteIsNotKeptForUndo)
{
    // One undo must take back both typed digits and bring back the text they replaced.
    Field* field = window->step_field;
    type_into(field, "15");
    ASSERT_TRUE(field->isUndoAvailable());
    field->undo();
    EXPECT_EQ(field->text(), "10");

    // 1 << 20 is 1048576 characters, far above the 32767 that a QLineEdit takes by default, so the
    // comparison below also shows that nothing was cut off.
    const QString megabyte(1 << 20, QChar('7'));
    field->selectAll();
    // Replaces the selected text in a single edit, as a paste does.
    field->insert(megabyte);
    // The history is forgotten once the edit is over, by a call it queues.
    QCoreApplication::sendPostedEvents(field, QEvent::MetaCall);
    EXPECT_FALSE(field->isUndoAvailable()) << "the undo history still holds the pasted megabyte";
    EXPECT_EQ(field->text(), megabyte);
    EXPECT_EQ(field->cursorPosition(), megabyte.size());

    // What is typed after it is undoable again.
    QTest::keyClicks(field, "8");
    ASSERT_TRUE(field->isUndoAvailable());
    // The undo goes back to the megabyte and no further: what came before the paste has been
    // forgotten.
    field->undo();
    EXPECT_EQ(field->text(), megabyte);

    // Clearing the megabyte is not kept either.
    field->selectAll();
    // Deleting the selection is an edit whose undo would again need the whole megabyte.
    field->del();
    QCoreApplication::sendPostedEvents(field, QEvent::MetaCall);
    EXPECT_FALSE(field->isUndoAvailable());
    EXPECT_EQ(field->text(), "");
}

TEST_F(Window, AssistiveTechnologyHearsWhatEachFieldAndThePictureAre)
{
    struct Expected {
        QWidget* field;
        QWidget* caption;
        QString name;
        QString description;
    };
    for (const Expected& e :
         {Expected{window->step_field, window->step_caption, QString::fromUtf8("Step (\u00b0)"),
                   "The step of the net in whole degrees"},
          Expected{window->radius_field, window->radius_caption, "Radius (Cm)",
                   "The radius of the printed net in centimetres"}}) {
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(e.field);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->text(QAccessible::Name), e.name);
        EXPECT_EQ(field->text(QAccessible::Description), e.description);
        EXPECT_EQ(field->role(), QAccessible::EditableText);

        // The caption is the field's label, and still takes the focus.
        QAccessibleInterface* caption = QAccessible::queryAccessibleInterface(e.caption);
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->role(), QAccessible::StaticText);
        EXPECT_EQ(caption->text(QAccessible::Name), e.name);
        // Labelled lists the objects that this one is the label of. Qt keeps one interface for
        // each object, so comparing the pointers is enough.
        const auto labelled = caption->relations(QAccessible::Labelled);
        ASSERT_EQ(labelled.size(), 1);
        EXPECT_EQ(labelled.front().first, field);
        EXPECT_TRUE(caption->state().focusable);
    }

    QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(window->picture);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->text(QAccessible::Name), "Stereographic net");
    EXPECT_EQ(picture->text(QAccessible::Description), QString::fromUtf8("Stereographic net, step 10\u00b0"));
    window->step_field->setText("15");
    // The interface fetched before the plot is used again after it: the description has to follow
    // the net drawn, not the one present when the interface was made.
    QTest::mouseClick(window->plot_button, Qt::LeftButton);
    EXPECT_EQ(picture->text(QAccessible::Description), QString::fromUtf8("Stereographic net, step 15\u00b0"));
}

// Assistive technology finds each field's caption from the field
// (labelled-by) as from the caption (label-for), and reads and edits the
// field's text.
TEST_F(Window, EachFieldAndItsCaptionNameEachOther)
{
    for (const auto& [field_widget, caption_widget] :
         {std::pair<QLineEdit*, QLineEdit*>{window->step_field, window->step_caption},
          std::pair<QLineEdit*, QLineEdit*>{window->radius_field, window->radius_caption}}) {
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(field_widget);
        QAccessibleInterface* caption = QAccessible::queryAccessibleInterface(caption_widget);
        ASSERT_NE(field, nullptr);
        // The opposite direction to Labelled: the objects that serve as this field's label.
        // Exactly one is expected, so a relation reported twice fails as well.
        const auto label = field->relations(QAccessible::Label);
        ASSERT_EQ(label.size(), 1);
        EXPECT_EQ(label.front().first, caption);
        const auto labelled = caption->relations(QAccessible::Labelled);
        ASSERT_EQ(labelled.size(), 1);
        EXPECT_EQ(labelled.front().first, field);

        EXPECT_EQ(field->role(), QAccessible::EditableText);
        EXPECT_TRUE(field->state().editable);
        QAccessibleTextInterface* text = field->textInterface();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(0, text->characterCount()), field_widget->text());
        EXPECT_EQ(field->text(QAccessible::Value), field_widget->text());
        QAccessibleEditableTextInterface* editable = field->editableTextInterface();
        ASSERT_NE(editable, nullptr);
        // An edit made through the accessibility interface has to reach the widget itself.
        editable->replaceText(0, text->characterCount(), "12");
        EXPECT_EQ(field_widget->text(), "12");
    }
}

TEST_F(Window, ShowsTheApplicationsIconANet)
{
    // Set after the window was made: a window without an icon of its own gives the application's.
    set_application_icon();
    const QIcon icon = window->windowIcon();
    ASSERT_FALSE(icon.isNull());
    // QIcon may return a pixmap smaller than the one asked for but does not enlarge one, so each
    // of these sizes must really be available.
    for (int size : {16, 32, 48, 64, 128, 256})
        EXPECT_EQ(icon.pixmap(size, size).size(), QSize(size, size)) << size;
    // The disc of the net: ink at its centre, nothing in its corners.
    const QImage big = icon.pixmap(256, 256).toImage();
    EXPECT_EQ(qAlpha(big.pixel(2, 2)), 0);
    EXPECT_GT(qAlpha(big.pixel(128, 128)), 200);
}

TEST_F(Window, EnterAndSpacePressTheFocusedButton)
{
    // A different step before each key, so that a key which does nothing leaves the old pas and
    // fails. Setting the text does not draw by itself.
    window->step_field->setText("90");
    window->plot_button->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(window->plot_button, Qt::Key_Return);
    EXPECT_EQ(pas, 90);
    window->step_field->setText("30");
    QTest::keyClick(window->plot_button, Qt::Key_Space);
    EXPECT_EQ(pas, 30);
    window->step_field->setText("45");
    // The keypad's Enter is a key of its own for Qt, apart from Return.
    QTest::keyClick(window->plot_button, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(pas, 45);
}

}  // namespace

namespace {

TEST_F(Window, TheBackgroundIsABlueGradientAroundThePictureAndPanels)
{
    // Renders the window together with its children. The size expected below holds at a device
    // pixel ratio of 1.
    const QImage shown = window->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(858, 692));
    EXPECT_EQ(shown.pixel(857, 0), qRgb(0, 0, 255));
    EXPECT_EQ(shown.pixel(857, 691), qRgb(208, 218, 255));
    EXPECT_EQ(shown.pixel(0, 691), qRgb(208, 218, 255));  // below the picture
    // Row 346 is half of 692, so red and green are half way to their values at the bottom: 104 of
    // 208 and 109 of 218, with blue at 255 throughout.
    EXPECT_EQ(shown.pixel(690, 346), qRgb(104, 109, 255)); // band 128, right of the picture
    // The picture and the panels keep their own pixels.
    EXPECT_EQ(shown.pixel(100, 1), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(100, 0), qRgb(255, 255, 255));
    // Taken from the palette because the panel's colour depends on the style in use. Both points
    // lie 8 pixels inside the panels' left edge at 704, row 40 in the step panel and row 120 in
    // the radius panel.
    const QRgb panel = window->palette().color(QPalette::Button).rgb();
    EXPECT_EQ(shown.pixel(704 + 8, 40), panel);
    EXPECT_EQ(shown.pixel(704 + 8, 120), panel);
}

}  // namespace
