// The disconnected state, looked at once shortly after the button starts.
#include "game/rewards/NoInternetButton.h"

#include "engine/net/Reachability.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

using namespace engine;

// Waits briefly, tests the connection once and, if there is none, swaps the picture, empties the
// label and blocks taps. With a connection the coroutine ends early and leaves the button as the
// scene set it up.
void NoInternetButton::Start() {
    StartCoroutine(CheckInternet());
}

Routine NoInternetButton::CheckInternet() {
    co_await WaitForSeconds(kCheckDelay);
    if (Reachability::InternetReachable()) co_return;
    auto* image = GetComponent<UIImage>();
    if (image) {
        image->sprite = dcImage;
        image->raycastTarget = false;
    }
    if (Text* label = text.get()) label->text.clear();
    if (auto* button = GetComponent<Button>()) button->SetInteractable(false);
    if (GameObject* extra = extraStuff.get()) extra->SetActive(false);
}
