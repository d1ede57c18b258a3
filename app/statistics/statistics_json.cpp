/*
 * Builds the whole JSON document in one string and hands it to the stream in a single unformatted
 * write, so the stream's own width and precision settings play no part and failure is checked
 * once, at the end. Names and rotations go through json_string, which lets only valid UTF-8 out;
 * optional figures go through small helpers that turn an absent value into null. Each data set
 * gets the same keys in the same order whether or not its figures exist, so a reader need not test
 * for missing keys.
 */
#include "statistics_json.h"

#include "number_text.h"
#include "statistics_error.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <ios>
#include <optional>
#include <string>

namespace morvo {
namespace {

// The length of the valid UTF-8 sequence at the start of `text`, or 0.
std::size_t utf8_sequence(std::string_view text)
{
    // Reads the first byte unchecked, so `text` must not be empty; json_string calls this only
    // inside its loop over remaining text.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(0);
    std::size_t length;
    std::uint32_t code;
    if (lead < 0x80)
        return 1;
    // Leads 0x80 to 0xc1 are stray continuation bytes or could begin only overlong pairs, and
    // those above 0xf4 would pass U+10FFFF; they all end in the last branch.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        code = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        code = lead & 0x0f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // Must come before the loop, which would otherwise read past the end of a sequence cut short.
    if (text.size() < length)
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xc0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: e2 82 ac gives 0x2, then 0x82, then 0x20ac.
        code = (code << 6) | (byte(k) & 0x3f);
    }
    // Overlong forms, UTF-16 surrogates and code points beyond U+10FFFF.
    constexpr std::array<std::uint32_t, 5> least{0, 0, 0x80, 0x800, 0x10000};
    // `least` is indexed by the length: e0 80 80 decodes to 0, below the 0x800 that three bytes
    // must reach, and is refused.
    if (code < least[length] || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff)
        return 0;
    return length;
}

std::string number_or_null(const std::optional<double>& v)
{
    // JSON has no notation for infinity or NaN, so both become null like an absent value.
    return v && std::isfinite(*v) ? number_text(*v) : "null";
}

std::string direction_or_null(const std::optional<Line>& l)
{
    if (!l)
        return "null";
    std::string text = "[";
    text += number_text(l->trend);
    text += ", ";
    text += number_text(l->plunge);
    text += "]";
    return text;
}

}  // namespace

std::string json_string(std::string_view text)
{
    std::string out = "\"";
    while (!text.empty()) {
        // Unsigned, because plain char may be signed and bytes from 0x80 up would then pass the
        // test for control characters.
        const unsigned char c = static_cast<unsigned char>(text.front());
        std::size_t length = 1;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                constexpr char hex[] = "0123456789abcdef";
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 0xf];
            } else if ((length = utf8_sequence(text)) == 0) {
                out += "\\ufffd";
                length = 1;
            } else {
                out.append(text.substr(0, length));
            }
        }
        text.remove_prefix(length);
    }
    out += '"';
    return out;
}

void write_statistics_json(std::ostream& out, std::span<const OrientationStatistics> datasets)
{
    std::string text = "{\"datasets\": [";
    for (std::size_t k = 0; k < datasets.size(); ++k) {
        const OrientationStatistics& s = datasets[k];
        text += k == 0 ? "\n  {" : ",\n  {";
        text += "\"name\": " + json_string(s.name);
        text += ", \"kind\": ";
        text += s.kind == MeasurementKind::planes ? "\"planes\"" : "\"lines\"";
        text += ", \"n\": " + std::to_string(s.n);
        text += ",\n   \"eigenvalues\": ";
        if (const auto& values = s.eigenvalues.value)
            text += "[" + number_text((*values)[0]) + ", " + number_text((*values)[1]) + ", " +
                    number_text((*values)[2]) + "]";
        else
            text += "null";
        text += ",\n   \"eigenvectors\": [";
        for (std::size_t e = 0; e < 3; ++e)
            text += (e == 0 ? "" : ", ") + direction_or_null(s.eigenvectors[e].value);
        text += "]";
        text += ",\n   \"K\": " + number_or_null(s.woodcock_k.value);
        text += ", \"C\": " + number_or_null(s.woodcock_c.value);
        // Null when there are no Fisher figures, which turns the four keys that depend on them
        // into null together.
        const FisherFigures* f = s.fisher ? &*s.fisher : nullptr;
        text += ",\n   \"mean\": " + direction_or_null(f ? f->mean.value : std::nullopt);
        text += ", \"R\": " + number_or_null(f ? std::optional{f->resultant_length} : std::nullopt);
        text += ", \"kappa\": " + number_or_null(f ? f->kappa.value : std::nullopt);
        text += ", \"alpha95\": " + number_or_null(f ? f->alpha95.value : std::nullopt);
        text += ",\n   \"fold_axis\": " + direction_or_null(s.girdle ? s.girdle->fold_axis.value : std::nullopt);
        text += ", \"rotations\": [";
        for (std::size_t r = 0; r < s.rotations.size(); ++r)
            text += (r == 0 ? "" : ", ") + json_string(s.rotations[r]);
        text += "]}";
    }
    // With no data sets the list closes on the same line, giving {"datasets": []}.
    text += datasets.empty() ? "]}\n" : "\n]}\n";
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Also catches a stream that had already failed before the call, since such a stream ignores
    // the write.
    if (!out)
        throw StatisticsError("The statistics could not be written");
}

}  // namespace morvo
