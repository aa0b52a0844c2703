// Key and shadow pictures of a key square from the theme catalogue.
#include "game/board/Key_Theme.h"

#include "engine/render/Sprite.h"
#include "game/themes/ThemeManager.h"

using namespace engine;

void Key_Theme::SetKeySprite() {
    const ThemeManager* tm = ThemeManager::TM;
    Transform* coin = transform().GetChild(2);
    if (!tm || !coin) return;
    // The board gives the coin its row's drawing order at creation; the key draws in it and
    // its shadow just beneath.
    auto* holder = coin->gameObject()->GetComponent<SpriteRenderer>();
    const int order = holder ? holder->sortingOrder : 0;
    auto set = [&](int child, const Sprite& sprite, int sortingOrder) {
        Transform* part = coin->GetChild(child);
        auto* r = part ? part->gameObject()->GetComponent<SpriteRenderer>() : nullptr;
        if (!r) return;
        r->sprite = sprite;
        r->sortingOrder = sortingOrder;
    };
    set(0, tm->GetKeySprite(), order);
    set(1, tm->GetKeyShadowSprite(), order - 1);
}
