// A floating text's own end, and the older texts beside it that it takes the place of.
#include "game/rewards/FloatingTextMechanics.h"

using namespace engine;

void FloatingTextMechanics::Start() {
    TakeOverFromOlderTexts();
    StartCoroutine(DestroyLater());
}

// A count of one coin a frame throws a text a frame; drawn over each other at their scattered
// offsets they read as a smear of digits. So the newest text under an anchor is the only one:
// the count reads as one number ticking up.
void FloatingTextMechanics::TakeOverFromOlderTexts() {
    Transform* parent = transform().parent();
    if (!parent) return;
    for (int i = 0; i < parent->childCount(); ++i) {
        GameObject* sibling = parent->GetChild(i)->gameObject();
        if (sibling == gameObject()) continue;
        auto* older = sibling->GetComponent<FloatingTextMechanics>();
        if (older && older->started_) Destroy(sibling);
    }
    started_ = true;
}

Routine FloatingTextMechanics::DestroyLater() {
    co_await WaitForSeconds(destroyTime);
    Destroy(gameObject());
}
