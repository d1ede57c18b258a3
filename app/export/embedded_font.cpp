/*
 * Finds the font file through fontconfig, looks up a glyph for each character asked for and has
 * HarfBuzz cut the font down to those glyphs. The name and the measures are read from the full
 * face, not from the subset. A font that cannot be found, read or cut down throws RenderError,
 * while a missing name, cap height or bounding box gets a substitute value.
 */
#include "embedded_font.h"

#include "render_error.h"

#include <fontconfig/fontconfig.h>
#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace morvo {
namespace {

// The release function is part of the type, so a library handle is given back on every way out of
// a scope, a throw included.
template <class T, void (*destroy)(T*)>
struct Destroyer {
    void operator()(T* p) const { destroy(p); }
};
template <class T, void (*destroy)(T*)>
using Owned = std::unique_ptr<T, Destroyer<T, destroy>>;

// The file of the face fontconfig gives for Liberation Sans.
std::string font_file()
{
    const Owned<FcPattern, FcPatternDestroy> pattern(
        FcNameParse(reinterpret_cast<const FcChar8*>("Liberation Sans:style=Regular")));
    if (!pattern || !FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern))
        throw RenderError("cannot look up the font for the PDF's words");
    // Fontconfig wants both substitutions made on a pattern before it is matched.
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    // Fontconfig answers with the closest font it has, which need not be of the family asked for.
    const Owned<FcPattern, FcPatternDestroy> match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || file == nullptr)
        throw RenderError("no font is installed for the PDF's words (Liberation Sans, of fonts-liberation)");
    // The text belongs to the match, so it is copied into the returned string before the match is
    // destroyed.
    return reinterpret_cast<const char*>(file);
}

// With 2048 units to the em, 1854 units give 905.
int thousandths(double units, unsigned per_em) { return static_cast<int>(std::lround(units * 1000.0 / per_em)); }

// Reads a big-endian 16-bit number: the bytes FF 38 give -200. Going through unsigned char keeps a
// high byte from being sign-extended. The caller makes sure that both bytes exist.
std::int16_t signed_at(const char* data, unsigned offset)
{
    const auto high = static_cast<unsigned char>(data[offset]), low = static_cast<unsigned char>(data[offset + 1]);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>((high << 8) | low));
}

}  // namespace

EmbeddedFont embedded_font(const std::vector<char32_t>& characters)
{
    const std::string path = font_file();
    const Owned<hb_blob_t, hb_blob_destroy> blob(hb_blob_create_from_file_or_fail(path.c_str()));
    if (!blob)
        throw RenderError("cannot read the font " + path + " for the PDF's words");
    const Owned<hb_face_t, hb_face_destroy> face(hb_face_create(blob.get(), 0));
    // A new HarfBuzz font is scaled to the face's units per em, so its positions come in font
    // units, as thousandths() expects.
    const Owned<hb_font_t, hb_font_destroy> font(hb_font_create(face.get()));
    const unsigned per_em = hb_face_get_upem(face.get());
    // Every measure below is divided by this number.
    if (per_em == 0)
        throw RenderError("the font " + path + " for the PDF's words cannot be used");

    EmbeddedFont embedded{};
    const Owned<hb_subset_input_t, hb_subset_input_destroy> input(hb_subset_input_create_or_fail());
    if (!input)
        throw RenderError("not enough memory to embed the PDF's font");
    hb_set_t* glyph_set = hb_subset_input_glyph_set(input.get());
    for (const char32_t c : characters) {
        hb_codepoint_t glyph = 0;
        if (!hb_font_get_nominal_glyph(font.get(), c, &glyph))
            glyph = 0;
        // A character without a glyph still takes a place, so that glyphs[i] belongs to
        // characters[i]; write_words_font() relies on that order.
        embedded.glyphs.push_back(static_cast<std::uint16_t>(glyph));
        hb_set_add(glyph_set, glyph);
    }
    // The glyphs keep their numbers, which the document's map of its codes
    // to glyphs gives; the subset keeps what a PDF reader needs of the font.
    hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING);
    const Owned<hb_face_t, hb_face_destroy> subset(hb_subset_or_fail(face.get(), input.get()));
    if (!subset)
        throw RenderError("cannot cut down the font " + path + " for the PDF's words");
    const Owned<hb_blob_t, hb_blob_destroy> program(hb_face_reference_blob(subset.get()));
    unsigned size = 0;
    const char* data = hb_blob_get_data(program.get(), &size);
    if (data == nullptr || size == 0)
        throw RenderError("cannot cut down the font " + path + " for the PDF's words");
    // Copied, because the blob's bytes go when this function returns.
    embedded.program.assign(data, size);

    char name[64] = {};
    unsigned name_size = sizeof name;
    // HarfBuzz ends the name within the 64 bytes given, so a longer one arrives cut short.
    if (hb_ot_name_get_utf8(face.get(), HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &name_size, name) > 0)
        embedded.postscript_name = name;
    // A PDF name holds no blank or delimiter.
    std::string plain;
    for (const char c : embedded.postscript_name)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')
            plain += c;
    embedded.postscript_name = plain.empty() ? "LiberationSans" : plain;

    hb_font_extents_t extents{};
    hb_font_get_h_extents(font.get(), &extents);
    embedded.ascent = thousandths(extents.ascender, per_em);
    embedded.descent = thousandths(extents.descender, per_em);
    hb_position_t cap = 0;
    embedded.cap_height = hb_ot_metrics_get_position(font.get(), HB_OT_METRICS_TAG_CAP_HEIGHT, &cap) != 0
                              ? thousandths(cap, per_em)
                              : embedded.ascent;
    embedded.italic_angle = 0;
    // The bounding box of every glyph, from the font's header.
    const Owned<hb_blob_t, hb_blob_destroy> head(hb_face_reference_table(face.get(), HB_TAG('h', 'e', 'a', 'd')));
    unsigned head_size = 0;
    const char* head_data = hb_blob_get_data(head.get(), &head_size);
    // The four numbers stand at bytes 36, 38, 40 and 42, so the last one ends at byte 44. A
    // shorter or absent table takes the other branch.
    if (head_data != nullptr && head_size >= 44) {
        for (unsigned i = 0; i < 4; ++i)
            embedded.bbox[i] = thousandths(signed_at(head_data, 36 + 2 * i), per_em);
    } else {
        // One em wide, from the descent up to the ascent.
        embedded.bbox[0] = 0;
        embedded.bbox[1] = embedded.descent;
        embedded.bbox[2] = 1000;
        embedded.bbox[3] = embedded.ascent;
    }
    return embedded;
}

}  // namespace morvo
