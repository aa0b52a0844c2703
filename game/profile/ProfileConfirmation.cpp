// Showing the set-up or recovery notice, then putting it away.
#include "game/profile/ProfileConfirmation.h"

#include "engine/ui/Text.h"

using namespace engine;

// Shows a notice for showSeconds and keeps its text in the static carried_, so that another
// instance started in the meantime shows it again for its own full time.
std::string ProfileConfirmation::carried_;

void ProfileConfirmation::Reset() {
    carried_.clear();
}

void ProfileConfirmation::Start() {
    if (!carried_.empty() && !showing()) Show(carried_);
}

void ProfileConfirmation::Show(const std::string& message) {
    if (Text* label = text.get()) label->text = message;
    if (GameObject* p = panel.get()) p->SetActive(true);
    carried_ = message;
    StartCoroutine(HideLater(++shown_));
}

bool ProfileConfirmation::showing() const {
    return panel && panel->activeSelf();
}

Routine ProfileConfirmation::HideLater(int shown) {
    co_await WaitForSeconds(showSeconds);
    // A later Show has raised shown_, so the older timer leaves the newer message alone: after two
    // calls, timer 1 finds 2 and quits.
    if (shown != shown_) co_return;
    if (GameObject* p = panel.get()) p->SetActive(false);
    carried_.clear();
}
