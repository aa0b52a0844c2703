// The hard card's video flow: tappable while an advert is ready, taps ignored while the list
// scrolls, and the card opened for the day by a video watched to the end.
#include "game/menus/Hard_AdManager.h"

#include "engine/core/Debug.h"
#include "engine/ui/Button.h"
#include "game/common/SoundManager.h"
#include "game/menus/PurchaseDailyBlock.h"
#include "game/menus/ScrollClickPrevention.h"

using namespace engine;

void HardBlockVideoButtons::Start() {
    if (!Adverts::IsInitialized()) Adverts::Initialize(gameId, false);
    if (!scrollClickPrevention && purchaseDailyBlock)
        scrollClickPrevention = purchaseDailyBlock->scrollClickPrevention;
    SetTappable(Adverts::IsReady(myPlacementId));
    Handle<HardBlockVideoButtons> self(this);
    for (Button* b : VideoButtons()) {
        auto id = b->onClick.AddListener([self] {
            if (self) self->ShowVideo();
        });
        clicks_.emplace_back(Handle<Button>(b), id);
    }
    AdvertListener listener;
    listener.onReady = [self](const std::string& placementId) {
        if (self) self->OnAdvertReady(placementId);
    };
    listener.onFinish = [self](const std::string& placementId, ShowResult result) {
        if (self) self->OnAdvertFinished(placementId, result);
    };
    listenerId_ = Adverts::AddListener(std::move(listener));
}

void HardBlockVideoButtons::OnDestroy() {
    for (auto& [button, id] : clicks_)
        if (button) button->onClick.RemoveListener(id);
    clicks_.clear();
    if (listenerId_) Adverts::RemoveListener(listenerId_);
    listenerId_ = 0;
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
    awaitingResult_ = true;
    Adverts::Show(myPlacementId);
}

void HardBlockVideoButtons::OnAdvertFinished(const std::string& placementId, ShowResult result) {
    if (!awaitingResult_ || placementId != myPlacementId) return;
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
    for (const Handle<Button>& h : {hardButton, hardFooterButton})
        if (Button* b = h.get()) buttons.push_back(b);
    return buttons;
}
