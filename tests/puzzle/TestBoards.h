// Boards for the puzzle tests and benchmarks: drawn as text, or laid out at random.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "puzzle/Grid.h"
#include "puzzle/Rng.h"

namespace puzzle::fixtures {

// One character a square: S start, E end, . open, W water, G green, R red, K key, B blank,
// 1-4 secrets, = road, ~ water under a road.
inline Kind KindOfChar(char c) {
    switch (c) {
        case 'S':
            return Kind::Start;
        case 'E':
            return Kind::End;
        case '.':
            return Kind::Open;
        case 'W':
            return Kind::Water;
        case 'G':
            return Kind::Green;
        case 'R':
            return Kind::Red;
        case 'K':
            return Kind::Key;
        case 'B':
            return Kind::Blank;
        case '1':
            return Kind::Secret1;
        case '2':
            return Kind::Secret2;
        case '3':
            return Kind::Secret3;
        case '4':
            return Kind::Secret4;
        case '=':
            return Kind::Road;
        case '~':
            return Kind::WaterRoad;
    }
    throw std::invalid_argument(std::string("no kind is drawn as '") + c + "'");
}

// Rows as they look on screen: the first string is the TOP row.
inline Grid Board(const std::vector<std::string>& rows) {
    const int height = static_cast<int>(rows.size());
    const int width = static_cast<int>(rows.front().size());
    Grid grid = Grid::Filled(width, height, Kind::Open);
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) grid.At(x, height - 1 - row) = KindOfChar(rows[row][x]);
    }
    return grid;
}

// A board laid out like the generator's random boards: one start, one end, `keys` keys, the
// rest drawn from a pool weighted openWeight open (8 by default) to 1 each of green, red and
// water, and optionally 1 blank, then shuffled.
inline Grid RandomBoard(int width, int height, int keys, Rng& rng, int openWeight = 8,
                        bool withBlank = false) {
    std::vector<Kind> pool(static_cast<size_t>(openWeight), Kind::Open);
    pool.insert(pool.end(), {Kind::Green, Kind::Red, Kind::Water});
    if (withBlank) pool.push_back(Kind::Blank);
    std::vector<Kind> cells(static_cast<size_t>(keys), Kind::Key);
    const int count = width * height;
    for (int i = 0; i < count - 2 - keys; ++i) {
        cells.push_back(pool[rng.Range(0, static_cast<int>(pool.size()))]);
    }
    cells.push_back(Kind::Start);
    cells.push_back(Kind::End);
    for (int i = 0; i < count; ++i) std::swap(cells[i], cells[rng.Range(i, count)]);
    return Grid{width, height, cells};
}

}  // namespace puzzle::fixtures
