#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace morvo {

// Deflates documents' streams into zlib's format (a FlateDecode stream's
// data), fast: drawing operators deflate to within a few hundredths of
// deflate's best at a fraction of its time. One deflater is used by one
// thread at a time; its room is kept from one stream to the next.
class Deflater {
public:
    // Throws RenderError when there is not enough memory for it.
    Deflater();
    ~Deflater();
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // The content deflated, in `out`. Throws RenderError when it cannot be.
    void deflate(std::string_view content, std::string& out);

private:
    std::unique_ptr<unsigned char[]> level_room_;
};

}  // namespace morvo
