// The help menu: the page each level starts on and whether it drops in by itself, opening and
// closing over the board, the page arrows and the dimmer's fade.
#include "game/board/HelpMenuMechanics.h"

#include <algorithm>
#include <optional>

#include "engine/core/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "game/board/LevelManager.h"
#include "game/common/LoopingImages.h"
#include "game/common/SoundManager.h"

using namespace engine;

namespace {

// The fade restarts under one name, so that a menu opened again while it is still fading out
// is not hidden (and its help button not freed) by the earlier fade's end.
constexpr const char* kFadeRoutine = "FadeTo";

struct LevelPage {
    int page;
    // Whether the menu drops in by itself, and after how long relative to `holdTime`.
    std::optional<float> headStart;
};

// The page each campaign level starts on: the rule it introduces, or the last one met so far.
LevelPage PageForCampaignLevel(int block, int level, float head) {
    switch (block) {
        case 1:
            if (level == 1) return {0, head};
            if (level == 2) return {1, 0.0f};
            if (level == 7) return {2, 0.0f};
            return {level >= 8 ? 2 : 1, std::nullopt};
        case 2:
            return {level == 1 ? 2 : 3, std::nullopt};
        case 3:
            return {4, level == 1 ? std::optional<float>(0.0f) : std::nullopt};
        case 4:
            return {5, level == 1 ? std::optional<float>(0.0f) : std::nullopt};
        default:
            return {HelpMenuMechanics::kLastPage, std::nullopt};
    }
}

// The levels whose closing help flashes the crosses of the rule just explained.
bool ShowsCrossesOnClose(const LevelManager& s) {
    return s.scroll == 0 &&
           ((s.block == 1 && (s.level == 2 || s.level == 7)) || (s.block == 4 && s.level == 1));
}

}  // namespace

void HelpMenuMechanics::Start() {
    currentIndex = kLastPage;
    maxIndex = kLastPage;
    CheckLevelAndSetIndex();
    ++counter;
}

void HelpMenuMechanics::CheckLevelAndSetIndex() {
    const LevelManager* s = LevelManager::levelManager;
    if (!s || s->scroll != 0) return;
    const LevelPage p = PageForCampaignLevel(s->block, s->level, firstLevelHead);
    currentIndex = maxIndex = p.page;
    if (p.headStart) StartCoroutine(OpenAfter(holdTime - *p.headStart));
}

Routine HelpMenuMechanics::OpenAfter(float seconds) {
    co_await WaitForSeconds(seconds);
    HelpButtonCommand();
}

void HelpMenuMechanics::SetSlideshow(GameObject& page, int pageIndex, bool running) {
    Transform* holder = page.transform().GetChild(pageIndex == kLastPage ? 1 : 0);
    LoopingImages* slideshow =
        holder ? holder->gameObject()->GetComponent<LoopingImages>() : nullptr;
    if (!slideshow) return;
    if (running)
        slideshow->StartSwitching();
    else
        slideshow->StopSwitching();
}

void HelpMenuMechanics::SetCorrectGroup() {
    for (int i = 0; i < static_cast<int>(groups.size()); ++i) {
        GameObject* page = groups[i].get();
        if (!page || !page->activeSelf()) continue;
        SetSlideshow(*page, i, false);
        page->SetActive(false);
    }
    if (currentIndex >= 0 && currentIndex < static_cast<int>(groups.size()))
        if (GameObject* page = groups[currentIndex].get()) {
            page->SetActive(true);
            SetSlideshow(*page, currentIndex, true);
        }
    if (backButton) backButton->gameObject()->SetActive(currentIndex != 0);
    if (forwardButton) forwardButton->gameObject()->SetActive(currentIndex != maxIndex);
}

void HelpMenuMechanics::HelpButtonCommand() {
    SetCorrectGroup();
    if (counter != 0) PlayNamedSound("selectSFX1");
    if (gameboard) gameboard->DisableTouch();
    if (helpButton) helpButton->SetInteractable(false);
    if (auto* animator = GetComponent<Animator>()) animator->SetBool(kDropParameter, true);
    if (UIImage* dimmer = BG_Fade_IMG.get()) {
        dimmer->gameObject()->SetActive(true);
        StartFade(dimmerAlpha, fadeSeconds);
    }
    ++counter;
    isOpen = true;
}

void HelpMenuMechanics::ExitButtonCommand() {
    PlayNamedSound("selectSFX1");
    if (gameboard) gameboard->EnableTouch();
    if (auto* animator = GetComponent<Animator>()) animator->SetBool(kDropParameter, false);
    StartFade(0, fadeSeconds);
    isOpen = false;
    const LevelManager* s = LevelManager::levelManager;
    if (s && ShowsCrossesOnClose(*s) && gameboard) gameboard->ShowXsOnGameBoard(true);
}

void HelpMenuMechanics::ForwardButtonCommand() {
    PlayNamedSound("selectSFX1");
    if (currentIndex < maxIndex) {
        ++currentIndex;
        SetCorrectGroup();
    }
}

void HelpMenuMechanics::BackwardButtonCommand() {
    PlayNamedSound("selectSFX1");
    if (currentIndex > 0) {
        --currentIndex;
        SetCorrectGroup();
    }
}

void HelpMenuMechanics::FirstSecret() {
    currentIndex = 3;
    maxIndex = 3;
    HelpButtonCommand();
}

void HelpMenuMechanics::StartFade(float alpha, float time) {
    StopCoroutine(kFadeRoutine);
    // A menu whose object is switched off cannot run routines; the fade's end is applied now.
    if (!isActiveAndEnabled()) {
        if (UIImage* dimmer = BG_Fade_IMG.get()) {
            dimmer->color = {0, 0, 0, alpha};
            if (alpha == 0) dimmer->gameObject()->SetActive(false);
        }
        if (alpha == 0 && helpButton) helpButton->SetInteractable(true);
        return;
    }
    StartCoroutine(kFadeRoutine, FadeTo(alpha, time));
}

Routine HelpMenuMechanics::FadeTo(float alpha, float time) {
    Handle<UIImage> dimmer = BG_Fade_IMG;
    if (dimmer) {
        const float a0 = dimmer->color.a;
        float t = 0;
        while (t < 1) {
            if (!dimmer) co_return;
            dimmer->color = {0, 0, 0, a0 + (alpha - a0) * t};
            co_await NextFrame{};
            t += time > 0 ? Time::deltaTime() / time : 1;
        }
        if (!dimmer) co_return;
        dimmer->color = {0, 0, 0, alpha};
        if (alpha == 0) dimmer->gameObject()->SetActive(false);
    }
    if (alpha == 0 && helpButton) helpButton->SetInteractable(true);
}
