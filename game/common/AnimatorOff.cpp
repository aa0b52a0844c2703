// The animator switch, the title size and the frame-rate request.
#include "game/common/AnimatorOff.h"

#include "engine/ui/Animator.h"

using namespace engine;

namespace {
int& RequestedFrameRate() {
    static int rate = 0;
    return rate;
}
}  // namespace

void AnimatorOff::TurnAnimatorOff() {
    if (auto* animator = GetComponent<Animator>()) animator->SetEnabled(false);
}

void GameTitleMechanics::SetGameTitleSize() {
    transform().localScale = Vector3::one();
}

void FPS::Awake() {
    RequestedFrameRate() = kTargetFrameRate;
}

int FPS::requestedFrameRate() {
    return RequestedFrameRate();
}
