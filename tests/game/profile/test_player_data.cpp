// Tests of the saved player record: the reference files, the reset record's bytes, round trips,
// the list layout the .NET list type gives, the themes upgrade and refusals.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "game/profile/Nrbf.h"
#include "game/profile/PlayerData.h"
#include "tests/game/profile/SaveFiles.h"

namespace {

using namespace savefiles;

// A refused file is a non-fatal failure and gives a default record, so the caller's comparison
// goes on without reading an empty optional.
PlayerData Load(const std::string& bytes) {
    std::string error;
    std::optional<PlayerData> data = FromNrbf(bytes, &error);
    EXPECT_TRUE(data) << error;
    return data.value_or(PlayerData{});
}

TEST(PlayerDataFile, ReferenceFilesReadWithTheValuesTheirWriterSaw) {
    for (const Reference& r : kReferences) {
        SCOPED_TRACE(r.file);
        // Both sides are maps from field name to text, so a difference shows up under the name of
        // its field.
        EXPECT_EQ(Describe(Load(ReadFixture(r.file))), ParseExpected(ReadFixture(r.expected)));
    }
}

TEST(PlayerDataFile, ReferenceFilesWriteBackByteForByte) {
    for (const Reference& r : kReferences) {
        SCOPED_TRACE(r.file);
        const std::string bytes = ReadFixture(r.file);
        // This needs more than the values: the record must also keep each list's capacity and
        // change counter, since those are in the file too.
        EXPECT_TRUE(ToNrbf(Load(bytes)) == bytes);
    }
}

TEST(PlayerDataFile, ResetRecordWritesTheReferenceResetFile) {
    const std::string fresh = ReadFixture("fresh.dat");
    // The record is built from nothing here, so its list layouts must come out as the reference
    // file has them, not be carried over from a read.
    EXPECT_TRUE(ToNrbf(PlayerData::Initial()) == fresh);
    EXPECT_EQ(Load(fresh), PlayerData::Initial());
}

TEST(PlayerDataFile, RecordWithoutThemesIsUpgradedKeepingEveryOtherValue) {
    PlayerData old = Load(ReadFixture("old13.dat"));
    EXPECT_FALSE(old.hasThemes);
    EXPECT_TRUE(old.themes.empty());

    AddCosmeticData(old);
    // The upgraded record goes through the writer and reader, so the checks below look at what a
    // later load would see.
    PlayerData upgraded = Load(ToNrbf(old));
    EXPECT_TRUE(upgraded.hasThemes);
    EXPECT_EQ(upgraded.themes,
              (std::vector<int>{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    Fields expected = ParseExpected(ReadFixture("old13.expected-by-current-reader.txt"));
    // The themes entry is replaced and all the others stay as the expected file gives them, so a
    // change to any other value in the upgrade fails the comparison.
    expected["themes"] = Join(PlayerData::InitialThemes());
    EXPECT_EQ(Describe(upgraded), expected);
    // The new list is laid out as a reset record lays out its themes.
    EXPECT_EQ(upgraded.listShapes.at("themes"), (NrbfListShape{20, 32, 21}));
}

TEST(PlayerDataFile, ChangedValuesRoundTrip) {
    PlayerData d = Load(ReadFixture("played.dat"));
    // The extremes and a negative total check that the full signed range survives.
    d.coinsEarned = INT_MAX;
    d.coinsSpent = INT_MIN;
    d.coinsTotal = -1;
    // Index 20 is the last of 21 blocks, so a loop that stops one short would lose this change.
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
    // Guards against a writer that returns the bytes the record was read from instead of its
    // present values.
    EXPECT_FALSE(bytes == ReadFixture("played.dat"));
}

// Size, capacity and change counter of one list member, as the written bytes hold them.
NrbfListShape WrittenShape(const std::string& bytes, const char* member) {
    std::string error;
    std::optional<nrbf::Graph> graph = nrbf::Read(bytes, &error);
    EXPECT_TRUE(graph) << error;
    // EXPECT_TRUE does not stop the function, so this return keeps the lines below from using an
    // empty graph.
    if (!graph) return {};
    nrbf::ObjectIndex list = graph->Member(graph->root, member)->target;
    const nrbf::Object& items = graph->objects[graph->Member(list, "_items")->target];
    // Capacity is the length of the array behind _items, spare slots included, while _size counts
    // the entries in use.
    return {*graph->Member(list, "_size")->AsInt32(), int(items.elements.size()),
            *graph->Member(list, "_version")->AsInt32()};
}

TEST(PlayerDataFile, ListsAreLaidOutAsTheDotNetListGrows) {
    // A list never read from a file: filled by Add calls, then its non-zero entries set.
    struct Case {
        int size;
        int capacity;
    };
    // Capacity starts at 4 with the first entry and doubles when full, so the sizes sit on both
    // sides of a step: 4 still fits in 4, 5 needs 8.
    for (Case c : {Case{0, 0}, Case{1, 4}, Case{4, 4}, Case{5, 8}, Case{9, 16}, Case{17, 32},
                   Case{33, 64}}) {
        SCOPED_TRACE(c.size);
        PlayerData d = PlayerData::Initial();
        d.daily_easyLevel_Indexes.assign(std::size_t(c.size), 0);
        if (c.size > 0) d.daily_easyLevel_Indexes[0] = 7;
        // The counter adds one for each entry and one for the single non-zero entry set
        // afterwards: size 5 gives {5, 8, 6}. An empty list has no entry to set and stays at zero.
        EXPECT_EQ(WrittenShape(ToNrbf(d), "daily_easyLevel_Indexes"),
                  (NrbfListShape{c.size, c.capacity, c.size + (c.size > 0)}));
    }

    // A list read from a file keeps its counter when changed in place, and grows from the
    // capacity it had, one change per added entry.
    PlayerData read = Load(ReadFixture("played.dat"));
    // Five entries replace the five that were there, so size, capacity and counter stay as they
    // were read, even though the values are new.
    read.daily_hardLevel_Indexes = {1, 2, 3, 4, 5};
    EXPECT_EQ(WrittenShape(ToNrbf(read), "daily_hardLevel_Indexes"), (NrbfListShape{5, 8, 5}));
    // Four more entries pass the capacity of 8, which doubles to 16, and move the counter from 5
    // to 9. The new entries are zero, so no later set is counted.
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
    // Compares object indices, so two separate empty arrays would fail although their contents are
    // equal.
    EXPECT_EQ(itemsOf("daily_easyLevel_Indexes"), itemsOf("daily_hardLevel_Indexes"));
}

TEST(PlayerDataFile, DamagedBytesAreRefusedWithAReason) {
    const std::string fresh = ReadFixture("fresh.dat");
    std::string error;
    // Tries each shorter prefix of a valid file, from no bytes up to one byte short of the whole.
    for (std::size_t length = 0; length < fresh.size(); ++length) {
        // Cleared before each call, so a reason left from the previous length cannot pass for this
        // one.
        error.clear();
        ASSERT_FALSE(FromNrbf(std::string_view(fresh).substr(0, length), &error)) << length;
        ASSERT_FALSE(error.empty()) << length;
    }

    std::string noise(4096, '\0');
    // A fixed seed gives the same noise on each run, so a failure can be repeated. Unsigned
    // arithmetic wraps by definition, and the top byte is taken because the low bits of such a
    // generator repeat quickly.
    std::uint32_t state = 12345;
    for (char& c : noise) {
        state = state * 1664525u + 1013904223u;
        c = static_cast<char>(state >> 24);
    }
    // The last entry is the complete valid file with one byte added, which must be refused
    // although everything before that byte reads.
    for (const std::string& garbage :
         {std::string("hello"), ReadFixture("fresh.expected.txt"), noise, fresh + '\0'}) {
        error.clear();
        EXPECT_FALSE(FromNrbf(garbage, &error));
        EXPECT_FALSE(error.empty());
    }

    // One byte changed anywhere: either still a record or refused with a reason, never more.
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        std::string bytes = fresh;
        // XOR with a non-zero constant changes the byte whatever its value was, so no round tests
        // the original file by accident.
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
        error.clear();
        // Acceptance is allowed, since a changed byte can simply give another valid value, for
        // example inside a coin count.
        if (!FromNrbf(bytes, &error)) {
            ASSERT_FALSE(error.empty()) << i;
        }
    }
}

// Edits of the reset record's graph that make it something the game did not write.
nrbf::Value& MemberOf(nrbf::Graph& g, nrbf::ObjectIndex object, const std::string& name) {
    // Returns a reference into the graph, so the edits below can assign through it. The member
    // must exist, as the pointer is used without a check.
    return *g.Member(object, name);
}

// Gives the index of the list object itself; its _items and _size are then reached with MemberOf.
nrbf::ObjectIndex ListOf(nrbf::Graph& g, const std::string& name) {
    return MemberOf(g, g.root, name).target;
}

TEST(PlayerDataFile, RecordsThatAreNotTheGamesAreRefused) {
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
             // The declared type and the value change together. If one were left as it was, the
             // writer would refuse the graph and the record reader would not be reached.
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
             g.classes[g.objects[g.root].classIndex].memberNames[1] = "coinsEarned";
         },
         "PlayerData member coinsEarned twice"},
        {"missing member",
         [](nrbf::Graph& g) {
             nrbf::ClassInfo& info = g.classes[g.objects[g.root].classIndex];
             // Names, types and values run in parallel, so entry 6 is removed from all three;
             // otherwise the writer would refuse the unequal counts.
             info.memberNames.erase(info.memberNames.begin() + 6);
             info.memberTypes.erase(info.memberTypes.begin() + 6);
             g.objects[g.root].values.erase(g.objects[g.root].values.begin() + 6);
         },
         "PlayerData lacks the member hardUnlocked"},
        {"null list", [](nrbf::Graph& g) { MemberOf(g, g.root, "blocksUnlocked") = {}; },
         "blocksUnlocked is null"},
        {"list of lists where ints belong",
         [](nrbf::Graph& g) {
             MemberOf(g, g.root, "blocksUnlocked") = MemberOf(g, g.root, "all_level_results");
         },
         "blocksUnlocked is not a list of Int32"},
        {"size beyond the array",
         [](nrbf::Graph& g) {
             // One more than the array's 32 slots, so trusting the size would read past its end.
             MemberOf(g, ListOf(g, "blocksUnlocked"), "_size") = nrbf::Value::Int32(33);
         },
         "blocksUnlocked claims 33 entries in an array of 32"},
        {"short list",
         [](nrbf::Graph& g) {
             // A size of 20 fits the array well, so this is caught by the number of entries the
             // record must have, not by the bounds check.
             MemberOf(g, ListOf(g, "blocksUnlocked"), "_size") = nrbf::Value::Int32(20);
         },
         "blocksUnlocked has 20 entries where 21 are expected"},
        {"short inner list",
         [](nrbf::Graph& g) {
             nrbf::ObjectIndex items = MemberOf(g, ListOf(g, "all_level_results"), "_items").target;
             // Slot 3 of the outer array refers to an inner list, and the message must name that
             // same index.
             nrbf::ObjectIndex inner = g.objects[items].values[3].target;
             MemberOf(g, inner, "_size") = nrbf::Value::Int32(9);
         },
         "all_level_results[3] has 9 entries where 10 are expected"},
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
        // The reference file is read again for each case, so the edits do not add up.
        std::optional<nrbf::Graph> graph = nrbf::Read(fresh, &error);
        ASSERT_TRUE(graph) << error;
        c.edit(*graph);
        std::optional<std::string> bytes = nrbf::Write(*graph, &error);
        // The edited graph must still be a well-formed stream. This shows that the refusal below
        // comes from the rules of the player record and not from the format.
        ASSERT_TRUE(bytes) << error;
        EXPECT_FALSE(FromNrbf(*bytes, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(PlayerDataFile, ThemesSavedAsNullReadAsAbsent) {
    std::string error;
    std::optional<nrbf::Graph> graph = nrbf::Read(ReadFixture("fresh.dat"), &error);
    ASSERT_TRUE(graph) << error;
    // Null is accepted for themes, while the same edit of blocksUnlocked above is refused: themes
    // is the list that an older record may lack, and null counts as lacking it.
    MemberOf(*graph, graph->root, "themes") = {};
    PlayerData d = Load(*nrbf::Write(*graph, &error));
    EXPECT_FALSE(d.hasThemes);
    EXPECT_TRUE(d.themes.empty());
}

}  // namespace
