#include "deflater.h"

#include "render_error.h"

#include <isa-l/igzip_lib.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <string>
#include <string_view>

namespace morvo {
namespace {

// ISA-L's level 2: on a net's drawing operators as fast as its level 1 and
// a few hundredths smaller.
constexpr int level = 2;
constexpr std::size_t level_room = ISAL_DEF_LVL2_DEFAULT;

}  // namespace

Deflater::Deflater()
{
    try {
        // Left unset: each stream sets up what it uses of it.
        level_room_.reset(new unsigned char[level_room]);
    } catch (const std::bad_alloc&) {
        throw RenderError("not enough memory to deflate the PDF page");
    }
}

Deflater::~Deflater() = default;

void Deflater::deflate(std::string_view content, std::string& out)
{
    // What does not deflate is stored, in blocks of at most 65,535 bytes
    // of 5 bytes' heading each, between zlib's 2-byte heading and 4-byte
    // check: the bound leaves room to spare for it.
    constexpr std::size_t most = std::numeric_limits<std::uint32_t>::max() / 2;
    if (content.size() > most)
        throw RenderError("the PDF page could not be deflated: a stream is too large");
    const std::size_t bound = content.size() + content.size() / 1024 + 1024;
    out.resize(bound);
    isal_zstream stream;
    isal_deflate_stateless_init(&stream);
    stream.level = level;
    stream.level_buf = level_room_.get();
    stream.level_buf_size = static_cast<std::uint32_t>(level_room);
    stream.gzip_flag = IGZIP_ZLIB;
    // Only read: the library's input is not const.
    stream.next_in = reinterpret_cast<std::uint8_t*>(const_cast<char*>(content.data()));
    stream.avail_in = static_cast<std::uint32_t>(content.size());
    stream.next_out = reinterpret_cast<std::uint8_t*>(out.data());
    stream.avail_out = static_cast<std::uint32_t>(bound);
    stream.end_of_stream = 1;
    stream.flush = NO_FLUSH;
    if (isal_deflate_stateless(&stream) != COMP_OK)
        throw RenderError("the PDF page could not be deflated");
    out.resize(stream.total_out);
}

}  // namespace morvo
