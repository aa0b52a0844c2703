// The game-data string: the exact text of a fresh record, round trips, and damaged strings
// refused whole with the field at fault named.
#include <gtest/gtest.h>

#include <string>

#include "game/profile/GameDataString.h"
#include "tests/game/cloud/CloudFixture.h"

namespace {

using cloudtest::FreshValues;

// A count of zero or less gives an empty string.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// A fresh record with 125 seconds played and no user name, field by field.
std::string FreshString() {
    // 53 fields come before the name: seven zeros, the time in field 7, tutorial flags in 8, 21
    // blocks in 9, level results in 10 to 30 (four lists of ten, then 17 of twenty), secret lists
    // in 31 to 50, the extra block's flag in 51 and its results in 52. Each field ends with an
    // "x", the last one too.
    return "0x0x0x0x0x0x0x125x000x" + ("1" + Repeat("0", 20) + "x") +
           Repeat(Repeat("0", 10) + "x", 4) + Repeat(Repeat("0", 20) + "x", 17) +
           Repeat("0000v0v0v0v0x", 20) + "0x" + Repeat("0", 20) + "x" +
           "TGusernameTGnoneTGusernameTG" + "2" + Repeat("0", 19);
}

// Replaces field `index` (split at "x" before the user name) with `value`.
std::string WithField(const std::string& text, int index, const std::string& value) {
    // The fields are split, one is changed, and all are joined again with an "x" after each. The
    // text must contain the name marker and the index must exist, because the part from the marker
    // on is appended as it stands.
    std::vector<std::string> fields = GameDataFields(text);
    fields[static_cast<size_t>(index)] = value;
    std::string out;
    for (const auto& f : fields) out += f + "x";
    return out + text.substr(text.find(kUserNameMarker));
}

TEST(GameDataString, AFreshRecordWritesTheKnownStringAndReadsBackTheSame) {
    const std::string text = WriteGameDataString(FreshValues(125));
    EXPECT_EQ(text, FreshString());
    // The start and the end are also spelled out as literals, so a slip in the helper that builds
    // the expected string cannot hide a matching slip in the writer.
    EXPECT_EQ(text.rfind("0x0x0x0x0x0x0x125x000x100000000000000000000x0000000000x", 0), 0u);
    const std::string end =
        "x0x00000000000000000000xTGusernameTGnoneTGusernameTG20000000000000000000";
    EXPECT_EQ(text.substr(text.size() - end.size()), end);

    std::string error;
    const std::optional<GameDataValues> read = ReadGameDataString(text, &error);
    // The reader gives no value for a refused string, so this must hold before the result is
    // dereferenced.
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, FreshValues(125));
}

