// Start sign and first road tile of the start square from the theme catalogue.
#include "game/board/Start_Theme.h"

#include "engine/render/Sprite.h"
#include "game/themes/ThemeManager.h"

using namespace engine;

namespace {
// Replaces the start square's sign and road pictures with the theme's when the piece starts,
// reaching each renderer through the first child of a numbered group, and leaves a picture as it
// is when the theme manager, group, part or renderer is missing.
SpriteRenderer* FirstChildRenderer(Transform& square, int child) {
    Transform* group = square.GetChild(child);
    Transform* part = group ? group->GetChild(0) : nullptr;
    return part ? part->gameObject()->GetComponent<SpriteRenderer>() : nullptr;
}
}  // namespace

void Start_Theme::Start() {
    SetStartSign();
    SetStartRoadTile();
}

void Start_Theme::SetStartSign() {
    if (!ThemeManager::TM) return;
    if (auto* r = FirstChildRenderer(transform(), 1))
        r->sprite = ThemeManager::TM->GetStartSignSprite();
}

void Start_Theme::SetStartRoadTile() {
    if (!ThemeManager::TM) return;
    if (auto* r = FirstChildRenderer(transform(), 2))
        r->sprite = ThemeManager::TM->GetStartMiddleSprite();
}
