// The named parts of one block card, found by object name, and the open, locked and levels-won
// looks that the campaign, daily and extra cards share.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

class ExpandableButton;

// A won level's button tint, and the objective icons of open and locked cards.
inline constexpr engine::Color kWonLevelColor{0.7019608f, 0.9647059f, 0.67058825f, 1};
inline constexpr engine::Color kOpenIconColor{1, 1, 1, 1};
inline constexpr engine::Color kLockedIconColor{0.7254902f, 0.7254902f, 0.7254902f, 1};
inline constexpr engine::Color kResetLevelColor{1, 1, 1, 1};

struct BlockCard {
    engine::Handle<engine::GameObject> card;
    engine::Handle<engine::GameObject> objectives;  // "levelBlock_Objectives"
    engine::Handle<engine::GameObject> priceGroup;  // "Price_GRP"
    engine::Handle<engine::GameObject> footer;      // "Footer"
    engine::Handle<engine::GameObject> progress;    // "levelBlock_Progress"
    engine::Handle<engine::UIImage> expandImage;    // "Expand_Button"
    engine::Handle<ExpandableButton> expand;
    engine::Handle<engine::UIImage> flowerBackground;
    engine::Handle<engine::UIImage> petals[4];
    engine::Handle<engine::UIImage> flowerFull;
    engine::Handle<engine::UIImage> flowerOutline;
    std::vector<engine::Handle<engine::GameObject>> checkMarks;  // contains "CompletedCheckMark"
    engine::Handle<engine::Text> blockSizeText;
    engine::Handle<engine::Text> unlockText;
    engine::Handle<engine::Text> progressText;
    std::vector<engine::Handle<engine::GameObject>> levelButtons;   // in hierarchy order
    std::vector<engine::Handle<engine::GameObject>> secretMarkers;  // one per level button
    std::vector<engine::Handle<engine::UIImage>> rulesIcons;        // grey while locked

    // Every part of the card, inactive ones included.
    static BlockCard Collect(engine::GameObject& card);

    // Level buttons tappable, the open header, white icons, progress shown, price and footer
    // hidden, and the header no longer locked.
    void ShowOpen(const engine::Sprite& headerSprite);
    // The reverse, with every level button back to white and the check marks hidden.
    void ShowLocked(const engine::Sprite& headerSprite);
    // Tints the won levels (results[first + p] for button p), writes "won/total" and shows the
    // check marks when every level is won. Returns the number won.
    int ShowLevelsWon(const std::vector<int>& results, std::size_t first = 0);
    void ShowCheckMarks(bool shown);
    // The level buttons' pointer-click handlers, with the click's level number (1-based), held by
    // the receiver's lifetime.
    void WireLevelClicks(engine::Lifetime& receiver, const std::function<void(int level)>& onClick);
};
