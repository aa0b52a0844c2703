// The rate button's click: the rating page, and once it opened the "hasRated" mark and the
// button put away.
#include "game/rewards/RateMeButtonCommand.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/common/SoundManager.h"

using namespace engine;

// Builds the default store link and handles the click that opens whichever link is set. The click
// sound comes first, whatever the outcome, and a failed opening returns before anything is stored
// or hidden.
std::string RateMeButtonCommand::StorePageLink() {
    return "market://details?id=" + Application::identifier();
}

void RateMeButtonCommand::RateButtonOnClick() {
    PlayClickSFX();
    if (!Application::OpenURL(rateLink)) {
        Debug::Log("The rating page did not open: the rate button stays for another try");
        return;
    }
    PlayerPrefs::SetInt("hasRated", 1);
    TurnOffImageAndText();
}

void RateMeButtonCommand::TurnOffImageAndText() {
    // Only the drawing components are switched off; the object itself stays active. Labels are
    // searched for among the children too.
    if (auto* image = GetComponent<UIImage>()) image->SetEnabled(false);
    for (Text* label : GetComponentsInChildren<Text>(true)) label->SetEnabled(false);
}

void RateMeButtonCommand::PlayClickSFX() {
    PlayNamedSound("selectSFX1");
}
