// The texture cache: art keys rasterised at snapped sizes, the missing-art placeholder.
#include "engine/platform/sdl/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/Debug.h"
#include "engine/platform/sdl/SvgRaster.h"

namespace engine::sdl {

namespace {
// Rasterising is the slow part of a new size: a board that appears asks for some fifty at once,
// which may spread over a few frames.
constexpr int kExactRastersPerFrame = 48;
}  // namespace

// Turns art keys into textures and keeps them per requested key, each slot holding the resolved
// drawing and its rasters. Get serves snapped sizes, so that nearby sizes share a raster, while
// GetForCopy moves to a raster of the exact size and shape once that has been asked for in two
// frames running. Both end in Make, which reuses a matching raster or draws one. EndFrame must run
// once per frame: it advances the counter that the two-frame test, the per-frame limit and the
// removal of idle rasters depend on.
Uint32 PackTint(Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    return (Uint32{r} << 24) | (Uint32{g} << 16) | (Uint32{b} << 8) | a;
}

// Sizes step by a quarter of a doubling, so 64 stays 64 and 100 becomes 108 (log2 times 4 is 26.6,
// raised to 27, and 2^6.75 is 107.6). The small subtraction keeps rounding noise from lifting an
// exact step to the next one. The negated test also sends NaN to 1.
int SnapRasterSize(float pixels) {
    if (!(pixels > 1)) return 1;
    const double steps = std::ceil(std::log2(static_cast<double>(pixels)) * 4 - 1e-9);
    return std::clamp(static_cast<int>(std::lround(std::exp2(steps / 4))), 1, 4096);
}

TextureCache::TextureCache(SDL_Renderer* renderer, const ArtLibrary& art)
    : renderer_(renderer), art_(art) {}

// The placeholder lives outside the slots, so Clear leaves it alone and it is freed here.
TextureCache::~TextureCache() {
    Clear();
    if (placeholder_) SDL_DestroyTexture(placeholder_);
}

// Destroys every raster and forgets the resolved drawings, so textures handed out earlier must not
// be used afterwards. The generation changes here and with each raster EndFrame destroys.
void TextureCache::Clear() {
    for (auto& [key, slot] : slots_)
        for (Raster& r : slot.rasters) SDL_DestroyTexture(r.texture);
    slots_.clear();
    ++generation_;
}

std::size_t TextureCache::size() const {
    std::size_t n = 0;
    for (const auto& [key, slot] : slots_) n += slot.rasters.size();
    return n;
}

// Slots are filed under the requested key but hold what it resolved to under the old theme, so a
// change has to empty them.
void TextureCache::SetThemeOverride(const std::string& theme) {
    if (theme == themeOverride_) return;
    themeOverride_ = theme;
    Clear();
}

// Swaps the theme's name in the key: with the override "dark", "themes/light/button" becomes
// "themes/dark/button". Keys outside "themes/", or with no second slash, stay as they are.
std::string TextureCache::ResolvedKey(const std::string& key) const {
    constexpr std::string_view prefix = "themes/";
    if (themeOverride_.empty() || key.rfind(prefix, 0) != 0) return key;
    size_t slash = key.find('/', prefix.size());
    if (slash == std::string::npos) return key;
    return std::string(prefix) + themeOverride_ + key.substr(slash);
}

// A key without a drawing gets a slot too, so it is not resolved again until Clear. The missing_
// set outlives Clear, which keeps the warning to one per resolved key.
TextureCache::Slot& TextureCache::SlotFor(const std::string& requested) {
    auto it = slots_.find(requested);
    if (it != slots_.end()) return it->second;
    Slot slot;
    slot.key = ResolvedKey(requested);
    std::string why;
    slot.drawing = art_.Resolve(slot.key, &why);
    if (!slot.drawing && missing_.insert(slot.key).second)
        Debug::LogWarning("Art: no drawing for '" + slot.key + "': " + why);
    return slots_.emplace(requested, std::move(slot)).first->second;
}

const ArtDrawing* TextureCache::DrawingOf(const std::string& key) {
    const Slot& slot = SlotFor(key);
    return slot.drawing ? &*slot.drawing : nullptr;
}

ArtBleed TextureCache::BleedOf(const std::string& key) {
    const Slot& slot = SlotFor(key);
    return slot.drawing ? slot.drawing->bleed : ArtBleed{};
}

// Made on first need and then kept. If creation fails the result is null and the next call tries
// again.
SDL_Texture* TextureCache::Placeholder() {
    if (placeholder_) return placeholder_;
    // Magenta and black checks inside a yellow frame: impossible to mistake for real art.
    constexpr int kSide = 32;
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32));
    if (!s) return nullptr;
    SDL_LockSurface(s.get());
    for (int y = 0; y < kSide; ++y) {
        // Rows are found through the pitch, which is in bytes and may exceed the width times four.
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

// Needs a slot that has a drawing. A raster is reused only if size, exactness and shape all match,
// and reuse refreshes its lastUsed so that EndFrame keeps it.
ArtTexture TextureCache::Make(Slot& slot, int width, int height, bool exact, CopyShape turn) {
    for (Raster& r : slot.rasters) {
        if (r.width == width && r.height == height && r.exact == exact && r.turn == turn) {
            r.lastUsed = frame_;
            return {r.texture, slot.drawing->bleed, false, r.opaque, exact, r.core};
        }
    }
    ++rastersMade_;
    std::string why;
    SurfacePtr surface;
    if (exact && turn.sliced()) {
        // Drawn at the sliced size first and then stretched by its slices to the size asked for.
        surface = RasterSvgExact(slot.drawing->svg, turn.slicedWidth, turn.slicedHeight, &why);
        if (surface) surface = StretchSliced(surface.get(), slot.drawing->slice, width, height);
    } else if (exact) {
        // An odd number of quarter turns swaps the sides, so the drawing is rasterised with them
        // swapped: a 40 by 100 result turned once starts as 100 by 40.
        const bool sideways = turn.quarterTurns % 2 != 0;
        surface = RasterSvgExact(slot.drawing->svg, sideways ? height : width,
                                 sideways ? width : height, &why);
        if (surface && (turn.quarterTurns != 0 || turn.flipX || turn.flipY))
            surface = TurnSurface(surface.get(), turn.quarterTurns, turn.flipX, turn.flipY);
    } else {
        surface = RasterSvg(slot.drawing->svg, width, height, &why);
    }
    // Opaque white means no tint. The bytes are unpacked in PackTint's order, red highest.
    if (surface && exact && turn.tint != 0xffffffff)
        TintSurface(surface.get(), turn.tint >> 24, turn.tint >> 16, turn.tint >> 8, turn.tint);
    // Opacity and core are read after turning and tinting, so they describe the pixels that will
    // be copied.
    const bool opaque = surface && IsOpaque(surface.get());
    const SDL_Rect core = surface && exact ? OpaqueCore(surface.get()) : SDL_Rect{0, 0, 0, 0};
    if (surface) surface.reset(SDL_ConvertSurfaceFormat(surface.get(), kFramePixelFormat, 0));
    SDL_Texture* texture =
        surface ? SDL_CreateTextureFromSurface(renderer_, surface.get()) : nullptr;
    if (!texture) {
        if (missing_.insert(slot.key).second)
            Debug::LogWarning("Art: cannot draw '" + slot.key + "' from " +
                              slot.drawing->file.string() + ": " +
                              (surface ? SDL_GetError() : why));
        return {Placeholder(), {}, true};
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    slot.rasters.push_back({width, height, exact, turn, opaque, core, texture, frame_});
    return {texture, slot.drawing->bleed, false, opaque, exact, core};
}

// The bleed is a share of the size and is added before snapping: 100 wide with 0.1 on each side
// asks for 120, which snaps to 128.
ArtTexture TextureCache::Get(const std::string& requested, float width, float height) {
    Slot& slot = SlotFor(requested);
    if (!slot.drawing) return {Placeholder(), {}, true};
    const ArtBleed& b = slot.drawing->bleed;
    return Make(slot, SnapRasterSize(width * (1 + b.left + b.right)),
                SnapRasterSize(height * (1 + b.top + b.bottom)), false);
}

ArtTexture TextureCache::GetForCopy(const std::string& requested, int drawWidth, int drawHeight,
                                    float width, float height, CopyShape turn) {
    Slot& slot = SlotFor(requested);
    if (!slot.drawing) return {Placeholder(), {}, true};
    drawWidth = std::clamp(drawWidth, 1, 4096);
    drawHeight = std::clamp(drawHeight, 1, 4096);
    // Brings the turn into 0 to 3, so -1 becomes 3 and 5 becomes 1, and equal turns find the same
    // raster.
    turn.quarterTurns = ((turn.quarterTurns % 4) + 4) % 4;
    // An exact raster that already exists is used at once, without spending any of this frame's
    // allowance.
    for (const Raster& r : slot.rasters)
        if (r.exact && r.width == drawWidth && r.height == drawHeight && r.turn == turn)
            return Make(slot, drawWidth, drawHeight, true, turn);
    // A size becomes worth its own raster when it was also asked for in the frame before.
    bool steady = false, seen = false;
    for (Slot::Asked& a : slot.asked) {
        if (a.width != drawWidth || a.height != drawHeight || !(a.turn == turn)) continue;
        seen = true;
        // Compared before lastFrame is overwritten. A size first asked for in frame 10 is steady
        // in frame 11; if the allowance is spent by then, the updated entry lets it qualify again
        // in frame 12.
        steady = a.lastFrame == frame_ - 1;
        a.lastFrame = frame_;
        break;
    }
    if (!seen) slot.asked.push_back({drawWidth, drawHeight, turn, frame_});
    if (steady && exactThisFrame_ < kExactRastersPerFrame) {
        ++exactThisFrame_;
        return Make(slot, drawWidth, drawHeight, true, turn);
    }
    if (turn.sliced()) {
        // Until the stretched raster is made, the whole drawing at its sliced size stands in. Only
        // the returned copy is marked as not exact; the cached raster stays exact and is found
        // again.
        ArtTexture whole = Make(slot, turn.slicedWidth, turn.slicedHeight, true);
        whole.exact = false;  // the drawing's own shape: the caller copies it in parts
        return whole;
    }
    return Get(requested, width, height);
}

void TextureCache::EndFrame(int frames) {
    // The counter moves first, so frame_ - 1 below means the frame just drawn.
    ++frame_;
    exactThisFrame_ = 0;
    const bool sweep = frame_ % 60 == 0;
    for (auto& [key, slot] : slots_) {
        // Only sizes asked for in the frame just drawn can be steady in the next one.
        auto& asked = slot.asked;
        asked.erase(std::remove_if(asked.begin(), asked.end(),
                                   [&](const Slot::Asked& a) { return a.lastFrame < frame_ - 1; }),
                    asked.end());
        if (!sweep) continue;
        auto& rasters = slot.rasters;
        for (auto it = rasters.begin(); it != rasters.end();) {
            // Checked every 60th frame only, so a raster can outlast the given number of idle
            // frames by up to 59.
            if (frame_ - it->lastUsed > frames) {
                SDL_DestroyTexture(it->texture);
                it = rasters.erase(it);
                ++generation_;
            } else {
                ++it;
            }
        }
    }
}

}  // namespace engine::sdl
