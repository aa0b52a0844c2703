// A test helper that writes level images with one thing wrong, for the level check's test on a
// broken pack. Usage, with DIR the levels folder (its palette.csv):
//   broken_level DIR text OUT ROW...            the board drawn in rows, the top row first
//   broken_level DIR swap IN OUT                start and end change places
//   broken_level DIR key-by-start IN OUT        a key moves next to the start
//   broken_level DIR idle IN OUT N              N rule squares that change no shortest road
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "puzzle/BoardText.h"
#include "puzzle/LevelCodec.h"
#include "puzzle/LevelMeasures.h"
#include "puzzle/Palette.h"

namespace {

using puzzle::Grid;
using puzzle::Kind;

std::optional<Grid> Load(const std::string& file, const puzzle::Palette& palette) {
    std::optional<engine::Image> image = engine::LoadPng(file);
    if (!image) return std::nullopt;
    return puzzle::DecodeLevel({image->width(), image->height(), image->rgba()}, palette).grid;
}

bool Save(const Grid& grid, const puzzle::Palette& palette, const std::string& file) {
    const puzzle::RgbaPixels pixels = puzzle::EncodeLevel(grid, palette);
    engine::Image image(pixels.width, pixels.height);
    image.rgba() = pixels.rgba;
    std::filesystem::remove(file);
    return engine::SavePng(image, file);
}

int Fail(const std::string& what) {
    std::fprintf(stderr, "broken_level: %s\n", what.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return Fail("usage: broken_level DIR text|swap|key-by-start|idle ...");
    const std::string dir = argv[1], mode = argv[2];
    puzzle::PaletteLoad load = puzzle::Palette::FromFile(dir + "/palette.csv");
    if (!load.palette) return Fail(load.error);
    const puzzle::Palette& palette = *load.palette;
    if (mode == "text") {
        std::optional<Grid> grid = puzzle::BoardFromText({argv + 4, argv + argc});
        if (!grid) return Fail("rows that draw no board");
        return Save(*grid, palette, argv[3]) ? 0 : Fail("cannot write " + std::string(argv[3]));
    }
    if (argc < 5) return Fail("say IN and OUT");
    std::optional<Grid> grid = Load(argv[3], palette);
    if (!grid) return Fail("cannot read " + std::string(argv[3]));
    const int start = grid->FindAll(Kind::Start).at(0), end = grid->FindAll(Kind::End).at(0);
    if (mode == "swap") {
        grid->cells[start] = Kind::End;
        grid->cells[end] = Kind::Start;
    } else if (mode == "key-by-start") {
        std::vector<int> keys = grid->FindAll(Kind::Key);
        bool moved = false;
        for (std::optional<int> n : grid->Adjacent(start)) {
            if (!moved && n && grid->cells[*n] == Kind::Open && !keys.empty()) {
                grid->cells[keys.back()] = Kind::Open;
                grid->cells[*n] = Kind::Key;
                moved = true;
            }
        }
        if (!moved) return Fail("no open square beside the start");
    } else if (mode == "idle" && argc >= 6) {
        // Red squares where they forbid nothing a short road uses, until N are placed.
        int wanted = std::stoi(argv[5]);
        const puzzle::LevelMeasures before = puzzle::MeasureLevel(*grid, false);
        for (int i = 0; i < grid->Size() && wanted > 0; ++i) {
            if (grid->cells[i] != Kind::Open) continue;
            grid->cells[i] = Kind::Red;
            const puzzle::LevelMeasures after = puzzle::MeasureLevel(*grid, false);
            const bool idle = after.solved && after.shortest == before.shortest &&
                              after.shortestRoads == before.shortestRoads &&
                              after.idleSquares.size() > before.idleSquares.size();
            if (idle) {
                --wanted;
            } else {
                grid->cells[i] = Kind::Open;
            }
        }
        if (wanted > 0) return Fail("not enough places for idle squares");
    } else {
        return Fail("unknown mode " + mode);
    }
    return Save(*grid, palette, argv[4]) ? 0 : Fail("cannot write " + std::string(argv[4]));
}
