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
    co_await WaitForSeconds(checkDelay);
    if (Reachability::InternetReachable()) co_return;
    auto* image = GetComponent<UIImage>();
    if (image) {
        // A button may draw nothing of its own over a picture behind it; the disconnected
        // picture is shown whole and in its own proportions all the same.
        image->sprite = dcImage;
        image->color = Color::white();
        image->preserveAspect = true;
        image->raycastTarget = false;
    }
    if (Text* label = text.get()) label->text.clear();
    if (auto* button = GetComponent<Button>()) button->SetInteractable(false);
    if (GameObject* extra = extraStuff.get()) extra->SetActive(false);
}
