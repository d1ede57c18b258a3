// The widths a legend and labels are placed by, against the advances of
// the fonts they are set in: Liberation Sans for the PDF's words (Helvetica's
// metrics) and Liberation Serif for "Times Roman" on paper.
#include "text_width.h"

#include <fontconfig/fontconfig.h>
#include <hb.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Face {
    std::unique_ptr<hb_blob_t, decltype(&hb_blob_destroy)> blob{nullptr, hb_blob_destroy};
    std::unique_ptr<hb_face_t, decltype(&hb_face_destroy)> face{nullptr, hb_face_destroy};
    std::unique_ptr<hb_font_t, decltype(&hb_font_destroy)> font{nullptr, hb_font_destroy};
    double per_em = 0;
};

Face face_of(const char* name)
{
    Face face;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* file = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        face.blob.reset(hb_blob_create_from_file_or_fail(reinterpret_cast<const char*>(file)));
        if (face.blob) {
            face.face.reset(hb_face_create(face.blob.get(), 0));
            face.font.reset(hb_font_create(face.face.get()));
            face.per_em = hb_face_get_upem(face.face.get());
        }
    }
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return face;
}

// The text's advance as HarfBuzz sets it, in ems.
double shaped_ems(const Face& face, const std::string& text)
{
    std::unique_ptr<hb_buffer_t, decltype(&hb_buffer_destroy)> buffer(hb_buffer_create(), hb_buffer_destroy);
    hb_buffer_add_utf8(buffer.get(), text.data(), static_cast<int>(text.size()), 0, -1);
    hb_buffer_guess_segment_properties(buffer.get());
    hb_shape(face.font.get(), buffer.get(), nullptr, 0);
    unsigned count = 0;
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), &count);
    double advance = 0;
    for (unsigned i = 0; i < count; ++i)
        advance += positions[i].x_advance;
    return advance / face.per_em;
}

TEST(TextWidth, EachPrintableAsciiCharacterHasLiberationSansAdvance)
{
    const Face sans = face_of("Liberation Sans:style=Regular");
    ASSERT_TRUE(sans.font) << "Liberation Sans is not installed";
    for (char c = ' '; c <= '~'; ++c) {
        const std::string text(1, c);
        EXPECT_NEAR(morvo::text_width_ems(text), shaped_ems(sans, text), 0.0015) << "'" << c << "'";
    }
}

// What a legend or a label writes is reckoned at least as wide as either
// font sets it, Greek letters and symbols included, so that a figure
// checked to fit its sheet does.
TEST(TextWidth, LegendTextsAreReckonedNoNarrowerThanTheyAreSet)
{
    const std::vector<std::string> texts = {
        "bedding.txt (25)", "Fold axis 118/22", "\u03c0-girdle 298/68", "Mean 296/15, \u03b195 4.2\u00b0",
        "Exponential Kamb contours (\u03c3)", "notebook.csv: S0 (12)", "Fallrichtung \u00e4\u00f6\u00fc"};
    for (const char* name : {"Liberation Sans:style=Regular", "Liberation Serif:style=Regular"}) {
        const Face face = face_of(name);
        ASSERT_TRUE(face.font) << name << " is not installed";
        for (const std::string& text : texts)
            EXPECT_GE(morvo::text_width_ems(text) + 1e-9, shaped_ems(face, text)) << name << ": " << text;
    }
    // A character of the CJK blocks is reckoned a whole em, a broken
    // sequence one character.
    EXPECT_DOUBLE_EQ(morvo::text_width_ems("\u5730"), 1.0);
    EXPECT_DOUBLE_EQ(morvo::text_width_ems("\xe5\x9c"), 0.75);
    EXPECT_DOUBLE_EQ(morvo::text_width_ems(std::string("\x80", 1)), 0.75);
}

TEST(TextWidth, DeviceUnitsAreRoundedUp)
{
    EXPECT_EQ(morvo::text_width("0", 100), 56);
    EXPECT_EQ(morvo::text_width("00", 33), 37);
    EXPECT_EQ(morvo::text_width("iii", 1000), 669);
    EXPECT_EQ(morvo::text_width("", 33), 0);
}

}  // namespace
