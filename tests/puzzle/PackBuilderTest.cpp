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

// Built on the first call and kept for the whole run, so the references PlanFor hands out stay
// valid in the tests that hold them.
const std::vector<LevelSpec>& Layout() {
    static const std::vector<LevelSpec> layout = PackLayout();
    return layout;
}

// Throws for an unknown name instead of returning an empty plan, which lets a test use
// EXPECT_NO_THROW to show that a file is in the layout.
const LevelSpec& PlanFor(const std::string& file) {
    for (const LevelSpec& plan : Layout()) {
        if (plan.file == file) return plan;
    }
    throw std::invalid_argument("no level " + file);
}

// Folds problems into rule names, so a rule broken at several squares counts once. A result of
// size 1 means one kind of fault, not one problem.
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
        // Levels outside the campaign have block 0 and are left out of the count per block.
        if (plan.block > 0) ++perBlock[plan.block];
    }
    // Four blocks of 10 and seventeen of 20 make 380 levels in 21 blocks.
    EXPECT_EQ(perPack["campaign"], 4 * 10 + 17 * 20);
    EXPECT_EQ(perPack["daily_easy"], 530);
    EXPECT_EQ(perPack["daily_hard"], 872);
    EXPECT_EQ(perPack["extra"], 20);
    ASSERT_EQ(perBlock.size(), 21u);
    for (auto [block, count] : perBlock) EXPECT_EQ(count, block <= 4 ? 10 : 20) << block;

    EXPECT_EQ(Layout().front().file, "campaign/block_01/level_01.png");
    EXPECT_NO_THROW(PlanFor("campaign/block_21/level_20.png"));
    // Daily files are numbered from 0, so the last of 530 is 0529, while blocks and levels in the
    // campaign and extra packs count from 1.
    EXPECT_NO_THROW(PlanFor("daily_easy/0529.png"));
    EXPECT_NO_THROW(PlanFor("daily_hard/0871.png"));
    EXPECT_NO_THROW(PlanFor("extra/level_20.png"));
    // The size label is width x height.
    EXPECT_EQ(PlanFor("campaign/block_03/level_01.png").width, 6);
    // The sides differ, so a label read as height x width would show up here.
    EXPECT_EQ(PlanFor("campaign/block_03/level_01.png").height, 8);
    EXPECT_EQ(PlanFor("campaign/block_21/level_01.png").width, 14);
    EXPECT_EQ(PlanFor("campaign/block_21/level_01.png").height, 20);
}

TEST(PackLayout, BlocksTwoToTwentyOneHideEachSecretOnceInFourLevels) {
    std::map<int, std::map<int, int>> secretLevel;  // block -> secret -> level
    for (const LevelSpec& plan : Layout()) {
        // Zero stands for a level that hides no secret.
        if (plan.secret == 0) continue;
        ASSERT_EQ(plan.pack, "campaign") << plan.file;
        ASSERT_GE(plan.block, 2) << plan.file;
        // emplace refuses a key that is already there, so its second value turns false when a
        // block hides the same secret twice.
        EXPECT_TRUE(secretLevel[plan.block].emplace(plan.secret, plan.level).second) << plan.file;
    }
    ASSERT_EQ(secretLevel.size(), 20u);
    for (auto& [block, levels] : secretLevel) {
        // Four entries mean four different secrets; the set of levels below then shows that they
        // lie in four different levels.
        EXPECT_EQ(levels.size(), 4u) << "block " << block;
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
    // Levels 6 and 7 of the first block pin down where green joins red. Later blocks do not simply
    // add up: block 4 asks for water but no green.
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
        // Compared as sets, so neither the order nor a repeat in the plan's list matters.
        std::set<Kind> want(c.kinds.begin(), c.kinds.end());
        const std::vector<Kind>& got = PlanFor(c.file).required;
        EXPECT_EQ(std::set<Kind>(got.begin(), got.end()), want) << c.file;
    }
    // Requiring the key kind gives no number, so the plan's lower limit has to agree with it.
    EXPECT_GE(PlanFor("campaign/block_03/level_01.png").minKeys, 1);
}

