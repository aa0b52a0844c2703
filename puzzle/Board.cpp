// The moves on a level in play.
#include "puzzle/Board.h"

#include <algorithm>
#include <utility>

namespace puzzle {

Board Board::Of(Grid grid) {
    Board board;
    // The grid is read here before the next line moves it away; the other way round the rules
    // would be read from a moved-from grid.
    board.forbidden = ForbiddenSquares(grid);
    board.grid = std::move(grid);
    return board;
}

bool Board::OnRoad(int square) const {
    return std::find(road.begin(), road.end(), square) != road.end();
}

std::optional<int> Board::Last() const {
    if (road.empty()) return std::nullopt;
    return road.back();
}

void Board::Extend(int square) {
    road.push_back(square);
}

void Board::TakeBackLast() {
    if (!road.empty()) road.pop_back();
}

void Board::Remove(int square) {
    auto it = std::find(road.begin(), road.end(), square);
    if (it != road.end()) road.erase(it);
}

// Squares 3, 4, 5, 6 cut back to 4 leave 3, 4 and return 5, 6; cutting back to the last square
// returns nothing.
std::vector<int> Board::CutBackTo(int square) {
    auto it = std::find(road.begin(), road.end(), square);
    if (it == road.end()) return {};
    std::vector<int> cut(it + 1, road.end());
    road.erase(it + 1, road.end());
    return cut;
}

}  // namespace puzzle
