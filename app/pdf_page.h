#pragma once

// One page of vector drawing as a PDF document.

#include "canvas.h"

#include <QBuffer>
#include <QByteArray>
#include <QPdfWriter>

#include <memory>
#include <string>

namespace morvo {

class QtCanvas;

// A page in millimetres, landscape, with the margins outside its printable area.
struct PageLayout {
    double width;
    double height;
    double left;
    double top;
    double right;
    double bottom;
};

// Landscape from the driver's portrait page, turned a quarter turn counter-
// clockwise: its top margin was the portrait page's left one.
PageLayout landscape(double portrait_width, double portrait_length, double left, double top, double right,
                     double bottom);

// Landscape A4 with no margins.
inline constexpr PageLayout landscape_a4{297.0, 210.0, 0.0, 0.0, 0.0, 0.0};

class PdfPage {
public:
    // A page of the layout whose drawing surface has units_per_inch device
    // units per inch, with its origin at the top-left corner of the
    // printable area. Throws "Printer selected is not valid" when no
    // surface can be made.
    PdfPage(const PageLayout& layout, double units_per_inch, const std::string& title);
    ~PdfPage();
    PdfPage(const PdfPage&) = delete;
    PdfPage& operator=(const PdfPage&) = delete;

    Canvas& canvas();

    // Ends the page and gives the whole document.
    const QByteArray& finish();

private:
    QByteArray pdf_;
    QBuffer buffer_;
    QPdfWriter writer_;
    std::unique_ptr<QtCanvas> canvas_;
};

}  // namespace morvo
