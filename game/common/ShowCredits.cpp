// Credits drop-down flag and the browser link to the terms page.
#include "game/common/ShowCredits.h"

#include "engine/core/Application.h"
#include "engine/ui/Animator.h"
#include "game/common/SoundManager.h"

using namespace engine;

namespace {
// Opens and closes the credits through a bool on the menu's animator, and separately builds the
// terms page's address and opens it. Without a menu or animator the flag is skipped, though the
// click sound is still asked for.
void SetCredits(const Handle<GameObject>& menu, bool value) {
    if (!menu) return;
    if (auto* animator = menu->GetComponent<Animator>())
        animator->SetBool("CreditsDropDown", value);
}
}  // namespace

void ShowCredits::CreditsOnClick() {
    PlayNamedSound("selectSFX1");
    SetCredits(creditsMenu, true);
}

void ShowCredits::Credits_Cancel() {
    PlayNamedSound("selectSFX1");
    SetCredits(creditsMenu, false);
}

std::string ShowPrivacyPolicy::PageAddress() const {
    // Trailing slashes go so that the join has just one: "site//" becomes "site/terms".
    std::string base = host;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/terms";
}

void ShowPrivacyPolicy::OpenPrivacyPolicy() {
    Application::OpenURL(PageAddress());
}
