#include "png_writer.h"

#include "render_error.h"

#include <QBuffer>
#include <QImageWriter>
#include <QString>

#include <string>

namespace morvo {
namespace {

// Qt's PNG quality picks zlib's level; at 50 a step-1 picture deflates in
// 8 ms to 66 KB, against 21 ms and 61 KB at the default (measured on the
// 680 x 680 grey picture).
constexpr int png_quality = 50;

bool has_colour(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qRed(row[x]) != qGreen(row[x]) || qGreen(row[x]) != qBlue(row[x]))
                return true;
    }
    return false;
}

}  // namespace

QByteArray png_bytes(const QImage& image)
{
    if (image.isNull())
        throw RenderError("no picture to encode");
    const QImage rgb = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    const QImage written = has_colour(rgb) ? rgb : rgb.convertToFormat(QImage::Format_Grayscale8);
    if (rgb.isNull() || written.isNull())
        throw RenderError("not enough memory to convert the picture for PNG");
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        throw RenderError("cannot encode PNG: " + buffer.errorString().toStdString());
    QImageWriter writer(&buffer, "png");
    writer.setQuality(png_quality);
    if (!writer.write(written))
        throw RenderError("cannot encode PNG: " + writer.errorString().toStdString());
    return bytes;
}

}  // namespace morvo
