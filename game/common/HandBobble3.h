// The board's pointing hand near the hint button, turned on to offer help after mistakes.
#pragma once

#include <functional>

#include "engine/core/Engine.h"
#include "game/common/HandBobble.h"

// Bobs three times (35 units down and back) while `on`, then fades out. It offers itself only
// while the hint button has given fewer than two hints.
class HandBobble3 : public HandBobble {
public:
    static constexpr float kDrop = 35;
    static constexpr float kFadeSeconds = 0.5f;

    bool on = false;
    int totalBobbles = 3;
    int currentBobbles = 0;
    // The board's hint button as the hand needs it: its hint counter. The scene binds it to
    // the hint button; unbound, no hint has been given.
    std::function<int()> hintButton;
    bool hand = false;
    engine::Coroutine fade;

    void Start() override;
    void Update() override;

    void TurnOnHelpingHand();
    void FadeIn();
    void FadeOut();

protected:
    void ReturnedToStart() override;

private:
    engine::Routine FadeHandTo(float alpha);
};
