// Names made fit for any file that holds text: valid UTF-8, each stray
// byte shown as U+FFFD, control characters left out.
#include "printable_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each row pairs raw bytes with the text expected back. Ill-formed input is replaced byte for
// byte, so the three bytes of an encoded surrogate give three U+FFFD, while control characters
// vanish without a replacement.
TEST(PrintableText, KeepsValidTextAndMendsTheRest)
{
    const std::string fffd = "\xEF\xBF\xBD";
    // A hex escape takes in all hex digits that follow it, so literals are split before letters
    // such as b or d. The explicit length 9 keeps the text beyond its embedded NUL.
    const struct {
        const char* what;
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain and accented letters, a CJK and an astral character", "S\xC3\xBC" "d \xE5\xB1\xA4 \xF0\x9F\xAA\xA8",
         "S\xC3\xBC" "d \xE5\xB1\xA4 \xF0\x9F\xAA\xA8"},
        {"Latin-1 bytes", "b\xE9" "d", "b" + fffd + "d"},
        {"an overlong slash", "a\xC0\xAF" "b", "a" + fffd + fffd + "b"},
        {"a surrogate", "\xED\xA0\x80", fffd + fffd + fffd},
        {"past U+10FFFF", "\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},
        {"a character cut short at the end", "x\xE2\x82", "x" + fffd + fffd},
        {"a lead byte before plain text", "\xE2" "ab", fffd + "ab"},
        {"C0 controls, tab and line breaks", std::string("a\x01\tb\r\nc\0d", 9), "abcd"},
        {"DEL and a C1 control", "a\x7F" "b\xC2\x85" "c", "abc"},
        {"an escape sequence", "\x1B[31mred", "[31mred"},
        {"nothing", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(morvo::printable_text(c.text), c.shown) << c.what;
}

}  // namespace