// A small level every broken board below is held against: 5 x 3, red and green, one key.
LevelSpec SmallSpec() {
    LevelSpec plan;
    plan.file = "test/level.png";
    plan.width = 5;
    plan.height = 3;
    // ruleKinds says which rule squares a board may hold, required what it must show. A water
    // square here breaks "kinds", a missing green one "kinds shown". The key appears only in
    // required, and its number is set by minKeys and maxKeys, here exactly one.
    plan.ruleKinds = {Kind::Red, Kind::Green};
    plan.required = {Kind::Red, Kind::Green, Kind::Key};
    plan.minKeys = 1;
    plan.maxKeys = 1;
    return plan;
}

// The green square keeps the road off the middle row until the key, the red one off the
// square beside the end: one road of 6 steps, over the top, and both rule squares shape it.
const std::vector<std::string> kGoodLevel = {
    "..K..",
    "SG..E",
    "...R.",
};

TEST(CheckLevel, AGoodLevelKeepsEveryRule) {
    LevelMeasures m;
    const std::vector<Problem> problems = CheckLevel(SmallSpec(), Board(kGoodLevel), &m);
    // The message reads front() of a list that should be empty. That is fine because the streamed
    // part is evaluated only when the expectation fails, and then the list has an entry.
    EXPECT_TRUE(problems.empty()) << problems.front().rule << ": " << problems.front().detail;
    // One step up from the start, four to the right across the key, one down to the end. Turning
    // down a column earlier would also take 6 steps, but the red square forbids the square left of
    // the end, which leaves one road.
    EXPECT_EQ(m.shortest, 6);
    EXPECT_EQ(m.shortestRoads, 1);
    EXPECT_EQ(m.Mattering(), 2);
}

TEST(CheckLevel, NamesTheRuleABoardBreaks) {
    struct Case {
        const char* what;
        std::vector<std::string> board;
        const char* rule;
        // A plain function pointer is enough because the lambdas capture nothing. Each one turns a
        // single setting of the plan, so the board itself can stay good.
        void (*plan)(LevelSpec&);
    };
    auto same = [](LevelSpec&) {};
    // The good board has a detour of 0: its key lies three steps from the start and three from the
    // end, so opening the rule squares still leaves 6 steps. That is why a minDetour of 2 and a
    // maxDetour of -1 both turn it down.
    const Case cases[] = {
        {"another size", {"..K...", "SG...E", "...R.."}, "size", same},
        {"two starts", {"..K..", "SG..E", "S..R."}, "start and end", same},
        {"a kind the block does not use", {"..K..", "SG..E", "W..R."}, "kinds", same},
        {"a designer's road square", {"..K..", "SG=.E", "...R."}, "kinds", same},
        {"a kind the block shows is missing", {"..K..", "S...E", "...R."}, "kinds shown", same},
        {"too many keys", {"..KK.", "SG..E", "...R."}, "keys", same},
        {"a key next to the start", {"K....", "SG..E", "...R."}, "keys", same},
        {"a key next to the end", {"....K", "SG..E", "...R."}, "keys", same},
        {"no clean road", {"..K..", "SG.RE", "...R."}, "solvable", same},
        {"a secret in a level that hides none", {"..K..", "SG..E", "1..R."}, "secrets", same},
        {"a rule square that changes nothing", {"..K..", "SG..E", "R..R."}, "idle rule squares",
         same},
        {"no detour where the pack asks two", kGoodLevel, "detour",
         [](LevelSpec& p) { p.minDetour = 2; }},
        {"too easy a daily", {"..K..", "SG..E", "...R."}, "detour",
         [](LevelSpec& p) { p.maxDetour = -1; }},
        {"two shortest roads where one is allowed", {"..K..", "SG..E", "....."},
         "shortest roads", [](LevelSpec& p) { p.maxShortestRoads = 1; }},
        {"outside the difficulty band", kGoodLevel, "difficulty",
         [](LevelSpec& p) { p.difficulty = DifficultyBand{10, 20}; }},
        {"a red debut won by ignoring red", kGoodLevel, "teaches",
         [](LevelSpec& p) { p.teaches = Kind::Red; }},
        {"a tutorial level in a straight line", kGoodLevel, "straight",
         [](LevelSpec& p) { p.block = 1; }},
    };
    for (const Case& c : cases) {
        // A fresh plan for each case keeps one case's change out of the next.
        LevelSpec plan = SmallSpec();
        c.plan(plan);
        // Asks only that the named rule is among those broken, as spoiling a board can break
        // others too. Taking away the red square to get a second shortest road, for one, also
        // removes a kind the plan requires.
        EXPECT_EQ(Rules(CheckLevel(plan, Board(c.board))).count(c.rule), 1u) << c.what;
        // On the good board only the plan was changed, so here the named rule must be the only
        // one. The comparison is by content and also covers the case that spells the same rows
        // out.
        if (c.board == kGoodLevel) {
            EXPECT_EQ(Rules(CheckLevel(plan, Board(c.board))).size(), 1u) << c.what;
        }
    }
}

