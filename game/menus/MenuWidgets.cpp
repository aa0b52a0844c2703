// Tappable buttons (the interactable flag together with the touch target of their pictures) and
// the level buttons' click.
#include "game/menus/MenuWidgets.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/board/LevelManager.h"
#include "game/common/SoundManager.h"
#include "game/menus/ScrollClickPrevention.h"

using namespace engine;

// Keeps a button's interactable flag and its pictures' touch targets in step, and turns a level
// button's click into a scene load. The object overload finds the button and passes it on here; a
// null object or a missing button changes nothing.
void SetTappable(Button* button, bool tappable) {
    if (!button) return;
    button->SetInteractable(tappable);
    if (Graphic* g = button->targetGraphic.get()) g->raycastTarget = tappable;
    // The target graphic may sit on another object, so the button's own graphic is switched as
    // well.
    if (Graphic* own = button->gameObject()->GetComponent<Graphic>()) own->raycastTarget = tappable;
}

void SetTappable(GameObject* object, bool tappable) {
    if (object) SetTappable(object->GetComponent<Button>(), tappable);
}

void OpenLevelFromMenu(const ScrollClickPrevention* guard, int scroll, int block, int level) {
    // Without a guard the click always goes through.
    if (guard && (guard->isScrolling || guard->isSwiping)) return;
    PlayNamedSound("selectSFX1");
    Debug::Log("Loading Block " + FormatInt(block) + " Level " + FormatInt(level));
    // With no level manager the scene still loads, but no selection is stored.
    if (LevelManager* lm = LevelManager::levelManager) {
        lm->scroll = scroll;
        lm->block = block;
        lm->level = level;
    }
    SceneManager::LoadScene("Game");
}
