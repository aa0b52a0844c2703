// The player's comfort settings: their keys in the preferences store and what each one reads.
// Every one is off by default, and off the game plays exactly as without it.
#pragma once

namespace comforts {

// Forbidden squares the road enters are marked at once, not only when the road is judged.
inline constexpr const char* kAssist = "Assist";
// A tap on the won board or the results skips the win sequence's waits.
inline constexpr const char* kQuickResults = "QuickResults";
// A small symbol on every rule square, so that the kinds differ without their colours.
inline constexpr const char* kKindSymbols = "KindSymbols";

bool On(const char* key);

}  // namespace comforts