TEST(GameDataString, EveryFieldSurvivesARoundTrip) {
    GameDataValues v = FreshValues(4000);
    // The largest 32-bit int has to survive; the damaged cases further down hold a number beyond
    // it.
    v.coinsEarned = 2147483647;
    v.coinsSpent = 850;
    v.coinsTotal = 12;
    v.profile_puzzlesSolved = 19;
    v.mainMenuTutorial = 1;
    v.firstTutorialComplete = 0;
    v.blocksUnlocked[4] = 1;
    v.all_level_results[3][9] = 1;
    // The last level of the last block, so a list that ended one short would lose it.
    v.all_level_results[20][19] = 1;
    // Written as "1101v3v17v0v12": the four flags run together, while each level number gets a "v"
    // before it because it may have two digits.
    v.blockSecretsUnlocked[0] = {1, 1, 0, 1, 3, 17, 0, 12};
    v.blockSecretsUnlocked[19] = {0, 0, 0, 1, 0, 0, 0, 20};
    v.extraBlock1Unlocked = true;
    v.extra_level_block_1_results[0] = 1;
    v.userName = "Rex_x.9";  // an "x" in the name is not a field separator
    v.themes = {1, 2, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

    const std::string text = WriteGameDataString(v);
    EXPECT_NE(text.find("x1101v3v17v0v12x"), std::string::npos);
    EXPECT_NE(text.find("x100x"), std::string::npos);  // field 8: menu tutorial passed only
    std::string error;
    const std::optional<GameDataValues> read = ReadGameDataString(text, &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, v);
}

TEST(GameDataString, AStringFromBeforeNamesAndThemesCarriesNeither) {
    const std::string full = FreshString();
    // Cutting at the first marker leaves the 53 fields with their closing "x" and drops both the
    // name and the themes.
    const std::string old = full.substr(0, full.find(kUserNameMarker));
    std::string error;
    const std::optional<GameDataValues> read = ReadGameDataString(old, &error);
    ASSERT_TRUE(read) << error;
    // A missing name is flagged as such and so stays apart from the name "none", which a fresh
    // record does carry.
    EXPECT_FALSE(read->hasUserName);
    EXPECT_TRUE(read->themes.empty());
    EXPECT_EQ(read->timePlayed, 125);
}

// One damaged text with a piece of the error that it must produce.
struct Damaged {
    const char* what;
    std::string text;
    std::string named;  // a piece of the reason
};

TEST(GameDataString, ADamagedOrShortStringIsRefusedWholeNamingTheFault) {
    const std::string good = FreshString();
    const std::string head = good.substr(0, good.find(kUserNameMarker));
    const std::string tail = good.substr(good.find(kUserNameMarker));
    // The head ends in "x", so the search starts one character before that and finds the separator
    // in front of field 52. Keeping the text up to there drops the field and its own "x", which
    // leaves 52 fields.
    const std::string lastFieldDropped =
        head.substr(0, head.rfind('x', head.size() - 2) + 1) + tail;
    // Nearly every case spoils one thing in a good string, so the error can only come from that.
    // The bounds are tried from both sides: 18 and 20 digits stand after the theme marker's first
    // digit in different cases, and the equipped mark 2 appears twice, once or not at all.
    const Damaged cases[] = {
        {"empty", "", "empty"},
        {"cut short", good.substr(0, good.size() / 2), "fields"},
        {"one field fewer", lastFieldDropped, "52 fields"},
        {"letters in the coins", WithField(good, 0, "12a"), "field 0"},
        {"coins past the int", WithField(good, 0, "99999999999"), "field 0"},
        {"reserved field not a number", WithField(good, 4, ""), "field 4"},
        {"time played negative", WithField(good, 7, "-5"), "field 7"},
        {"tutorial digit 2", WithField(good, 8, "200"), "field 8"},
        {"tutorial two digits", WithField(good, 8, "10"), "field 8"},
        {"blocks short", WithField(good, 9, "10000"), "field 9 has 5 entries"},
        {"results list short", WithField(good, 13, Repeat("0", 9)), "field 13"},
        {"results digit 7", WithField(good, 30, "7" + Repeat("0", 19)), "field 30"},
        {"secret list missing a level", WithField(good, 31, "1100v3v7v0"), "field 31"},
        {"secret level not a number", WithField(good, 40, "1100v3v-7v0v0"), "field 40"},
        {"secret flags short", WithField(good, 50, "110v3v7v0v0"), "field 50"},
        {"extra flag 2", WithField(good, 51, "2"), "field 51"},
        {"extra results long", WithField(good, 52, Repeat("0", 21)), "field 52"},
        {"no closing marker", head + "TGusernameTGRosa", "closing marker"},
        {"empty name", head + "TGusernameTGTGusernameTG2" + Repeat("0", 19), "user name"},
        {"name with a space", head + "TGusernameTGRosa SmithTGusernameTG2" + Repeat("0", 19),
         "user name"},
        {"themes short", head + "TGusernameTGnoneTGusernameTG2" + Repeat("0", 18), "themes"},
        {"two themes equipped", head + "TGusernameTGnoneTGusernameTG22" + Repeat("0", 18),
         "equipped"},
        {"no theme equipped", head + "TGusernameTGnoneTGusernameTG1" + Repeat("0", 19), "equipped"},
        {"something after the themes", good + "TGusernameTG", "themes"},
    };
    for (const Damaged& c : cases) {
        // A fresh string for each case, so a reason left by the case before cannot pass for this
        // one.
        std::string error;
        EXPECT_FALSE(ReadGameDataString(c.text, &error)) << c.what;
        // The refusal alone is not enough: the reason must point to the damaged field.
        EXPECT_NE(error.find(c.named), std::string::npos) << c.what << ": " << error;
    }
}

TEST(GameDataString, SecretListsReadAsFourFlagsAndFourLevelNumbers) {
    // The first four digits are single flags and the four "v" parts are whole numbers, so the list
    // always has eight entries.
    EXPECT_EQ(ParsedSecretStringIntoIntList("1100v3v7v0v0"),
              (std::vector<int>{1, 1, 0, 0, 3, 7, 0, 0}));
    EXPECT_EQ(GameDataFlowerListToString({1, 1, 0, 0, 3, 7, 0, 0}), "1100v3v7v0v0");
    EXPECT_TRUE(ParsedStringToBool("1"));
    // Only the digit form counts as true here; the word "true" reads as false.
    EXPECT_FALSE(ParsedStringToBool("true"));
}

}  // namespace
