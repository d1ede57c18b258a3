#include "error_boxes.h"
#include "error_text.h"
#include "mmorvo.h"
#include "picture_box.h"
#include "window_fixture.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace morvo;

namespace {

bool is_black(QRgb pixel) { return qGray(pixel) < 64; }
bool is_white(QRgb pixel) { return pixel == 0xFFFFFFFF; }

class Window : public WindowTest {
protected:
    const QImage& picture() const { return window->Image1->bitmap(); }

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

TEST_F(Window, StartsAtTheTopLeftWithTheDefaultNetAndTheFocusOnPrint)
{
    EXPECT_EQ(window->windowTitle(), " Morvo  canevas  plot");
    EXPECT_EQ(window->pos(), QPoint(0, 0));
    EXPECT_EQ(window->size(), QSize(858, 692));
    EXPECT_EQ(window->Edit1->text(), "10");
    EXPECT_EQ(window->Edit3->text(), "8");
    EXPECT_EQ(pas, 10);
    EXPECT_EQ(rayon, 300);
    EXPECT_EQ(QApplication::focusWidget(), window->Button1);

    ASSERT_EQ(picture().size(), QSize(680, 680));
    EXPECT_TRUE(is_white(picture().pixel(0, 0)));   // outside the wiping frame
    EXPECT_TRUE(is_black(picture().pixel(1, 1)));   // the frame
    EXPECT_TRUE(is_black(picture().pixel(678, 300)));
    EXPECT_TRUE(is_white(picture().pixel(679, 300)));
    EXPECT_TRUE(is_black(picture().pixel(640, 340)));  // rightmost point of the circle
    EXPECT_TRUE(has_nets_vertical_diameter());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(Window, LaysOutItsControlsAsDesigned)
{
    EXPECT_EQ(window->Image1->geometry(), QRect(0, 0, 680, 680));
    EXPECT_EQ(window->Panel1->geometry(), QRect(704, 80, 137, 81));
    EXPECT_EQ(window->Panel2->geometry(), QRect(704, 0, 137, 81));
    EXPECT_EQ(window->Button1->geometry(), QRect(30, 48, 75, 25));
    EXPECT_EQ(window->Edit3->geometry(), QRect(80, 12, 41, 21));
    EXPECT_EQ(window->Edit1->geometry(), QRect(80, 10, 41, 21));
    EXPECT_EQ(window->Button3->geometry(), QRect(32, 48, 75, 25));
    EXPECT_EQ(window->BitBtn1->geometry(), QRect(736, 184, 75, 25));
    EXPECT_EQ(window->Button1->text(), "Print");
    EXPECT_EQ(window->Button3->text(), "Plot Screen");
    EXPECT_EQ(window->BitBtn1->text(), "&Close");
    EXPECT_FALSE(window->BitBtn1->icon().isNull());
    EXPECT_TRUE(window->Edit2->isReadOnly());
    EXPECT_TRUE(window->Edit4->isReadOnly());
    EXPECT_EQ(window->Edit2->text(), QString::fromUtf8("Step (\u00b0)"));
    EXPECT_EQ(window->Edit4->text(), "Radius (Cm)");
    for (QPushButton* button : {window->Button1, window->Button3, window->BitBtn1}) {
        EXPECT_FALSE(button->isDefault());
        EXPECT_FALSE(button->autoDefault());
    }
}

TEST_F(Window, TabVisitsEveryFieldAndButtonInOrder)
{
    const std::vector<QWidget*> expected = {window->Edit3, window->Edit4, window->Edit1, window->Edit2,
                                            window->Button3, window->BitBtn1, window->Button1};
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
}

TEST_F(Window, LeavingEitherFieldRedrawsWithTheTypedStep)
{
    type_into(window->Edit1, "90");
    EXPECT_EQ(pas, 10);  // typing alone draws nothing
    QTest::keyClick(window->Edit1, Qt::Key_Tab);
    EXPECT_EQ(pas, 90);
    EXPECT_FALSE(is_black(picture().pixel(350, 200)));  // the tilt-10 meridian is gone

    window->Edit1->setText("10");
    window->Edit3->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(window->Edit3, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), window->Button1);
    EXPECT_EQ(pas, 10);
}

TEST_F(Window, PlotScreenFromTheStepFieldDrawsTwice)
{
    type_into(window->Edit1, "90");
    // The press takes the focus from the field: the first plot.
    QTest::mousePress(window->Button3, Qt::LeftButton);
    EXPECT_EQ(pas, 90);
    // The click itself: the second plot, reading the field again.
    window->Edit1->setText("30");
    QTest::mouseRelease(window->Button3, Qt::LeftButton);
    EXPECT_EQ(pas, 30);
}

TEST_F(Window, SwitchingToAnotherWindowDoesNotRedraw)
{
    type_into(window->Edit1, "90");
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(pas, 10);
    EXPECT_EQ(window->Edit1->text(), "90");
    EXPECT_EQ(window->pos(), QPoint(0, 0));
}

TEST_F(Window, AStepOfZeroShowsTheStandardErrorBoxAndGoesOn)
{
    for (const char* step : {"0", "", "abc"}) {
        window->Edit1->setText(step);
        ErrorBoxes boxes;
        QTest::mouseClick(window->Button3, Qt::LeftButton);
        ASSERT_EQ(boxes.seen.size(), 1u) << step;
        const SeenBox& seen = boxes.seen.front();
        EXPECT_EQ(seen.title.toStdString(),
                  application_title(QCoreApplication::applicationFilePath().toStdString()));
        EXPECT_EQ(seen.text, "Division by zero.");
        EXPECT_EQ(seen.icon, QMessageBox::Critical);
        EXPECT_EQ(seen.buttons, 1);
        EXPECT_EQ(seen.modality, Qt::ApplicationModal);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        // The outer circle and centre mark are drawn, no meridian.
        EXPECT_TRUE(is_black(picture().pixel(640, 340)));
        EXPECT_FALSE(has_nets_vertical_diameter());
        EXPECT_TRUE(window->isVisible());
    }
    window->Edit1->setText("10");
    QTest::mouseClick(window->Button3, Qt::LeftButton);
    EXPECT_TRUE(has_nets_vertical_diameter());
}

TEST_F(Window, ANegativeStepWipesAndDrawsOnlyTheCircleAndMark)
{
    window->Edit1->setText("-10");
    QTest::mouseClick(window->Button3, Qt::LeftButton);
    EXPECT_EQ(pas, -10);
    EXPECT_TRUE(is_black(picture().pixel(640, 340)));
    EXPECT_FALSE(has_nets_vertical_diameter());
}

TEST_F(Window, AltCClosesAndEscapeDoesNot)
{
    QTest::keyClick(window->Button1, Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    QTest::keyClick(window->Edit1, Qt::Key_C, Qt::AltModifier);
    // A mnemonic presses its button visibly, so the click comes a moment later.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !window->isVisible(); }));
}

TEST_F(Window, ClosingFromAFieldDoesNotRedraw)
{
    type_into(window->Edit1, "0");  // a redraw would show the error box
    ErrorBoxes boxes;
    window->close();
    QTest::qWait(50);
    EXPECT_EQ(boxes.texts(), QStringList());
    EXPECT_EQ(pas, 10);
}

TEST_F(Window, TheCloseButtonClosesTheWindow)
{
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(Window, EnterAndSpacePressTheFocusedButton)
{
    window->Edit1->setText("90");
    window->Button3->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(window->Button3, Qt::Key_Return);
    EXPECT_EQ(pas, 90);
    window->Edit1->setText("30");
    QTest::keyClick(window->Button3, Qt::Key_Space);
    EXPECT_EQ(pas, 30);
    window->Edit1->setText("45");
    QTest::keyClick(window->Button3, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(pas, 45);
}

}  // namespace

namespace {

TEST_F(Window, TheBackgroundIsABlueGradientAroundThePictureAndPanels)
{
    const QImage shown = window->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(858, 692));
    EXPECT_EQ(shown.pixel(857, 0), qRgb(0, 0, 255));
    EXPECT_EQ(shown.pixel(857, 691), qRgb(208, 218, 255));
    EXPECT_EQ(shown.pixel(0, 691), qRgb(208, 218, 255));  // below the picture
    EXPECT_EQ(shown.pixel(690, 346), qRgb(104, 109, 255)); // band 128, right of the picture
    // The picture and the panels keep their own pixels.
    EXPECT_EQ(shown.pixel(100, 1), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(100, 0), qRgb(255, 255, 255));
    const QRgb panel = window->palette().color(QPalette::Button).rgb();
    EXPECT_EQ(shown.pixel(704 + 8, 40), panel);
    EXPECT_EQ(shown.pixel(704 + 8, 120), panel);
}

}  // namespace
