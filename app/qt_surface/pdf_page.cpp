#include "pdf_page.h"

#include "qt_canvas.h"
#include "runtime_error.h"

#include <QPageLayout>
#include <QPageSize>

#include <cmath>

namespace morvo {

namespace {
// The PDF is written at a fine whole resolution and the surface's units
// are scaled onto it, so that any number of units per inch is exact.
constexpr int writer_dots_per_inch = 1200;
constexpr const char* page_not_ended = "The PDF page could not be ended";
}  // namespace

PdfPage::PdfPage(const PageLayout& layout, double units_per_inch, const std::string& title)
    : buffer_(&pdf_), writer_(&buffer_)
{
    writer_.setCreator("Morvo");
    writer_.setTitle(QString::fromStdString(title));
    writer_.setResolution(writer_dots_per_inch);
    const bool turned = layout.turn != Turn::none;
    // A turned page is written on the sheet as it is fed, portrait, with
    // the drawing turned onto it here: no filter or printer turns it again.
    const QSizeF sheet = turned ? QSizeF(layout.height, layout.width) : QSizeF(layout.width, layout.height);
    const QPageSize size(sheet, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    const QPageLayout page = turned ? QPageLayout(size, QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter)
                                    : QPageLayout(QPageSize(QSizeF(layout.height, layout.width), QPageSize::Millimeter,
                                                            QString(), QPageSize::ExactMatch),
                                                  QPageLayout::Landscape,
                                                  QMarginsF(layout.left, layout.top, layout.right, layout.bottom),
                                                  QPageLayout::Millimeter);
    if (!writer_.setPageLayout(page) || !buffer_.open(QIODevice::WriteOnly))
        throw RuntimeError(messages::printer_not_valid);
    canvas_ = std::make_unique<QtCanvas>(writer_, static_cast<int>(std::lround(units_per_inch)));
    if (!canvas_->painter().isActive())
        throw RuntimeError(messages::printer_not_valid);
    QPainter& painter = canvas_->painter();
    if (turned) {
        // The printable area's top-left corner, on the sheet, in its dots.
        const double dots_per_mm = writer_dots_per_inch / 25.4;
        if (layout.turn == Turn::counter_clockwise) {
            painter.translate(layout.top * dots_per_mm, (layout.width - layout.left) * dots_per_mm);
            painter.rotate(-90);
        } else {
            painter.translate((layout.height - layout.top) * dots_per_mm, layout.left * dots_per_mm);
            painter.rotate(90);
        }
    }
    const double scale = writer_dots_per_inch / units_per_inch;
    painter.scale(scale, scale);
}

PdfPage::~PdfPage() = default;

Canvas& PdfPage::canvas() { return *canvas_; }

const QByteArray& PdfPage::finish()
{
    const bool ended = canvas_->painter().end();
    canvas_.reset();
    buffer_.close();
    if (!ended)
        throw RuntimeError(page_not_ended);
    return pdf_;
}

}  // namespace morvo
