// The preview picture's sprite change.
#include "game/themes/ThemePreviewLookup.h"

#include "engine/ui/UIImage.h"

void ThemePreviewLookup::UpdateImageSprite(const engine::Sprite& sprite) {
    if (auto* image = GetComponent<engine::UIImage>()) image->sprite = sprite;
}
