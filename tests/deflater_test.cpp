// A document's streams deflate into zlib's format: zlib, another
// implementation, gets back every byte, whatever the content and however
// often one deflater is used.

#include "deflater.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

using namespace morvo;

namespace {

// The stream inflated by zlib, through Qt's wrapper, which wants the
// length ahead of it.
std::string inflated(const std::string& deflated, std::size_t length)
{
    QByteArray framed;
    for (int shift = 24; shift >= 0; shift -= 8)
        framed += static_cast<char>((length >> shift) & 0xff);
    framed += QByteArray(deflated.data(), static_cast<qsizetype>(deflated.size()));
    const QByteArray out = qUncompress(framed);
    return std::string(out.constData(), static_cast<std::size_t>(out.size()));
}

std::string drawing_operators(std::size_t size)
{
    std::string out;
    for (int i = 0; out.size() < size; ++i)
        out += std::to_string(300 + i % 97) + ' ' + std::to_string(200 + i % 89) + " l ";
    out.resize(size);
    return out;
}

std::string noise(std::size_t size)
{
    std::mt19937 random(7);
    std::string out(size, '\0');
    for (char& c : out)
        c = static_cast<char>(random() & 0xff);
    return out;
}

TEST(Deflater, ZlibGetsBackEveryByte)
{
    const std::vector<std::string> contents{
        "",
        "q",
        drawing_operators(65535),
        drawing_operators(65536),
        drawing_operators(1 << 20),
        // What does not deflate is stored, and must still fit.
        noise(1000),
        noise(65535 * 3 + 1),
        noise(1 << 20),
    };
    Deflater deflater;
    for (const std::string& content : contents) {
        std::string deflated = "left from before";
        deflater.deflate(content, deflated);
        EXPECT_EQ(inflated(deflated, content.size()), content) << content.size() << " bytes";
    }
    std::string deflated;
    deflater.deflate(drawing_operators(1 << 20), deflated);
    EXPECT_LT(deflated.size(), std::size_t{1} << 19) << "drawing operators deflate to a small part of themselves";
}

TEST(Deflater, AStreamIsTheSameWhateverTheDeflaterDidBefore)
{
    const std::string content = drawing_operators(300000);
    Deflater fresh, used;
    std::string first, again, scratch;
    fresh.deflate(content, first);
    used.deflate(noise(400000), scratch);
    used.deflate(drawing_operators(123457), scratch);
    used.deflate(content, again);
    EXPECT_TRUE(first == again);
}

}  // namespace
