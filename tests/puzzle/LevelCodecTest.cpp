// Level images to boards and back.
#include <gtest/gtest.h>

#include "TestBoards.h"
#include "puzzle/LevelCodec.h"

namespace puzzle {
namespace {

using fixtures::Board;

// Turns boards into RGBA pixels and back with the palette from the content directory. SetUp has to
// load the palette first, since both directions look colours up in it. The tests encode boards
// drawn as text, damage some of the images, and decode them; decoding gives either a grid or an
// error text that says what is wrong.
class LevelCodecTest : public ::testing::Test {
protected:
    void SetUp() override {
        PaletteLoad load = Palette::FromFile(TG_CONTENT_DIR "/levels/palette.csv");
        // Checked before the move below, because dereferencing an empty optional is undefined. A
        // failure here also keeps the test body from running.
        ASSERT_TRUE(load.palette) << load.error;
        palette.emplace(std::move(*load.palette));
    }

    RgbaPixels Pixels(const Grid& grid) const { return EncodeLevel(grid, *palette); }

    std::optional<Palette> palette;
};

TEST_F(LevelCodecTest, EveryKindSurvivesARoundTrip) {
    // The three rows hold all 14 kinds, with plain open squares filling the rest.
    const Grid grid = Board({"S.WGRK", "B1234E", "=~...."});
    const RgbaPixels pixels = Pixels(grid);
    EXPECT_EQ(pixels.width, 6);
    EXPECT_EQ(pixels.height, 3);
    EXPECT_EQ(pixels.rgba.size(), 6u * 3u * 4u);
    const DecodeResult decoded = DecodeLevel(pixels, *palette);
    ASSERT_TRUE(decoded.grid) << decoded.error;
    EXPECT_EQ(decoded.grid->width, 6);
    EXPECT_EQ(decoded.grid->height, 3);
    EXPECT_EQ(decoded.grid->cells, grid.cells);
}

TEST_F(LevelCodecTest, PixelRowZeroIsTheBottomRowOfTheBoard) {
    // Bytes written by hand: 2 x 2, bottom row first.
    RgbaPixels pixels{2, 2, {}};
    // Writing the bytes without the encoder matters: if encoder and decoder both flipped the rows,
    // a round trip would still pass. The pixels fill (0,0), (1,0), (0,1), (1,1) in that order.
    for (Kind kind : {Kind::Start, Kind::Open, Kind::Key, Kind::End}) {
        const Rgba c = palette->ColorOf(kind);
        for (uint8_t channel : {c.r, c.g, c.b, c.a}) pixels.rgba.push_back(channel);
    }
    const DecodeResult decoded = DecodeLevel(pixels, *palette);
    ASSERT_TRUE(decoded.grid) << decoded.error;
    EXPECT_EQ(decoded.grid->At(0, 0), Kind::Start);
    EXPECT_EQ(decoded.grid->At(1, 0), Kind::Open);
    EXPECT_EQ(decoded.grid->At(0, 1), Kind::Key);
    EXPECT_EQ(decoded.grid->At(1, 1), Kind::End);
}

TEST_F(LevelCodecTest, RefusesImagesThatWouldBuildAWrongBoard) {
    RgbaPixels unknown = Pixels(Board({"S..", "..E"}));
    // This overwrites the end square, yet the expected error names the colour, so colours are
    // checked before starts and ends are counted.
    unknown.Set(2, 0, Rgba{12, 34, 56, 255});
    RgbaPixels almostBlack = Pixels(Board({"S..", "..E"}));
    // All four channels must match exactly; a near colour is not rounded to a known one.
    almostBlack.Set(1, 1, Rgba{0, 0, 0, 254});
    RgbaPixels truncated = Pixels(Board({"SE"}));
    // Two pixels need 2 * 1 * 4 = 8 bytes, and this leaves 7.
    truncated.rgba.pop_back();

    struct Case {
        const char* what;
        RgbaPixels pixels;
        std::string error;
    };
    const Case cases[] = {
        {"unknown colour", unknown, "colour 12,34,56,255 at pixel 2,0 is not in the palette"},
        {"colour off by one in alpha", almostBlack,
         "colour 0,0,0,254 at pixel 1,1 is not in the palette"},
        {"two starts", Pixels(Board({"S.S", "..E"})),
         "level has 2 start squares; it needs exactly one"},
        {"no end", Pixels(Board({"S..", "..."})), "level has 0 end squares; it needs exactly one"},
        {"two ends", Pixels(Board({"SEE"})), "level has 2 end squares; it needs exactly one"},
        {"no start", Pixels(Board({"..E"})), "level has 0 start squares; it needs exactly one"},
        {"empty", RgbaPixels{}, "level image is empty (0 x 0)"},
        {"short pixel buffer", truncated, "level image of 2 x 1 has 7 bytes of pixels, expected 8"},
    };
    for (const Case& c : cases) {
        const DecodeResult decoded = DecodeLevel(c.pixels, *palette);
        EXPECT_FALSE(decoded.grid) << c.what;
        EXPECT_EQ(decoded.error, c.error) << c.what;
    }
}

}  // namespace
}  // namespace puzzle
