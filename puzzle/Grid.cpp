// Neighbour arithmetic and scans of a board.
#include "puzzle/Grid.h"

#include <algorithm>

namespace puzzle {

// Creates boards, steps between squares and scans the cells. Each step checks the row or column
// first and gives nullopt at the edge, since plain index arithmetic would run into the next column
// or off the board. Adjacent and Diagonals are built from these four steps and keep an empty entry
// for each missing neighbour, so positions in their arrays stay fixed.
Grid Grid::Filled(int width, int height, Kind kind) {
    return Grid{width, height, std::vector<Kind>(static_cast<size_t>(width * height), kind)};
}

std::optional<int> Grid::Above(int index) const {
    if (Y(index) + 1 < height) return index + 1;
    return std::nullopt;
}

std::optional<int> Grid::Below(int index) const {
    if (Y(index) >= 1) return index - 1;
    return std::nullopt;
}

std::optional<int> Grid::Left(int index) const {
    if (X(index) >= 1) return index - height;
    return std::nullopt;
}

std::optional<int> Grid::Right(int index) const {
    if (X(index) + 1 < width) return index + height;
    return std::nullopt;
}

std::array<std::optional<int>, 4> Grid::Adjacent(int index) const {
    return {Above(index), Below(index), Left(index), Right(index)};
}

std::array<std::optional<int>, 4> Grid::Diagonals(int index) const {
    // A diagonal is a step sideways and then up or down; without the sideways square both
    // diagonals on that side are empty.
    const std::optional<int> left = Left(index);
    const std::optional<int> right = Right(index);
    return {left ? Above(*left) : std::nullopt, right ? Above(*right) : std::nullopt,
            left ? Below(*left) : std::nullopt, right ? Below(*right) : std::nullopt};
}

std::vector<int> Grid::FindAll(Kind kind) const {
    std::vector<int> found;
    for (int i = 0; i < Size(); ++i) {
        if (cells[i] == kind) found.push_back(i);
    }
    return found;
}

int Grid::Count(Kind kind) const {
    return static_cast<int>(std::count(cells.begin(), cells.end(), kind));
}

}  // namespace puzzle
