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
