// Square kind names and the questions the rules ask about a kind.
#include <gtest/gtest.h>

#include <set>

#include "puzzle/Kind.h"

namespace puzzle {
namespace {

// Checks that kinds and their names map to each other one to one, then holds the rule predicates
// against a table written out by hand. The table has one row per kind, and each row gives the
// expected answer of all five functions.
TEST(Kind, EveryKindHasItsOwnNameThatReadsBackAsTheKind) {
    std::set<std::string_view> names;
    for (Kind kind : kAllKinds) {
        names.insert(KindName(kind));
        EXPECT_EQ(KindFromName(KindName(kind)), kind) << KindName(kind);
    }
    // Two kinds sharing a name would collapse into one entry and make the set smaller than the
    // kind count.
    EXPECT_EQ(names.size(), static_cast<size_t>(kKindCount));
    EXPECT_EQ(KindName(Kind::WaterRoad), "water_road");
    EXPECT_EQ(KindName(Kind::Secret3), "secret3");
    // Names are matched by case, and an unknown one gives nullopt rather than a default kind.
    EXPECT_EQ(KindFromName("Water"), std::nullopt);
    EXPECT_EQ(KindFromName(""), std::nullopt);
}

TEST(Kind, PredicatesFollowTheKindTable) {
    // The second field is the kind the rules see, so Road counts as Open and WaterRoad as Water. A
    // secret of 0 means the kind is no secret.
    struct Row {
        Kind kind;
        Kind game;
        bool openGround, enterable, rule;
        int secret;
    };
    const Row rows[] = {
        {Kind::Start, Kind::Start, false, false, false, 0},
        {Kind::End, Kind::End, false, true, false, 0},
        {Kind::Open, Kind::Open, true, true, false, 0},
        {Kind::Water, Kind::Water, true, true, true, 0},
        {Kind::Green, Kind::Green, false, false, true, 0},
        {Kind::Red, Kind::Red, false, false, true, 0},
        {Kind::Key, Kind::Key, true, true, false, 0},
        {Kind::Blank, Kind::Blank, true, true, false, 0},
        {Kind::Secret1, Kind::Secret1, true, true, false, 1},
        {Kind::Secret2, Kind::Secret2, true, true, false, 2},
        {Kind::Secret3, Kind::Secret3, true, true, false, 3},
        {Kind::Secret4, Kind::Secret4, true, true, false, 4},
        {Kind::Road, Kind::Open, true, true, false, 0},
        {Kind::WaterRoad, Kind::Water, true, true, true, 0},
    };
    // A kind added without a row here stops the build.
    static_assert(std::size(rows) == kKindCount);
    for (const Row& row : rows) {
        SCOPED_TRACE(KindName(row.kind));
        EXPECT_EQ(GameKind(row.kind), row.game);
        EXPECT_EQ(IsOpenGround(row.kind), row.openGround);
        EXPECT_EQ(IsEnterable(row.kind), row.enterable);
        EXPECT_EQ(IsRuleSquare(row.kind), row.rule);
        EXPECT_EQ(SecretNumber(row.kind), row.secret);
    }
}

}  // namespace
}  // namespace puzzle
