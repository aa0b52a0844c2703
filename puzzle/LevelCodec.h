// Turning a level image's pixels into a board and back, through the palette.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "puzzle/Grid.h"
#include "puzzle/Palette.h"

namespace puzzle {

// 8-bit RGBA, 4 bytes a pixel. Row 0 is the BOTTOM row of the board, so pixel (x, y) is
// square (x, y); whoever reads or writes image files flips rows if the file stores them top
// down.
struct RgbaPixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    Rgba At(int x, int y) const;
    void Set(int x, int y, Rgba colour);
};

struct DecodeResult {
    std::optional<Grid> grid;
    std::string error;  // empty when grid is set
};

// Refuses an empty image, a buffer whose size does not match, a colour the palette lacks, and a
// board without exactly one start and one end: a square left out would shift every index
// after it, and the board would be built wrong without noticing.
DecodeResult DecodeLevel(const RgbaPixels& pixels, const Palette& palette);
RgbaPixels EncodeLevel(const Grid& grid, const Palette& palette);

}  // namespace puzzle
