// Hostile texts in the two fields, through the window: each gives the
// picture or page the program defines for it, or its named error, and
// leaves the window working.
#include "error_boxes.h"
#include "picture_box.h"
#include "print_fixture.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

using namespace morvo;

namespace {

// 1 << 20 is 1,048,576 characters, so with '7' the text stands for a number far beyond what even a
// double can hold.
QString megabyte_of(char c) { return QString(1 << 20, QChar(c)); }

// One row of either table. The defaults let a row stop after its error text; a row that must set
// printed has to spell out std::nullopt for step first, since the fields are filled in order.
// HostileStep doesn't look at printed, and HostileRadius doesn't look at step.
struct Hostile {
    const char* name;
    QString text;
    QString error;                         // the error box's text, or none
    std::optional<std::int32_t> step = {}; // the step read, for the step field
    bool printed = true;                   // whether Print gives a page, for the radius field
};

// googletest finds this by argument type, so it must stay in the namespace of Hostile; without it
// a failing row would be shown as raw bytes.
void PrintTo(const Hostile& h, std::ostream* os) { *os << h.name; }

// These are compared whole with what the box shows, full stop included.
const QString division_by_zero = "Division by zero.";
const QString invalid_operation = "Invalid floating point operation.";
const QString overflow = "Floating point overflow.";

// The fixture already brings in googletest's Test class, so the parameter comes through
// WithParamInterface; TestWithParam would add a second Test base.
class HostileStep : public Printing, public testing::WithParamInterface<Hostile> {};

TEST_P(HostileStep, GivesItsNetOrItsError)
{
    const Hostile& h = GetParam();
    window->step_field->setText(h.text);
    {
        ErrorBoxes boxes;
        QTest::mouseClick(window->plot_button, Qt::LeftButton);
        // Comparing whole lists also checks the number of boxes: a second box fails, and so does
        // one where the row expects none.
        EXPECT_EQ(boxes.texts(), h.error.isEmpty() ? QStringList() : QStringList{h.error});
    }
    // Checked on failing rows too: an empty text must leave pas at 0, not at the value of an
    // earlier plot.
    if (h.step) {
        EXPECT_EQ(pas, *h.step);
    }
    // Null means no override cursor is left in place, on the error path as well as after a full
    // plot.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The outer circle is drawn before any error.
    EXPECT_EQ(window->picture->bitmap().pixel(640, 340), qRgb(0, 0, 0));

    window->step_field->setText("10");
    QTest::mouseClick(window->plot_button, Qt::LeftButton);
    EXPECT_EQ(pas, 10);
    // This point is 140 above the centre (340, 340), well inside the radius of 300, so the outer
    // circle alone can't blacken it.
    EXPECT_EQ(window->picture->bitmap().pixel(340, 200), qRgb(0, 0, 0));
    expect_print_works();
}

// Reading stops at the first character that can't continue the number: "8,5" gives 8 and "1e3"
// gives 1. Where nothing was read the step is 0, and the rows with step 0 are the ones that expect
// an error. An overlong decimal keeps its first nine digits, as the twenty nines show. INT_MIN is
// written as -2147483647 - 1 because 2147483648 doesn't fit an int literal. The names become part
// of the test names, so they must be unique within a table and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, HostileStep,
    testing::Values(Hostile{"empty", "", division_by_zero, 0},
                    Hostile{"blanks", "     ", division_by_zero, 0},
                    Hostile{"tab_before", "\t10", division_by_zero, 0},
                    Hostile{"plus", "+", division_by_zero, 0},
                    Hostile{"minus", "-", division_by_zero, 0},
                    Hostile{"dollar", "$", division_by_zero, 0},
                    Hostile{"hex_all_ones", "$FFFFFFFF", "", -1},
                    Hostile{"hex_nine_digits", "$123456789", "", 0x12345678},
                    Hostile{"int_max", "2147483647", "", 2147483647},
                    Hostile{"int_max_plus_one", "2147483648", "", -2147483647 - 1},
                    Hostile{"below_int_min", "-2147483649", "", 214748364},
                    Hostile{"twenty_nines", "99999999999999999999", "", 999999999},
                    Hostile{"exponent", "1e3", "", 1},
                    Hostile{"comma", "8,5", "", 8},
                    Hostile{"nan", "nan", division_by_zero, 0},
                    Hostile{"inf", "inf", division_by_zero, 0},
                    Hostile{"huge_exponent", "1e39", "", 1},
                    Hostile{"tiny_exponent", "1e-40", "", 1},
                    Hostile{"minus_zero", "-0", division_by_zero, 0},
                    Hostile{"megabyte", megabyte_of('7'), "", 777777777},
                    Hostile{"arabic_indic_digits", QString::fromUtf8("\u0661\u0660"), division_by_zero, 0},
                    Hostile{"fullwidth_digits", QString::fromUtf8("\uff11\uff10"), division_by_zero, 0},
                    Hostile{"control_characters", QString("\x01\x02") + "10", division_by_zero, 0},
                    Hostile{"digits_then_control", QString("10") + QChar(0x7f), "", 10}),
    [](const testing::TestParamInfo<Hostile>& info) { return std::string(info.param.name); });

