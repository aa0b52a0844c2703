// The exact solver, checked against enumerating every road on small boards.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "TestBoards.h"
#include "puzzle/Rules.h"
#include "puzzle/Solver.h"
#include "puzzle/Walker.h"

namespace puzzle {
namespace {

using fixtures::Board;

// Every winning road, found by extending roads one square at a time and asking the judge.
struct Enumeration {
    std::vector<std::vector<int>> wins;
};

void Extend(const Grid& grid, const std::vector<bool>& isBad, std::vector<int>& road,
            Enumeration& out) {
    for (std::optional<int> next : grid.Adjacent(road.back())) {
        if (!next) continue;
        road.push_back(*next);
        switch (JudgeRoad(grid, isBad, road)) {
            case RoadVerdict::Win:
                out.wins.push_back(road);
                break;
            case RoadVerdict::NotFinished:
                Extend(grid, isBad, road, out);
                break;
            default:
                break;  // no longer part of any winning road
        }
        road.pop_back();
    }
}

Enumeration EnumerateWins(const Grid& grid) {
    Enumeration out;
    const std::vector<bool> isBad = ForbiddenSquares(grid);
    std::vector<int> road = {grid.FindAll(Kind::Start).front()};
    Extend(grid, isBad, road, out);
    return out;
}

void ExpectWinningRoad(const Grid& grid, const RoadSearch& search) {
    ASSERT_TRUE(search.found);
    EXPECT_EQ(JudgeRoad(grid, ForbiddenSquares(grid), search.road), RoadVerdict::Win);
}

TEST(Solver, AgreesWithEnumeratingEveryRoadOnSmallBoards) {
    Rng layout(77);
    int solvable = 0, unsolvable = 0;
    for (int board = 0; board < 300; ++board) {
        const int width = 3 + board % 3;
        const int height = 3 + (board / 3) % 2;
        // Every other board mostly open, where roads are many and pockets rare.
        const int openWeight = board % 2 == 0 ? 8 : 30;
        const Grid grid = fixtures::RandomBoard(width, height, board % 4, layout, openWeight,
                                                /*withBlank=*/true);
        SCOPED_TRACE(::testing::Message() << "board " << board);
        const Enumeration all = EnumerateWins(grid);
        const Solver solver(grid);

        const RoadSearch any = solver.FindRoad();
        EXPECT_FALSE(any.capHit);
        ASSERT_EQ(any.found, !all.wins.empty());
        const RoadCount count = solver.CountRoads(1'000'000);
        EXPECT_EQ(count.count, static_cast<int64_t>(all.wins.size()));
        EXPECT_FALSE(count.reachedMax || count.capHit);
        const RoadSearch shortest = solver.ShortestRoad();
        EXPECT_EQ(shortest.found, any.found);

        std::set<int> onSomeRoad;
        size_t fewest = SIZE_MAX;
        for (const auto& road : all.wins) {
            onSomeRoad.insert(road.begin(), road.end());
            fewest = std::min(fewest, road.size());
        }
        for (int square = 0; square < grid.Size(); ++square) {
            const RoadSearch through = solver.FindRoadThrough(square);
            EXPECT_EQ(through.found, onSomeRoad.count(square) == 1) << "square " << square;
            if (through.found) {
                ExpectWinningRoad(grid, through);
                EXPECT_NE(std::find(through.road.begin(), through.road.end(), square),
                          through.road.end());
            }
            // The shortest road through the square is the shortest enumerated one passing it.
            size_t fewestThrough = SIZE_MAX;
            for (const auto& road : all.wins) {
                if (std::find(road.begin(), road.end(), square) != road.end()) {
                    fewestThrough = std::min(fewestThrough, road.size());
                }
            }
            const RoadSearch shortestThrough = solver.ShortestRoadThrough(square);
            ASSERT_EQ(shortestThrough.found, fewestThrough != SIZE_MAX) << "square " << square;
            if (shortestThrough.found) {
                ExpectWinningRoad(grid, shortestThrough);
                EXPECT_EQ(shortestThrough.road.size(), fewestThrough) << "square " << square;
            }
        }
        if (all.wins.empty()) {
            ++unsolvable;
            continue;
        }
        ++solvable;
        ExpectWinningRoad(grid, any);
        ExpectWinningRoad(grid, shortest);
        EXPECT_EQ(shortest.road.size(), fewest);
    }
    // Both answers must have been exercised for the comparison to mean something.
    EXPECT_GT(solvable, 50);
    EXPECT_GT(unsolvable, 50);
}

// Boards big enough for the shortest-road search to deepen its limit several times and to meet
// positions again, where what it learnt about them must hold.
TEST(Solver, ShortestRoadsAgreeWithEnumerationOnMediumBoards) {
    Rng layout(31);
    int deepened = 0;
    for (int board = 0; board < 400; ++board) {
        const Grid grid = fixtures::RandomBoard(5, 4, 2 + board % 3, layout, 20);
        SCOPED_TRACE(::testing::Message() << "board " << board);
        const Enumeration all = EnumerateWins(grid);
        const Solver solver(grid);
        const RoadSearch any = solver.FindRoad();
        const RoadSearch shortest = solver.ShortestRoad();
        ASSERT_EQ(shortest.found, !all.wins.empty());
        if (all.wins.empty()) continue;
        size_t fewest = SIZE_MAX;
        for (const auto& road : all.wins) fewest = std::min(fewest, road.size());
        ExpectWinningRoad(grid, shortest);
        EXPECT_EQ(shortest.road.size(), fewest);
        deepened += any.road.size() > fewest;
    }
    EXPECT_GT(deepened, 10);
}

// Every road from the start to an end over squares the given rules leave free, keys or not.
std::vector<std::vector<int>> EnumerateFinishedRoads(const Grid& grid, const SearchRules& rules) {
    std::vector<bool> isBad(static_cast<size_t>(grid.Size()), false);
    for (int i = 0; i < grid.Size(); ++i) {
        const Kind kind = grid.cells[i];
        if ((kind == Kind::Red && rules.obeyRed) || (kind == Kind::Green && rules.obeyGreen) ||
            (kind == Kind::Water && rules.obeyWater)) {
            for (int f : SquaresForbiddenBy(grid, i)) isBad[f] = true;
        }
    }
    std::vector<std::vector<int>> out;
    std::vector<int> road = {grid.FindAll(Kind::Start).back()};
    std::vector<bool> on(static_cast<size_t>(grid.Size()), false);
    on[road[0]] = true;
    auto extend = [&](auto&& self) -> void {
        for (std::optional<int> next : grid.Adjacent(road.back())) {
            if (!next || on[*next] || !IsEnterable(grid.cells[*next]) || isBad[*next]) continue;
            road.push_back(*next);
            if (grid.cells[*next] == Kind::End) {
                out.push_back(road);
            } else {
                on[*next] = true;
                self(self);
                on[*next] = false;
            }
            road.pop_back();
        }
    };
    extend(extend);
    return out;
}

std::vector<int> KeysInOrder(const Grid& grid, const std::vector<int>& road) {
    std::vector<int> keys;
    for (int s : road) {
        if (grid.cells[s] == Kind::Key) keys.push_back(s);
    }
    return keys;
}

TEST(Solver, CountsOfShortAndShortestRoadsAgreeWithEnumeration) {
    Rng layout(123);
    int several = 0;
    for (int board = 0; board < 300; ++board) {
        const Grid grid = fixtures::RandomBoard(3 + board % 3, 4, board % 3, layout, 12);
        SCOPED_TRACE(::testing::Message() << "board " << board);
        const Enumeration all = EnumerateWins(grid);
        const Solver solver(grid);
        const ShortestRoads shortest = solver.CountShortestRoads(1000);
        ASSERT_FALSE(shortest.capHit);
        ASSERT_EQ(shortest.found, !all.wins.empty());
        if (all.wins.empty()) continue;
        std::map<int, int64_t> byLength;
        for (const auto& road : all.wins) ++byLength[static_cast<int>(road.size()) - 1];
        EXPECT_EQ(shortest.steps, byLength.begin()->first);
        EXPECT_EQ(shortest.count.count, byLength.begin()->second);
        several += shortest.count.count > 1;
        for (const auto& road : shortest.count.roads) {
            EXPECT_EQ(JudgeRoad(grid, ForbiddenSquares(grid), road), RoadVerdict::Win);
            EXPECT_EQ(static_cast<int>(road.size()) - 1, shortest.steps);
        }
        // Roads within a few steps more than the shortest, and a maximum that stops the count.
        const int within = shortest.steps + 2;
        int64_t expected = 0;
        for (auto [steps, n] : byLength) expected += steps <= within ? n : 0;
        EXPECT_EQ(solver.CountRoadsWithin(within, 1000).count, expected);
        const RoadCount two = solver.CountRoadsWithin(within, 2);
        EXPECT_EQ(two.count, std::min<int64_t>(expected, 2));
        EXPECT_EQ(two.reachedMax, expected >= 2);
        EXPECT_EQ(solver.CountRoadsWithin(shortest.steps - 1, 10).count, 0);
    }
    EXPECT_GT(several, 30);
}

TEST(Solver, IgnoredRulesAndKeyOrdersAgreeWithEnumeration) {
    Rng layout(9);
    int orderFails = 0, ignoringShortens = 0;
    for (int board = 0; board < 250; ++board) {
        const Grid grid = fixtures::RandomBoard(4, 3 + board % 2, 1 + board % 3, layout, 6);
        SCOPED_TRACE(::testing::Message() << "board " << board);
        const RoadSearch plain = Solver(grid).ShortestRoad();
        for (int ignore = 0; ignore < 5; ++ignore) {
            SearchRules rules;
            rules.obeyRed = ignore != 0;
            rules.obeyGreen = ignore != 1;
            rules.obeyWater = ignore != 2;
            rules.needKeys = ignore != 3;
            size_t fewest = SIZE_MAX;
            for (const auto& road : EnumerateFinishedRoads(grid, rules)) {
                if (!rules.needKeys || CollectsAllKeys(grid, road)) {
                    fewest = std::min(fewest, road.size());
                }
            }
            const RoadSearch shortest = Solver(grid, Solver::kDefaultNodeCap, rules).ShortestRoad();
            ASSERT_EQ(shortest.found, fewest != SIZE_MAX) << "ignoring " << ignore;
            if (shortest.found) {
                EXPECT_EQ(shortest.road.size(), fewest) << "ignoring " << ignore;
                ignoringShortens += plain.found && fewest < plain.road.size();
            }
        }
        // Each order of the keys: a road exists exactly when an enumerated one takes them so.
        std::vector<int> order = grid.FindAll(Kind::Key);
        const auto roads = EnumerateFinishedRoads(grid, SearchRules{});
        do {
            bool exists = false;
            for (const auto& road : roads) exists = exists || KeysInOrder(grid, road) == order;
            SearchRules rules;
            rules.keyOrder = order;
            const RoadSearch found = Solver(grid, Solver::kDefaultNodeCap, rules).FindRoad();
            ASSERT_EQ(found.found, exists);
            if (found.found) {
                EXPECT_EQ(KeysInOrder(grid, found.road), order);
            }
            orderFails += !exists;
        } while (std::next_permutation(order.begin(), order.end()));
    }
    EXPECT_GT(orderFails, 50);
    EXPECT_GT(ignoringShortens, 20);
}

TEST(Solver, ShortestRoadTakesTheDetourThatTheKeysForce) {
    // The direct way along the bottom misses the key; a winning road must climb to it first.
    const Grid grid = Board({"K..", "...", "S.E"});
    const RoadSearch shortest = Solver(grid).ShortestRoad();
    ExpectWinningRoad(grid, shortest);
    EXPECT_EQ(shortest.road.size(), 7u);
    // A road can't touch the key and come back the same way: the dead end makes it unsolvable.
    const Grid deadEnd = Board({"RKR", "R.R", "S.E"});
    EXPECT_FALSE(Solver(deadEnd).FindRoad().found);
    EXPECT_FALSE(Solver(deadEnd).ShortestRoad().capHit);
}

// The shortest-road count bounds a road by each key's neighbours: it steps in from one and out
// by another, the first reached from the head and the second joined to the end over squares
// still free. Keys beside the start, beside an end, in a corner, walled on two sides, and side
// by side.
TEST(Solver, ShortestRoadsPastAKeysNeighboursAgreeWithEnumeration) {
    const std::vector<std::vector<std::string>> boards = {
        {"E....", ".....", "G.K.G", ".....", "....S"},  // passed only from below to above
        {"....E", "G.K.G", ".....", "S...."},          // the far side first, then back up
        {"SK..", "....", "...E"},                      // the start beside the key
        {"...E", "..BK", "....", "S..."},              // the key beside the end
        {"K...", "....", "S..E"},                      // a corner: one way in, one way out
        {"..KK.", ".....", "S...E"},                   // two keys side by side
        {"E.K..", ".....", "..S.E"},                   // two ends, of either colour
        {"R.K..", "R....", "..R..", "S...E"},          // a key the first steps can wall off
        {"W.K.W", ".....", "..S..", "..E.."},          // the end between start and key
    };
    for (const auto& rows : boards) {
        const Grid grid = Board(rows);
        SCOPED_TRACE(::testing::Message() << rows.front() << " ...");
        const Enumeration all = EnumerateWins(grid);
        ASSERT_FALSE(all.wins.empty());
        std::map<int, int64_t> byLength;
        for (const auto& road : all.wins) ++byLength[static_cast<int>(road.size()) - 1];
        const ShortestRoads shortest = Solver(grid).CountShortestRoads(1000);
        ASSERT_TRUE(shortest.found);
        EXPECT_FALSE(shortest.capHit);
        EXPECT_EQ(shortest.steps, byLength.begin()->first);
        EXPECT_EQ(shortest.count.count, byLength.begin()->second);
        std::set<std::vector<int>> kept;
        for (const auto& road : shortest.count.roads) {
            EXPECT_EQ(JudgeRoad(grid, ForbiddenSquares(grid), road), RoadVerdict::Win);
            EXPECT_EQ(static_cast<int>(road.size()) - 1, shortest.steps);
            EXPECT_TRUE(kept.insert(road).second) << "a road kept twice";
        }
        EXPECT_EQ(kept.size(), std::min<size_t>(16, static_cast<size_t>(shortest.count.count)));
    }
}

TEST(Solver, CountsStopAtTheRequestedNumber) {
    const Grid open = Grid::Filled(4, 4, Kind::Open);
    Grid grid = open;
    grid.At(0, 0) = Kind::Start;
    grid.At(3, 3) = Kind::End;
    const RoadCount all = Solver(grid).CountRoads(1'000'000);
    ASSERT_FALSE(all.reachedMax || all.capHit);
    EXPECT_EQ(all.count, static_cast<int64_t>(EnumerateWins(grid).wins.size()));
    const RoadCount some = Solver(grid).CountRoads(5);
    EXPECT_EQ(some.count, 5);
    EXPECT_TRUE(some.reachedMax);
}

TEST(Solver, TheNodeCapStopsASearchAndSaysSo) {
    // An open board where every road must cover a far corner key: many roads to try.
    Grid grid = Grid::Filled(14, 20, Kind::Open);
    grid.At(0, 0) = Kind::Start;
    grid.At(13, 19) = Kind::End;
    grid.At(13, 0) = Kind::Key;
    grid.At(0, 19) = Kind::Key;
    const RoadCount count = Solver(grid, 1000).CountRoads(INT64_MAX);
    EXPECT_TRUE(count.capHit);
    EXPECT_LE(count.nodes, 1001);

    // A start walled in except into a region that can never reach the end.
    const Grid walled = Board({"....G.E", "....G..", "S...G.."});
    const RoadSearch none = Solver(walled, 50).FindRoad();
    EXPECT_FALSE(none.found);
    EXPECT_FALSE(none.capHit) << "pruning proves this at once";
}

// Boards the generator keeps are those its walker sometimes wins; a winning walk is itself a
// winning road, so the solver must find one on every such board.
TEST(Solver, SolvesEveryLargestSizeBoardThatTheWalkerCanWinWithinTheCap) {
    Rng layout(5);
    int kept = 0, rejected = 0;
    for (int board = 0; kept < 10; ++board) {
        ASSERT_LT(board, 2000) << "too few winnable boards to compare";
        // A little more open than the default weights, or winnable boards this size are rare.
        const Grid grid = fixtures::RandomBoard(14, 20, 1 + board % 3, layout, 16);
        Rng walks(board);
        const bool walkerWins = WinRate(grid, 200, walks)->wins > 0;
        const Solver solver(grid);
        const RoadSearch any = solver.FindRoad();
        ASSERT_FALSE(any.capHit) << "board " << board;
        if (!walkerWins) {
            // Mostly boards with no road at all, which pruning settles at the start.
            ++rejected;
            if (any.found) ExpectWinningRoad(grid, any);
            continue;
        }
        ++kept;
        ASSERT_TRUE(any.found) << "board " << board;
        ExpectWinningRoad(grid, any);
        const RoadSearch shortest = solver.ShortestRoad();
        EXPECT_FALSE(shortest.capHit) << "board " << board;
        ExpectWinningRoad(grid, shortest);
        EXPECT_LE(shortest.road.size(), any.road.size());
    }
    EXPECT_GT(rejected, 0);
}

TEST(Solver, SquaresOffEveryRoadAreAnsweredWithoutSearching) {
    const Grid grid = Board({"..R", "S.E", "G.."});
    const Solver solver(grid);
    // Rule squares and forbidden squares can't be on a road; start and end are on every one.
    EXPECT_FALSE(solver.FindRoadThrough(grid.Index(2, 2)).found);
    EXPECT_FALSE(solver.FindRoadThrough(grid.Index(1, 0)).found);  // right of the green
    EXPECT_TRUE(solver.FindRoadThrough(grid.Index(0, 1)).found);
    EXPECT_TRUE(solver.FindRoadThrough(grid.Index(2, 1)).found);
    EXPECT_FALSE(solver.FindRoadThrough(-1).found);
    EXPECT_FALSE(solver.FindRoadThrough(grid.Size()).found);
}

}  // namespace
}  // namespace puzzle
