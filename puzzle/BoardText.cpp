// Drawing boards as text and describing a level.
#include "puzzle/BoardText.h"

#include <cstdio>

#include "puzzle/PackBuilder.h"
#include "puzzle/Solver.h"
#include "puzzle/Walker.h"

namespace puzzle {

namespace {

// Converts boards to text and back through one character table, and writes a report on a level.
// KindFromChar searches the table that KindChar indexes, so the characters must follow the order
// of Kind and stay distinct, or reading back would give another kind. DescribeBoard draws the
// solver's shortest road with BoardToText, then adds the road count and the walker's result.
constexpr char kChars[kKindCount] = {'S', 'E', '.', 'W', 'G', 'R', 'K',
                                     'B', '1', '2', '3', '4', '=', '~'};

}  // namespace

char KindChar(Kind kind) {
    return kChars[static_cast<size_t>(kind)];
}

std::optional<Kind> KindFromChar(char c) {
    for (Kind kind : kAllKinds) {
        if (KindChar(kind) == c) return kind;
    }
    return std::nullopt;
}

std::string BoardToText(const Grid& grid, const std::vector<int>& road) {
    std::vector<bool> onRoad(static_cast<size_t>(grid.Size()), false);
    // The first and last road squares are skipped, so start and end keep their letters. Writing i
    // + 1 < size instead of i < size - 1 keeps an empty road from wrapping the unsigned size.
    for (size_t i = 1; i + 1 < road.size(); ++i) {
        if (road[i] >= 0 && road[i] < grid.Size()) onRoad[road[i]] = true;
    }
    std::string text;
    // y counts from the bottom, so the highest y goes first to put the top row on the first line.
    for (int y = grid.height - 1; y >= 0; --y) {
        for (int x = 0; x < grid.width; ++x) {
            // Keys and secrets stay visible on the road: they are what the road is for.
            const Kind kind = grid.At(x, y);
            const bool plain = kind == Kind::Open || kind == Kind::Road || kind == Kind::Blank;
            text += onRoad[grid.Index(x, y)] && plain ? '*' : KindChar(kind);
        }
        text += '\n';
    }
    return text;
}

std::optional<Grid> BoardFromText(const std::vector<std::string>& rows) {
    if (rows.empty() || rows.front().empty()) return std::nullopt;
    const int height = static_cast<int>(rows.size());
    const int width = static_cast<int>(rows.front().size());
    Grid grid = Grid::Filled(width, height, Kind::Open);
    for (int row = 0; row < height; ++row) {
        // Width comes from the first row; a longer or shorter row is refused before its characters
        // are read.
        if (static_cast<int>(rows[row].size()) != width) return std::nullopt;
        for (int x = 0; x < width; ++x) {
            const std::optional<Kind> kind = KindFromChar(rows[row][x]);
            if (!kind) return std::nullopt;
            // Undoes the flip of BoardToText: with 7 rows, text row 0 lands on y = 6 and row 6 on
            // y = 0.
            grid.At(x, height - 1 - row) = *kind;
        }
    }
    return grid;
}

std::string DescribeBoard(const Grid& grid, int walks, long long maxRoads) {
    const Solver solver(grid, kPackSolverCap);
    const RoadSearch shortest = solver.ShortestRoad();
    std::string text = std::to_string(grid.width) + "x" + std::to_string(grid.height) + ", " +
                       std::to_string(grid.Count(Kind::Key)) + " keys\n";
    text += BoardToText(grid, shortest.road);
    if (shortest.found) {
        // The road lists its squares with the start included, so 12 squares are 11 steps.
        text += "shortest road: " + std::to_string(shortest.road.size() - 1) + " steps" +
                (shortest.capHit ? " (solver cap reached: maybe not the shortest)" : "") + "\n";
    } else {
        text += shortest.capHit ? "shortest road: unknown, the solver reached its cap\n"
                                : "shortest road: none, the board cannot be won\n";
    }
    const RoadCount count = solver.CountRoads(maxRoads);
    // A count cut off by maxRoads or by the solver's cap is only a lower bound.
    text += "winning roads: " + std::string(count.reachedMax || count.capHit ? "at least " : "") +
            std::to_string(count.count) + "\n";
    // The fixed seed makes the walker's figures repeat for the same board and number of walks.
    Rng rng(kMeasureSeed);
    const std::optional<WinRateResult> rate = WinRate(grid, walks, rng);
    char line[96];
    if (rate) {
        std::snprintf(line, sizeof line, "walker: %d wins in %d walks, %.2f%%\n", rate->wins,
                      rate->attempts, rate->winPercentage);
    } else {
        std::snprintf(line, sizeof line, "walker: not tested, the board has no start or end\n");
    }
    text += line;
    return text;
}

}  // namespace puzzle