TEST(CheckLevel, KeysThatCanBeTakenInAnyOrderFailWhereTheOrderMustCount) {
    LevelSpec plan;
    plan.width = plan.height = 5;
    plan.minKeys = 0;
    plan.maxKeys = 2;
    plan.keyOrder = true;
    const std::vector<std::string> field = {
        ".....", ".....", "..K..", "..K..", "S...E",
    };
    // The whole set is compared, so the field must be faultless apart from its key order.
    EXPECT_EQ(Rules(CheckLevel(plan, Board(field))), std::set<std::string>{"key order"});
    // The same keys at the far ends of a lane: only one order.
    const std::vector<std::string> lane = {
        "GGGGG", ".....", "GGGG.", "....K", "S.K.E",
    };
    // Taking the key at (4,1) first leaves the end below it or a dead end above, walled in by the
    // greens, so the key at (2,0) can no longer be reached. Only the key order is asked about,
    // since the greens here are walls and not what the plan is about.
    EXPECT_EQ(Rules(CheckLevel(plan, Board(lane))).count("key order"), 0u);
}

TEST(CheckLevel, TheDebutOfARuleFailsAPlayerWhoIgnoresIt) {
    LevelSpec plan = SmallSpec();
    // Block 1 also switches on the "straight" rule seen above, so the good board has to satisfy
    // that one too.
    plan.block = 1;
    plan.teaches = Kind::Red;
    // With red as the only kind and no keys, nothing but the red rule can lengthen the road, and
    // the result depends on it alone.
    plan.ruleKinds = {Kind::Red};
    plan.required = {Kind::Red};
    plan.minKeys = plan.maxKeys = 0;
    plan.height = 4;
    // The red square forbids the squares above and below it, the ways a player who ignored it
    // would go: the road must climb to the top row, 8 steps instead of 6.
    const std::vector<Problem> good = CheckLevel(plan, Board({".....", "....E", "..R..", "S...."}));
    EXPECT_TRUE(good.empty()) << good.front().rule << ": " << good.front().detail;
    // Here it only stands in the way, as any square would: ignoring its rule costs nothing.
    EXPECT_EQ(Rules(CheckLevel(plan, Board({".....", "....E", ".....", "S.R.."}))),
              std::set<std::string>{"teaches"});
}

TEST(CheckLevel, ASecretMustLieOnAWinningRoadButOffEveryShortestOne) {
    LevelSpec plan = SmallSpec();
    // Greens are the only rule squares and nothing is required, so the boards differ only in where
    // the secret lies and which one it is.
    plan.ruleKinds = {Kind::Green};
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
    // Along the bottom the road takes 1 + 4 = 5 steps. Round the top it takes 1 + 4 + 2 = 7,
    // because the greens also forbid (3,1) and push the road out to the last column.
    const Case cases[] = {
        {"on the longer way round", {".2...", "SGG..", "....E"}, true},
        {"on the shortest road", {".....", "SGG..", ".2..E"}, false},
        {"on a square a green forbids", {".....", "SGG2.", "....E"}, false},
        {"the secret is missing", {".....", "SGG..", "....E"}, false},
        {"the wrong secret", {".3...", "SGG..", "....E"}, false},
    };
    for (const Case& c : cases) {
        const std::vector<Problem> problems = CheckLevel(plan, Board(c.board));
        // Looks at the secrets rule alone; other problems a board may have do not affect the
        // verdict.
        EXPECT_EQ(Rules(problems).count("secrets") == 0, c.kept) << c.what;
    }
}

