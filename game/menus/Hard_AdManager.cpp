// The hard card's video flow: tappable while an advert is ready, taps ignored while the list
// scrolls, and the card opened for the day by a video watched to the end.
#include "game/menus/Hard_AdManager.h"

#include "engine/core/Debug.h"
#include "engine/ui/Button.h"
#include "game/common/SoundManager.h"
#include "game/menus/PurchaseDailyBlock.h"
#include "game/menus/ScrollClickPrevention.h"

using namespace engine;

// Ties the buttons a subclass names in VideoButtons to one advert placement. Start gives them
// their first state and connects taps and advert events; a tap runs ShowVideo, which marks a
// request as pending, and OnAdvertFinished settles that request. Only a finished video reaches the
// purchase component; a skipped or failed one is just logged.
void HardBlockVideoButtons::Start() {
    if (!Adverts::IsInitialized()) Adverts::Initialize(gameId, false);
    if (!scrollClickPrevention && purchaseDailyBlock)
        scrollClickPrevention = purchaseDailyBlock->scrollClickPrevention;
    SetTappable(Adverts::IsReady(myPlacementId));
    for (Button* b : VideoButtons()) lifetime().Connect(b->onClick, [this] { ShowVideo(); });
    AdvertListener listener;
    listener.onReady = [this](const std::string& placementId) { OnAdvertReady(placementId); };
    listener.onFinish = [this](const std::string& placementId, ShowResult result) {
        OnAdvertFinished(placementId, result);
    };
    lifetime().Hold(Adverts::Connect(std::move(listener)));
}

void HardBlockVideoButtons::SetTappable(bool tappable) {
    for (Button* b : VideoButtons()) b->SetInteractable(tappable);
}

void HardBlockVideoButtons::OnAdvertReady(const std::string& placementId) {
    if (placementId == myPlacementId) SetTappable(true);
}

void HardBlockVideoButtons::ShowVideo() {
    ScrollClickPrevention* guard = scrollClickPrevention.get();
    isScrolling = guard && guard->isScrolling;
    if (isScrolling) return;
    PlayNamedSound("selectSFX1");
    // Set before Show, so that a result reported during that very call is still accepted.
    awaitingResult_ = true;
    Adverts::Show(myPlacementId);
}

void HardBlockVideoButtons::OnAdvertFinished(const std::string& placementId, ShowResult result) {
    if (!awaitingResult_ || placementId != myPlacementId) return;
    // Cleared for every result, so one request opens the card at most once and a skipped or failed
    // video needs a new tap.
    awaitingResult_ = false;
    switch (result) {
        case ShowResult::Finished:
            Debug::Log("Player watched ad.");
            if (PurchaseDailyBlock* purchase = purchaseDailyBlock.get())
                purchase->OnBlockPriceClickHard();
            break;
        case ShowResult::Skipped:
            Debug::Log("Player skipped the ad.");
            break;
        case ShowResult::Failed:
            Debug::Log("Player failed to launch the ad? ");
            break;
    }
}

std::vector<Button*> Hard_AdManager::VideoButtons() const {
    std::vector<Button*> buttons;
    // Unset buttons are left out, because the callers use the returned pointers without a null
    // test.
    for (const Handle<Button>& h : {hardButton, hardFooterButton})
        if (Button* b = h.get()) buttons.push_back(b);
    return buttons;
}
