// The automatic player on boards whose outcome is forced, and held to the plain reference walk.
#include <gtest/gtest.h>

#include "ReferenceWalker.h"
#include "TestBoards.h"
#include "puzzle/Walker.h"

namespace puzzle {
namespace {

using fixtures::Board;

double Percentage(const std::vector<std::string>& rows, int attempts = 200, uint64_t seed = 1) {
    Rng rng(seed);
    const std::optional<WinRateResult> result = WinRate(Board(rows), attempts, rng);
    if (!result) ADD_FAILURE() << "board was not tested";
    if (!result) return -1;
    EXPECT_EQ(result->wins + result->losses, attempts);
    return result->winPercentage;
}

TEST(Walker, ForcedOutcomes) {
    struct Case {
        const char* what;
        std::vector<std::string> board;
        double percentage;
    };
    const Case cases[] = {
        {"a start with no enterable neighbour loses every walk", {"SG.", "R..", "..E"}, 0},
        {"the only way on is forbidden", {".R.", "S.E"}, 0},
        {"a board without keys wins as soon as the end is next to the walker", {"SE"}, 100},
        {"without keys the end wins from any neighbour", {"...", "S.E", "..."}, 100},
        // Start is next to the end without the key: it walks on, takes the key and comes back
        // along the top row to the square right of the end.
        {"missing keys make the walker pass the end and come back", {"..K", "SE."}, 100},
        // After passing the end without the key the walker is stuck in the dead end.
        {"a walk that reaches the end too early and gets stuck loses", {"S.E.K"}, 0},
        {"a forbidden key can never be collected", {"S.E", "GK."}, 0},
        {"water and blank squares are crossed like open ground", {"SWBE"}, 100},
        {"a designer's road is open ground to the walker", {"S=~E"}, 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Percentage(c.board), c.percentage) << c.what;
    }
}

TEST(Walker, ChoosesUniformlyAmongItsMoves) {
    // From the start the walker goes left (wins at once) or right (dead end) with equal odds.
    EXPECT_NEAR(Percentage({"E.S.."}, 20000), 50.0, 2.0);
}

TEST(Walker, BoardsWithoutStartOrEndAreNotTested) {
    Rng rng(1);
    EXPECT_FALSE(WinRate(Board({"..E"}), 10, rng));
    EXPECT_FALSE(WinRate(Board({"S.."}), 10, rng));
    EXPECT_FALSE(WalkerBoard::Prepare(Grid::Filled(4, 4, Kind::Open)));
}

TEST(Walker, NoAttemptsGiveZeroPercentInsteadOfDividingByZero) {
    Rng rng(1);
    const std::optional<WinRateResult> result = WinRate(Board({"SE"}), 0, rng);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->wins, 0);
    EXPECT_EQ(result->winPercentage, 0.0);
}

TEST(Walker, StepsCountTheMovesOfTheLastWalk) {
    std::optional<WalkerBoard> board = WalkerBoard::Prepare(Board({"..K", "SE."}));
    ASSERT_TRUE(board);
    Rng rng(3);
    EXPECT_TRUE(board->Walk(rng));
    EXPECT_EQ(board->LastSteps(), 4);
    EXPECT_EQ(board->RequiredKeys(), 1);
}

// The fast walker must make the same choices as the plain one: same wins, same lengths, and
// the generator left in the same state, on random boards with and without keys.
TEST(Walker, WalksExactlyLikeThePlainReferenceWalk) {
    Rng layout(2024);
    int boardsWithWins = 0;
    for (int board = 0; board < 200; ++board) {
        const int keys = board % 3;
        const Grid grid = fixtures::RandomBoard(3 + board % 6, 4 + board % 7, keys, layout);
        std::optional<WalkerBoard> fast = WalkerBoard::Prepare(grid);
        ASSERT_TRUE(fast);
        fixtures::ReferenceWalker reference(grid, keys);
        Rng a(board), b(board);
        int wins = 0;
        for (int walk = 0; walk < 300; ++walk) {
            const bool won = fast->Walk(a);
            ASSERT_EQ(won, reference.Walk(b)) << "board " << board << " walk " << walk;
            ASSERT_EQ(fast->LastSteps(), reference.LastSteps());
            wins += won;
        }
        EXPECT_EQ(a.State(), b.State());
        boardsWithWins += wins > 0;
    }
    // The comparison means little unless some boards are winnable.
    EXPECT_GT(boardsWithWins, 40);
}

// Boards the random layouts never make: several starts (the last is the walker's, the others are
// crossed like road), several ends, roads and water under roads, and boards one or two squares
// across, where a square's neighbour by index runs into the next column. Many walks in a row on
// one board also show that what a walk closes is put back, after short walks and long ones.
TEST(Walker, WalksExactlyLikeThePlainWalkOnUnusualBoards) {
    std::vector<Grid> boards = {
        Board({"S.K.E"}),
        Board({"S", ".", "K", ".", "E"}),
        Board({"S.=..", "~.K.E"}),
        Board({"E..S.", ".KW..", "S...E"}),
        Board({"..E..", ".W.W.", "..S..", ".W.W.", "K.E.K"}),
    };
    Rng layout(77);
    const Kind extras[] = {Kind::End, Kind::Start, Kind::Road, Kind::WaterRoad, Kind::Key};
    for (int i = 0; i < 90; ++i) {
        Grid grid = fixtures::RandomBoard(1 + i % 3, 3 + i % 7, i % 2, layout);
        for (int extra = 0; extra < 3; ++extra) {
            grid.cells[layout.Range(0, grid.Size())] = extras[layout.Range(0, 5)];
        }
        boards.push_back(grid);
    }
    int winnable = 0;
    int shortWalks = 0;  // three steps or fewer, put back square by square
    int longWalks = 0;
    for (size_t b = 0; b < boards.size(); ++b) {
        const Grid& grid = boards[b];
        std::optional<WalkerBoard> fast = WalkerBoard::Prepare(grid);
        if (!fast) continue;  // an extra square may have covered the only start or end
        fixtures::ReferenceWalker reference(grid, grid.Count(Kind::Key));
        Rng fastRng(b), referenceRng(b);
        int wins = 0;
        for (int walk = 0; walk < 2000; ++walk) {
            const bool won = fast->Walk(fastRng);
            ASSERT_EQ(won, reference.Walk(referenceRng)) << "board " << b << " walk " << walk;
            ASSERT_EQ(fast->LastSteps(), reference.LastSteps()) << "board " << b;
            wins += won;
            (fast->LastSteps() <= 3 ? shortWalks : longWalks) += 1;
        }
        EXPECT_EQ(fastRng.State(), referenceRng.State()) << "board " << b;
        winnable += wins > 0;
    }
    EXPECT_GT(winnable, 20);
    EXPECT_GT(shortWalks, 10000);
    EXPECT_GT(longWalks, 10000);
}

// Lemire's method draws again for three choices when the draw is 0, which happens once in four
// billion steps; a generator state whose next number is 0 makes it happen on the first step.
// With one, two or four choices a 0 is kept.
TEST(Walker, DrawsAgainLikeRangeWhenAZeroMeetsThreeChoices) {
    struct Case {
        const char* what;
        std::vector<std::string> board;
        int choices;
    };
    const Case cases[] = {
        {"one choice", {"E.", "..", "SG"}, 1},
        {"two choices", {"E..", "...", "S.."}, 2},
        {"three choices", {"E..", "...", ".S."}, 3},
        {"four choices", {"E...", "....", ".S..", "...."}, 4},
    };
    // The output is a function of the second word alone, 0 when it is 0.
    const Rng zeroNext = Rng::FromState({0x12345678u, 0, 0x9ABCDEF0u, 0x0FEDCBA9u});
    ASSERT_EQ(Rng(zeroNext).Next(), 0u);
    for (const Case& c : cases) {
        const Grid grid = Board(c.board);
        std::optional<WalkerBoard> fast = WalkerBoard::Prepare(grid);
        ASSERT_TRUE(fast) << c.what;
        fixtures::ReferenceWalker reference(grid, 0);
        std::vector<int> bounds;
        reference.drawLog = &bounds;
        Rng a = zeroNext, b = zeroNext;
        EXPECT_EQ(fast->Walk(a), reference.Walk(b)) << c.what;
        EXPECT_EQ(fast->LastSteps(), reference.LastSteps()) << c.what;
        EXPECT_EQ(a.State(), b.State()) << c.what;
        ASSERT_FALSE(bounds.empty()) << c.what;
        EXPECT_EQ(bounds.front(), c.choices) << c.what;
        // One number per step, and one more when the first was thrown away.
        Rng counted = zeroNext;
        for (int i = 0; i < fast->LastSteps() + (c.choices == 3 ? 1 : 0); ++i) counted.Next();
        EXPECT_EQ(a.State(), counted.State()) << c.what;
    }
}

// The designer asks for its own number of keys: a win needs exactly that many, and with none
// asked for the end wins at once even with keys in hand.
TEST(Walker, CountsTheKeysTheDesignerAsksForLikeThePlainWalk) {
    Rng layout(99);
    for (int board = 0; board < 120; ++board) {
        const Grid grid =
            fixtures::RandomBoard(4 + board % 5, 5 + board % 4, 1 + board % 3, layout);
        for (int asked : {0, 1, 2}) {
            std::optional<WalkerBoard> fast = WalkerBoard::Prepare(grid, asked);
            ASSERT_TRUE(fast);
            fixtures::ReferenceWalker reference(grid, asked);
            Rng a(board), b(board);
            for (int walk = 0; walk < 100; ++walk) {
                ASSERT_EQ(fast->Walk(a), reference.Walk(b))
                    << "board " << board << " asked " << asked << " walk " << walk;
            }
        }
    }
    // One key on the way, none asked for: the walker wins next to the end with it in hand.
    std::optional<WalkerBoard> none = WalkerBoard::Prepare(Board({"SKE"}), 0);
    Rng rng(1);
    EXPECT_TRUE(none->Walk(rng));
    // Two asked for, one on the board: never a win.
    std::optional<WalkerBoard> more = WalkerBoard::Prepare(Board({"SKE"}), 2);
    EXPECT_FALSE(more->Walk(rng));
}

}  // namespace
}  // namespace puzzle
