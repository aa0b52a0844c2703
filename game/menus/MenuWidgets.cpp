// Tappable buttons: the interactable flag together with the touch target of their pictures.
#include "game/menus/MenuWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

using namespace engine;

void SetTappable(Button* button, bool tappable) {
    if (!button) return;
    button->SetInteractable(tappable);
    if (Graphic* g = button->targetGraphic.get()) g->raycastTarget = tappable;
    if (Graphic* own = button->gameObject()->GetComponent<Graphic>()) own->raycastTarget = tappable;
}

void SetTappable(GameObject* object, bool tappable) {
    if (object) SetTappable(object->GetComponent<Button>(), tappable);
}
