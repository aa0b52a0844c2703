// The level measures, each a few questions to the exact solver.
#include "puzzle/LevelMeasures.h"

#include <algorithm>

#include "puzzle/Rules.h"

namespace puzzle {

// IsRuleSquare looks through GameKind, so water under a designer's road is opened as well.
Grid RelaxedBoard(const Grid& grid) {
    Grid relaxed = grid;
    for (Kind& kind : relaxed.cells) {
        if (IsRuleSquare(kind)) kind = Kind::Open;
    }
    return relaxed;
}

bool RuleSquareMatters(const Grid& grid, int square, int steps, int64_t roads, bool* capHit,
                       int64_t nodeCap) {
    // Cleared before any return, because MeasureLevel passes the same flag for one square after
    // another.
    if (capHit) *capHit = false;
    if (square < 0 || square >= grid.Size() || !IsRuleSquare(grid.cells[square])) return false;
    Grid opened = grid;
    opened.cells[square] = Kind::Open;
    // Opening a rule square only frees squares (itself, and what it alone forbade), so every
    // shortest road of the board is still a winning road, and any road that is new passes a
    // freed square: the square matters exactly when such a road fits in the same steps (or,
    // with the roads counted to the cap, in fewer).
    const std::vector<bool> isBad = ForbiddenSquares(opened);
    std::vector<int> freed;
    // A square that another rule square still forbids on the opened board is not freed, so it is
    // left out here and below.
    if (!isBad[square]) freed.push_back(square);
    for (int f : SquaresForbiddenBy(grid, square)) {
        if (!isBad[f]) freed.push_back(f);
    }
    // Below the cap the count of roads is complete, so a road of equal length through a freed
    // square is a new one. At the cap, with steps 9, just roads of up to 8 steps count.
    const int limit = roads < kMeasureRoadCap ? steps : steps - 1;
    const Solver solver(opened, nodeCap);
    bool cut = false;
    for (int f : freed) {
        const RoadCount through = solver.CountRoadsWithinThrough(f, limit, 1);
        // One road settles the answer, even if the search through an earlier freed square was cut
        // short; capHit then stays false.
        if (through.count > 0) return true;
        cut = cut || through.capHit;
    }
    if (capHit) *capHit = cut;
    return false;
}

bool KeyOrderMatters(const Grid& grid, bool* capHit, const std::vector<int>* winningRoad,
                     int64_t nodeCap) {
    if (capHit) *capHit = false;
    std::vector<int> keys = grid.FindAll(Kind::Key);
    if (keys.size() < 2) return false;
    std::vector<int> known;
    if (winningRoad) {
        for (int square : *winningRoad) {
            if (grid.cells[square] == Kind::Key) known.push_back(square);
        }
    }
    std::vector<std::vector<int>> orders;
    // The known order is used only if that road takes all the keys. With three keys, five of the
    // six orders are then searched, the reverse first.
    if (known.size() == keys.size()) orders.emplace_back(known.rbegin(), known.rend());
    // FindAll lists the keys in ascending index order, which next_permutation needs as its start
    // to reach every order.
    do {
        if (keys != known && (orders.empty() || keys != orders.front())) orders.push_back(keys);
    } while (std::next_permutation(keys.begin(), keys.end()));
    for (const std::vector<int>& order : orders) {
        SearchRules rules;
        rules.keyOrder = order;
        const RoadSearch road = Solver(grid, nodeCap, rules).FindRoad();
        // An order cut short proves nothing either way, so the flag is set and the search goes on
        // to the next order.
        if (road.capHit) {
            if (capHit) *capHit = true;
        } else if (!road.found) {
            return true;
        }
    }
    return false;
}

int ShortestSteps(const Grid& grid, const SearchRules& rules, bool* capHit, int64_t nodeCap) {
    const RoadSearch road = Solver(grid, nodeCap, rules).ShortestRoad();
    if (capHit) *capHit = road.capHit;
    // A road found by a search that hit its cap may not be the shortest, so it is not reported.
    if (!road.found || road.capHit) return -1;
    return static_cast<int>(road.road.size()) - 1;
}

LevelMeasures MeasureLevel(const Grid& grid, bool askKeyOrder, int64_t nodeCap) {
    LevelMeasures m;
    m.keys = grid.Count(Kind::Key);
    for (int i = 0; i < grid.Size(); ++i) {
        if (IsRuleSquare(grid.cells[i])) m.ruleSquares.push_back(i);
    }
    const ShortestRoads shortest = Solver(grid, nodeCap).CountShortestRoads(kMeasureRoadCap);
    m.capHit = shortest.capHit;
    // An unsolved or unproved board keeps zeros in its figures; idleSquares is then empty because
    // no square was asked about, not because all of them matter.
    if (!shortest.found || shortest.capHit) return m;
    m.solved = true;
    m.shortest = shortest.steps;
    m.shortestRoads = shortest.count.count;
    bool cap = false;
    m.relaxedShortest = ShortestSteps(RelaxedBoard(grid), SearchRules{}, &cap, nodeCap);
    m.capHit = m.capHit || cap;
    m.detour = m.relaxedShortest >= 0 ? m.shortest - m.relaxedShortest : 0;
    for (int square : m.ruleSquares) {
        // A square whose search hit the cap also lands in idleSquares; capHit tells that the list
        // is not proved.
        if (!RuleSquareMatters(grid, square, m.shortest, m.shortestRoads, &cap, nodeCap)) {
            m.idleSquares.push_back(square);
        }
        m.capHit = m.capHit || cap;
    }
    if (askKeyOrder) {
        const std::vector<int>* known =
            shortest.count.roads.empty() ? nullptr : &shortest.count.roads.front();
        // This search keeps its own smaller default cap instead of nodeCap, and its own flag, so
        // an unproved order leaves capHit alone.
        m.keyOrderMatters = KeyOrderMatters(grid, &m.keyOrderCapHit, known);
    }
    // With a shortest road of 12 steps, 8 on the relaxed board, and one of three rule squares
    // idle, this is 4 + 2 = 6.
    m.difficulty = m.detour + m.Mattering();
    return m;
}

}  // namespace puzzle
