// Level image pixels to board and back.
#include "puzzle/LevelCodec.h"

namespace puzzle {

namespace {

// Copies colours between a pixel buffer stored row by row and a Grid stored column by column, with
// the palette translating each one. DecodeLevel checks the dimensions, then the buffer size, then
// each colour, and last the start and end counts; the first failure ends it with a message and no
// grid. EncodeLevel does the reverse without such checks.
constexpr int64_t kMaxLevelPixels = 1 << 20;

size_t Offset(int width, int x, int y) {
    // Byte position of a pixel's red value: with width 5, pixel (2, 1) is at (1 * 5 + 2) * 4 = 28.
    // The cast widens y before the multiplication.
    return (static_cast<size_t>(y) * width + x) * 4;
}

DecodeResult Fail(std::string error) {
    return DecodeResult{std::nullopt, std::move(error)};
}

std::string CountError(int count, std::string_view kind) {
    return "level has " + std::to_string(count) + " " + std::string(kind) +
           " squares; it needs exactly one";
}

}  // namespace

Rgba RgbaPixels::At(int x, int y) const {
    const size_t at = Offset(width, x, y);
    return Rgba{rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

void RgbaPixels::Set(int x, int y, Rgba colour) {
    const size_t at = Offset(width, x, y);
    rgba[at] = colour.r;
    rgba[at + 1] = colour.g;
    rgba[at + 2] = colour.b;
    rgba[at + 3] = colour.a;
}

DecodeResult DecodeLevel(const RgbaPixels& pixels, const Palette& palette) {
    if (pixels.width <= 0 || pixels.height <= 0) {
        return Fail("level image is empty (" + std::to_string(pixels.width) + " x " +
                    std::to_string(pixels.height) + ")");
    }
    // Boards are a few dozen squares wide; the limit keeps index arithmetic in range.
    if (static_cast<int64_t>(pixels.width) * pixels.height > kMaxLevelPixels) {
        return Fail("level image of " + std::to_string(pixels.width) + " x " +
                    std::to_string(pixels.height) + " is too large for a board");
    }
    // RgbaPixels::At does no bounds check, so the buffer must have exactly this size before the
    // loop below reads it. A 5 x 7 image needs 140 bytes.
    const size_t expected = static_cast<size_t>(pixels.width) * pixels.height * 4;
    if (pixels.rgba.size() != expected) {
        return Fail("level image of " + std::to_string(pixels.width) + " x " +
                    std::to_string(pixels.height) + " has " + std::to_string(pixels.rgba.size()) +
                    " bytes of pixels, expected " + std::to_string(expected));
    }
    Grid grid = Grid::Filled(pixels.width, pixels.height, Kind::Open);
    for (int x = 0; x < grid.width; ++x) {
        for (int y = 0; y < grid.height; ++y) {
            const Rgba colour = pixels.At(x, y);
            const std::optional<Kind> kind = palette.KindOf(colour);
            if (!kind) {
                return Fail("colour " + ToString(colour) + " at pixel " + std::to_string(x) + "," +
                            std::to_string(y) + " is not in the palette");
            }
            // The designer's kinds are stored as they are; Road and WaterRoad are not turned into
            // what the game reads.
            grid.At(x, y) = *kind;
        }
    }
    const int starts = grid.Count(Kind::Start);
    // Zero and several are both refused, and the message gives the number found.
    if (starts != 1) return Fail(CountError(starts, "start"));
    const int ends = grid.Count(Kind::End);
    if (ends != 1) return Fail(CountError(ends, "end"));
    return DecodeResult{std::move(grid), {}};
}

RgbaPixels EncodeLevel(const Grid& grid, const Palette& palette) {
    RgbaPixels pixels{grid.width, grid.height,
                      std::vector<uint8_t>(static_cast<size_t>(grid.Size()) * 4)};
    for (int x = 0; x < grid.width; ++x) {
        for (int y = 0; y < grid.height; ++y) pixels.Set(x, y, palette.ColorOf(grid.At(x, y)));
    }
    return pixels;
}

}  // namespace puzzle