class HostileRadius : public Printing, public testing::WithParamInterface<Hostile> {};

TEST_P(HostileRadius, GivesItsPageOrItsError)
{
    const Hostile& h = GetParam();
    window->radius_field->setText(h.text);
    {
        ErrorBoxes boxes;
        press_print();
        EXPECT_EQ(boxes.texts(), h.error.isEmpty() ? QStringList() : QStringList{h.error});
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // An error box doesn't mean there is no page: an empty radius expects both the invalid
    // operation and one job. In the table only the two rows with the floating point overflow
    // expect no page.
    if (h.printed) {
        EXPECT_EQ(wait_for_jobs(1).size(), 1);
    } else {
        EXPECT_TRUE(captured().isEmpty());
    }

    // The job of the hostile press must be gone before the next print is checked, or it could be
    // taken for the new one.
    clear_capture();
    window->radius_field->setText("8");
    expect_print_works();
    // A failed print must not harm plotting either, so the picture is drawn once more.
    QTest::mouseClick(window->plot_button, Qt::LeftButton);
    EXPECT_EQ(window->picture->bitmap().pixel(340, 200), qRgb(0, 0, 0));
}

// Here an exponent counts, unlike in the step field: "1e39" overflows, where as a step it reads as
// 1. The range rows follow from the scale: at the 117.66 units a centimetre of the geometry test's
// paper net, 18251700 gives about 2,147,495,000, just over the 32-bit limit of 2,147,483,647.
// 12000000 gives 1,411,920,000, which fits, but a point one more radius to the right is at about
// 2,823,840,000, which does not.
INSTANTIATE_TEST_SUITE_P(
    Table, HostileRadius,
    testing::Values(Hostile{"empty", "", invalid_operation},
                    Hostile{"blanks", "     ", invalid_operation},
                    Hostile{"tab_before", "\t8", invalid_operation},
                    Hostile{"plus", "+", invalid_operation},
                    Hostile{"minus", "-", invalid_operation},
                    Hostile{"dollar", "$", invalid_operation},
                    Hostile{"hex_all_ones", "$FFFFFFFF", invalid_operation},
                    Hostile{"hex_nine_digits", "$123456789", invalid_operation},
                    // Radii whose centre lies beyond the whole-number range.
                    Hostile{"int_max", "2147483647", invalid_operation},
                    Hostile{"int_max_plus_one", "2147483648", invalid_operation},
                    Hostile{"below_int_min", "-2147483649", invalid_operation},
                    Hostile{"twenty_nines", "99999999999999999999", invalid_operation},
                    Hostile{"centre_just_out_of_range", "18251700", invalid_operation},
                    // The centre fits, but the points right of it do not.
                    Hostile{"points_out_of_range", "12000000", "Integer overflow."},
                    Hostile{"large_but_drawable", "1e3", ""},
                    Hostile{"comma", "8,5", ""},
                    Hostile{"nan", "nan", invalid_operation},
                    Hostile{"inf", "inf", invalid_operation},
                    Hostile{"beyond_the_held_range", "1e39", overflow, std::nullopt, false},
                    Hostile{"below_the_held_range", "1e-40", invalid_operation},
                    Hostile{"minus_zero", "-0", invalid_operation},
                    Hostile{"megabyte", megabyte_of('7'), overflow, std::nullopt, false},
                    Hostile{"arabic_indic_digits", QString::fromUtf8("\u0668"), invalid_operation},
                    Hostile{"control_characters", QString("\x01") + "8", invalid_operation},
                    Hostile{"negative", "-3", ""}),
    [](const testing::TestParamInfo<Hostile>& info) { return std::string(info.param.name); });

}  // namespace
