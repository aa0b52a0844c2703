// Opening and closing the profile menu: the dimmer's fade, the menu's drop, sparks and alert.
#include "game/profile/ProfileButtonCommand.h"

#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/ui/Animator.h"
#include "game/common/SoundManager.h"

using namespace engine;

namespace {
// Opens and closes the profile menu through ProfileOnClick and Profile_Cancel, which share the
// isMoving lock. Each takes the lock, starts FadeTo and sets the animator's drop-down flag; FadeTo
// gives the lock back when the fade ends. After a close it also re-enables the button and hides
// this object if the e-mail key is saved.
constexpr const char* kEmailKey = "EMAIL";
constexpr const char* kUserNameKey = "USERNAME";
}  // namespace

void ProfileButtonCommand::Start() {
    HideIfAccountComplete();
}

void ProfileButtonCommand::HideIfAccountComplete() {
    if (PlayerPrefs::HasKey(kEmailKey)) gameObject()->SetActive(false);
}

void ProfileButtonCommand::SetDropDown(bool value) {
    if (!profileMenu) return;
    if (auto* animator = profileMenu->GetComponent<Animator>())
        animator->SetBool(kDropDownParameter, value);
}

void ProfileButtonCommand::ProfileOnClick() {
    if (isMoving) return;
    isMoving = true;
    PlayNamedSound("selectSFX1");
    if (profileButton) profileButton->SetInteractable(false);
    if (BG_Fade_IMG) BG_Fade_IMG->gameObject()->SetActive(true);
    StartCoroutine(FadeTo(dimmedAlpha, false));
    SetDropDown(true);
    if (sparks) sparks->SetActive(false);
    if (AlertSign) AlertSign->SetActive(false);
}

void ProfileButtonCommand::Profile_Cancel() {
    if (isMoving) return;
    isMoving = true;
    PlayNamedSound("selectSFX1");
    StartCoroutine(FadeTo(0, true));
    SetDropDown(false);
    // Sparks return only while no user name is saved; the alert sign comes back either way.
    if (sparks && !PlayerPrefs::HasKey(kUserNameKey)) sparks->SetActive(true);
    AlertOn();
}

void ProfileButtonCommand::AlertOn() {
    if (AlertSign) AlertSign->SetActive(true);
    if (AlertEffect && AlertEffect->activeInHierarchy()) StartCoroutine(PlayAlertSoon());
}

Routine ProfileButtonCommand::PlayAlertSoon() {
    co_await WaitForSeconds(alertDelaySeconds);
    PlayNamedSound("Alert");
}

Routine ProfileButtonCommand::FadeTo(float targetAlpha, bool closing) {
    // Starting from the present alpha lets one routine fade both ways: from 0 to a target of 0.8,
    // t = 0.5 gives 0.4.
    const float from = BG_Fade_IMG ? BG_Fade_IMG->color.a : 0;
    for (float t = 0; t < 1; t += Time::deltaTime() / fadeSeconds) {
        if (BG_Fade_IMG) BG_Fade_IMG->color = {0, 0, 0, from + (targetAlpha - from) * t};
        co_await NextFrame{};
    }
    // The loop stops once t reaches 1 without drawing that step, so the exact target is set here.
    if (BG_Fade_IMG) BG_Fade_IMG->color = {0, 0, 0, targetAlpha};
    if (closing) {
        if (BG_Fade_IMG) BG_Fade_IMG->gameObject()->SetActive(false);
        if (profileButton) profileButton->SetInteractable(true);
    }
    isMoving = false;
    // Checked after the fade, so an e-mail saved while the menu was open removes the button only
    // once the dimmer is gone.
    if (closing) HideIfAccountComplete();
}
