// The language menu's animator flag and the click sound.
#include "game/localisation/LanguageButtonMechanics.h"

#include "engine/ui/Animator.h"
#include "game/common/SoundManager.h"

using namespace engine;

namespace {
// An empty handle or a menu without an Animator changes nothing; both callers have already played
// their click by then.
void SetDropDown(const Handle<GameObject>& menu, bool value) {
    if (!menu) return;
    if (auto* animator = menu->GetComponent<Animator>())
        animator->SetBool("LanguageDropDown", value);
}
}  // namespace

void LanguageButtonMechanics::LanguageMenu_Activate() {
    PlayNamedSound("selectSFX1");
    // The flag is set outright, not toggled, so a repeated press keeps the menu's state.
    SetDropDown(languageMenu, true);
}

void LanguageButtonMechanics::LanguageMenu_Cancel() {
    PlayNamedSound("selectSFX1");
    SetDropDown(languageMenu, false);
}

void LanguageButtonMechanics::PlayClickSound() {
    PlayNamedSound("selectSFX1");
}
