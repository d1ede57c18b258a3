#pragma once

#include <QImage>

#include <string>

namespace morvo {

// The image as a PNG file: 8-bit grey where the drawing has no colour,
// which deflates to about two thirds of the 24-bit size in a quarter of the
// time, else 24-bit colour. Throws RenderError when it cannot be encoded.
// The image's pixels are written over as it is encoded (a copy's, where it
// is shared): handed over, it takes no memory besides.
std::string png_bytes(QImage image);

}  // namespace morvo
