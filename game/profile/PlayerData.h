// The saved player record and its save-file bytes: one MS-NRBF PlayerData object.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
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

struct PlayerData {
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

    // False for a record from a file written before themes existed (13 members, or `themes`
    // saved as null); `themes` is then empty and such a record is written with 13 members.
    bool hasThemes = true;

    // Layout of each list as read, keyed by field name, and "name[i]" for the inner lists of
    // a list of lists. A list without an entry, or whose length has changed since, is laid
    // out as one filled by Add calls: the capacity doubles from 4, and the change counter
    // counts one per Add plus one per non-zero int entry (each set after the Add). That is how
    // a reset record is built, so Initial() writes exactly what the .NET writer wrote.
    std::map<std::string, NrbfListShape> listShapes;

    // The reset record: 1 followed by 20 zeros of open blocks, results lists of 10 (blocks
    // 1-4) and 20 (blocks 5-21) zeros, 20 secret lists of 8 zeros, themes 2 then 19 zeros.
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

// Brings every list to the length the game indexes, keeping every entry that has a place: a
// short list is filled up with the reset record's values (zeros, but for block 1 open and theme
// 0 equipped when those lists are empty), entries past the end are cut. A .NET writer lets
// lists grow and shrink freely, so such a record is readable, just not what the game indexes.
// Returns one line per list changed, naming it, its old length and what was cut.
std::vector<std::string> MendListLengths(PlayerData& data);

// Upgrades a record read from a file without themes: themes become InitialThemes().
void AddCosmeticData(PlayerData& record);

// Every list has the length the game indexes: 21 blocks, 21 result lists of 10, 10, 10, 10 and
// then 20 entries, 20 secret lists of 8, 10 daily results, 5 + 5 daily indexes, 20 extra
// results and (when present) 20 themes. A record that fails would send the menus and the board
// past the end of a list; it names the first list that is off.
bool CheckListLengths(const PlayerData& data, std::string* error);