TEST(CheckPackRules, FlagsABlockEasierThanTheOneBeforeAndTooFewKeysToOrder) {
    const std::vector<LevelSpec>& layout = Layout();
    std::vector<LevelMeasures> measures(layout.size());
    // Invented measures that no pack rule objects to. The division drops the remainder, so blocks
    // 6 and 7 both get a detour of 5, which shows that a block as hard as the one before it
    // passes.
    for (size_t i = 0; i < layout.size(); ++i) {
        measures[i].detour = 2 + layout[i].block / 2;
        measures[i].difficulty = 4 * layout[i].block;
        measures[i].keys = layout[i].maxKeys;
    }
    EXPECT_TRUE(CheckPackRules(layout, measures).empty());
    // Three faults in three separate blocks. Block 12 would have had a difficulty of 48. In block
    // 9 the first ten levels get a single key, which has only one order, and the other ten get
    // two.
    for (size_t i = 0; i < layout.size(); ++i) {
        if (layout[i].block == 7) measures[i].detour = 2;  // block 6's median is 5
        if (layout[i].block == 12) measures[i].difficulty = 42;  // block 11's is 44
        if (layout[i].block == 9) measures[i].keys = layout[i].level <= 10 ? 1 : 2;
    }
    std::map<std::string, std::string> found;
    for (const PackProblem& p : CheckPackRules(layout, measures)) {
        // Rules are strung together per folder, so a problem reported twice or an unexpected one
        // would change the text and fail the comparison.
        found[p.folder] += p.problem.rule + ";";
    }
    EXPECT_EQ(found, (std::map<std::string, std::string>{
                         {"campaign/block_07", "difficulty;"},
                         {"campaign/block_09", "key order;"},
                         {"campaign/block_12", "difficulty;"},
                     }));
}

TEST(RepeatKey, MirrorsSwapsAndHiddenSecretsAreTheSamePuzzle) {
    const Grid board = Board({"R..G", "S.KE", "...."});
    EXPECT_EQ(RepeatKey(board), RepeatKey(Board({"G..R", "EK.S", "...."})));
    // The rows in reverse order are the board turned upside down; the line before mirrors it left
    // to right.
    EXPECT_EQ(RepeatKey(board), RepeatKey(Board({"....", "S.KE", "R..G"})));
    EXPECT_EQ(RepeatKey(board), RepeatKey(Board({"R..G", "S.KE", "..3."})));
    EXPECT_EQ(RepeatKey(board), RepeatKey(Board({"R..G", "E.KS", "...."}))) << "start and end swapped";
    // Mirroring and then swapping start and end would bring the key back to its place, but it
    // would also turn R..G into G..R, so this remains another puzzle.
    EXPECT_NE(RepeatKey(board), RepeatKey(Board({"R..G", "SK.E", "...."})));
    EXPECT_NE(RepeatKey(board), RepeatKey(Board({"R...", "S.KE", "...G"})));
}

TEST(BuildLevel, MakesTheSameLevelFromTheSameSeedAndKeepsEveryRule) {
    // The files cover different demands: no required kinds at all, a hidden secret, red with
    // water, water with keys, and a hard daily.
    for (const char* file : {"campaign/block_01/level_01.png", "campaign/block_02/level_01.png",
                             "campaign/block_04/level_01.png", "campaign/block_16/level_09.png",
                             "daily_hard/0002.png"}) {
        const LevelSpec& plan = PlanFor(file);
        const std::optional<BuiltLevel> a = BuildLevel(plan, 7);
        ASSERT_TRUE(a) << file;
        const std::optional<BuiltLevel> b = BuildLevel(plan, 7);
        ASSERT_TRUE(b);
        EXPECT_EQ(a->grid.cells, b->grid.cells) << file;
        EXPECT_TRUE(CheckLevel(plan, a->grid).empty()) << file << "\n" << BoardToText(a->grid);
        // The last argument is the attempt. With plan and seed unchanged it alone has to lead to
        // another board, which is what lets a repeat be replaced.
        const std::optional<BuiltLevel> again = BuildLevel(plan, 7, 1);
        ASSERT_TRUE(again);
        EXPECT_NE(again->grid.cells, a->grid.cells) << "another attempt, another board";
    }
}

