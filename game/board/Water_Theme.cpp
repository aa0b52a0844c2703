// Water picture of a square from the theme catalogue.
#include "game/board/Water_Theme.h"

#include "engine/render/Sprite.h"
#include "game/themes/ThemeManager.h"

using namespace engine;

// Gives the square's water renderer the theme's picture, and leaves the present one when the theme
// manager, a child on the way or the renderer is missing.
void Water_Theme::SetWaterSprite() {
    const ThemeManager* tm = ThemeManager::TM;
    Transform* group = transform().GetChild(2);
    Transform* art = group ? group->GetChild(0) : nullptr;
    if (!tm || !art) return;
    if (auto* r = art->gameObject()->GetComponent<SpriteRenderer>())
        r->sprite = tm->GetWaterSprite();
}
