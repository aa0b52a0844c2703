// Grass pictures of a square from the theme catalogue.
#include "game/board/Grass_Theme.h"

#include "game/themes/ThemeManager.h"

using namespace engine;

namespace {
// A missing part or renderer is passed over, so a variant lacking one edge still gets its other
// pictures.
void SetPicture(Transform* part, const Sprite& sprite) {
    if (!part) return;
    if (auto* r = part->gameObject()->GetComponent<SpriteRenderer>()) r->sprite = sprite;
}
}  // namespace

void Grass_Theme::SetGrassSprites() {
    SetGrass1();
    SetGrass2();
    SetGrass3();
}

void Grass_Theme::SetGrass1() {
    if (const ThemeManager* tm = ThemeManager::TM)
        SetVariant(1, tm->GetGrass1Sprite(), tm->GetGrass1TrimSprite());
}

void Grass_Theme::SetGrass2() {
    if (const ThemeManager* tm = ThemeManager::TM)
        SetVariant(2, tm->GetGrass2Sprite(), tm->GetGrass2TrimSprite());
}

void Grass_Theme::SetGrass3() {
    if (const ThemeManager* tm = ThemeManager::TM)
        SetVariant(3, tm->GetGrass3Sprite(), tm->GetGrass3TrimSprite());
}

// Needs ThemeManager::TM to be set, since the dirt picture is read from it unchecked; SetGrass1 to
// SetGrass3 test it before calling.
void Grass_Theme::SetVariant(int k, const Sprite& grass, const Sprite& trim) {
    Transform* group = transform().GetChild(0);
    // Variants count from 1 but children from 0, so variant 3 is the group's child 2.
    Transform* variant = group ? group->GetChild(k - 1) : nullptr;
    if (!variant) return;
    SetPicture(variant, grass);
    SetPicture(variant->GetChild(0), ThemeManager::TM->GetDirtSprite());
    for (int edge = 1; edge <= 3; ++edge) SetPicture(variant->GetChild(edge), trim);
}