TEST(BuildPacks, ReplacesRepeatsAndDoesNotDependOnTheThreads) {
    // Six levels on a small open board, where repeats are all but certain at the first try.
    std::vector<LevelSpec> layout;
    for (int i = 0; i < 6; ++i) {
        LevelSpec plan;
        plan.file = "small/" + std::to_string(i) + ".png";
        plan.width = 4;
        plan.height = 4;
        plan.tuning.minDistance = 0.3;
        layout.push_back(plan);
    }
    const PackBuild one = BuildPacks(layout, 3, 1);
    ASSERT_TRUE(one.failures.empty());
    std::set<std::string> keys;
    // RepeatKey treats mirrored boards as equal, so six different keys mean more than six
    // different cell lists.
    for (const Grid& grid : one.levels) keys.insert(RepeatKey(grid));
    EXPECT_EQ(keys.size(), layout.size());
    int calls = 0;
    const PackBuild four = BuildPacks(layout, 3, 4, [&](int done, int total) {
        EXPECT_LE(done, total);
        ++calls;
    });
    EXPECT_GT(calls, 0);
    // Same seed, one thread against four: the levels must agree square by square and in the same
    // order, whichever thread finishes first.
    for (size_t i = 0; i < layout.size(); ++i) EXPECT_EQ(one.levels[i].cells, four.levels[i].cells);

    // More levels than a 2 x 2 board has puzzles: the build gives up on the rest, and ends.
    layout.resize(3);
    // The three plans left over from above are shrunk to 2 x 2, and the detour aim is dropped to
    // suit so small a board.
    for (LevelSpec& plan : layout) {
        plan.width = plan.height = 2;
        plan.tuning.detourAim = 0;
    }
    const PackBuild tiny = BuildPacks(layout, 3, 2);
    // One level is kept, and the two for which no new puzzle was found are reported as failures
    // instead of being filled with repeats.
    EXPECT_EQ(tiny.failures.size(), 2u);
}

TEST(BoardText, DrawsTheBoardAndDescribesItsRoads) {
    const std::optional<Grid> grid = BoardFromText({"...", "SKE"});
    ASSERT_TRUE(grid);
    EXPECT_EQ(BoardToText(*grid), "...\nSKE\n");
    // Squares are numbered x * height + y: the start is 0, the key 2, the end 4.
    EXPECT_EQ(BoardToText(*grid, {0, 2, 4}), "...\nSKE\n") << "the key stays visible";
    // Squares 1 and 3 are (0,1) and (1,1), the top row's first two, and become stars. Start, key
    // and end are on the road as well but keep their letters.
    EXPECT_EQ(BoardToText(*grid, {0, 1, 3, 2, 4}), "**.\nSKE\n");
    // Two ways to draw no board: rows of unequal length, and a character that stands for no
    // square.
    EXPECT_FALSE(BoardFromText({"..", "SKE"}));
    EXPECT_FALSE(BoardFromText({"S?E"}));

    // From the start the walker takes the key at once (a win) or climbs; from above the key it
    // wins or strays right, next to the end without the key, and is stuck: 3 walks in 4 win.
    const std::string text = DescribeBoard(*grid, 4000);
    EXPECT_NE(text.find("shortest road: 2 steps"), std::string::npos) << text;
    // Straight over the key, up and over onto it, or over it and round the top.
    EXPECT_NE(text.find("winning roads: 3\n"), std::string::npos) << text;
    EXPECT_NE(text.find("walker: 3"), std::string::npos) << text;
    // Half the walks take the key at once, and half of the others still reach it: 0.5 + 0.25 =
    // 0.75. Only the leading 7 is matched, because the walks are random; over 4000 of them the
    // share strays by less than a point as a rule.
    EXPECT_NE(text.find("in 4000 walks, 7"), std::string::npos) << text;
    // The red square blocks the only lane, so the description has to say so instead of giving a
    // length.
    EXPECT_NE(DescribeBoard(Board({"SRE"}), 10).find("none, the board cannot be won"),
              std::string::npos);
}

}  // namespace
}  // namespace puzzle
