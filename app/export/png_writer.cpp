#include "png_writer.h"

#include "page_memory.h"
#include "render_error.h"

#include <QColor>
#include <QImage>
#include <QtGlobal>

#include <libdeflate.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

// Whether a row of pixels is all grey: red, green and blue alike in each.
bool grey(const QRgb* pixels, std::size_t width)
{
    std::size_t x = 0;
#if defined(__SSE2__)
    // Four pixels at a time: a pixel's low 16 bits xor those 8 bits up are
    // blue xor green and green xor red, all zero where the three are alike.
    const __m128i zero = _mm_setzero_si128();
    const __m128i low_16_bits = _mm_set1_epi32(0xFFFF);
    __m128i differ = zero;
    for (; x + 4 <= width; x += 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + x));
        differ = _mm_or_si128(differ, _mm_and_si128(_mm_xor_si128(four, _mm_srli_epi32(four, 8)), low_16_bits));
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(differ, zero)) != 0xFFFF)
        return false;
#endif
    for (; x < width; ++x)
        if (qRed(pixels[x]) != qGreen(pixels[x]) || qGreen(pixels[x]) != qBlue(pixels[x]))
            return false;
    return true;
}

bool has_colour(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        if (!grey(reinterpret_cast<const QRgb*>(image.constScanLine(y)), static_cast<std::size_t>(image.width())))
            return true;
    return false;
}

// A row of pixels as PNG's bytes of one channel (grey, the red of each
// pixel) or three (red, green and blue). `out` has room for a byte more
// than the row's bytes: a pixel's three may be written as four.
void channel_bytes(const QRgb* pixels, std::size_t width, int channels, std::uint8_t* out)
{
    std::size_t x = 0;
    if (channels == 1) {
#if defined(__SSE2__)
        // Sixteen pixels at a time: each one's red in the low byte of its
        // 32 bits, narrowed to 16 and then to 8.
        const __m128i low_byte = _mm_set1_epi32(0xFF);
        const auto reds = [&](std::size_t at) {
            return _mm_and_si128(_mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + at)), 16),
                                 low_byte);
        };
        for (; x + 16 <= width; x += 16) {
            const __m128i first = _mm_packs_epi32(reds(x), reds(x + 4));
            const __m128i second = _mm_packs_epi32(reds(x + 8), reds(x + 12));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(first, second));
        }
#endif
        for (; x < width; ++x)
            out[x] = static_cast<std::uint8_t>(qRed(pixels[x]));
        return;
    }
    if constexpr (std::endian::native == std::endian::little) {
        // Red, green and blue in the order they are stored, and a fourth
        // byte that the next pixel writes over.
        for (; x < width; ++x) {
            const QRgb p = pixels[x];
            const std::uint32_t bytes = ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
            std::memcpy(out + 3 * x, &bytes, sizeof bytes);
        }
    }
    for (; x < width; ++x) {
        out[3 * x] = static_cast<std::uint8_t>(qRed(pixels[x]));
        out[3 * x + 1] = static_cast<std::uint8_t>(qGreen(pixels[x]));
        out[3 * x + 2] = static_cast<std::uint8_t>(qBlue(pixels[x]));
    }
}

// out = a - b, byte by byte, modulo 256.
void bytes_minus(const std::uint8_t* a, const std::uint8_t* b, std::size_t size, std::uint8_t* out)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= size; i += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i)),
                                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i))));
#endif
    for (; i < size; ++i)
        out[i] = static_cast<std::uint8_t>(a[i] - b[i]);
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
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time: a byte's size as signed is the smaller of it
    // and its negation read as unsigned (128 for -128 too), and the sums of
    // eight such sizes are made in one instruction.
    const __m128i zero = _mm_setzero_si128();
    __m128i sums = zero;
    for (; i + 16 <= size; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        sums = _mm_add_epi64(sums, _mm_sad_epu8(_mm_min_epu8(bytes, _mm_sub_epi8(zero, bytes)), zero));
    }
    std::uint64_t halves[2];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(halves), sums);
    sum = static_cast<unsigned long>(halves[0] + halves[1]);
#endif
    for (; i < size; ++i)
        sum += static_cast<unsigned long>(std::abs(static_cast<int>(static_cast<std::int8_t>(row[i]))));
    return sum;
}

// Filters the picture's rows, as PNG's scanlines, each by the filter of
// none, sub and up that leaves it nearest to all zeros, into the picture's
// own memory from its start: row y's filtered bytes go where they never
// reach a row after it (at most 3 bytes a pixel and one a row, where the
// picture has 4 a pixel), and each row is read before they are written.
// The size of the filtered rows.
std::size_t filter_rows_in_place(QImage& image, int channels)
{
    const auto width = static_cast<std::size_t>(image.width());
    const std::size_t stride = width * static_cast<std::size_t>(channels);
    // The rows of bytes with the byte channel_bytes may write past them.
    std::vector<std::uint8_t> previous(stride + 1, 0), current(stride + 1), by_sub(stride), by_up(stride);
    std::uint8_t* at = image.bits();
    const auto bpp = static_cast<std::size_t>(channels);
    for (int y = 0; y < image.height(); ++y) {
        channel_bytes(reinterpret_cast<const QRgb*>(image.constScanLine(y)), width, channels, current.data());
        std::copy_n(current.begin(), std::min(bpp, stride), by_sub.begin());
        if (stride > bpp)
            bytes_minus(current.data() + bpp, current.data(), stride - bpp, by_sub.data() + bpp);
        bytes_minus(current.data(), previous.data(), stride, by_up.data());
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
        at = std::copy_n(best_row->begin(), stride, at);
        previous.swap(current);
    }
    return (stride + 1) * static_cast<std::size_t>(image.height());
}

struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};


}  // namespace

std::string png_bytes(QImage image)
{
    if (image.isNull())
        throw RenderError("no picture to encode");
    if (image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        throw RenderError("not enough memory to convert the picture for PNG");
    const int channels = has_colour(image) ? 3 : 1;
    // Shared, the picture is copied before it is written over.
    if (image.bits() == nullptr)
        throw RenderError("not enough memory to encode PNG");
    const std::size_t rows_size = filter_rows_in_place(image, channels);

    const std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
        libdeflate_alloc_compressor(deflate_level));
    if (!compressor)
        throw RenderError("not enough memory to encode PNG");
    // Of the system's small pages, left unwritten until deflated into: only
    // the few that the deflating fills are ever touched.
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor.get(), rows_size);
    const std::unique_ptr<unsigned char[], FreeMemory> deflated(static_cast<unsigned char*>(std::malloc(bound)));
    if (!deflated)
        throw RenderError("not enough memory to encode PNG");
    const std::size_t deflated_size =
        libdeflate_zlib_compress(compressor.get(), image.constBits(), rows_size, deflated.get(), bound);
    if (deflated_size == 0)
        throw RenderError("cannot encode PNG: the picture does not deflate");

    std::string header;
    put_u32(header, static_cast<std::uint32_t>(image.width()));
    put_u32(header, static_cast<std::uint32_t>(image.height()));
    header += '\x08';                                // bits a channel
    header += channels == 1 ? '\x00' : '\x02';      // grey or RGB
    header.append(3, '\x00');                        // deflate, adaptive filters, no interlace
    std::string resolution;
    const auto per_metre = [](int dots) { return static_cast<std::uint32_t>(std::max(dots, 0)); };
    put_u32(resolution, per_metre(image.dotsPerMeterX()));
    put_u32(resolution, per_metre(image.dotsPerMeterY()));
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
