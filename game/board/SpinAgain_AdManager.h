// The spin-again button of the results screen: a rewarded advert that spins the prize wheel.
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/services/Adverts.h"
#include "engine/ui/Event.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
class CreateBoard;

class SpinAgain_AdManager : public engine::Behaviour {
public:
    std::string gameId;  // the advertising service's game identifier (a product setting)
    engine::Handle<engine::Button> myButton;
    std::string myPlacementId = "rewardedVideo";
    engine::Handle<CreateBoard> gameBoard;
    engine::Handle<engine::GameObject> prizewheel, prizewheelarrow;
    engine::Handle<engine::Text> spinAgainText;
    engine::Handle<engine::GameObject> sparks;

    void Start() override;

    void ShowRewardedVideo();
    void OnAdvertReady(const std::string& placementId);
    void OnAdvertFinished(const std::string& placementId, engine::ShowResult result);

private:
    void CheckFirstThreeLevels();
    void RevealButton();
    void PayTheSecondReward();

    // Only the end of an advert this button asked for pays: every listener hears every end.
    bool awaitingResult_ = false;
};
