// The player record: its fields and the one table that describes them, the saved record
// PlayerData, and its save-file bytes (one MS-NRBF PlayerData object).
#pragma once

#include <cstddef>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// How one list sat in the bytes it was read from. The .NET list type saves its whole item
// array (its capacity, padded with zeros or nulls) and a change counter; keeping both lets a
// record that was read and not changed be written back byte for byte.
struct NrbfListShape {
    int size = 0;
    int capacity = 0;
    int version = 0;
    bool operator==(const NrbfListShape&) const = default;
};

// The player record's 14 fields, declared here and nowhere else: the saved record PlayerData
// and the live owner GameDataControl both derive from it, so copying one into the other is
// one assignment. Every consumer that goes field by field (the save file, the reset values,
// the list-length mending and checks, the driver dump, the game-data string's list lengths and
// the install of a downloaded string) walks kPlayerRecordFields below; a new field is a line
// here and a row there, and the build refuses a field without its row.
struct PlayerRecord {
    int coinsEarned = 0;
    int coinsSpent = 0;
    int coinsTotal = 0;
    std::vector<int> blocksUnlocked;
    std::vector<std::vector<int>> all_level_results;
    std::vector<std::vector<int>> blockSecretsUnlocked;
    bool hardUnlocked = false;
    bool extraBlock1Unlocked = false;
    std::vector<int> daily_level_results;
    std::vector<int> daily_easyLevel_Indexes;
    std::vector<int> daily_hardLevel_Indexes;
    std::vector<int> extra_level_block_1_results;
    int profile_puzzlesSolved = 0;
    std::vector<int> themes;

    bool operator==(const PlayerRecord&) const = default;
};

// The length the game indexes a list field with. A list of lists has `entries` lists; its
// first `shortLists` hold `shortEntries` entries each and the others `innerEntries`.
struct RecordListLength {
    int entries = 0;
    int innerEntries = 0;
    int shortLists = 0;
    int shortEntries = 0;

    constexpr int InnerEntries(std::size_t list) const {
        return list < std::size_t(shortLists) ? shortEntries : innerEntries;
    }
};

using RecordMember =
    std::variant<int PlayerRecord::*, bool PlayerRecord::*, std::vector<int> PlayerRecord::*,
                 std::vector<std::vector<int>> PlayerRecord::*>;

struct RecordField {
    const char* name;  // as stored: the save file's member name and the dump's key
    RecordMember member;
    RecordListLength length{};  // lists only
    int firstEntry = 0;         // a reset list: this, then zeros
    // Files written before themes existed stop before this field (or hold it as null).
    bool sinceThemes = false;
    // Stays on this device: the game-data string does not carry it.
    bool localOnly = false;

    constexpr RecordField LocalOnly() const {
        RecordField field = *this;
        field.localOnly = true;
        return field;
    }
    constexpr RecordField SinceThemes() const {
        RecordField field = *this;
        field.sinceThemes = true;
        return field;
    }
    // The first `lists` inner lists of a list of lists hold `entries` entries.
    constexpr RecordField FirstListsOf(int lists, int entries) const {
        RecordField field = *this;
        field.length.shortLists = lists;
        field.length.shortEntries = entries;
        return field;
    }
};

// The rows of the table below, one kind of field each.
namespace record_rows {

constexpr RecordField Number(const char* name, int PlayerRecord::*member) {
    return {name, member};
}
constexpr RecordField Flag(const char* name, bool PlayerRecord::*member) {
    return {name, member};
}
constexpr RecordField List(const char* name, std::vector<int> PlayerRecord::*member, int entries,
                           int firstEntry = 0) {
    return {name, member, {.entries = entries}, firstEntry};
}
constexpr RecordField Lists(const char* name, std::vector<std::vector<int>> PlayerRecord::*member,
                            int lists, int entries) {
    return {name, member, {.entries = lists, .innerEntries = entries}};
}

}  // namespace record_rows

// The fields in the save file's order, with their reset values: 1 then 20 zeros of open blocks,
// results lists of 10 (blocks 1-4) and 20 (blocks 5-21) zeros, 20 secret lists of 8 zeros,
// 10 daily results, 5 + 5 daily indexes, 20 extra results, themes 2 then 19 zeros. The daily
// fields and hardUnlocked are today's and stay local; the others are mirrored in the cloud.
inline constexpr RecordField kPlayerRecordFields[] = {
    record_rows::Number("coinsEarned", &PlayerRecord::coinsEarned),
    record_rows::Number("coinsSpent", &PlayerRecord::coinsSpent),
    record_rows::Number("coinsTotal", &PlayerRecord::coinsTotal),
    record_rows::List("blocksUnlocked", &PlayerRecord::blocksUnlocked, 21, /*firstEntry=*/1),
    record_rows::Lists("all_level_results", &PlayerRecord::all_level_results, 21, 20)
        .FirstListsOf(4, 10),
    record_rows::Lists("blockSecretsUnlocked", &PlayerRecord::blockSecretsUnlocked, 20, 8),
    record_rows::Flag("hardUnlocked", &PlayerRecord::hardUnlocked).LocalOnly(),
    record_rows::Flag("extraBlock1Unlocked", &PlayerRecord::extraBlock1Unlocked),
    record_rows::List("daily_level_results", &PlayerRecord::daily_level_results, 10).LocalOnly(),
    record_rows::List("daily_easyLevel_Indexes", &PlayerRecord::daily_easyLevel_Indexes, 5)
        .LocalOnly(),
    record_rows::List("daily_hardLevel_Indexes", &PlayerRecord::daily_hardLevel_Indexes, 5)
        .LocalOnly(),
    record_rows::List("extra_level_block_1_results", &PlayerRecord::extra_level_block_1_results,
                      20),
    record_rows::Number("profile_puzzlesSolved", &PlayerRecord::profile_puzzlesSolved),
    record_rows::List("themes", &PlayerRecord::themes, 20, /*firstEntry=*/2).SinceThemes(),
};

