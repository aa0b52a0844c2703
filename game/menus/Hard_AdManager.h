// The daily hard card's video buttons: a rewarded video watched to the end opens the card for the
// day.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/Adverts.h"
#include "engine/ui/Event.h"

namespace engine {
class Button;
}
class ScrollClickPrevention;
class PurchaseDailyBlock;

// What the hard card's two advert components share: the service set-up, the buttons that follow
// the placement's readiness, the scroll guard on taps, and the end of the advert they asked for.
class HardBlockVideoButtons : public engine::Behaviour {
public:
    std::string gameId;  // the advertising service's game identifier (a product setting)
    std::string myPlacementId = "rewardedVideo";
    bool isScrolling = false;
    // The menu's scroll guard; when none is set, the one the card's purchase component has.
    engine::Handle<ScrollClickPrevention> scrollClickPrevention;
    engine::Handle<PurchaseDailyBlock> purchaseDailyBlock;

    void Start() override;

    void ShowVideo();
    void OnAdvertReady(const std::string& placementId);
    void OnAdvertFinished(const std::string& placementId, engine::ShowResult result);

protected:
    virtual std::vector<engine::Button*> VideoButtons() const = 0;

private:
    void SetTappable(bool tappable);

    // Only the end of an advert these buttons asked for opens the card: every listener hears
    // every advert's end, the other video button's included.
    bool awaitingResult_ = false;
};

// On the hard card: its price button and its footer's video button.
class Hard_AdManager : public HardBlockVideoButtons {
public:
    engine::Handle<engine::Button> hardButton;
    engine::Handle<engine::Button> hardFooterButton;

protected:
    std::vector<engine::Button*> VideoButtons() const override;
};
