#pragma once

#include "qt_canvas.h"
#include "renderings.h"

#include <QImage>
#include <QWidget>

#include <memory>

namespace morvo {

// The picture control: an off-screen bitmap of its own size, made white the
// first time it is drawn on and kept from then on. Drawing on it only marks
// the control for repainting.
class PictureBox : public QWidget {
public:
    explicit PictureBox(QWidget* parent);

    // A canvas on the bitmap; when it goes the control is marked for repainting.
    class Drawing {
    public:
        explicit Drawing(PictureBox& box);
        ~Drawing();
        Drawing(const Drawing&) = delete;
        Drawing& operator=(const Drawing&) = delete;
        Canvas& canvas() { return *canvas_; }

    private:
        PictureBox& box_;
        std::unique_ptr<QtCanvas> canvas_;
    };

    Drawing draw() { return Drawing(*this); }
    const QImage& bitmap() const { return bitmap_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage bitmap_;
};

}  // namespace morvo
