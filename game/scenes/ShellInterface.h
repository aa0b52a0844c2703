// The app shell's scene content: the sound table, the language objects, the top-bar drop-downs
// (settings with sound, language, credits, privacy and debug; the store) and the helping hand.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/common/Sound.h"

class SettingsCommand;
class StoreButtonCommand;
class SoundManager;
class LocalisationAssets;
class CheckSystemLocalisation;
class HandBobble3;

namespace shell_interface {

// The terms-and-privacy page's site; its page is "/terms".
inline constexpr const char* kPublisherSite = "https://tollgrove.example";
// The top bar's drop-downs dim the screen behind their panel to this, fading in and out.
inline constexpr float kDropDownDimmedAlpha = 0.29411766f;  // 75 of 255
inline constexpr float kDropDownFadeSeconds = 0.25f;

// Every named sound with its synthesised clip, volume, pitch and loop.
std::vector<Sound> GameSoundTable();

// Every scene: the shared sound player ("SoundManager", with the table above) and the object
// that applies the stored language and swaps fonts ("LocalisationAssets").
void AddShellObjects();
SoundManager* AddSoundManager();
LocalisationAssets* AddLocalisationAssets();
// The start scene also makes the first-run language choice.
CheckSystemLocalisation* AddFirstRunLanguageCheck();

// What BuildTopBarMenus made, for the scene to wire further (the daily reward goes into
// `storeContent`; its badge and effect are `storeAlertSign` and `storeAlertEffect`).
struct TopBarMenus {
    SettingsCommand* settings = nullptr;
    StoreButtonCommand* store = nullptr;
    engine::GameObject* settingsButton = nullptr;  // "Settings_Button" in the top bar
    engine::GameObject* storeButton = nullptr;     // "Store_Button" in the top bar
    engine::GameObject* settingsPanel = nullptr;   // "SettingsMenu"
    engine::GameObject* languagePanel = nullptr;   // "LanguageMenu"
    engine::GameObject* creditsPanel = nullptr;    // "CreditsMenu"
    engine::GameObject* storePanel = nullptr;      // "StoreMenu"
    engine::GameObject* storeContent = nullptr;    // "StoreContent": the store's own entries
    engine::GameObject* storeAlertSign = nullptr;  // inactive until something is waiting
    engine::GameObject* storeAlertEffect = nullptr;
};

// Builds the settings and store buttons into `topBar` (at the given anchored positions) and
// their dimmers and drop-down panels into a layer of `canvas` that is drawn above everything
// else on it. `profileSparks`, when given, is the profile button's sparkle effect that the
// drop-downs hide while open.
TopBarMenus BuildTopBarMenus(engine::GameObject& canvas, engine::GameObject& topBar,
                             engine::Vector2 settingsButtonAt = {-420, 0},
                             engine::Vector2 storeButtonAt = {-270, 0},
                             engine::GameObject* profileSparks = nullptr);

// The board's pointing hand ("HelpingHand") under `parent`, invisible until the board turns
// it on; `hintCounter` reads the hint button's hints given.
HandBobble3* BuildHelpingHand(engine::GameObject& parent, engine::Vector2 anchoredPosition,
                              std::function<int()> hintCounter);

}  // namespace shell_interface
