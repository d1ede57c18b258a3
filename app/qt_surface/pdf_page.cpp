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
}  // namespace

PdfPage::PdfPage(const PageLayout& layout, double units_per_inch, const std::string& title)
    : buffer_(&pdf_), writer_(&buffer_)
{
    writer_.setCreator("Morvo");
    writer_.setTitle(QString::fromStdString(title));
    writer_.setResolution(writer_dots_per_inch);
    const QPageSize portrait(QSizeF(layout.height, layout.width), QPageSize::Millimeter, QString(),
                             QPageSize::ExactMatch);
    const QPageLayout page(portrait, QPageLayout::Landscape,
                           QMarginsF(layout.left, layout.top, layout.right, layout.bottom), QPageLayout::Millimeter);
    if (!writer_.setPageLayout(page) || !buffer_.open(QIODevice::WriteOnly))
        throw RuntimeError(messages::printer_not_valid);
    canvas_ = std::make_unique<QtCanvas>(writer_, static_cast<int>(std::lround(units_per_inch)));
    if (!canvas_->painter().isActive())
        throw RuntimeError(messages::printer_not_valid);
    const double scale = writer_dots_per_inch / units_per_inch;
    canvas_->painter().scale(scale, scale);
}

PdfPage::~PdfPage() = default;

Canvas& PdfPage::canvas() { return *canvas_; }

const QByteArray& PdfPage::finish()
{
    canvas_.reset();
    buffer_.close();
    return pdf_;
}

}  // namespace morvo
