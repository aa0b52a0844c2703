// Forbidden squares and road judgement.
#include "puzzle/Rules.h"

#include <algorithm>

namespace puzzle {

// Turns the rule squares of a board into forbidden squares and judges a road against them. Each
// rule square yields the open-ground neighbours it forbids; MarkForbidden gathers these over the
// whole grid into one flag per square, and JudgeRoad takes those flags with a road. The flags are
// a snapshot, so they must be computed again after the grid changes. Nothing here keeps state
// between calls.
std::vector<int> SquaresForbiddenBy(const Grid& grid, int index) {
    std::vector<int> forbidden;
    auto consider = [&](std::optional<int> neighbour) {
        if (neighbour && IsOpenGround(grid.cells[*neighbour])) forbidden.push_back(*neighbour);
    };
    switch (GameKind(grid.cells[index])) {
        case Kind::Red:
            consider(grid.Above(index));
            consider(grid.Below(index));
            break;
        case Kind::Green:
            consider(grid.Left(index));
            consider(grid.Right(index));
            break;
        case Kind::Water:
            for (std::optional<int> diagonal : grid.Diagonals(index)) consider(diagonal);
            break;
        default:
            break;
    }
    return forbidden;
}

void MarkForbidden(const Grid& grid, std::vector<bool>& isBad) {
    // Resizing gives false only to squares it adds, so flags already set by the caller survive.
    isBad.resize(static_cast<size_t>(grid.Size()), false);
    for (int i = 0; i < grid.Size(); ++i) {
        for (int forbidden : SquaresForbiddenBy(grid, i)) isBad[forbidden] = true;
    }
}

std::vector<bool> ForbiddenSquares(const Grid& grid) {
    std::vector<bool> isBad;
    MarkForbidden(grid, isBad);
    return isBad;
}

std::string_view VerdictName(RoadVerdict verdict) {
    switch (verdict) {
        case RoadVerdict::Win:
            return "win";
        case RoadVerdict::Mistake:
            return "mistake";
        case RoadVerdict::ForgotKey:
            return "forgot key";
        case RoadVerdict::NotFinished:
            return "not finished";
        case RoadVerdict::Invalid:
            return "invalid";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "unknown";
}

// A road of just the start square passes, since the loop then has nothing to check.
bool IsConnectedRoad(const Grid& grid, std::span<const int> road) {
    if (road.empty()) return false;
    const int size = grid.Size();
    if (road[0] < 0 || road[0] >= size || grid.cells[road[0]] != Kind::Start) return false;
    std::vector<bool> seen(static_cast<size_t>(size), false);
    seen[road[0]] = true;
    for (size_t i = 1; i < road.size(); ++i) {
        const int square = road[i];
        // The range tests must come first, because they guard the lookups in seen and in the
        // grid's cells.
        if (square < 0 || square >= size || seen[square]) return false;
        const Kind kind = grid.cells[square];
        if (!IsEnterable(kind)) return false;
        // In a road of five squares the end is accepted only at i = 4.
        if (kind == Kind::End && i + 1 != road.size()) return false;
        const auto adjacent = grid.Adjacent(road[i - 1]);
        // A neighbour missing at the board's edge is an empty optional, which never equals a
        // square.
        if (std::find(adjacent.begin(), adjacent.end(), square) == adjacent.end()) return false;
        seen[square] = true;
    }
    return true;
}

int CountForbiddenOnRoad(std::span<const int> road, const std::vector<bool>& isBad) {
    int count = 0;
    for (int square : road) {
        // Squares outside isBad count as not forbidden, so an empty isBad gives 0.
        if (square >= 0 && static_cast<size_t>(square) < isBad.size() && isBad[square]) ++count;
    }
    return count;
}

namespace {

bool OnBoard(const Grid& grid, int square) {
    return square >= 0 && square < grid.Size();
}

}  // namespace

// Flags are kept per square, so passing one key twice cannot stand in for another; a board without
// keys gives true.
bool CollectsAllKeys(const Grid& grid, std::span<const int> road) {
    std::vector<bool> collected(static_cast<size_t>(grid.Size()), false);
    for (int square : road) {
        if (OnBoard(grid, square) && grid.cells[square] == Kind::Key) collected[square] = true;
    }
    for (int key : grid.FindAll(Kind::Key)) {
        if (!collected[key]) return false;
    }
    return true;
}

bool EndsOnEnd(const Grid& grid, std::span<const int> road) {
    return !road.empty() && OnBoard(grid, road.back()) && grid.cells[road.back()] == Kind::End;
}

// The order of tests decides the verdict when several apply: an unfinished road that also lacks a
// key is NotFinished, not ForgotKey.
RoadVerdict JudgeRoad(const Grid& grid, const std::vector<bool>& isBad, std::span<const int> road) {
    if (!IsConnectedRoad(grid, road)) return RoadVerdict::Invalid;
    if (CountForbiddenOnRoad(road, isBad) > 0) return RoadVerdict::Mistake;
    if (!EndsOnEnd(grid, road)) return RoadVerdict::NotFinished;
    if (!CollectsAllKeys(grid, road)) return RoadVerdict::ForgotKey;
    return RoadVerdict::Win;
}

// Takes the kind as an argument and never reads the grid's cells, so neighbours are listed
// whatever they hold.
std::vector<int> SquaresRuleWouldReach(const Grid& grid, int index, Kind kind) {
    std::vector<int> reached;
    auto add = [&](std::optional<int> neighbour) {
        if (neighbour) reached.push_back(*neighbour);
    };
    switch (GameKind(kind)) {
        case Kind::Red:
            add(grid.Above(index));
            add(grid.Below(index));
            break;
        case Kind::Green:
            add(grid.Left(index));
            add(grid.Right(index));
            break;
        case Kind::Water:
            for (std::optional<int> diagonal : grid.Diagonals(index)) add(diagonal);
            break;
        default:
            break;
    }
    return reached;
}

}  // namespace puzzle
