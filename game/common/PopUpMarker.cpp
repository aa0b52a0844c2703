// Watching the panel's animator for the end of a state.
#include "game/common/PopUpMarker.h"

#include "engine/ui/Animator.h"

using namespace engine;

void RetreatBehavior::LateUpdate() {
    auto* animator = GetComponent<Animator>();
    const bool playing = animator && animator->IsPlaying(layer);
    if (wasPlaying_ && !playing) OnStateExit();
    wasPlaying_ = playing;
}

void RetreatBehavior::OnStateExit() {
    PopUpMarker* marker = Marker();
    if (marker && !marker->visible) {
        wasPlaying_ = false;
        gameObject()->SetActive(false);
    }
}
