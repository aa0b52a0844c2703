// The start scene's splash: finds the first tutorial's next level, then leads into it or the menu.
#pragma once

#include "engine/core/Engine.h"

class SplashScreenMechanics : public engine::Behaviour {
public:
    static constexpr int kTutorialLevels = 10;

    float total_splashTime = 3;
    int tutorial = 0;        // 1 once the first tutorial (campaign block 1) is done
    int tutorial_index = 1;  // the tutorial level to play
    engine::Handle<engine::GameObject> logoCanvas;     // shown first
    engine::Handle<engine::GameObject> leafAnimation;  // started half-way

    void Start() override;

    void GetTutorialStatus();
    void GetTutorialLevelIndex();
    void SetTutorialLevelIndex();

private:
    engine::Routine SplashSequence();
};
