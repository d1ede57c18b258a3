#pragma once

// One page of vector drawing as a PDF document.

#include "canvas.h"
#include "page_layout.h"

#include <QBuffer>
#include <QByteArray>
#include <QPdfWriter>

#include <memory>
#include <string>

namespace morvo {

class QtCanvas;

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

    // Ends the page and gives the whole document. Throws RuntimeError when
    // the page cannot be ended.
    const QByteArray& finish();

private:
    QByteArray pdf_;
    QBuffer buffer_;
    QPdfWriter writer_;
    std::unique_ptr<QtCanvas> canvas_;
};

}  // namespace morvo
