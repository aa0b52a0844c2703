// Opening and closing a drop-down over the dimmed screen, the badge and the profile sparkles.
#include "game/common/DropDownCommand.h"

#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/net/Reachability.h"
#include "engine/ui/Animator.h"
#include "game/common/PopUpMarker.h"
#include "game/common/SoundManager.h"

using namespace engine;

// Does nothing when there is no panel or the panel has no Animator, so Open and Close can call it
// without checking.
void DropDownCommand::SetDropDown(bool value) {
    GameObject* panel = Panel();
    if (!panel) return;
    if (auto* animator = panel->GetComponent<Animator>())
        animator->SetBool(DropDownParameter(), value);
}

// A call made while a fade runs is dropped, because isMoving stays set until FadeTo ends. The top
// bar button is disabled here and comes back when the panel closes.
void DropDownCommand::Open() {
    if (isMoving) return;
    isMoving = true;
    PlayNamedSound("selectSFX1");
    if (PopUpMarker* marker = PanelMarker()) marker->visible = true;
    // The retreat behaviour switched the panel off after it last closed; it has to be running
    // again for its drop-down animation to play.
    if (GameObject* panel = Panel(); panel && !panel->activeSelf()) panel->SetActive(true);
    if (Button* button = TopBarButton()) button->SetInteractable(false);
    if (BG_Fade_IMG) {
        BG_Fade_IMG->gameObject()->SetActive(true);
        StartCoroutine(FadeTo(dimmedAlpha, fadeSeconds));
    } else {
        // Without a dimming image no fade runs to clear the flag; left set, it would block later
        // calls of Open and Close.
        isMoving = false;
    }
    SetDropDown(true);
    AlertOff();
    SparksOff();
}

void DropDownCommand::Close() {
    if (isMoving) return;
    isMoving = true;
    PlayNamedSound("selectSFX1");
    if (PopUpMarker* marker = PanelMarker()) marker->visible = false;
    if (BG_Fade_IMG) {
        StartCoroutine(FadeTo(0, fadeSeconds));
    } else {
        // FadeTo does these two steps at the end of a closing fade; with no image they happen at
        // once.
        if (Button* button = TopBarButton()) button->SetInteractable(true);
        isMoving = false;
    }
    SetDropDown(false);
    CloseSubPanels();
    AlertOn();
    SparksOn();
}

// Fades black from the current alpha: from 0.8 to 0 over 1 second with 0.25-second frames it shows
// 0.8, 0.6, 0.4 and 0.2, then 0. A target of exactly 0 marks a closing fade.
Routine DropDownCommand::FadeTo(float targetAlpha, float time) {
    const bool switchOff = targetAlpha == 0;
    const float a0 = BG_Fade_IMG ? BG_Fade_IMG->color.a : 0;
    for (float t = 0; t < 1; t += Time::deltaTime() / time) {
        if (BG_Fade_IMG) BG_Fade_IMG->color = {0, 0, 0, a0 + (targetAlpha - a0) * t};
        co_await NextFrame{};
    }
    // The loop ends before it draws t = 1, so the exact target is set here.
    if (BG_Fade_IMG) BG_Fade_IMG->color = {0, 0, 0, targetAlpha};
    if (switchOff) {
        if (BG_Fade_IMG) BG_Fade_IMG->gameObject()->SetActive(false);
        if (Button* button = TopBarButton()) button->SetInteractable(true);
    }
    isMoving = false;
}

void DropDownCommand::AlertOff() {
    if (AlertSign) AlertSign->SetActive(false);
}

void DropDownCommand::AlertOn() {
    if (AlertSign) AlertSign->SetActive(true);
    if (AlertEffect && AlertEffect->activeInHierarchy()) StartCoroutine(PlayAlertSoon());
}

Routine DropDownCommand::PlayAlertSoon() {
    co_await WaitForSeconds(0.3);
    PlayNamedSound("Alert");
}

void DropDownCommand::SparksOff() {
    if (profileSparks) profileSparks->SetActive(false);
}

void DropDownCommand::SparksOn() {
    // The sparkles return only when the network is reachable and no USERNAME is stored.
    if (profileSparks && Reachability::InternetReachable() && !PlayerPrefs::HasKey("USERNAME"))
        profileSparks->SetActive(true);
}

// Null without a menu or its marker; Open and Close then skip the visible flag.
PopUpMarker* SettingsCommand::PanelMarker() const {
    return settingsMenu ? settingsMenu->GetComponent<SettingsPopUp>() : nullptr;
}

void SettingsCommand::CloseSubPanels() {
    for (auto [menu, parameter] : {std::pair{&languageMenu, "LanguageDropDown"},
                                   std::pair{&creditsMenu, "CreditsDropDown"}}) {
        // Skips a menu that isn't set; below, only a drop-down whose parameter is still true is
        // closed.
        if (!*menu) continue;
        auto* animator = (*menu)->GetComponent<Animator>();
        if (animator && animator->GetBool(parameter)) animator->SetBool(parameter, false);
    }
}

PopUpMarker* StoreButtonCommand::PanelMarker() const {
    return storeMenu ? storeMenu->GetComponent<StorePopUp>() : nullptr;
}
