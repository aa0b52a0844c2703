// Theme lookups: the single shared catalogue, the active theme from the player data, the
// random variants of straights, trees and debris layouts.
#include "game/themes/ThemeManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/SharedInstance.h"
#include "game/profile/GameDataControl.h"
#include "game/themes/ThemeCatalogue.h"

using namespace engine;

// One shared manager holds the catalogue and the active theme's index, and answers the board's art
// lookups from them. Awake claims the shared place and fills an empty catalogue; Start then reads
// the active theme from the player data, which also calls back whenever its themes are replaced.
// An index without debris layouts falls back to theme 0.
ThemeManager* ThemeManager::TM = nullptr;

void ThemeManager::Awake() {
    if (!ClaimSharedInstance(TM, this)) return;
    // The callback looks the manager up through TM when it fires instead of capturing `this`, so
    // it does nothing once the shared instance is released.
    GameDataControl::themesReplaced = [] {
        if (ThemeManager* tm = ThemeManager::TM) tm->GetActiveThemeFromGameData();
    };
    // Whichever scene brings the first copy, the run's catalogue is never an empty one.
    if (themeKeys.empty()) FillThemeCatalogue(*this);
}

// The player data is loaded by the time the shared instance starts.
void ThemeManager::Start() {
    if (TM == this) GetActiveThemeFromGameData();
}

void ThemeManager::OnDestroy() {
    ReleaseSharedInstance(TM, this);
}

void ThemeManager::GetActiveThemeFromGameData() {
    GameDataControl* gd = GameDataControl::gdControl;
    if (!gd) return;
    for (size_t i = 0; i < gd->themes.size(); ++i) {
        // The value 2 marks the theme in use, and the first one found wins. With none marked, the
        // index keeps its previous value.
        if (gd->themes[i] == 2) {
            activeThemeIndex = static_cast<int>(i);
            return;
        }
    }
}

void ThemeManager::UpdateActiveTheme(int index) {
    activeThemeIndex = index;
}

void ThemeManager::ReportMissingTheme() const {
    // Lookups come often, so one missing index is logged once in a row, not at each call.
    if (reportedMissingTheme_ == activeThemeIndex) return;
    reportedMissingTheme_ = activeThemeIndex;
    Debug::LogError("Theme " + std::to_string(activeThemeIndex) +
                    " has no pictures in the catalogue; the board shows theme 0 instead");
}

Sprite ThemeManager::Straight(const std::vector<Sprite>& plain,
                              const std::vector<Sprite>& alt) const {
    // The upper bound is exclusive, so the draw is 0 or 1 and each picture has an even chance.
    return Random::Range(0, 2) == 1 ? Pick(alt) : Pick(plain);
}

Prefab ThemeManager::GetTree() const {
    return Random::Range(0, 2) == 1 ? Pick(tree2) : Pick(tree1);
}

const DebriLayoutByTheme* ThemeManager::ActiveDebriLayouts() const {
    if (debriLayoutsByTheme.empty()) return nullptr;
    // With six entries, index 7 is reported and gets theme 0's layouts.
    if (activeThemeIndex >= 0 && activeThemeIndex < static_cast<int>(debriLayoutsByTheme.size()))
        return &debriLayoutsByTheme[static_cast<size_t>(activeThemeIndex)];
    ReportMissingTheme();
    return &debriLayoutsByTheme.front();
}

namespace {
Prefab AnyOf(const std::vector<Prefab>& layouts) {
    if (layouts.empty()) return {};
    return layouts[static_cast<size_t>(Random::Range(0, static_cast<int>(layouts.size())))];
}
}  // namespace

Prefab ThemeManager::GetGrassDebriLayout() const {
    const DebriLayoutByTheme* layouts = ActiveDebriLayouts();
    return layouts ? AnyOf(layouts->grassDebriLayouts) : Prefab{};
}

Prefab ThemeManager::GetWaterDebriLayout() const {
    const DebriLayoutByTheme* layouts = ActiveDebriLayouts();
    return layouts ? AnyOf(layouts->waterDebriLayouts) : Prefab{};
}

Sprite ThemeManager::ThemedSprite(const std::string& piece) const {
    std::string folder = Pick(themeKeys);
    // Without a folder the key would have an empty segment, so the first theme's folder stands in.
    if (folder.empty()) folder = "meadow";
    return Sprite::Square("themes/" + folder + "/" + piece);
}

// Also works in a scene with no manager, using the meadow art.
Sprite ThemeSprite(const std::string& piece) {
    if (ThemeManager::TM) return ThemeManager::TM->ThemedSprite(piece);
    return Sprite::Square("themes/meadow/" + piece);
}
