// The shipped packs' layout, the rules a level is checked against, and building levels.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "TestBoards.h"
#include "puzzle/BoardText.h"
#include "puzzle/PackBuilder.h"
#include "puzzle/Solver.h"

namespace puzzle {
namespace {

using fixtures::Board;

// Follows a level from its plan to a finished pack. PackLayout gives one plan per level,
// BuildLevel makes a board from a plan and a seed, and CheckLevel holds a board against its plan
// and returns the rules it breaks. BuildPacks does this for a whole list and uses RepeatKey's idea
// of sameness to avoid repeats. The tests share one cached layout and mostly compare rule names,
// and the last one covers the text drawing and description of a board.
const std::vector<LevelSpec>& Layout() {
    // Built on the first call and kept until the program ends, so references into it stay valid.
    static const std::vector<LevelSpec> layout = PackLayout();
    return layout;
}

// Throws for an unknown file, which lets the tests use it both to fetch a plan and to prove that a
// level exists.
const LevelSpec& PlanFor(const std::string& file) {
    for (const LevelSpec& plan : Layout()) {
        if (plan.file == file) return plan;
    }
    throw std::invalid_argument("no level " + file);
}

// Reduces problems to their rule names. Several problems under one rule become one entry, so count
// gives 0 or 1.
std::set<std::string> Rules(const std::vector<Problem>& problems) {
    std::set<std::string> rules;
    for (const Problem& p : problems) rules.insert(p.rule);
    return rules;
}

TEST(PackLayout, HasTheLevelsOfEveryPackUnderTheirFileNames) {
    std::map<std::string, int> perPack;
    std::map<int, int> perBlock;
    for (const LevelSpec& plan : Layout()) {
        ++perPack[plan.pack];
        // Block 0 marks a plan that belongs to no block.
        if (plan.block > 0) ++perBlock[plan.block];
    }
    EXPECT_EQ(perPack["campaign"], 4 * 10 + 17 * 20);
    EXPECT_EQ(perPack["daily_easy"], 530);
    EXPECT_EQ(perPack["daily_hard"], 872);
    EXPECT_EQ(perPack["extra"], 20);
    ASSERT_EQ(perBlock.size(), 21u);
    for (auto [block, count] : perBlock) EXPECT_EQ(count, block <= 4 ? 10 : 20) << block;

    EXPECT_EQ(Layout().front().file, "campaign/block_01/level_01.png");
    EXPECT_NO_THROW(PlanFor("campaign/block_21/level_20.png"));
    // Daily files are numbered from 0, so 530 levels end at 0529, while campaign and extra levels
    // are numbered from 1.
    EXPECT_NO_THROW(PlanFor("daily_easy/0529.png"));
    EXPECT_NO_THROW(PlanFor("daily_hard/0871.png"));
    EXPECT_NO_THROW(PlanFor("extra/level_20.png"));
    // The size label is width x height.
    EXPECT_EQ(PlanFor("campaign/block_03/level_01.png").width, 6);
    EXPECT_EQ(PlanFor("campaign/block_03/level_01.png").height, 8);
    EXPECT_EQ(PlanFor("campaign/block_21/level_01.png").width, 14);
    EXPECT_EQ(PlanFor("campaign/block_21/level_01.png").height, 20);
}

TEST(PackLayout, BlocksTwoToTwentyOneHideEachSecretOnceInFourLevels) {
    std::map<int, std::map<int, int>> secretLevel;  // block -> secret -> level
    for (const LevelSpec& plan : Layout()) {
        if (plan.secret == 0) continue;
        ASSERT_EQ(plan.pack, "campaign") << plan.file;
        ASSERT_GE(plan.block, 2) << plan.file;
        // The insertion fails if the block already has this secret, which catches a secret hidden
        // in two levels.
        EXPECT_TRUE(secretLevel[plan.block].emplace(plan.secret, plan.level).second) << plan.file;
    }
    ASSERT_EQ(secretLevel.size(), 20u);
    for (auto& [block, levels] : secretLevel) {
        EXPECT_EQ(levels.size(), 4u) << "block " << block;
        // The map is keyed by secret, so the level numbers are gathered separately to show that
        // the four secrets lie in four different levels.
        std::set<int> distinct;
        for (auto [secret, level] : levels) distinct.insert(level);
        EXPECT_EQ(distinct.size(), 4u) << "block " << block;
    }
    EXPECT_NE(PlanFor("campaign/block_02/level_01.png").secret, 0);
}

TEST(PackLayout, TheTutorialAndNewKindsFollowTheirBlocks) {
    using K = Kind;
    struct Case {
        const char* file;
        std::vector<Kind> kinds;
    };
    // The rows for block 1 sit on both sides of each change: nothing in level 1, red from 2 to 6,
    // green as well from 7 to 10.
    const Case cases[] = {
        {"campaign/block_01/level_01.png", {}},
        {"campaign/block_01/level_02.png", {K::Red}},
        {"campaign/block_01/level_06.png", {K::Red}},
        {"campaign/block_01/level_07.png", {K::Red, K::Green}},
        {"campaign/block_01/level_10.png", {K::Red, K::Green}},
        {"campaign/block_03/level_01.png", {K::Red, K::Green, K::Key}},
        {"campaign/block_04/level_01.png", {K::Red, K::Water}},
        {"campaign/block_16/level_09.png", {K::Water, K::Key}},
    };
    for (const Case& c : cases) {
        // Compared as sets, since the order of the required kinds does not matter.
        std::set<Kind> want(c.kinds.begin(), c.kinds.end());
        const std::vector<Kind>& got = PlanFor(c.file).required;
        EXPECT_EQ(std::set<Kind>(got.begin(), got.end()), want) << c.file;
    }
    EXPECT_GE(PlanFor("campaign/block_03/level_01.png").minKeys, 1);
}

// A small level every broken board below is held against: 4 x 3, red and green, one key.
LevelSpec SmallSpec() {
    LevelSpec plan;
    plan.file = "test/level.png";
    plan.width = 4;
    plan.height = 3;
    // These are the rule kinds a board may use, while the required list below names what it must
    // show. A board can therefore fail for a kind too many or for one missing.
    plan.ruleKinds = {Kind::Red, Kind::Green};
    plan.required = {Kind::Red, Kind::Green, Kind::Key};
    plan.minKeys = 1;
    plan.maxKeys = 1;
    plan.band = WinBand{1, 100};
    return plan;
}

TEST(CheckLevel, AGoodLevelKeepsEveryRule) {
    // Starts at an impossible value, so a positive rate afterwards proves that CheckLevel wrote
    // it.
    double rate = -1;
    EXPECT_TRUE(
        CheckLevel(SmallSpec(), Board({"R..G", "S.KE", "...."}), kMeasureWalks, &rate).empty());
    EXPECT_GT(rate, 0);
}

TEST(CheckLevel, NamesTheRuleABoardBreaks) {
    struct Case {
        const char* what;
        std::vector<std::string> board;
        const char* rule;
    };
    const Case cases[] = {
        {"another size", {"R..G.", "S.K.E", "....."}, "size"},
        {"two starts", {"R..G", "S.KE", "S..."}, "start and end"},
        {"a kind the block does not use", {"R..G", "S.KE", "W..."}, "kinds"},
        {"a designer's road square", {"R..G", "S=KE", "...."}, "kinds"},
        {"a kind the block shows is missing", {"R...", "S.KE", "...."}, "kinds shown"},
        {"too many keys", {"R..G", "SKKE", "...."}, "keys"},
        {"no clean road", {"R.RG", "S.RE", "K.R."}, "solvable"},
        {"a walker that always wins is outside the band", {"RG..", "SKE.", "RG.."}, "win rate"},
        {"a secret in a level that hides none", {"R..G", "S.KE", "1..."}, "secrets"},
    };
    LevelSpec plan = SmallSpec();
    for (const Case& c : cases) {
        // Under the usual band of 1 to 100 a walker that always wins would pass, so the top is
        // lowered to 99 for this case. The band stays lowered afterwards, but each case looks only
        // for its own rule.
        if (std::string(c.rule) == "win rate") plan.band = WinBand{1, 99};
        // Only the named rule is looked for, because a broken board may break others as well.
        EXPECT_EQ(Rules(CheckLevel(plan, Board(c.board))).count(c.rule), 1u) << c.what;
    }
}

TEST(CheckLevel, ASecretMustLieOnAWinningRoadButOffEveryShortestOne) {
    LevelSpec plan = SmallSpec();
    plan.width = 5;
    plan.ruleKinds = {Kind::Green};
    // Clears the needs for red, green and a key, so the small boards below can concentrate on the
    // secret.
    plan.required = {};
    plan.minKeys = plan.maxKeys = 0;
    plan.secret = 2;
    // Two greens wall the middle: the shortest road runs along the bottom row, a longer one
    // round the top.
    struct Case {
        const char* what;
        std::vector<std::string> board;
        bool kept;
    };
    // From the start at (0,1), the way down and along the bottom row to the end at (4,0) takes 5
    // steps, and the way over the top takes 7. A secret at (1,2) lies only on the longer way and
    // is kept; one at (1,0) lies on the shortest road and is refused.
    const Case cases[] = {
        {"on the longer way round", {".2...", "SGG..", "....E"}, true},
        {"on the shortest road", {".....", "SGG..", ".2..E"}, false},
        {"on a square a green forbids", {".....", "SGG2.", "....E"}, false},
        {"the secret is missing", {".....", "SGG..", "....E"}, false},
        {"the wrong secret", {".3...", "SGG..", "....E"}, false},
    };
    for (const Case& c : cases) {
        const std::vector<Problem> problems = CheckLevel(plan, Board(c.board));
        EXPECT_EQ(Rules(problems).count("secrets") == 0, c.kept) << c.what;
    }
}

TEST(CheckLevel, FewerWalksWidenTheBandBySamplingErrorOnly) {
    LevelSpec plan = SmallSpec();
    const Grid grid = Board({"R..G", "S.KE", "...."});
    double rate = 0;
    // Run only to measure the rate, from which the bands below are set. The problems it returns
    // are ignored.
    CheckLevel(plan, grid, kMeasureWalks, &rate);
    // A band that just misses the measured rate fails with every walk counted...
    plan.band = WinBand{rate + 0.5, 100};
    EXPECT_EQ(Rules(CheckLevel(plan, grid)).count("win rate"), 1u);
    // ...passes with few walks, whose estimate is that much less sure...
    EXPECT_EQ(Rules(CheckLevel(plan, grid, 500)).count("win rate"), 0u);
    // ...and a band far off fails however few walks there are.
    plan.band = WinBand{rate + 30, 100};
    // With 500 walks the standard error of a percentage is at most about 2.2 points, so a gap of
    // 0.5 can be chance but a gap of 30 cannot.
    EXPECT_EQ(Rules(CheckLevel(plan, grid, 500)).count("win rate"), 1u);
}

TEST(CheckDifficultyGrows, FlagsABlockEasierThanTheOneBefore) {
    const std::vector<LevelSpec>& layout = Layout();
    std::vector<double> rates(layout.size(), 0);
    // Rates run parallel to the layout, one per level. They fall by 2 per block, from 58 in block
    // 1 to 18 in block 21, so each block is harder than the one before.
    for (size_t i = 0; i < layout.size(); ++i) rates[i] = 60.0 - layout[i].block * 2;
    EXPECT_TRUE(CheckDifficultyGrows(layout, rates).empty());
    for (size_t i = 0; i < layout.size(); ++i) {
        // Block 6 stands at 48, so 55 makes block 7 easier than it. Block 8 at 44 is still harder
        // than block 7, which is why a single problem is expected.
        if (layout[i].block == 7) rates[i] = 55;
    }
    const std::vector<Problem> problems = CheckDifficultyGrows(layout, rates);
    // One problem for the whole block, although all of its levels were changed.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].rule, "difficulty");
    EXPECT_NE(problems[0].detail.find("block 7"), std::string::npos) << problems[0].detail;
}

TEST(RepeatKey, MirrorsAndHiddenSecretsAreTheSamePuzzle) {
    const Grid board = Board({"R..G", "S.KE", "...."});
    // Mirrored left to right here, and top to bottom in the next line.
    EXPECT_EQ(RepeatKey(board), RepeatKey(Board({"G..R", "EK.S", "...."})));
    EXPECT_EQ(RepeatKey(board), RepeatKey(Board({"....", "S.KE", "R..G"})));
    // A secret counts as the open square it hides in, so adding one does not make a new puzzle.
    EXPECT_EQ(RepeatKey(board), RepeatKey(Board({"R..G", "S.KE", "..3."})));
    // Moving the key, or the green square in the next line, does make a different puzzle.
    EXPECT_NE(RepeatKey(board), RepeatKey(Board({"R..G", "SK.E", "...."})));
    EXPECT_NE(RepeatKey(board), RepeatKey(Board({"R...", "S.KE", "...G"})));
}

TEST(BuildLevel, MakesTheSameLevelFromTheSameSeedAndKeepsEveryRule) {
    for (const char* file : {"campaign/block_01/level_01.png", "campaign/block_02/level_01.png",
                             "campaign/block_04/level_01.png", "campaign/block_16/level_09.png",
                             "daily_hard/0002.png"}) {
        const LevelSpec& plan = PlanFor(file);
        const std::optional<BuiltLevel> a = BuildLevel(plan, 7);
        ASSERT_TRUE(a) << file;
        // A second build with the same plan and seed must agree cell by cell, so a pack can be
        // made again from its seed.
        const std::optional<BuiltLevel> b = BuildLevel(plan, 7);
        ASSERT_TRUE(b);
        EXPECT_EQ(a->grid.cells, b->grid.cells) << file;
        // The finished board goes through the full check again, and a failure prints it as text.
        EXPECT_TRUE(CheckLevel(plan, a->grid).empty()) << file << "\n" << BoardToText(a->grid);
        const std::optional<BuiltLevel> again = BuildLevel(plan, 7, 1);
        ASSERT_TRUE(again);
        EXPECT_NE(again->grid.cells, a->grid.cells) << "another attempt, another board";
    }
}

TEST(BuildPacks, ReplacesRepeatsAndDoesNotDependOnTheThreads) {
    // Six levels on a tiny open board, where repeats are all but certain at the first try.
    std::vector<LevelSpec> layout;
    // The six plans differ only in their file names, so nothing in size or tuning keeps their
    // boards apart.
    for (int i = 0; i < 6; ++i) {
        LevelSpec plan;
        plan.file = "tiny/" + std::to_string(i) + ".png";
        plan.width = 3;
        plan.height = 3;
        plan.band = WinBand{1, 100};
        plan.tuning.minDistance = 0.3;
        layout.push_back(plan);
    }
    const PackBuild one = BuildPacks(layout, 3, 1);
    ASSERT_TRUE(one.failures.empty());
    std::set<std::string> keys;
    for (const Grid& grid : one.levels) keys.insert(RepeatKey(grid));
    // Six different keys mean that no board is a mirror image of another either, which comparing
    // cells would miss.
    EXPECT_EQ(keys.size(), layout.size());
    int calls = 0;
    const PackBuild four = BuildPacks(layout, 3, 4, [&](int done, int total) {
        EXPECT_LE(done, total);
        ++calls;
    });
    EXPECT_GT(calls, 0);
    // The same seed with one thread and with four must give the same board at each position,
    // whichever thread finishes first.
    for (size_t i = 0; i < layout.size(); ++i) EXPECT_EQ(one.levels[i].cells, four.levels[i].cells);
}

TEST(BoardText, DrawsTheBoardAndDescribesItsRoads) {
    const std::optional<Grid> grid = BoardFromText({"...", "SKE"});
    ASSERT_TRUE(grid);
    EXPECT_EQ(BoardToText(*grid), "...\nSKE\n");
    // Squares are numbered x * height + y: the start is 0, the key 2, the end 4.
    EXPECT_EQ(BoardToText(*grid, {0, 2, 4}), "...\nSKE\n") << "the key stays visible";
    // This road climbs from the start, goes right, drops onto the key and ends: (0,0), (0,1),
    // (1,1), (1,0), (2,0). Only its two open squares turn into stars; S, K and E keep their
    // letters.
    EXPECT_EQ(BoardToText(*grid, {0, 1, 3, 2, 4}), "**.\nSKE\n");
    // Rows of unequal width are refused, and so is an unknown character in the next line.
    EXPECT_FALSE(BoardFromText({"..", "SKE"}));
    EXPECT_FALSE(BoardFromText({"S?E"}));

    // From the start the walker takes the key at once (a win) or climbs; from above the key it
    // wins or strays right, next to the end without the key, and is stuck: 3 walks in 4 win.
    const std::string text = DescribeBoard(*grid, 4000);
    EXPECT_NE(text.find("shortest road: 2 steps"), std::string::npos) << text;
    // Straight over the key, up and over onto it, or over it and round the top.
    EXPECT_NE(text.find("winning roads: 3\n"), std::string::npos) << text;
    EXPECT_NE(text.find("walker: 3"), std::string::npos) << text;
    // Three wins in four is 75 percent, but the share is measured by random walks, so only its
    // leading 7 is matched. At 4000 walks the standard error is about 0.7 points, which keeps it
    // well inside the seventies.
    EXPECT_NE(text.find("in 4000 walks, 7"), std::string::npos) << text;
    // A red square cannot be entered, and on a board one row high there is no way round it.
    EXPECT_NE(DescribeBoard(Board({"SRE"}), 10).find("none, the board cannot be won"),
              std::string::npos);
}

}  // namespace
}  // namespace puzzle
