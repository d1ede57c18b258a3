/*
 * Runs GradientPainter against a fake client area and checks the bands it fills, without any
 * window. The painter reaches the fake through the ClientArea and Canvas interfaces; BandCanvas
 * records each filled rectangle with the brush colour of that moment, and FakeClientArea counts
 * how often its size is read. The helper paint gives back the recorded bands, and rows_of turns
 * them into the final colour of each row. The tests then compare band edges, colours and read
 * counts with worked values.
 */
#include "gradient_painter.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

using namespace morvo;

namespace {

// Covers the rows from top up to but not including bottom; equal values make an empty band.
struct Band {
    int top;
    int bottom;
    Colour colour;
};

class BandCanvas : public Canvas {
public:
    void line_to(int, int) override { ++other_operations; }
    void rectangle(int, int, int, int) override { ++other_operations; }
    void ellipse(int, int, int, int) override { ++other_operations; }
    void text_out(int, int, const std::string&) override { ++other_operations; }
    void fill_rect(int x1, int y1, int x2, int y2) override
    {
        // Each band must span the full width, the 858 that client_width reports; the two numbers
        // have to change together.
        EXPECT_EQ(x1, 0);
        EXPECT_EQ(x2, 858);
        bands.push_back({y1, y2, brush.colour});
    }

    std::vector<Band> bands;
    int other_operations = 0;
};

class FakeClientArea : public ClientArea {
public:
    explicit FakeClientArea(int height) : height_(height) {}
    int client_width() const override { ++width_reads; return 858; }
    int client_height() const override { ++height_reads; return height_; }
    Canvas& canvas() override { return canvas_; }
    Colour colour_to_rgb(Colour colour) const override
    {
        // The fixed answer for system colours lets a test tell that the painter asked for the
        // resolved colour.
        return is_system_colour(colour) ? 0x123456 : colour;
    }

    const std::vector<Band>& bands() const { return canvas_.bands; }
    int other_operations() const { return canvas_.other_operations; }
    // Mutable because the const size getters count their own calls.
    mutable int width_reads = 0;
    mutable int height_reads = 0;

private:
    int height_;
    BandCanvas canvas_;
};

// Blue is the highest byte and red the lowest, so pale_blue is red 208, green 218, blue 255.
constexpr Colour blue = 0xFF0000;
constexpr Colour pale_blue = 0xFFDAD0;

// The bands painted; the gradient draws nothing but its bands.
std::vector<Band> paint(int height, Colour from = blue, Colour to = pale_blue)
{
    FakeClientArea form(height);
    GradientPainter().paint(form, from, to);
    EXPECT_EQ(form.other_operations(), 0) << "for a height of " << height;
    // Returned as a copy, since the recorded bands belong to form, which ends here.
    return form.bands();
}

// The colour each row ends up with, the later bands painting last.
std::vector<Colour> rows_of(const std::vector<Band>& bands, int height)
{
    // The filler marks rows that no band painted, and at() below throws if a band reaches outside
    // the client area.
    std::vector<Colour> rows(height, 0xDEADBEEF);
    for (const Band& band : bands)
        for (int y = band.top; y < band.bottom; ++y)
            rows.at(y) = band.colour;
    return rows;
}

TEST(Gradient, A692RowClientAreaHasBandsOfTwoAndThreeRows)
{
    const std::vector<Band> bands = paint(692);
    ASSERT_EQ(bands.size(), 256u);
    EXPECT_EQ(bands[0].top, 0);
    EXPECT_EQ(bands[0].bottom, 3);
    EXPECT_EQ(bands[1].top, 3);
    EXPECT_EQ(bands[1].bottom, 5);
    // Edges are band * height / 256 with halves rounded up: 32 * 692 / 256 is 86.5, so 87.
    EXPECT_EQ(bands[32].top, 87);
    EXPECT_EQ(bands[255].top, 689);
    EXPECT_EQ(bands[255].bottom, 692);
    int threes = 0, twos = 0;
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const int rows = bands[i].bottom - bands[i].top;
        threes += rows == 3;
        twos += rows == 2;
        if (i > 0) {
            EXPECT_EQ(bands[i].top, bands[i - 1].bottom) << i;  // no gap, no overlap
        }
    }
    // 256 bands of two rows fill 512; the other 180 rows make 180 bands one row taller.
    EXPECT_EQ(threes, 180);
    EXPECT_EQ(twos, 76);
    EXPECT_EQ(bands[0].colour, blue);
    // Band 128 lies 128/255 of the way: red 208 * 128 / 255 is 104.4 and green 218 * 128 / 255 is
    // 109.4.
    EXPECT_EQ(bands[128].colour, rgb(104, 109, 255));
    EXPECT_EQ(bands[255].colour, pale_blue);
}

struct RowCase {
    int height;
    int row;
    Colour colour;
};

class GradientRows : public testing::TestWithParam<RowCase> {};

TEST_P(GradientRows, TakeTheColourOfTheirBand)
{
    const RowCase& c = GetParam();
    EXPECT_EQ(rows_of(paint(c.height), c.height).at(c.row), c.colour);
}

// At height 1, band 127 runs from 127/256, rounded to 0, to 128/256, rounded to 1, and so takes
// the only row. At height 100, band 0 ends at 0.39, rounded to 0, and band 1 at 0.78, rounded to
// 1, so row 0 shows band 1.
INSTANTIATE_TEST_SUITE_P(Table, GradientRows,
                         testing::Values(RowCase{1, 0, rgb(104, 109, 255)},     // only band 127
                                         RowCase{100, 0, rgb(1, 1, 255)},       // band 0 is empty
                                         RowCase{256, 0, blue}, RowCase{256, 1, rgb(1, 1, 255)},
                                         RowCase{256, 128, rgb(104, 109, 255)},
                                         RowCase{256, 255, pale_blue}));

TEST(Gradient, OneRowHasOnlyBand127AndNoRowsPaintNothing)
{
    const std::vector<Band> one = paint(1);
    // Empty bands are still recorded, so the index here is the band's number.
    for (std::size_t i = 0; i < one.size(); ++i)
        EXPECT_EQ(one[i].bottom - one[i].top, i == 127 ? 1 : 0) << i;
    for (const Band& band : paint(0))
        EXPECT_EQ(band.bottom, band.top);
}

TEST(Gradient, EqualEndsGiveOneFlatColourAndFallingChannelsFadeDown)
{
    for (const Band& band : paint(300, 0x336699, 0x336699))
        EXPECT_EQ(band.colour, 0x336699u);

    const std::vector<Band> falling = paint(256, 0xFFFFFF, 0x000000);
    EXPECT_EQ(falling.front().colour, 0xFFFFFFu);
    // A falling channel subtracts its share: 255 - 128 = 127.
    EXPECT_EQ(falling[128].colour, rgb(127, 127, 127));
    EXPECT_EQ(falling.back().colour, 0x000000u);
}

TEST(Gradient, ReadsTheWidthOnceAndTheHeightForEveryBandEdge)
{
    FakeClientArea form(692);
    GradientPainter().paint(form, blue, pale_blue);
    EXPECT_EQ(form.width_reads, 1);
    // Two edges for each of 256 bands; reading the height once and keeping it would fail here.
    EXPECT_EQ(form.height_reads, 512);
}

TEST(Gradient, SystemColoursAreResolvedFirst)
{
    const std::vector<Band> bands = paint(256, system_colour_flag | 15, system_colour_flag | 15);
    EXPECT_EQ(bands.front().colour, 0x123456u);
}

}  // namespace
