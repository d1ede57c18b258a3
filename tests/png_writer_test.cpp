// PNG files as morvo writes them, read back by other code: libpng (through
// QImage) for the pixels, and libdeflate's inflating for the rows as they
// were filtered, each of which must carry the filter that PNG's own
// heuristic picks (of none, sub and up, the first of the least sum of its
// bytes read as signed).
#include "png_writer.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRgb>
#include <gtest/gtest.h>
#include <libdeflate.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

std::uint32_t read_u32(std::string_view bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

struct Chunks {
    std::string header;
    std::string data;  // every IDAT's, in order
};

Chunks chunks_of(std::string_view png)
{
    Chunks out;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t size = read_u32(png, at);
        const std::string_view type = png.substr(at + 4, 4);
        const std::string_view data = png.substr(at + 8, size);
        if (type == "IHDR")
            out.header = data;
        else if (type == "IDAT")
            out.data += data;
        at += 12 + size;
    }
    return out;
}

struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

std::vector<std::uint8_t> inflated(const std::string& data, std::size_t size)
{
    const std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> inflater(libdeflate_alloc_decompressor());
    std::vector<std::uint8_t> out(size);
    std::size_t actual = 0;
    EXPECT_EQ(libdeflate_zlib_decompress(inflater.get(), data.data(), data.size(), out.data(), out.size(), &actual),
              LIBDEFLATE_SUCCESS);
    EXPECT_EQ(actual, size);
    return out;
}

// The picture's rows as PNG's bytes, straight from its pixels: grey where
// every pixel is, else red, green and blue.
std::vector<std::vector<std::uint8_t>> channel_rows(const QImage& image, bool grey)
{
    std::vector<std::vector<std::uint8_t>> rows;
    for (int y = 0; y < image.height(); ++y) {
        std::vector<std::uint8_t> row;
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            row.push_back(static_cast<std::uint8_t>(c.red()));
            if (!grey) {
                row.push_back(static_cast<std::uint8_t>(c.green()));
                row.push_back(static_cast<std::uint8_t>(c.blue()));
            }
        }
        rows.push_back(row);
    }
    return rows;
}

bool all_grey(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() != c.green() || c.green() != c.blue())
                return false;
        }
    return true;
}

long signed_sum(const std::vector<std::uint8_t>& row)
{
    long sum = 0;
    for (const std::uint8_t b : row)
        sum += std::abs(static_cast<int>(static_cast<std::int8_t>(b)));
    return sum;
}

// The row as the heuristic filters it: the filter's number, then the bytes.
std::vector<std::uint8_t> filtered(const std::vector<std::uint8_t>& row, const std::vector<std::uint8_t>& above,
                                   std::size_t bytes_per_pixel)
{
    std::vector<std::uint8_t> sub(row.size()), up(row.size());
    for (std::size_t i = 0; i < row.size(); ++i) {
        sub[i] = static_cast<std::uint8_t>(row[i] - (i >= bytes_per_pixel ? row[i - bytes_per_pixel] : 0));
        up[i] = static_cast<std::uint8_t>(row[i] - above[i]);
    }
    std::uint8_t best = 0;
    const std::vector<std::uint8_t>* best_row = &row;
    if (signed_sum(sub) < signed_sum(*best_row)) {
        best = 1;
        best_row = &sub;
    }
    if (signed_sum(up) < signed_sum(*best_row)) {
        best = 2;
        best_row = &up;
    }
    std::vector<std::uint8_t> out(row.size() + 1, best);
    std::copy(best_row->begin(), best_row->end(), out.begin() + 1);
    return out;
}

// Pictures of many widths (rows shorter and longer than what is handled
// at once, and a few pixels past it), grey and coloured, noisy and smooth
// enough for sub and up to win, and grey but for one pixel at a row's end.
std::vector<std::pair<std::string, QImage>> pictures()
{
    std::vector<std::pair<std::string, QImage>> all;
    std::mt19937 random(3);
    std::uniform_int_distribution<int> channel(0, 255);
    for (const int width : {1, 3, 15, 16, 17, 33, 70}) {
        const int height = 5;
        QImage grey(width, height, QImage::Format_RGB32), colour = grey, smooth = grey, tinted = grey;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int g = channel(random);
                grey.setPixel(x, y, qRgb(g, g, g));
                colour.setPixel(x, y, qRgb(channel(random), channel(random), channel(random)));
                smooth.setPixel(x, y, qRgb(x * 3 % 256, (x + y) % 256, y * 40 % 256));
                tinted.setPixel(x, y, qRgb(200 - x, 200 - x, 200 - x));
            }
        tinted.setPixel(width - 1, height - 1, qRgb(201, 200, 200));
        const std::string size = std::to_string(width) + " wide";
        all.push_back({"grey, " + size, grey});
        all.push_back({"colour, " + size, colour});
        all.push_back({"smooth colour, " + size, smooth});
        all.push_back({"grey but its last pixel, " + size, tinted});
    }
    return all;
}

}  // namespace

TEST(PngWriter, WritesThePixelsInRowsFilteredByPngsHeuristic)
{
    for (const auto& [what, image] : pictures()) {
        const QImage before = image.copy();
        const std::string png = morvo::png_bytes(image);
        // The encoder writes over the pixels it is given, never over the
        // caller's picture that shares them.
        EXPECT_EQ(image, before) << what;

        const QImage read = QImage::fromData(QByteArray(png.data(), static_cast<qsizetype>(png.size())), "PNG");
        ASSERT_FALSE(read.isNull()) << what;
        EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), image) << what;

        const bool grey = all_grey(image);
        const Chunks chunks = chunks_of(png);
        ASSERT_EQ(chunks.header.size(), 13u) << what;
        EXPECT_EQ(chunks.header[9], grey ? 0 : 2) << what << ": colour type";
        const std::size_t bytes_per_pixel = grey ? 1 : 3;
        const auto stride = static_cast<std::size_t>(image.width()) * bytes_per_pixel;
        const std::vector<std::uint8_t> rows =
            inflated(chunks.data, (stride + 1) * static_cast<std::size_t>(image.height()));

        const std::vector<std::vector<std::uint8_t>> channels = channel_rows(image, grey);
        std::vector<std::uint8_t> above(stride, 0);
        for (std::size_t y = 0; y < channels.size(); ++y) {
            const std::vector<std::uint8_t> expected = filtered(channels[y], above, bytes_per_pixel);
            const std::vector<std::uint8_t> got(rows.begin() + static_cast<std::ptrdiff_t>(y * (stride + 1)),
                                                rows.begin() + static_cast<std::ptrdiff_t>((y + 1) * (stride + 1)));
            EXPECT_EQ(expected, got) << what << ", row " << y;
            above = channels[y];
        }
    }
}
