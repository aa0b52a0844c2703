// Scene content of the help menu and the hint button (board scene), the advert, rate-me and
// achievements controls (menu scene), and the settings of the outside services that stand in for
// a phone's advert network and achievements.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/services/LocalAchievements.h"
#include "engine/services/SimulatedAdverts.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine
class CreateBoard;
class CoinTotal;
class HelpMenuMechanics;
class Hint_AdManager;
class Hard_AdManager;
class RateMeManager;
class AchievementsCommand;
class NoInternetButton;

namespace help_interface {

// ---- Board scene: names the driver's `click` and the tests use ----
inline constexpr const char* kHelpMenu = "HelpMenu";
inline constexpr const char* kHelpLayer = "HelpLayer";
inline constexpr const char* kHelpDimmer = "Help_BG_Fade";
inline constexpr const char* kHelpButton = "Help_Button";
inline constexpr const char* kHelpCloseButton = "HelpClose_Button";
inline constexpr const char* kHelpBackButton = "HelpBack_Button";
inline constexpr const char* kHelpForwardButton = "HelpForward_Button";
inline constexpr const char* kHintButton = "Hint_Button";
inline constexpr const char* kUndoButton = "Undo_Button";
inline constexpr const char* kHintLabel = "HintLabel";
inline constexpr const char* kHintPriceLabel = "HintPriceLabel";
inline constexpr const char* kAutoWinButton = "AutoWin_Button";
inline constexpr const char* kDebugHintButton = "DebugHint_Button";
// Page i is "HelpPage_i"; its slideshow is "Slideshow" with pictures "Slide_1" to "Slide_3".
std::string PageName(int page);

// ---- Board scene: what a designer tunes ----
inline constexpr float kHoldTime = 2.0f;      // seconds before the menu drops in by itself
inline constexpr float kSlideSeconds = 1.5f;  // each slideshow picture
inline constexpr float kMenuDropSeconds = 0.35f;
// The very first level's menu drops in this much sooner than the others.
inline constexpr float kFirstLevelHead = 0.75f;
inline constexpr float kDimmerAlpha = 75.0f / 255.0f;  // 0.29411766
inline constexpr float kDimmerFadeSeconds = 0.25f;
inline constexpr int kOfflineHintPrice = 10;
inline constexpr float kNoInternetCheckDelay = 0.5f;  // after start, before the first check
// The hint button's labels when a hint can be had, and when it cannot.
inline constexpr engine::Color kHintUsableLabel{66 / 255.0f, 81 / 255.0f, 90 / 255.0f, 1};
inline constexpr engine::Color kHintUnusableLabel{47 / 255.0f, 58 / 255.0f, 63 / 255.0f, 1};
// The help layer draws over the board's other widgets, whatever order they were built in.
inline constexpr int kHelpSortingOrder = 10;

// The six pages, in order: what each explains (its art is "ui/help/<topic>_1" to "_3").
const std::vector<std::string>& HelpTopics();

// Builds the help button, the dimmer and the help menu with its six pages into `canvas` (the
// board scene's root canvas) and hands the board the menu and the help button. Call it while
// the board scene is built, instead of the bare menu object it has now.
HelpMenuMechanics* BuildHelpMenu(CreateBoard& board, engine::GameObject& canvas);
// Builds the hint button into `canvas` and hands it to the board; `bank` shows coin payments
// (the scene's bank when none is given).
Hint_AdManager* BuildHintButton(CreateBoard& board, engine::GameObject& canvas,
                                CoinTotal* bank = nullptr);
// The board's pointing hand asks this for the hints given (shell_interface::BuildHelpingHand).
std::function<int()> HintCounterOf(Hint_AdManager* hint);
// The debug auto-win and debug hint buttons, shown when debugging is on (the developer's
// switch and "DebugOn" at 1) as the scene is built.
void BuildDebugButtons(CreateBoard& board, engine::GameObject& canvas);

// ---- Menu scene ----
inline constexpr const char* kHardFooterVideoButton = "DailyHard_FooterVideo";
inline constexpr const char* kRateMeButton = "RateMe_Button";
inline constexpr const char* kAchievementsButton = "Achievements_Button";

// Gives the daily hard card (the "Daily_Hard" card object) its video buttons: the price
// button already on it and a new video button in its footer, both driven by one Hard_AdManager.
Hard_AdManager* AttachHardBlockAdverts(engine::GameObject& hardCard);
// The rate-me button (hidden until offered) and the component that offers it.
RateMeManager* BuildRateMeButton(engine::GameObject& parent, engine::Vector2 at);
// The achievements button.
AchievementsCommand* BuildAchievementsButton(engine::GameObject& parent, engine::Vector2 at);
// Makes `button` show itself disconnected when the device has no internet.
NoInternetButton* AddNoInternetState(engine::Button& button, engine::Text* label,
                                     engine::GameObject* extraStuff = nullptr);

// ---- Every scene ----
// The advertising set-up ("AdBannerManager") and the achievements owner ("CloudGameServices"),
// both shared instances: the scene that starts first keeps them for the whole run.
void AddServiceInstances();

// ---- The outside services ----
engine::SimulatedAdverts::Settings AdvertNetworkSettings();
// The 20 flower achievements: id "Flower" n "Completed", platform id "tollgrove.flower.NN".
std::vector<engine::AchievementDefinition> FlowerAchievements();
engine::LocalAchievements::Settings AchievementsSettings();
// Installs the game's simulated advert network and its local achievements (kept in
// "achievements.json" of the data directory, which must be set already), and the desktop link
// opener, which opens only https pages. The program calls it once at start.
void InstallOutsideServices();
// The instances InstallOutsideServices made (made on first use when it has not run).
engine::SimulatedAdverts& GameAdverts();
engine::LocalAchievements& GameAchievements();

}  // namespace help_interface
