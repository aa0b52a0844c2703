// Textures of art keys at the sizes the screen needs, rasterised once and kept while in use.
#pragma once

#include <SDL.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "engine/platform/sdl/ArtLibrary.h"

namespace engine::sdl {

// Raster sizes snap to quarter octaves, so that a sprite growing in over half a second asks
// for a handful of rasters rather than one a frame.
int SnapRasterSize(float pixels);

struct ArtTexture {
    SDL_Texture* texture = nullptr;
    ArtBleed bleed;
    bool placeholder = false;
};

class TextureCache {
public:
    TextureCache(SDL_Renderer* renderer, const ArtLibrary& art);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The key's drawing rasterised so that the sprite's own rectangle (bleed excluded) covers
    // about width x height pixels. A key without a usable drawing gives the placeholder and is
    // logged once.
    ArtTexture Get(const std::string& key, float width, float height);
    // The drawing's bleed without rasterising anything.
    ArtBleed BleedOf(const std::string& key);

    // Draws every themed key ("themes/<any>/<piece>") with this theme's art instead; "" stops.
    // For pictures of a theme the game's catalogue does not offer yet.
    void SetThemeOverride(const std::string& theme);
    std::string ResolvedKey(const std::string& key) const;

    // Frees textures that were not used for `frames` frames; call once a frame.
    void EndFrame(int frames = 600);
    std::size_t size() const { return textures_.size(); }
    const std::set<std::string>& missingKeys() const { return missing_; }

private:
    const std::optional<ArtDrawing>& Drawing(const std::string& key);
    SDL_Texture* Placeholder();

    SDL_Renderer* renderer_;
    const ArtLibrary& art_;
    struct Entry {
        SDL_Texture* texture = nullptr;
        long long lastUsed = 0;
    };
    std::map<std::tuple<std::string, int, int>, Entry> textures_;
    std::map<std::string, std::optional<ArtDrawing>> drawings_;
    std::set<std::string> missing_;
    SDL_Texture* placeholder_ = nullptr;
    long long frame_ = 0;
    std::string themeOverride_;
};

}  // namespace engine::sdl
