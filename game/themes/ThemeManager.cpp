// Theme lookups: art keys under the equipped theme's folder.
#include "game/themes/ThemeManager.h"

#include "engine/core/Random.h"
#include "engine/render/Particles.h"

using namespace engine;

ThemeManager* ThemeManager::TM = nullptr;

void ThemeManager::Awake() {
    if (!TM) {
        TM = this;
        DontDestroyOnLoad(gameObject());
    } else if (TM != this) {
        Destroy(gameObject());
    }
}

void ThemeManager::OnDestroy() {
    if (TM == this) TM = nullptr;
}

Sprite ThemeManager::ThemedSprite(const std::string& piece) const {
    const std::string& theme =
        activeTheme >= 0 && activeTheme < static_cast<int>(themeKeys.size()) ? themeKeys[activeTheme]
                                                                            : themeKeys.front();
    return Sprite::Square("themes/" + theme + "/" + piece);
}

Sprite ThemeManager::Straight(const std::string& piece) const {
    return ThemedSprite(Random::Range(0, 2) == 0 ? piece : piece + "_alt");
}

Prefab ThemeManager::Burst(const std::string& piece) const {
    Sprite sprite = ThemedSprite(piece);
    return Prefab{piece, [sprite](GameObject& root) {
                      root.AddComponent<ParticleSystem>()->loop = false;
                      root.AddComponent<ParticleSystemRenderer>()->material = {sprite.key, {}};
                  }};
}

Sprite ThemeSprite(const std::string& piece) {
    if (ThemeManager::TM) return ThemeManager::TM->ThemedSprite(piece);
    return Sprite::Square("themes/meadow/" + piece);
}
