// The frame's picture: world sprites and glows through the main camera, then the canvases.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/platform/sdl/ArtLibrary.h"
#include "engine/platform/sdl/FontLibrary.h"
#include "engine/platform/sdl/TextureCache.h"

namespace engine {
class Camera;
class Text;
class UIImage;
struct Rect;
}  // namespace engine

namespace engine::sdl {

// Where world points land on a target of width x height pixels (y downwards, as SDL draws),
// seen through an orthographic camera at `eye` showing `halfHeight` world units above and
// below its centre.
struct WorldView {
    Vector2 eye;
    float halfHeight = 5;
    int width = 1, height = 1;

    float pixelsPerUnit() const { return height / (2 * halfHeight); }
    Vector2 ToTarget(Vector2 world) const {
        float ppu = pixelsPerUnit();
        return {(world.x - eye.x) * ppu + width * 0.5f, height * 0.5f - (world.y - eye.y) * ppu};
    }
};

// Canvas rectangles (reference pixels, y up) to target pixels (y down) for a canvas scaled by
// `scale` with its reference area's bottom-left corner at `offset` (bottom-left origin).
SDL_FRect CanvasRectToTarget(const Rect& r, float scale, Vector2 offset, int targetHeight);

class SdlRenderer {
public:
    SdlRenderer(SDL_Renderer* renderer, const ArtLibrary& art);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears to the main camera's background and draws everything of the running engine.
    void DrawFrame(int width, int height);

    TextureCache& textures() { return textures_; }
    FontLibrary& fonts() { return *fonts_; }

private:
    void DrawWorld(const Camera& camera, int width, int height);
    void DrawCanvases(int width, int height);
    void DrawImage(const UIImage& image, float scale, Vector2 offset, int height);
    void DrawText(const Text& text, float scale, Vector2 offset, int height);
    void DrawRadial(SDL_Texture* texture, const SDL_FRect& dst, Color color, float amount,
                    int origin, bool clockwise);
    SDL_Texture* TextTexture(const std::string& text, TTF_Font* font, int fontKey);

    SDL_Renderer* renderer_;
    TextureCache textures_;
    std::unique_ptr<FontLibrary> fonts_;
    std::map<InstanceId, double> firstSeen_;  // when each glow started showing, for its motion
    struct TextEntry {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        long long lastUsed = 0;
    };
    std::map<std::pair<std::string, TTF_Font*>, TextEntry> texts_;
    long long frame_ = 0;
};

}  // namespace engine::sdl
