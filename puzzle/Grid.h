// A board as plain values: its size, one kind per square, and the neighbour arithmetic.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "puzzle/Kind.h"

namespace puzzle {

// Squares are stored column by column: index = x * height + y, x from the left, y from the
// bottom. The neighbour lookups below must respect the board's edges, because index + 1 of a
// top-row square is the bottom square of the next column.
struct Grid {
    int width = 0;
    int height = 0;
    std::vector<Kind> cells;

    static Grid Filled(int width, int height, Kind kind);

    int Size() const { return width * height; }
    int Index(int x, int y) const { return x * height + y; }
    int X(int index) const { return index / height; }
    int Y(int index) const { return index % height; }
    bool Contains(int x, int y) const { return x >= 0 && x < width && y >= 0 && y < height; }

    Kind At(int x, int y) const { return cells[Index(x, y)]; }
    Kind& At(int x, int y) { return cells[Index(x, y)]; }

    std::optional<int> Above(int index) const;
    std::optional<int> Below(int index) const;
    std::optional<int> Left(int index) const;
    std::optional<int> Right(int index) const;
    // Above, below, left, right: the order in which the board lists a square's neighbours.
    std::array<std::optional<int>, 4> Adjacent(int index) const;
    // Above-left, above-right, below-left, below-right.
    std::array<std::optional<int>, 4> Diagonals(int index) const;

    // Every square of the kind, in index order.
    std::vector<int> FindAll(Kind kind) const;
    int Count(Kind kind) const;
};

}  // namespace puzzle
