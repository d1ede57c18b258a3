#include "png_writer.h"

#include "page_memory.h"
#include "render_error.h"

#include <QColor>
#include <QtGlobal>

#include <libdeflate.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace morvo {
namespace {

// libdeflate's level 4 deflates a step-1 screen picture to 62 KB in 8 ms
// with its filtering, where Qt's writer took 8 ms for 66 KB at its quality
// 50 and 21 ms for 61 KB at its default.
constexpr int deflate_level = 4;

constexpr std::string_view png_signature = "\x89PNG\r\n\x1a\n";

enum Filter : std::uint8_t { none = 0, sub = 1, up = 2 };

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

void put_u32(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xff);
}

void put_chunk(std::string& out, std::string_view type, std::string_view data)
{
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out += type;
    out += data;
    put_u32(out, libdeflate_crc32(0, out.data() + start, out.size() - start));
}

// How far a filtered row is from all zeros, as PNG's own heuristic weighs
// it: the bytes read as signed, summed by size.
unsigned long weight(const std::uint8_t* row, std::size_t size)
{
    unsigned long sum = 0;
    for (std::size_t i = 0; i < size; ++i)
        sum += static_cast<unsigned long>(std::abs(static_cast<int>(static_cast<std::int8_t>(row[i]))));
    return sum;
}

struct FilteredRows {
    PageMemory bytes;
    std::size_t size;
};

// The picture's rows as PNG's filtered scanlines: each the filter, of none,
// sub and up, that leaves it nearest to all zeros.
FilteredRows filtered_rows(const QImage& image, int channels)
{
    const auto width = static_cast<std::size_t>(image.width());
    const std::size_t stride = width * static_cast<std::size_t>(channels);
    FilteredRows out{page_memory((stride + 1) * static_cast<std::size_t>(image.height())),
                     (stride + 1) * static_cast<std::size_t>(image.height())};
    if (!out.bytes)
        throw RenderError("not enough memory to encode PNG");
    std::vector<std::uint8_t> previous(stride, 0), current(stride), by_sub(stride), by_up(stride);
    std::uint8_t* at = out.bytes.get();
    for (int y = 0; y < image.height(); ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (channels == 1) {
            for (std::size_t x = 0; x < width; ++x)
                current[x] = static_cast<std::uint8_t>(qRed(pixels[x]));
        } else {
            for (std::size_t x = 0; x < width; ++x) {
                current[3 * x] = static_cast<std::uint8_t>(qRed(pixels[x]));
                current[3 * x + 1] = static_cast<std::uint8_t>(qGreen(pixels[x]));
                current[3 * x + 2] = static_cast<std::uint8_t>(qBlue(pixels[x]));
            }
        }
        const auto bpp = static_cast<std::size_t>(channels);
        for (std::size_t i = 0; i < stride; ++i) {
            by_sub[i] = static_cast<std::uint8_t>(current[i] - (i >= bpp ? current[i - bpp] : 0));
            by_up[i] = static_cast<std::uint8_t>(current[i] - previous[i]);
        }
        Filter best = none;
        const std::vector<std::uint8_t>* best_row = &current;
        unsigned long best_weight = weight(current.data(), stride);
        for (const auto& [filter, row] : {std::pair{sub, &by_sub}, std::pair{up, &by_up}}) {
            const unsigned long w = weight(row->data(), stride);
            if (w < best_weight) {
                best_weight = w;
                best = filter;
                best_row = row;
            }
        }
        *at++ = best;
        at = std::copy(best_row->begin(), best_row->end(), at);
        previous.swap(current);
    }
    return out;
}

struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

}  // namespace

std::string png_bytes(const QImage& image)
{
    if (image.isNull())
        throw RenderError("no picture to encode");
    const QImage rgb = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull())
        throw RenderError("not enough memory to convert the picture for PNG");
    const int channels = has_colour(rgb) ? 3 : 1;
    const FilteredRows rows = filtered_rows(rgb, channels);

    const std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
        libdeflate_alloc_compressor(deflate_level));
    if (!compressor)
        throw RenderError("not enough memory to encode PNG");
    // Left unwritten until deflated into: only what the deflating fills is
    // ever touched.
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor.get(), rows.size);
    const PageMemory deflated = page_memory(bound);
    if (!deflated)
        throw RenderError("not enough memory to encode PNG");
    const std::size_t deflated_size =
        libdeflate_zlib_compress(compressor.get(), rows.bytes.get(), rows.size, deflated.get(), bound);
    if (deflated_size == 0)
        throw RenderError("cannot encode PNG: the picture does not deflate");

    std::string header;
    put_u32(header, static_cast<std::uint32_t>(rgb.width()));
    put_u32(header, static_cast<std::uint32_t>(rgb.height()));
    header += '\x08';                                // bits a channel
    header += channels == 1 ? '\x00' : '\x02';      // grey or RGB
    header.append(3, '\x00');                        // deflate, adaptive filters, no interlace
    std::string resolution;
    const auto per_metre = [](int dots) { return static_cast<std::uint32_t>(std::max(dots, 0)); };
    put_u32(resolution, per_metre(rgb.dotsPerMeterX()));
    put_u32(resolution, per_metre(rgb.dotsPerMeterY()));
    resolution += '\x01';  // dots a metre

    std::string out;
    out.reserve(deflated_size + 128);
    out += png_signature;
    put_chunk(out, "IHDR", header);
    put_chunk(out, "pHYs", resolution);
    put_chunk(out, "IDAT", std::string_view(reinterpret_cast<const char*>(deflated.get()), deflated_size));
    put_chunk(out, "IEND", {});
    return out;
}

}  // namespace morvo
