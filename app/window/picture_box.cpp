/*
 * Keeps the control's picture in an image that outlives each drawing, so a repaint only copies the
 * exposed part of it.
 */
#include "picture_box.h"

#include <QPaintEvent>
#include <QPainter>

namespace morvo {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

PictureBox::Drawing::Drawing(PictureBox& box) : box_(box)
{
    if (box.bitmap_.isNull()) {
        box.bitmap_ = QImage(box.size(), QImage::Format_RGB32);
        box.bitmap_.fill(Qt::white);
    }
    canvas_ = std::make_unique<QtCanvas>(box.bitmap_, screen_dots_per_inch);
}

PictureBox::Drawing::~Drawing()
{
    // Reset by hand because members are destroyed only after this body, and the canvas must be
    // gone before the repaint is asked for.
    canvas_.reset();
    box_.update();
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    if (bitmap_.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(event->rect(), bitmap_, event->rect());
}

}  // namespace morvo
