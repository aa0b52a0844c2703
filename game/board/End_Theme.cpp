// End post signs from the theme catalogue.
#include "game/board/End_Theme.h"

#include "engine/render/Sprite.h"
#include "game/themes/ThemeManager.h"

using namespace engine;

namespace {
// Does nothing for a null post or one without a SpriteRenderer, so the callers pass their argument
// on unchecked.
void SetSign(GameObject* endSign, const Sprite& sprite) {
    if (!endSign) return;
    if (auto* r = endSign->GetComponent<SpriteRenderer>()) r->sprite = sprite;
}
}  // namespace

void End_Theme::SetEmptySign(GameObject* endSign) {
    // Without a theme catalogue the post keeps the picture it has.
    if (ThemeManager::TM) SetSign(endSign, ThemeManager::TM->GetEndSignEmpty());
}

void End_Theme::SetFullSign(GameObject* endSign) {
    if (ThemeManager::TM) SetSign(endSign, ThemeManager::TM->GetEndSignFull());
}
