// The help pages that drop in over the board: by themselves on the levels that bring a new rule,
// on the first secret, after mistakes on tutorials, and when the help button is pressed.
#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "game/board/BoardInput.h"

namespace engine {
class Button;
class UIImage;
}  // namespace engine

class HelpMenuMechanics : public engine::Behaviour {
public:
    static constexpr int kLastPage = 5;
    static constexpr const char* kDropParameter = "DropHelpMenu";  // the menu's animator flag

    int currentIndex = kLastPage;
    int maxIndex = kLastPage;  // the last page the forward arrow may reach
    engine::Handle<engine::Button> backButton, forwardButton;
    std::vector<engine::Handle<engine::GameObject>> groups;  // the pages, 0 to 5
    engine::Handle<engine::Button> helpButton;
    engine::Handle<engine::UIImage> BG_Fade_IMG;
    int counter = 0;  // start-up plus every opening
    // Scene data; a menu left unset still waits a moment before dropping in by itself.
    float holdTime = 2;
    // Opening on the very first level comes this much sooner than `holdTime`.
    float firstLevelHead = 0;
    float dimmerAlpha = 0;  // the dimmer behind the open menu
    float fadeSeconds = 0;  // the dimmer's fade in and out
    BoardLink gameboard;
    bool isOpen = false;

    void Start() override;

    void CheckLevelAndSetIndex();
    void HelpButtonCommand();
    void ExitButtonCommand();
    void ForwardButtonCommand();
    void BackwardButtonCommand();
    void FirstSecret();
    void SetCorrectGroup();
    engine::Routine FadeTo(float alpha, float time);

private:
    engine::Routine OpenAfter(float seconds);
    void StartFade(float alpha, float time);
    void SetSlideshow(engine::GameObject& page, int pageIndex, bool running);
};
