// A floating text's own end.
#include "game/rewards/FloatingTextMechanics.h"

using namespace engine;

// Starts a wait of destroyTime seconds and then destroys the whole game object, not just this
// component.
void FloatingTextMechanics::Start() {
    StartCoroutine(DestroyLater());
}

Routine FloatingTextMechanics::DestroyLater() {
    co_await WaitForSeconds(destroyTime);
    Destroy(gameObject());
}
