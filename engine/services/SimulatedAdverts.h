// The simulated advert network: placements that load when online and a full-screen advert with a
// countdown and a skip button, standing in for a real rewarded-video network on the desktop.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/Adverts.h"

namespace engine {

// After Initialize every placement of the settings starts loading; one that has loaded while
// the device is online becomes ready and its listeners hear so. A load that finds the device
// offline starts again, so a placement is ready one load after the network comes back.
//
// Showing a ready placement plays its advert on a screen of its own, drawn over everything
// and kept across scene loads: a countdown, and after `skipAfterSeconds` a skip button. The
// advert ends Finished when the countdown runs out, Skipped when the player skips, and Failed
// when the network goes away meanwhile; a Show that cannot play (not initialised, not ready,
// another advert on screen, offline) ends Failed at once. Either way the placement loads again.
// Everything runs on game time, so a headless run or a test replays exactly.
class SimulatedAdverts : public AdvertService {
public:
    struct Settings {
        std::vector<std::string> placements{"video", "rewardedVideo"};
        double loadSeconds = 3;
        double advertSeconds = 15;
        double skipAfterSeconds = 5;
        // The advert screen's look: its backdrop and skip button pictures and its texts.
        std::string backdropArt;
        std::string skipButtonArt;
        std::string headline = "Advert";
        std::string skipText = "Skip";
        // Called each time the advert screen is built, before it reads the texts above, so
        // that they can follow the player's language.
        std::function<void(Settings&)> updateTexts;
    };

    // Names on the advert screen, for the driver's `click` and for tests.
    static constexpr const char* kScreenName = "SimulatedAdvert";
    static constexpr const char* kCountdownName = "AdvertCountdown";
    static constexpr const char* kSkipButtonName = "AdvertSkip_Button";

    SimulatedAdverts();
    explicit SimulatedAdverts(Settings settings);
    ~SimulatedAdverts() override;

    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsInitialized() const override;
    bool IsReady(const std::string& placementId) const override;
    void Show(const std::string& placementId) override;
    int AddListener(AdvertListener listener) override;
    void RemoveListener(int id) override;

    const Settings& settings() const;
    const std::string& gameId() const;
    // The placement whose advert is on screen, and the seconds its countdown has left.
    std::optional<std::string> showing() const;
    double SecondsLeft() const;
    bool SkipShown() const;

    // The script's side, for the driver: a placement loaded at once (as if its load had just
    // finished online), and the advert on screen ended now with a result of the script's
    // choosing. EndAdvert is false when no advert is on screen.
    void LoadNow(const std::string& placementId);
    bool EndAdvert(ShowResult result);

    // Advances loads and the advert on screen to the engine's game time now. The network's own
    // object calls this every frame; a caller may call it too, it only does what is due.
    void Tick();

    // Kept behind a shared pointer so that the network's object, its skip button and the
    // answers waiting in the main-thread queue can hold it weakly and outlive it harmlessly.
    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace engine
