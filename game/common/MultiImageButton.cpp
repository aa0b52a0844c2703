// Cross-fading every companion graphic under the button's parent to the state's colour.
#include "game/common/MultiImageButton.h"

#include "engine/ui/Graphic.h"

using namespace engine;

void MultiImageButton::DoStateTransition(SelectionState state, bool instant) {
    // Every state the button can be in has its colour in the colour settings.
    const Color target = StateColor(state);
    Transform* parent = transform().parent();
    GameObject* holder = parent ? parent->gameObject() : gameObject();
    for (Graphic* g : holder->GetComponentsInChildren<Graphic>(true)) {
        const std::string& name = g->gameObject()->name;
        if (name != "PrizeWheel" && name != "Button_PlayAd") continue;
        g->CrossFadeColor(target, instant ? 0 : colors.fadeDuration, true);
    }
}
