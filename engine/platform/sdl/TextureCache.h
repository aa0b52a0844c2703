// Textures of art keys at the sizes the screen needs, rasterised once and kept while in use.
#pragma once

#include <SDL.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/platform/sdl/ArtLibrary.h"

namespace engine::sdl {

// Raster sizes snap to quarter octaves, so that a sprite growing in over half a second asks
// for a handful of rasters rather than one a frame.
int SnapRasterSize(float pixels);

struct ArtTexture {
    SDL_Texture* texture = nullptr;
    ArtBleed bleed;
    bool placeholder = false;
    bool opaque = false;  // every pixel covered: may be copied without blending
    bool exact = false;   // rasterised at the size asked for, its shape and tint applied:
                          // copies without scaling, turning or tinting
    SDL_Rect core{};      // of an exact raster: a rectangle of its pixels all fully opaque
};

// How a picture looks on the screen when it is copied pixel for pixel: mirrored in its own
// space first, then turned by quarter turns anticlockwise as seen on the screen. A sliced
// drawing (data-slice) instead keeps its borders at the size they have when the whole drawing
// is slicedWidth x slicedHeight, and stretches only its middle. `tint` (0xRRGGBBAA) multiplies
// its colours and alpha: the software renderer's tinted copies are several times slower.
struct CopyShape {
    int quarterTurns = 0;  // 0..3
    bool flipX = false, flipY = false;
    int slicedWidth = 0, slicedHeight = 0;
    Uint32 tint = 0xffffffff;
    bool sliced() const { return slicedWidth > 0 && slicedHeight > 0; }
    bool operator==(const CopyShape&) const = default;
};
// A colour as CopyShape::tint.
Uint32 PackTint(Uint8 r, Uint8 g, Uint8 b, Uint8 a);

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
    // For a picture copied unturned into exactly drawWidth x drawHeight pixels (its bleed
    // included): once the same size was asked for in the frame before, the drawing rasterised
    // at that size, which the software renderer copies without scaling; until then, and for
    // sizes that change every frame (a piece growing in), Get(key, width, height).
    // With `turn`, the exact raster is mirrored and turned already (drawWidth x drawHeight is
    // the turned size); the fallback is not, and `exact` false says it still needs turning.
    // For a sliced shape the fallback is the drawing at its sliced size, to be copied in parts.
    ArtTexture GetForCopy(const std::string& key, int drawWidth, int drawHeight, float width,
                          float height, CopyShape turn = {});
    // The drawing's bleed without rasterising anything.
    ArtBleed BleedOf(const std::string& key);
    // The key's drawing (nothing when it has none; the placeholder is then drawn).
    const ArtDrawing* DrawingOf(const std::string& key);

    // Draws every themed key ("themes/<any>/<piece>") with this theme's art instead; "" stops.
    // For pictures of a theme the game's catalogue does not offer yet.
    void SetThemeOverride(const std::string& theme);
    std::string ResolvedKey(const std::string& key) const;

    // Frees textures that were not used for `frames` frames; call once a frame.
    void EndFrame(int frames = 600);
    std::size_t size() const;
    // Counts the times textures were freed: a texture pointer seen before a change of it may
    // since name another picture.
    unsigned long long generation() const { return generation_; }
    const std::set<std::string>& missingKeys() const { return missing_; }
    // Counts the rasters made so far: a frame that made none drew only pictures it had drawn
    // before, each at a size that had settled.
    unsigned long long rastersMade() const { return rastersMade_; }

private:
    // One raster of a key's drawing.
    struct Raster {
        int width = 0, height = 0;
        bool exact = false;
        CopyShape turn;
        bool opaque = false;
        SDL_Rect core{};
        SDL_Texture* texture = nullptr;
        long long lastUsed = 0;
    };
    // Everything about one requested key, found with one lookup per draw: the drawing it
    // resolves to, its rasters, and the exact sizes asked for lately (with the frame last
    // asked). A key has few of each, so lists are searched straight through.
    struct Slot {
        std::string key;  // the key drawn (after the theme override)
        std::optional<ArtDrawing> drawing;
        std::vector<Raster> rasters;
        struct Asked {
            int width, height;
            CopyShape turn;
            long long lastFrame;
        };
        std::vector<Asked> asked;
    };
    Slot& SlotFor(const std::string& key);
    SDL_Texture* Placeholder();
    ArtTexture Make(Slot& slot, int width, int height, bool exact, CopyShape turn = {});
    void Clear();

    SDL_Renderer* renderer_;
    const ArtLibrary& art_;
    std::unordered_map<std::string, Slot> slots_;  // by the key as requested
    int exactThisFrame_ = 0;
    std::set<std::string> missing_;
    SDL_Texture* placeholder_ = nullptr;
    long long frame_ = 0;
    unsigned long long generation_ = 0;
    unsigned long long rastersMade_ = 0;
    std::string themeOverride_;
};

}  // namespace engine::sdl
