// Tests of the player record's field table: each field it names, changed on its own, comes back
// through the save file, the owner's copy, the driver dump and (unless local only) the game-data
// string, so none of them can leave a field out or mix two up.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <variant>

#include "game/profile/GameDataControl.h"
#include "game/profile/GameDataString.h"
#include "game/profile/PlayerData.h"
#include "game/profile/ProfileDriver.h"
#include "tests/game/profile/ProfileFixture.h"

namespace {

using namespace profiletest;
using json = nlohmann::ordered_json;

template <class... Fns>
struct Overloaded : Fns... {
    using Fns::operator()...;
};
// Spelled out for compilers without deduction for aggregates (the fuzz build's clang).
template <class... Fns>
Overloaded(Fns...) -> Overloaded<Fns...>;

// The reset record with one field changed, to a value of the shape the game keeps (so the
// string's checks take it): a number of its own, true, or a 1 in the last entry of a list.
PlayerData WithOneFieldChanged(const RecordField& field, int salt) {
    PlayerData d = PlayerData::Initial();
    VisitRecordField(field, d,
                     Overloaded{
                         [&](int& value) { value = 1000 + salt; },
                         [](bool& value) { value = true; },
                         [](std::vector<int>& list) { list.back() = 1; },
                         [](std::vector<std::vector<int>>& lists) { lists.back().back() = 1; },
                     });
    return d;
}

bool SameField(const RecordField& field, const PlayerRecord& a, const PlayerRecord& b) {
    return std::visit([&](auto member) { return a.*member == b.*member; }, field.member);
}

json FieldJson(const RecordField& field, const PlayerRecord& record) {
    return VisitRecordField(field, record, [](const auto& value) { return json(value); });
}

TEST(PlayerRecordFields, EveryFieldRoundTripsThroughTheSaveFile) {
    const std::string resetBytes = ToNrbf(PlayerData::Initial());
    int salt = 0;
    for (const RecordField& field : kPlayerRecordFields) {
        SCOPED_TRACE(field.name);
        const PlayerData changed = WithOneFieldChanged(field, ++salt);
        ASSERT_FALSE(SameField(field, changed, PlayerData::Initial()));
        const std::string bytes = ToNrbf(changed);
        EXPECT_NE(bytes, resetBytes);
        // The member is stored under the field's own name.
        EXPECT_NE(bytes.find(field.name), std::string::npos);
        std::string error;
        const std::optional<PlayerData> read = FromNrbf(bytes, &error);
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(*read, changed);
    }
}

using PlayerRecordOwner = ProfileTest;

TEST_F(PlayerRecordOwner, EveryFieldRoundTripsThroughTheOwnerAndItsDump) {
    LoadHolder();
    GameDataControl& gd = Owner();
    int salt = 0;
    for (const RecordField& field : kPlayerRecordFields) {
        SCOPED_TRACE(field.name);
        const PlayerData changed = WithOneFieldChanged(field, ++salt);
        gd.InstallPlayerData(changed);
        EXPECT_EQ(gd.ToPlayerData(), changed);

        const json dump = DumpPlayer();
        // The saved fields lead the dump, in the table's order, each under its stored name.
        auto key = dump.begin();
        for (const RecordField& each : kPlayerRecordFields) {
            ASSERT_NE(key, dump.end());
            EXPECT_EQ(key.key(), each.name);
            EXPECT_EQ(key.value(), FieldJson(each, changed)) << each.name;
            ++key;
        }
    }
}

TEST_F(PlayerRecordOwner, MirroredFieldsRoundTripThroughTheGameDataStringAndLocalOnesStayOut) {
    LoadHolder();
    GameDataControl& gd = Owner();
    const std::string resetString = gd.MakeLocalGameDataString();
    int salt = 0;
    for (const RecordField& field : kPlayerRecordFields) {
        SCOPED_TRACE(field.name);
        const PlayerData changed = WithOneFieldChanged(field, ++salt);
        gd.InstallPlayerData(changed);
        const std::string text = gd.MakeLocalGameDataString();
        if (field.localOnly) {
            EXPECT_EQ(text, resetString);
            continue;
        }
        EXPECT_NE(text, resetString);
        std::string error;
        const std::optional<GameDataValues> read = ReadGameDataString(text, &error);
        ASSERT_TRUE(read) << error;
        EXPECT_TRUE(SameField(field, *read, changed));

        // Installed over the reset data, the string brings the field back.
        gd.InstallPlayerData(PlayerData::Initial());
        ASSERT_TRUE(gd.LoadStringIntoGameData(text));
        EXPECT_EQ(gd.ToPlayerData(), changed);
    }
}

}  // namespace
