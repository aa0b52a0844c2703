// Tests of the saved player record: the reference files, the reset record's bytes, round trips,
// the list layout the .NET list type gives, the themes upgrade and refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>

#include "game/profile/Nrbf.h"
#include "game/profile/PlayerData.h"
#include "tests/game/profile/SaveFiles.h"

namespace {

using namespace savefiles;

// The other tests call Load for bytes they expect to be good. A refusal is reported with the
// reader's reason through EXPECT_TRUE, which doesn't stop the test. The caller then goes on with a
// default PlayerData, so its own comparisons may fail as well, and the first reported failure is
// the one to read.
PlayerData Load(const std::string& bytes) {
    std::string error;
    std::optional<PlayerData> data = FromNrbf(bytes, &error);
    EXPECT_TRUE(data) << error;
    return data.value_or(PlayerData{});
}

TEST(PlayerDataFile, ReferenceFilesReadWithTheValuesTheirWriterSaw) {
    for (const Reference& r : kReferences) {
        SCOPED_TRACE(r.file);
        EXPECT_EQ(Describe(Load(ReadFixture(r.file))), ParseExpected(ReadFixture(r.expected)));
    }
}

TEST(PlayerDataFile, ReferenceFilesWriteBackByteForByte) {
    for (const Reference& r : kReferences) {
        SCOPED_TRACE(r.file);
        const std::string bytes = ReadFixture(r.file);
        // Equal bytes ask more than equal values: each list's capacity and change counter are in
        // the file too, so Load has to carry them over for ToNrbf. Comparing inside EXPECT_TRUE
        // keeps a failure from printing the binary contents.
        EXPECT_TRUE(ToNrbf(Load(bytes)) == bytes);
    }
}

TEST(PlayerDataFile, ResetRecordWritesTheReferenceResetFile) {
    const std::string fresh = ReadFixture("fresh.dat");
    EXPECT_TRUE(ToNrbf(PlayerData::Initial()) == fresh);
    EXPECT_EQ(Load(fresh), PlayerData::Initial());
}

TEST(PlayerDataFile, RecordWithoutThemesIsUpgradedKeepingEveryOtherValue) {
    PlayerData old = Load(ReadFixture("old13.dat"));
    EXPECT_FALSE(old.hasThemes);
    EXPECT_TRUE(old.themes.empty());

    // Until this call the record has no themes at all, which is a different state from an empty
    // themes list. The upgrade is then written and read again, so the checks below see what a file
    // keeps of it.
    AddCosmeticData(old);
    PlayerData upgraded = Load(ToNrbf(old));
    EXPECT_TRUE(upgraded.hasThemes);
    EXPECT_EQ(upgraded.themes,
              (std::vector<int>{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // The expected text describes the record before the upgrade. Only its themes entry is
    // replaced, so the comparison fails if the upgrade touches another described field.
    Fields expected = ParseExpected(ReadFixture("old13.expected-by-current-reader.txt"));
    expected["themes"] = Join(PlayerData::InitialThemes());
    EXPECT_EQ(Describe(upgraded), expected);
    // The new list is laid out as a reset record lays out its themes.
    EXPECT_EQ(upgraded.listShapes.at("themes"), (NrbfListShape{20, 32, 21}));
}

TEST(PlayerDataFile, ChangedValuesRoundTrip) {
    PlayerData d = Load(ReadFixture("played.dat"));
    // The coin values cover both ends of Int32 and a negative number. The list edits below favour
    // last positions, such as entry 19 of list 20, where an index or length that is off by one
    // would show.
    d.coinsEarned = INT_MAX;
    d.coinsSpent = INT_MIN;
    d.coinsTotal = -1;
    d.blocksUnlocked[20] = 1;
    d.all_level_results[20][19] = 1;
    d.blockSecretsUnlocked[19] = {1, 1, 1, 1, 3, 7, 12, 18};
    d.hardUnlocked = false;
    d.extraBlock1Unlocked = true;
    d.daily_easyLevel_Indexes = {529, 0, 1, 2, 3};
    d.extra_level_block_1_results[0] = 1;
    d.profile_puzzlesSolved = 15;
    d.themes = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2};

    const std::string bytes = ToNrbf(d);
    EXPECT_EQ(Load(bytes), d);
    // This guards the round trip itself: if the edits never reached the bytes, the result would
    // still be the played file.
    EXPECT_FALSE(bytes == ReadFixture("played.dat"));
}

// Size, capacity and change counter of one list member, as the written bytes hold them.
NrbfListShape WrittenShape(const std::string& bytes, const char* member) {
    std::string error;
    std::optional<nrbf::Graph> graph = nrbf::Read(bytes, &error);
    EXPECT_TRUE(graph) << error;
    // A function that returns a value can't use ASSERT_TRUE, so a failed read is reported above
    // and an all-zero shape goes back to the caller.
    if (!graph) return {};
    // The root holds only a reference to the list object, and the list in turn refers to its
    // array. Two steps are needed to reach the array, whose element count is the capacity, while
    // _size counts the entries in use.
    nrbf::ObjectIndex list = graph->Member(graph->root, member)->target;
    const nrbf::Object& items = graph->objects[graph->Member(list, "_items")->target];
    return {*graph->Member(list, "_size")->AsInt32(), int(items.elements.size()),
            *graph->Member(list, "_version")->AsInt32()};
}

TEST(PlayerDataFile, ListsAreLaidOutAsTheDotNetListGrows) {
    // A list never read from a file: filled by Add calls, then its non-zero entries set.
    struct Case {
        int size;
        int capacity;
    };
    // The sizes sit on both sides of the growth steps: 4 entries still fit in 4 slots, the fifth
    // needs 8, and 33 need 64. An empty list has no slots at all.
    for (Case c : {Case{0, 0}, Case{1, 4}, Case{4, 4}, Case{5, 8}, Case{9, 16}, Case{17, 32},
                   Case{33, 64}}) {
        SCOPED_TRACE(c.size);
        PlayerData d = PlayerData::Initial();
        d.daily_easyLevel_Indexes.assign(std::size_t(c.size), 0);
        if (c.size > 0) d.daily_easyLevel_Indexes[0] = 7;
        // Each Add counts as one change and setting the first entry to 7 as another, so size 5
        // gives a counter of 6. Size 0 has nothing to set and stays at 0.
        EXPECT_EQ(WrittenShape(ToNrbf(d), "daily_easyLevel_Indexes"),
                  (NrbfListShape{c.size, c.capacity, c.size + (c.size > 0)}));
    }

    // A list read from a file keeps its counter when changed in place, and grows from the
    // capacity it had, one change per added entry.
    PlayerData read = Load(ReadFixture("played.dat"));
    // Putting five values in place of the old ones leaves the counter at 5, since assigning the
    // C++ vector is not counted as a change.
    read.daily_hardLevel_Indexes = {1, 2, 3, 4, 5};
    EXPECT_EQ(WrittenShape(ToNrbf(read), "daily_hardLevel_Indexes"), (NrbfListShape{5, 8, 5}));
    // Nine entries no longer fit in 8 slots, so the capacity doubles to 16. The four added entries
    // take the counter from 5 to 9.
    read.daily_hardLevel_Indexes.resize(9, 0);
    EXPECT_EQ(WrittenShape(ToNrbf(read), "daily_hardLevel_Indexes"), (NrbfListShape{9, 16, 9}));

    // Lists that never held an item share one empty array, as .NET lists do.
    PlayerData empty = PlayerData::Initial();
    empty.daily_easyLevel_Indexes.clear();
    empty.daily_hardLevel_Indexes.clear();
    std::string error;
    std::optional<nrbf::Graph> graph = nrbf::Read(ToNrbf(empty), &error);
    ASSERT_TRUE(graph) << error;
    auto itemsOf = [&](const char* member) {
        return graph->Member(graph->Member(graph->root, member)->target, "_items")->target;
    };
    // Equal targets mean that both lists refer to the same array object in the graph, not merely
    // to two arrays that are both empty.
    EXPECT_EQ(itemsOf("daily_easyLevel_Indexes"), itemsOf("daily_hardLevel_Indexes"));
}

TEST(PlayerDataFile, DamagedBytesAreRefusedWithAReason) {
    const std::string fresh = ReadFixture("fresh.dat");
    std::string error;
    // The loop tries every proper prefix, from no bytes to all but the last, so a record cut off
    // at a point where a field happens to end must be refused too.
    for (std::size_t length = 0; length < fresh.size(); ++length) {
        // The reason is cleared before each read, or text left from the previous length would
        // satisfy the check that a reason was given.
        error.clear();
        ASSERT_FALSE(FromNrbf(std::string_view(fresh).substr(0, length), &error)) << length;
        ASSERT_FALSE(error.empty()) << length;
    }

    std::string noise(4096, '\0');
    std::uint32_t state = 12345;
    for (char& c : noise) {
        // The fixed seed makes the same noise on every run, so a failure can be repeated. Unsigned
        // arithmetic wraps by definition, and the top byte is taken because the low bits of such a
        // generator repeat after short cycles.
        state = state * 1664525u + 1013904223u;
        c = static_cast<char>(state >> 24);
    }
    // The last entry is a complete record with one zero byte after it: bytes left over at the end
    // are a reason to refuse, too.
    for (const std::string& garbage :
         {std::string("hello"), ReadFixture("fresh.expected.txt"), noise, fresh + '\0'}) {
        error.clear();
        EXPECT_FALSE(FromNrbf(garbage, &error));
        EXPECT_FALSE(error.empty());
    }

    // One byte changed anywhere: either still a record or refused with a reason, never more.
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        std::string bytes = fresh;
        // XOR with a non-zero value changes every byte it meets, for example 0x00 to 0x5A, so no
        // round tests the unchanged file. A changed byte inside a number may still give a valid
        // record, which is why acceptance is not a failure here.
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
        error.clear();
        if (!FromNrbf(bytes, &error)) {
            ASSERT_FALSE(error.empty()) << i;
        }
    }
}

// Edits of the reset record's graph that make it something the game did not write.
nrbf::Value& MemberOf(nrbf::Graph& g, nrbf::ObjectIndex object, const std::string& name) {
    // The result is a reference into the graph, so assigning to it edits the member in place. The
    // name must exist in the object, as the pointer is dereferenced unchecked.
    return *g.Member(object, name);
}

nrbf::ObjectIndex ListOf(nrbf::Graph& g, const std::string& name) {
    return MemberOf(g, g.root, name).target;
}

TEST(PlayerDataFile, RecordsThatAreNotTheGamesAreRefused) {
    // The edits are plain function pointers, so their lambdas can't capture anything and reach the
    // record only through the graph they are given.
    struct Case {
        const char* what;
        void (*edit)(nrbf::Graph&);
        const char* reason;
    };
    const Case cases[] = {
        {"another class",
         [](nrbf::Graph& g) { g.classes[g.objects[g.root].classIndex].name = std::string(9, 'X'); },
         "does not hold a PlayerData record"},
        {"coins as a bool",
         [](nrbf::Graph& g) {
             // The declared type and the stored value are changed together, so the graph still
             // agrees with itself and can be written.
             g.classes[g.objects[g.root].classIndex].memberTypes[0] =
                 nrbf::TypeInfo::Primitive(nrbf::PrimitiveType::kBoolean);
             g.objects[g.root].values[0] = nrbf::Value::Boolean(true);
         },
         "coinsEarned is not an Int32"},
        {"unknown member",
         [](nrbf::Graph& g) { g.classes[g.objects[g.root].classIndex].memberNames[0] = "bonus"; },
         "unknown member bonus"},
        {"repeated member",
         [](nrbf::Graph& g) {
             // Member 0 is coinsEarned already, so giving member 1 the same name makes the class
             // list it twice.
             g.classes[g.objects[g.root].classIndex].memberNames[1] = "coinsEarned";
         },
         "PlayerData member coinsEarned twice"},
        {"missing member",
         [](nrbf::Graph& g) {
             nrbf::ClassInfo& info = g.classes[g.objects[g.root].classIndex];
             // Names, types and values are parallel lists. Entry 6, hardUnlocked, has to leave all
             // three, or the later members would be paired with the wrong types and values.
             info.memberNames.erase(info.memberNames.begin() + 6);
             info.memberTypes.erase(info.memberTypes.begin() + 6);
             g.objects[g.root].values.erase(g.objects[g.root].values.begin() + 6);
         },
         "PlayerData lacks the member hardUnlocked"},
        {"null list", [](nrbf::Graph& g) { MemberOf(g, g.root, "blocksUnlocked") = {}; },
         "blocksUnlocked is null"},
        {"list of lists where ints belong",
         [](nrbf::Graph& g) {
             // Both members now refer to the same list object, whose entries are lists and not
             // numbers.
             MemberOf(g, g.root, "blocksUnlocked") = MemberOf(g, g.root, "all_level_results");
         },
         "blocksUnlocked is not a list of Int32"},
        {"size beyond the array",
         [](nrbf::Graph& g) {
             // The reset record's array has 32 slots for its 21 entries, so 33 is the smallest
             // size that can't be true.
             MemberOf(g, ListOf(g, "blocksUnlocked"), "_size") = nrbf::Value::Int32(33);
         },
         "blocksUnlocked claims 33 entries in an array of 32"},
        {"null inner list",
         [](nrbf::Graph& g) {
             nrbf::ObjectIndex items = MemberOf(g, ListOf(g, "all_level_results"), "_items").target;
             g.objects[items].values[2] = {};
         },
         "all_level_results[2] is null"},
    };
    const std::string fresh = ReadFixture("fresh.dat");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        // The record is read anew for each case because the edit changes the graph, and the cases
        // must not build on each other.
        std::optional<nrbf::Graph> graph = nrbf::Read(fresh, &error);
        ASSERT_TRUE(graph) << error;
        c.edit(*graph);
        // Writing has to succeed, so that the refusal below comes from FromNrbf judging the record
        // and not from a graph that could not be saved.
        std::optional<std::string> bytes = nrbf::Write(*graph, &error);
        ASSERT_TRUE(bytes) << error;
        EXPECT_FALSE(FromNrbf(*bytes, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// Records a .NET writer makes when its lists are not the lengths the game's table gives: every
// value with a place in the table is kept, short lists are filled up, the rest is cut, and each
// change is named.
TEST(PlayerDataFile, ListsOfOtherLengthsAreMendedKeepingEveryValueThatHasAPlace) {
    const PlayerData played = Load(ReadFixture("played.dat"));
    struct Case {
        const char* what;
        void (*edit)(PlayerData&);
        void (*expect)(PlayerData&);  // what the mended record holds, from the played one
        std::vector<std::string> mended;
    };
    const Case cases[] = {
        {"an empty block list",
         [](PlayerData& d) { d.all_level_results[4].clear(); },
         [](PlayerData& d) { d.all_level_results[4].assign(20, 0); },
         {"all_level_results[4] had 0 entries, filled up to 20"}},
        {"a block list of 37",
         [](PlayerData& d) {
             d.all_level_results[8].resize(37, 0);
             // Cutting 37 entries to 20 drops entries 20 to 36, which are 17 values: the 1,
             // fifteen zeros and the 7. The first 20 are as played, so the expected record needs
             // no change.
             d.all_level_results[8][20] = 1;
             d.all_level_results[8][36] = 7;
         },
         [](PlayerData&) {},
         {"all_level_results[8] had 37 entries, cut to 20 (dropped "
          "1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,7)"}},
        {"short top-level lists",
         [](PlayerData& d) {
             d.blocksUnlocked.resize(15);
             d.all_level_results.resize(19);
             d.blockSecretsUnlocked.resize(2);
         },
         [](PlayerData& d) {
             std::fill(d.blocksUnlocked.begin() + 15, d.blocksUnlocked.end(), 0);
             d.all_level_results[19].assign(20, 0);
             d.all_level_results[20].assign(20, 0);
             for (std::size_t b = 2; b < 20; ++b) d.blockSecretsUnlocked[b].assign(8, 0);
         },
         {"blocksUnlocked had 15 entries, filled up to 21",
          "all_level_results had 19 lists, filled up to 21",
          "blockSecretsUnlocked had 2 lists, filled up to 20"}},
        {"empty lists that have a first value",
         [](PlayerData& d) {
             d.blocksUnlocked.clear();
             d.themes.clear();
         },
         [](PlayerData& d) {
             // An emptied list gets the reset values, not plain zeros: themes starts with 2 again.
             // The short list in the case above kept its first entries and was filled with zeros
             // only.
             d.blocksUnlocked = PlayerData::Initial().blocksUnlocked;
             d.themes = PlayerData::InitialThemes();
         },
         {"blocksUnlocked had 0 entries, filled up to 21",
          "themes had 0 entries, filled up to 20"}},
        {"extra lists and entries everywhere",
         [](PlayerData& d) {
             d.all_level_results.push_back({4, 5});
             d.blockSecretsUnlocked[3].push_back(9);
             d.daily_level_results.push_back(1);
             // The extra entry is a zero, and dropping it is still reported.
             d.themes.resize(21, 0);
         },
         [](PlayerData&) {},
         {"all_level_results had 22 lists, cut to 21 (dropped [4,5])",
          "blockSecretsUnlocked[3] had 9 entries, cut to 8 (dropped 9)",
          "daily_level_results had 11 entries, cut to 10 (dropped 1)",
          "themes had 21 entries, cut to 20 (dropped 0)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerData odd = played;
        c.edit(odd);
        // The coins are set to a value the played file does not have, which shows that plain
        // numbers beside a mended list come through as well.
        odd.coinsEarned = odd.coinsTotal = 1000003;
        const std::string bytes = ToNrbf(odd);
        std::string error;
        std::vector<std::string> mended;
        std::optional<PlayerData> read = FromNrbf(bytes, &error, &mended);
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(mended, c.mended);
        PlayerData expected = played;
        c.expect(expected);
        expected.coinsEarned = expected.coinsTotal = 1000003;
        EXPECT_EQ(*read, expected);
        EXPECT_TRUE(CheckListLengths(*read, &error)) << error;

        // The mended record writes a file that reads back as it is, with nothing left to mend,
        // and with the lists laid out as .NET leaves a list it has grown or shrunk.
        const std::string saved = ToNrbf(*read);
        // Emptied first, so that anything found in it afterwards comes from the second read.
        mended.clear();
        std::optional<PlayerData> again = FromNrbf(saved, &error, &mended);
        ASSERT_TRUE(again) << error;
        EXPECT_TRUE(mended.empty());
        EXPECT_EQ(*again, expected);
        EXPECT_TRUE(ToNrbf(*again) == saved);
    }

    // A list shortened in place, as .NET's RemoveAt leaves it: the count drops, the array stays.
    std::string error;
    std::optional<nrbf::Graph> graph = nrbf::Read(ReadFixture("played.dat"), &error);
    ASSERT_TRUE(graph) << error;
    // Only the count changes here. The array still holds the old values beyond entry 9, and the
    // reader must fill up with zeros instead of bringing those back.
    MemberOf(*graph, ListOf(*graph, "blocksUnlocked"), "_size") = nrbf::Value::Int32(9);
    std::vector<std::string> mended;
    std::optional<PlayerData> read = FromNrbf(*nrbf::Write(*graph, &error), &error, &mended);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(mended, std::vector<std::string>{"blocksUnlocked had 9 entries, filled up to 21"});
    std::vector<int> blocks = played.blocksUnlocked;
    std::fill(blocks.begin() + 9, blocks.end(), 0);
    EXPECT_EQ(read->blocksUnlocked, blocks);
    EXPECT_EQ(WrittenShape(ToNrbf(*read), "blocksUnlocked").size, 21);
}

TEST(PlayerDataFile, ThemesSavedAsNullReadAsAbsent) {
    std::string error;
    std::optional<nrbf::Graph> graph = nrbf::Read(ReadFixture("fresh.dat"), &error);
    ASSERT_TRUE(graph) << error;
    // A null themes list is accepted and reads like a record that lacks the member, whereas a null
    // blocksUnlocked is refused.
    MemberOf(*graph, graph->root, "themes") = {};
    PlayerData d = Load(*nrbf::Write(*graph, &error));
    EXPECT_FALSE(d.hasThemes);
    EXPECT_TRUE(d.themes.empty());
}

}  // namespace
