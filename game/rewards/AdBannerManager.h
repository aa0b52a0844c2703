// The advertising set-up shared by the whole run: it starts the service and keeps the advert
// pacing counter within bounds.
#pragma once

#include <string>

#include "engine/core/Engine.h"

class AdBannerManager : public engine::Behaviour {
public:
    static AdBannerManager* ABM;
    // The pacing counter never goes above this when the set-up starts.
    static constexpr int kMaxPuzzlesCounted = 4;

    std::string gameId;  // the advertising service's game identifier (a product setting)

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void CheckPuzzlesNumber();
};
