// The hint button: crosses on some forbidden squares, then on all of them, paid by a rewarded
// advert when one is ready and the device is online, else with coins.
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/services/Adverts.h"
#include "engine/ui/Event.h"
#include "game/board/BoardInput.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
class CoinTotal;

class Hint_AdManager : public engine::Behaviour {
public:
    std::string gameId;  // the advertising service's game identifier (a product setting)
    engine::Handle<engine::Button> myButton;
    engine::Color usableLabel, unusableLabel;  // the labels' colour when a hint can be had or not
    std::string myPlacementId = "video";
    BoardLink gameBoard;
    int hintCounter = 0;  // hints given on this board
    // Every this many puzzles of a session the results buttons announce an advert.
    int puzzleCompleteThreshold = 6;
    bool hintButtonPressed = false;  // a hint request is waiting for its advert
    engine::Sprite hint_online, hint_offline;
    int offlineHintPrice = 10;
    // The coin bank display that shows a coin payment.
    engine::Handle<CoinTotal> bank;
    // Says what the next hint costs: the coin price, "Free" when the player has fewer coins
    // than that, nothing while an advert pays (the advert picture says so) or once retired.
    engine::Handle<engine::Text> priceText;
    static constexpr const char* kFreeKey = "storeMenu_free";

    void Awake() override;
    void Start() override;
    void Update() override;

    void ShowVideo();
    void UpdateHintButtonImage();
    void SubtractGoldForOfflineHint();
    // Whether a tap now plays an advert rather than taking coins.
    bool AdvertPays() const;
    std::string HintCostText() const;
    void Hint_AdFinished();
    void Hint_AdSkipped();
    void Hint_RemoveListeners();

    // The advertising service's callbacks.
    void OnAdvertReady(const std::string& placementId);
    void OnAdvertFinished(const std::string& placementId, engine::ShowResult result);

    // Whether the second hint has retired the button for the rest of the board.
    bool retired() const { return retired_; }

private:
    void GiveHint();
    void SetPicture(const engine::Sprite& sprite);

    // Ended by the second hint, or with this component.
    engine::Connection click_, adverts_;
    bool retired_ = false;
    bool advertShown_ = false;  // which payment the picture shows
};
