// The texture cache: art keys rasterised at snapped sizes, the missing-art placeholder.
#include "engine/platform/sdl/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/Debug.h"
#include "engine/platform/sdl/SvgRaster.h"

namespace engine::sdl {

int SnapRasterSize(float pixels) {
    if (!(pixels > 1)) return 1;
    const double steps = std::ceil(std::log2(static_cast<double>(pixels)) * 4 - 1e-9);
    return std::clamp(static_cast<int>(std::lround(std::exp2(steps / 4))), 1, 4096);
}

TextureCache::TextureCache(SDL_Renderer* renderer, const ArtLibrary& art)
    : renderer_(renderer), art_(art) {}

TextureCache::~TextureCache() {
    for (auto& [key, entry] : textures_) SDL_DestroyTexture(entry.texture);
    if (placeholder_) SDL_DestroyTexture(placeholder_);
}

void TextureCache::SetThemeOverride(const std::string& theme) {
    if (theme == themeOverride_) return;
    themeOverride_ = theme;
    for (auto& [key, entry] : textures_) SDL_DestroyTexture(entry.texture);
    textures_.clear();
    drawings_.clear();
}

std::string TextureCache::ResolvedKey(const std::string& key) const {
    constexpr std::string_view prefix = "themes/";
    if (themeOverride_.empty() || key.rfind(prefix, 0) != 0) return key;
    size_t slash = key.find('/', prefix.size());
    if (slash == std::string::npos) return key;
    return std::string(prefix) + themeOverride_ + key.substr(slash);
}

const std::optional<ArtDrawing>& TextureCache::Drawing(const std::string& requested) {
    const std::string key = ResolvedKey(requested);
    auto it = drawings_.find(key);
    if (it != drawings_.end()) return it->second;
    std::string why;
    auto drawing = art_.Resolve(key, &why);
    if (!drawing && missing_.insert(key).second)
        Debug::LogWarning("Art: no drawing for '" + key + "': " + why);
    return drawings_.emplace(key, std::move(drawing)).first->second;
}

ArtBleed TextureCache::BleedOf(const std::string& key) {
    const auto& drawing = Drawing(key);
    return drawing ? drawing->bleed : ArtBleed{};
}

SDL_Texture* TextureCache::Placeholder() {
    if (placeholder_) return placeholder_;
    // Magenta and black checks inside a yellow frame: impossible to mistake for real art.
    constexpr int kSide = 32;
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32));
    if (!s) return nullptr;
    SDL_LockSurface(s.get());
    for (int y = 0; y < kSide; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < kSide; ++x) {
            bool border = x < 2 || y < 2 || x >= kSide - 2 || y >= kSide - 2;
            bool check = ((x / 8) + (y / 8)) % 2 == 0;
            Uint8 r = border  ? 255
                      : check ? 255
                              : 0,
                  g = border ? 230 : 0,
                  b = border  ? 0
                      : check ? 255
                              : 0;
            row[x] = SDL_MapRGBA(s->format, r, g, b, 255);
        }
    }
    SDL_UnlockSurface(s.get());
    placeholder_ = SDL_CreateTextureFromSurface(renderer_, s.get());
    return placeholder_;
}

ArtTexture TextureCache::Get(const std::string& requested, float width, float height) {
    const std::string key = ResolvedKey(requested);
    const auto& drawing = Drawing(requested);
    if (!drawing) return {Placeholder(), {}, true};
    const ArtBleed& b = drawing->bleed;
    const int w = SnapRasterSize(width * (1 + b.left + b.right));
    const int h = SnapRasterSize(height * (1 + b.top + b.bottom));
    auto id = std::make_tuple(key, w, h);
    auto it = textures_.find(id);
    if (it == textures_.end()) {
        std::string why;
        SurfacePtr surface = RasterSvg(drawing->svg, w, h, &why);
        SDL_Texture* texture =
            surface ? SDL_CreateTextureFromSurface(renderer_, surface.get()) : nullptr;
        if (!texture) {
            if (missing_.insert(key).second)
                Debug::LogWarning("Art: cannot draw '" + key + "' from " + drawing->file.string() +
                                  ": " + (surface ? SDL_GetError() : why));
            return {Placeholder(), {}, true};
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        it = textures_.emplace(id, Entry{texture, frame_}).first;
    }
    it->second.lastUsed = frame_;
    return {it->second.texture, b, false};
}

void TextureCache::EndFrame(int frames) {
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsed > frames) {
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::sdl
