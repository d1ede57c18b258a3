// The SVG canvas defines a shape once and places it with <use> wherever it
// is drawn again: every placement must still be of the shape its own pen,
// brush and size make, whatever was drawn between.

#include "canvas.h"
#include "colour.h"
#include "svg_canvas.h"

#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace morvo;

namespace {

// Each <use> of the document, in order, as its definition's element (tag
// and attributes, less the id) and where it is placed.
QStringList placements(const std::vector<std::string>& parts)
{
    // The parts are joined before matching, so an element split between two parts is still found
    // whole.
    QString document;
    for (const std::string& part : parts)
        document += QString::fromStdString(part);
    // Keyed by id. All definitions are gathered before a use is looked up, and an id defined twice
    // keeps its last definition, which then shows in every placement of that id.
    QMap<QString, QString> definitions;
    // Matches a <defs> holding a single self-closing element whose first attribute is the id.
    // Capture 3 starts with the space after the id, so captures 1 and 3 join into text such as
    // "ellipse cx=...".
    auto defined = QRegularExpression("<defs><(\\w+) id=\"(s\\d+)\"([^>]*)/></defs>").globalMatch(document);
    while (defined.hasNext()) {
        const QRegularExpressionMatch d = defined.next();
        definitions.insert(d.captured(2), d.captured(1) + d.captured(3));
    }
    QStringList placed;
    auto uses = QRegularExpression("<use xlink:href=\"#(s\\d+)\" x=\"(-?\\d+)\" y=\"(-?\\d+)\"/>").globalMatch(document);
    while (uses.hasNext()) {
        const QRegularExpressionMatch u = uses.next();
        // An id without a definition gives "undefined at 10,10", so the use still takes its place
        // in the list and fails the comparison.
        placed << QString(definitions.value(u.captured(1), "undefined") + " at " + u.captured(2) + ','
                          + u.captured(3));
    }
    return placed;
}

// Draws shapes that repeat, interleaved with changes of pen, brush, size and kind, then compares
// what each placement resolves to. The ids themselves are not compared.
TEST(SvgCanvas, EveryShapePlacedIsTheOneItsPenBrushAndSizeMake)
{
    SvgCanvas canvas(96, {200, 200, 0, 0}, "200px", "200px", "shapes");
    const Colour red = rgb(255, 0, 0), blue = rgb(0, 0, 255);
    canvas.pen = Pen{black, 1};
    canvas.brush = Brush{red, true};
    canvas.ellipse(10, 10, 17, 17);
    canvas.ellipse(20, 20, 27, 27);
    canvas.rectangle(30, 30, 37, 37);
    canvas.ellipse(40, 40, 47, 47);
    canvas.brush = Brush{blue, true};
    canvas.ellipse(50, 50, 57, 57);
    canvas.brush = Brush{red, false};
    canvas.ellipse(60, 60, 67, 67);
    canvas.brush = Brush{blue, false};  // no fill: its colour does not count
    canvas.ellipse(70, 70, 77, 77);
    canvas.pen = Pen{red, 2};
    canvas.ellipse(80, 80, 87, 87);
    // The box is 11 wide and 5 high, and its far edges are left out: the radii are (11 - 1) / 2 =
    // 5 and (5 - 1) / 2 = 2, where the 7 by 7 boxes give 3.
    canvas.ellipse(90, 90, 101, 95);
    // A line between two equal rings: the ring at 110,110 must still be the one placed at 80,80.
    canvas.move_to(0, 0);
    canvas.line_to(5, 5);
    canvas.ellipse(110, 110, 117, 117);
    canvas.brush = Brush{red, true};
    canvas.ellipse(120, 120, 127, 127);

    // With a pen 1 wide the shape is shifted by half a unit; the shapes below drawn with a pen 2
    // wide carry no shift.
    const QString red_dot = R"svg(ellipse transform="translate(.5 .5)" cx="3" cy="3" rx="3" ry="3" fill="#ff0000" stroke="#000000" stroke-width="1")svg";
    const QString square = R"svg(rect transform="translate(.5 .5)" x="0" y="0" width="6" height="6" fill="#ff0000" stroke="#000000" stroke-width="1")svg";
    const QString blue_dot = R"svg(ellipse transform="translate(.5 .5)" cx="3" cy="3" rx="3" ry="3" fill="#0000ff" stroke="#000000" stroke-width="1")svg";
    const QString ring = R"svg(ellipse transform="translate(.5 .5)" cx="3" cy="3" rx="3" ry="3" fill="none" stroke="#000000" stroke-width="1")svg";
    const QString red_ring = R"svg(ellipse cx="3" cy="3" rx="3" ry="3" fill="none" stroke="#ff0000" stroke-width="2")svg";
    const QString wide_ring = R"svg(ellipse cx="5" cy="2" rx="5" ry="2" fill="none" stroke="#ff0000" stroke-width="2")svg";
    const QString red_disc = R"svg(ellipse cx="3" cy="3" rx="3" ry="3" fill="#ff0000" stroke="#ff0000" stroke-width="2")svg";
    const auto at = [](const QString& shape, const char* where) { return QString(shape + " at " + where); };
    const QStringList expected{at(red_dot, "10,10"),    at(red_dot, "20,20"),   at(square, "30,30"),
                               at(red_dot, "40,40"),    at(blue_dot, "50,50"),  at(ring, "60,60"),
                               at(ring, "70,70"),       at(red_ring, "80,80"),  at(wide_ring, "90,90"),
                               at(red_ring, "110,110"), at(red_disc, "120,120")};
    // The list also fixes the number and order of the placements, so a shape drawn without a <use>
    // would be missed here.
    EXPECT_EQ(placements(canvas.finish()), expected);
}

}  // namespace