// The row of a field, found at compile time: RecordFieldOf(&PlayerRecord::themes).length.
template <class T>
consteval const RecordField& RecordFieldOf(T PlayerRecord::*member) {
    for (const RecordField& field : kPlayerRecordFields) {
        if (std::holds_alternative<T PlayerRecord::*>(field.member) &&
            std::get<T PlayerRecord::*>(field.member) == member) {
            return field;
        }
    }
    throw "the field has no row in kPlayerRecordFields";
}

namespace player_record_detail {

// Converts to any member type, so that counting how many of it initialise the record counts
// the record's fields.
struct AnyMember {
    template <class T>
    operator T() const;
};

template <class Record, class... Members>
consteval std::size_t CountMembers(Members... members) {
    if constexpr (requires { Record{members..., AnyMember{}}; }) {
        return CountMembers<Record>(members..., AnyMember{});
    } else {
        return sizeof...(Members);
    }
}

consteval bool EveryMemberOnce() {
    for (std::size_t i = 0; i < std::size(kPlayerRecordFields); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (kPlayerRecordFields[i].member == kPlayerRecordFields[j].member) return false;
        }
    }
    return true;
}

}  // namespace player_record_detail

static_assert(player_record_detail::CountMembers<PlayerRecord>() ==
                      std::size(kPlayerRecordFields) &&
                  player_record_detail::EveryMemberOnce(),
              "every field of PlayerRecord needs exactly one row in kPlayerRecordFields");

// Calls fn(record.*member) with the field's own type, for a const or non-const record.
template <class Record, class Fn>
decltype(auto) VisitRecordField(const RecordField& field, Record& record, Fn&& fn) {
    return std::visit([&](auto member) -> decltype(auto) { return fn(record.*member); },
                      field.member);
}

// Copies one field from one record to another.
inline void CopyRecordField(const RecordField& field, PlayerRecord& to, const PlayerRecord& from) {
    std::visit([&](auto member) { to.*member = from.*member; }, field.member);
}

struct PlayerData : PlayerRecord {
    // False for a record from a file written before themes existed (13 members, or `themes`
    // saved as null); `themes` is then empty and such a record is written with 13 members.
    bool hasThemes = true;

    // Layout of each list as read, keyed by field name, and "name[i]" for the inner lists of
    // a list of lists. A list without an entry, or whose length has changed since, is laid
    // out as one filled by Add calls: the capacity doubles from 4, and the change counter
    // counts one per Add plus one per non-zero int entry (each set after the Add). That is how
    // a reset record is built, so Initial() writes exactly what the .NET writer wrote.
    std::map<std::string, NrbfListShape> listShapes;

    // The reset record, as kPlayerRecordFields gives it.
    static PlayerData Initial();
    static std::vector<int> InitialThemes();

    // Compares the saved values (and hasThemes), not the list layout.
    bool operator==(const PlayerData& other) const;
};

// The save file's bytes for the record: the library "Assembly-CSharp, Version=0.0.0.0,
// Culture=neutral, PublicKeyToken=null", the class "PlayerData" with the fields as members in
// the order above, each list a System.Collections.Generic.List`1 object.
std::string ToNrbf(const PlayerData& data);

// Reads save-file bytes. Refuses (nullopt, and a reason in error when given) anything that is
// not a PlayerData record of ints, bools and lists of ints. Lists of other lengths than the game
// indexes are mended (MendListLengths), and what was mended is added to `mended` when given.
std::optional<PlayerData> FromNrbf(std::string_view bytes, std::string* error,
                                   std::vector<std::string>* mended = nullptr);

// Brings every list to the length the game indexes (kPlayerRecordFields), keeping every entry that
// has a place: a short list is filled up with the reset record's values (zeros, but for block 1
// open and theme 0 equipped when those lists are empty), entries past the end are cut. A .NET
// writer lets lists grow and shrink freely, so such a record is readable, just not what the game
// indexes. Returns one line per list changed, naming it, its old length and what was cut.
std::vector<std::string> MendListLengths(PlayerData& data);

// Upgrades a record read from a file without themes: themes become InitialThemes().
void AddCosmeticData(PlayerData& record);

// Every list has the length the game indexes (kPlayerRecordFields; themes only when present).
// A record that fails would send the menus and the board past the end of a list; it names the
// first list that is off.
bool CheckListLengths(const PlayerData& data, std::string* error);
