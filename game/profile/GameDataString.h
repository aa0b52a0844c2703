// The game-data string: the part of the player data the back end mirrors, written and read
// field by field, and refused whole when any field is out of shape.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/profile/PlayerData.h"

inline constexpr int kGameDataFieldCount = 53;
inline constexpr char kGameDataSeparator = 'x';
inline constexpr const char* kUserNameMarker = "TGusernameTG";
// What the string carries in place of a user name when the player has none.
inline constexpr const char* kNoUserName = "none";

// Field numbers that the cloud sync compares.
inline constexpr int kCoinsEarnedField = 0;
inline constexpr int kTimePlayedField = 7;

// Everything the string carries, already split into the player data's shapes: the record's
// fields that are not local only (the others stay at their defaults), and the values that
// come from the play timer and the preferences.
struct GameDataValues : PlayerRecord {
    int timePlayed = 0;  // whole seconds
    // Field 8: the preferences "MainMenuTutorial" and "FirstTutorialComplete", 0 or 1 each.
    int mainMenuTutorial = 0;
    int firstTutorialComplete = 0;
    // Strings written before names and themes existed stop after the last field; reading one
    // leaves the user name and the themes alone.
    bool hasUserName = true;
    std::string userName = kNoUserName;  // the themes come with it

    bool operator==(const GameDataValues&) const = default;
};

// ---- Field encodings ----

// A digit list: each entry's decimal form, one after another ("1000...").
std::string GameDataListToString(const std::vector<int>& list);
// A secret list: entries 0-3 as four digits, then "v" and the decimal value of each of
// entries 4-7: "1100v3v7v0v0".
std::string GameDataFlowerListToString(const std::vector<int>& secrets);
std::string GameDataExtraBlockUnlockedToString(bool unlocked);

// The readers take fields that ReadGameDataString has checked; on their own they read one
// entry per character and take a part that is not a number as 0.
std::vector<int> ParsedStringIntoIntList(std::string_view digits);
std::vector<int> ParsedSecretStringIntoIntList(std::string_view field);
bool ParsedStringToBool(std::string_view field);  // true only for "1"

// ---- The whole string ----

std::string WriteGameDataString(const GameDataValues& values);

// Reads a string only when every part of it is sound: 53 fields each followed by "x", whole
// numbers that fit the game's integers, digit lists with exactly the entries the player
// record's table gives (21 blocks; results lists of 10, 10, 10, 10 and then 20; 20 secret
// lists; 20 extra results; 20 themes with exactly one equipped), then nothing or the marker, a
// name of 1 to 20 letters, digits or "_ - .", the marker and the themes. Anything else gives
// nullopt and, in *error, the first field that is out of shape, by number, and why.
std::optional<GameDataValues> ReadGameDataString(std::string_view text, std::string* error);

// The fields of a string split at "x", up to the user-name marker, for comparisons.
std::vector<std::string> GameDataFields(std::string_view text);
