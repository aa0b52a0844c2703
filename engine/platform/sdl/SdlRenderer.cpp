// Drawing a frame with an SDL renderer: sorted world renderers, glows, images, fills, labels.
#include "engine/platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/platform/sdl/DrawList.h"
#include "engine/platform/sdl/SvgRaster.h"
#include "engine/platform/sdl/TextLayout.h"
#include "engine/render/Camera.h"
#include "engine/render/Particles.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

namespace engine::sdl {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBurstGrowFrom = 0.6f, kBurstGrowBy = 0.8f;
constexpr float kGlowPulse = 0.05f, kGlowPulsePeriod = 1.5f;
// See-through fills of more pixels than this are copies of a plain colour texture.
constexpr int kSolidCopyArea = 64 * 64;

Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

void Tint(SDL_Texture* t, Color c) {
    SDL_SetTextureColorMod(t, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(t, Byte(c.a));
}

CopyShape Tinted(Color c, CopyShape shape = {}) {
    shape.tint = PackTint(Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    return shape;
}

// Colours a texture for its copy: an exact raster has its tint in its pixels already. A picture
// that covers every pixel of its rectangle and is not faded needs no blending: the software
// renderer then copies it row by row.
void Prepare(const ArtTexture& tex, Color c) {
    const Color tint = tex.exact ? Color::white() : c;
    Tint(tex.texture, tint);
    SDL_SetTextureBlendMode(
        tex.texture, tex.opaque && Byte(tint.a) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

// The whole drawing's rectangle for a sprite rectangle, widened by its bleed (mirrored with
// the sprite).
SDL_FRect WithBleed(SDL_FRect r, ArtBleed b, bool flipX, bool flipY) {
    if (flipX) std::swap(b.left, b.right);
    if (flipY) std::swap(b.top, b.bottom);
    return {r.x - b.left * r.w, r.y - b.top * r.h, r.w * (1 + b.left + b.right),
            r.h * (1 + b.top + b.bottom)};
}

SDL_Rect SnapToPixels(const SDL_FRect& r) {
    int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    int x1 = static_cast<int>(std::lround(r.x + r.w)),
        y1 = static_cast<int>(std::lround(r.y + r.h));
    return {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
}

// The number of anticlockwise quarter turns (0..3) a rotation in degrees is, or -1 when it is
// not a whole number of them.
int QuarterTurns(float degrees) {
    const float quarters = degrees / 90;
    const float whole = std::round(quarters);
    if (std::fabs(quarters - whole) > 1e-4f) return -1;
    return ((static_cast<int>(whole) % 4) + 4) % 4;
}

// A rectangle on the target turned by quarter turns anticlockwise (as seen, y growing
// downwards) about a point.
SDL_FRect TurnedQuarters(const SDL_FRect& r, Vector2 about, int quarters) {
    auto turn = [&](float x, float y) {
        float dx = x - about.x, dy = y - about.y;
        for (int i = 0; i < quarters; ++i) std::tie(dx, dy) = std::make_pair(dy, -dx);
        return Vector2{about.x + dx, about.y + dy};
    };
    Vector2 a = turn(r.x, r.y), b = turn(r.x + r.w, r.y + r.h);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// What a component's class is to the canvas drawing.
enum class Kind { Image, Label, Mask, Other };
Kind KindOf(const Component& c) {
    auto& component = const_cast<Component&>(c);
    return detail::ComponentCast<UIImage>(&component) ? Kind::Image
           : detail::ComponentCast<Text>(&component)  ? Kind::Label
           : detail::ComponentCast<Mask>(&component)  ? Kind::Mask
                                                      : Kind::Other;
}

const Mask* MaskOf(const GameObject& o) {
    for (const auto& c : o.components())
        if (KindOf(*c) == Kind::Mask) return static_cast<const Mask*>(c.get());
    return nullptr;
}

SDL_RendererFlip Flip(bool x, bool y) {
    return static_cast<SDL_RendererFlip>((x ? SDL_FLIP_HORIZONTAL : 0) |
                                         (y ? SDL_FLIP_VERTICAL : 0));
}

}  // namespace

SDL_FRect CanvasRectToTarget(const Rect& r, float scale, Vector2 offset, int targetHeight) {
    float x0 = r.x * scale + offset.x, y1 = (r.y + r.height) * scale + offset.y;
    return {x0, static_cast<float>(targetHeight) - y1, r.width * scale, r.height * scale};
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const ArtLibrary& art)
    : renderer_(renderer), textures_(renderer, art), texts_(std::make_unique<TextPainter>(renderer)) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SdlRenderer::~SdlRenderer() {
    for (auto& [key, e] : solids_) SDL_DestroyTexture(e.texture);
    for (TurnedPicture& t : turned_)
        if (t.picture) SDL_DestroyTexture(t.picture);
    if (saved_) SDL_DestroyTexture(saved_);
    if (still_) SDL_DestroyTexture(still_);
    if (dryTarget_) SDL_DestroyTexture(dryTarget_);
}

bool SdlRenderer::WorldBlit::operator==(const WorldBlit& o) const {
    if (texture != o.texture || turned != o.turned || r != o.r || g != o.g || b != o.b ||
        a != o.a || blend != o.blend)
        return false;
    if (!turned) return SDL_RectEquals(&rect, &o.rect);
    return turnedRect.x == o.turnedRect.x && turnedRect.y == o.turnedRect.y &&
           turnedRect.w == o.turnedRect.w && turnedRect.h == o.turnedRect.h && angle == o.angle &&
           centre.x == o.centre.x && centre.y == o.centre.y && flip == o.flip;
}

void SdlRenderer::Blit(const WorldBlit& b) {
    SDL_SetTextureColorMod(b.texture, b.r, b.g, b.b);
    SDL_SetTextureAlphaMod(b.texture, b.a);
    SDL_SetTextureBlendMode(b.texture, b.blend);
    if (b.turned)
        SDL_RenderCopyExF(renderer_, b.texture, nullptr, &b.turnedRect, b.angle, &b.centre, b.flip);
    else
        SDL_RenderCopy(renderer_, b.texture, nullptr, &b.rect);
}

void SdlRenderer::Clear(Color background) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Byte(background.r), Byte(background.g), Byte(background.b),
                           255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::ClearLater(Color background) {
    clearPending_ = true;
    pendingBackground_ = background;
}

void SdlRenderer::ClearNow() {
    if (!clearPending_) return;
    clearPending_ = false;
    Clear(pendingBackground_);  // a clear ignores the clip rectangle
}

void SdlRenderer::SubmitWorld(int width, int height, Color background) {
    // Most of a board stands still from frame to frame (its ground above all): the copies that
    // are the same as the last frame's, from the first on, are drawn once into a picture that
    // later frames copy whole, which is one copy instead of a thousand.
    constexpr std::size_t kWorthSaving = 64;
    std::size_t same = 0;
    while (same < blits_.size() && same < lastBlits_.size() && blits_[same] == lastBlits_[same])
        ++same;
    const Uint32 bg =
        (Uint32{Byte(background.r)} << 16) | (Uint32{Byte(background.g)} << 8) | Byte(background.b);
    const bool valid = saved_ && savedWidth_ == width && savedHeight_ == height &&
                       savedBackground_ == bg && savedGeneration_ == textures_.generation();
    if (!(valid && savedCount_ > 0 && savedCount_ <= same)) {
        savedCount_ = 0;
        if (same >= kWorthSaving) {
            if (!saved_ || savedWidth_ != width || savedHeight_ != height) {
                if (saved_) SDL_DestroyTexture(saved_);
                saved_ = SDL_CreateTexture(renderer_, kFramePixelFormat, SDL_TEXTUREACCESS_TARGET,
                                           width, height);
                savedWidth_ = width;
                savedHeight_ = height;
            }
            if (saved_ && SDL_SetRenderTarget(renderer_, saved_) == 0) {
                Clear(background);
                for (std::size_t i = 0; i < same; ++i) Blit(blits_[i]);
                SDL_SetRenderTarget(renderer_, nullptr);
                savedCount_ = same;
                savedBackground_ = bg;
                savedGeneration_ = textures_.generation();
            }
        }
    }
    std::size_t first = 0;
    if (savedCount_ > 0) {
        // The saved picture has the background in it and covers the whole target.
        SDL_SetTextureBlendMode(saved_, SDL_BLENDMODE_NONE);
        CopyAroundCover(saved_, {0, 0, width, height});
        first = savedCount_;
    } else if (blits_.empty()) {
        ClearLater(background);
    } else {
        Clear(background);
    }
    savedUsed_ = first;
    for (std::size_t i = first; i < blits_.size(); ++i) {
        if (!blits_[i].turned && Covered(blits_[i].rect)) {
            ++coveredLeftOut_;
            continue;
        }
        Blit(blits_[i]);
    }
}

bool SdlRenderer::Covered(const SDL_Rect& r) const {
    const SDL_Rect& c = coverRect_;
    return coverPending_ && r.x >= c.x && r.y >= c.y && r.x + r.w <= c.x + c.w &&
           r.y + r.h <= c.y + c.h;
}

void SdlRenderer::CopyAroundCover(SDL_Texture* picture, const SDL_Rect& area) {
    SDL_Rect hidden;
    if (!coverPending_ || !SDL_IntersectRect(&coverRect_, &area, &hidden)) {
        SDL_RenderCopy(renderer_, picture, nullptr, &area);
        return;
    }
    if (SDL_RectEquals(&hidden, &area)) {
        ++coveredLeftOut_;
        return;
    }
    // Above, below, left and right of the hidden part; each copied pixel for pixel.
    const SDL_Rect bands[] = {
        {area.x, area.y, area.w, hidden.y - area.y},
        {area.x, hidden.y + hidden.h, area.w, area.y + area.h - hidden.y - hidden.h},
        {area.x, hidden.y, hidden.x - area.x, hidden.h},
        {hidden.x + hidden.w, hidden.y, area.x + area.w - hidden.x - hidden.w, hidden.h},
    };
    for (const SDL_Rect& band : bands) {
        if (band.w <= 0 || band.h <= 0) continue;
        const SDL_Rect from{band.x - area.x, band.y - area.y, band.w, band.h};
        SDL_RenderCopy(renderer_, picture, &from, &band);
    }
}

void SdlRenderer::NoteCover(const ArtTexture& tex, const SDL_Rect& dst) {
    if (!tex.exact || tex.placeholder || tex.core.w <= 0 || tex.core.h <= 0) return;
    int w = 0, h = 0;
    if (SDL_QueryTexture(tex.texture, nullptr, nullptr, &w, &h) != 0 || w != dst.w || h != dst.h)
        return;  // a scaled copy mixes neighbouring pixels
    const SDL_Rect core{dst.x + tex.core.x, dst.y + tex.core.y, tex.core.w, tex.core.h};
    if (!SDL_IntersectRect(&core, &visible_, &drawnCover_)) drawnCover_ = {};
}

void SdlRenderer::DrawFrame(int width, int height) {
    ++frame_;
    clearLeftOut_ = false;
    turnedKept_ = 0;
    shown_.clear();
    canvasGlows_.clear();
    targetWidth_ = width;
    targetHeight_ = height;
    stillKept_ = 0;
    SDL_RenderSetClipRect(renderer_, nullptr);
    Camera* camera = Engine::Exists() ? Camera::main() : nullptr;
    haveWorld_ = false;
    const unsigned long long rastersBefore = textures_.rastersMade();
    if (camera) DrawWorld(*camera, width, height);  // the world's copies, not yet drawn
    CollectCanvasPieces(width, height);

    auto sameColor = [](Color a, Color b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    // Pixels are kept, and copies counted on to land pixel for pixel, only where the software
    // renderer draws straight onto the target.
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    const bool keepable =
        software_ && scaleX == 1 && scaleY == 1 && !SDL_GetRenderTarget(renderer_);
    // The cover: the largest rectangle a piece that looks as it did in the frame before set
    // from its own opaque pixels then. With the same textures it is drawn the same way again.
    coverIndex_ = pieces_.size();
    coverRect_ = {};
    if (keepable && textures_.generation() == lastGeneration_) {
        long long largest = static_cast<long long>(width) * height / 8;
        for (std::size_t i = 0; i < pieces_.size() && i < lastPieces_.size(); ++i) {
            const SDL_Rect& r = lastPieces_[i].cover;
            if (static_cast<long long>(r.w) * r.h > largest &&
                pieces_[i].SameLook(lastPieces_[i])) {
                largest = static_cast<long long>(r.w) * r.h;
                coverIndex_ = i;
                coverRect_ = r;
            }
        }
    }
    const bool haveCover = coverIndex_ < pieces_.size();
    auto hidden = [&](const WorldBlit& b) {
        const SDL_Rect& c = coverRect_;
        return haveCover && !b.turned && b.rect.x >= c.x && b.rect.y >= c.y &&
               b.rect.x + b.rect.w <= c.x + c.w && b.rect.y + b.rect.h <= c.y + c.h;
    };
    const bool worldSame = haveWorld_ == lastHaveWorld_ &&
                           (!haveWorld_ || (blits_ == lastBlits_ &&
                                            sameColor(worldBackground_, lastWorldBackground_)));
    // A world that changed only where the cover hides it looks the same once the cover is
    // drawn: the pieces from the cover on may stand still over it.
    bool worldSameSeen = worldSame;
    if (!worldSame && haveCover && haveWorld_ && lastHaveWorld_ &&
        blits_.size() == lastBlits_.size() &&
        sameColor(worldBackground_, lastWorldBackground_)) {
        worldSameSeen = true;
        for (std::size_t i = 0; i < blits_.size() && worldSameSeen; ++i)
            worldSameSeen = blits_[i] == lastBlits_[i] || (hidden(blits_[i]) && hidden(lastBlits_[i]));
    }
    std::size_t same = 0;
    while (worldSameSeen && same < pieces_.size() && same < lastPieces_.size() &&
           pieces_[same].SameLook(lastPieces_[same]))
        ++same;
    if (!worldSame && same <= coverIndex_) same = 0;
    // Kept pixels of the world as it was are right only where the cover is drawn over them.
    if (!(keepable && still_ && stillWidth_ == width && stillHeight_ == height &&
          stillGeneration_ == textures_.generation() && stillCount_ > 0 && stillCount_ <= same &&
          (worldSame || stillCount_ > coverIndex_)))
        stillCount_ = 0;
    // The still part is kept again once a longer run of pieces has stood still for two frames;
    // never while what the cover hides is left out of the target.
    std::size_t keepAt = keepable && same > stillCount_ && same == lastSame_ ? same : 0;
    if (haveCover && coverIndex_ >= stillCount_ && keepAt <= coverIndex_) keepAt = 0;
    lastSame_ = same;
    if (!DrawAll(keepAt, rastersBefore, width, height)) {
        // The cover was not drawn as it was the frame before: draw everything.
        coverIndex_ = pieces_.size();
        stillCount_ = 0;
        DrawAll(0, rastersBefore, width, height);
    }
    std::swap(blits_, lastBlits_);
    blits_.clear();
    std::swap(pieces_, lastPieces_);
    pieces_.clear();
    lastHaveWorld_ = haveWorld_;
    lastWorldBackground_ = worldBackground_;
    lastGeneration_ = textures_.generation();
    ClearNow();  // nothing was drawn over it
    SDL_RenderSetClipRect(renderer_, nullptr);
    DropUnusedTurned();
    for (auto it = firstSeen_.begin(); it != firstSeen_.end();)
        it = shown_.count(it->first) ? std::next(it) : firstSeen_.erase(it);

    textures_.EndFrame();
    texts_->EndFrame();
    if (frame_ % 60 == 0) {
        for (auto it = solids_.begin(); it != solids_.end();) {
            if (frame_ - it->second.lastUsed > 600) {
                SDL_DestroyTexture(it->second.texture);
                it = solids_.erase(it);
            } else {
                ++it;
            }
        }
    }
}

bool SdlRenderer::DrawAll(std::size_t keepAt, unsigned long long rastersBefore, int width,
                          int height) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    clearPending_ = false;
    clearLeftOut_ = false;
    turnedKept_ = 0;
    stillKept_ = 0;
    coveredLeftOut_ = 0;
    // The cover leaves things out only while it is still to be drawn, not from kept pixels.
    coverPending_ = coverIndex_ < pieces_.size() && coverIndex_ >= stillCount_;

    if (stillCount_ > 0) {
        // The kept pixels cover the whole target, the world's background included.
        SDL_SetTextureBlendMode(still_, SDL_BLENDMODE_NONE);
        CopyAroundCover(still_, {0, 0, width, height});
        savedUsed_ = blits_.size();
        stillKept_ = stillCount_;
    } else if (haveWorld_) {
        SubmitWorld(width, height, worldBackground_);  // clears to the camera's background
    } else {
        ClearLater(Color::black());
    }
    // Labels the kept pixels show are laid out and drawn onto a one-pixel target, so that what
    // their layout found stays current and their text pieces stay in use.
    if (stillCount_ > 0 && !dryTarget_)
        dryTarget_ =
            SDL_CreateTexture(renderer_, kFramePixelFormat, SDL_TEXTUREACCESS_TARGET, 1, 1);
    bool onDryTarget =
        stillCount_ > 0 && dryTarget_ && SDL_SetRenderTarget(renderer_, dryTarget_) == 0;
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        if (i == stillCount_ && onDryTarget) {
            SDL_SetRenderTarget(renderer_, nullptr);
            onDryTarget = false;
        }
        dry_ = i < stillCount_;
        drawnCover_ = {};
        const bool leftOut = coverPending_;
        if (i == coverIndex_) coverPending_ = false;  // the cover hides nothing of its own
        DrawPiece(pieces_[i], width, height);
        dry_ = false;
        pieces_[i].cover = drawnCover_;
        if (i == coverIndex_) {
            const SDL_Rect& c = coverRect_;
            const SDL_Rect& d = drawnCover_;
            const bool asBefore = d.x <= c.x && d.y <= c.y && d.x + d.w >= c.x + c.w &&
                                  d.y + d.h >= c.y + c.h;
            if (!asBefore && leftOut) {
                if (onDryTarget) SDL_SetRenderTarget(renderer_, nullptr);
                return false;
            }
        }
        if (i + 1 == keepAt && textures_.rastersMade() == rastersBefore)
            KeepStill(keepAt, width, height);
    }
    if (onDryTarget) SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    coverPending_ = false;
    return true;
}

void SdlRenderer::DrawWorld(const Camera& camera, int width, int height) {
    Vector3 eye = camera.transform().position();
    WorldView view{{eye.x, eye.y}, std::max(camera.orthographicSize, 1e-3f), width, height};
    const float ppu = view.pixelsPerUnit();
    const double now = Time::timeAsDouble();

    for (const WorldDrawable& d : CollectWorldDrawables(&canvasGlows_)) {
        const Transform& t = d.sprite ? d.sprite->transform() : d.particles->transform();
        Sprite sprite;
        Color color;
        bool flipX = false, flipY = false;
        Vector3 scale = t.lossyScale();
        if (d.sprite) {
            sprite = d.sprite->sprite;
            color = d.sprite->color;
            flipX = d.sprite->flipX;
            flipY = d.sprite->flipY;
        } else {
            // A glow or burst: the material's picture over one square, tinted by the material
            // (its alpha is how far the glow has faded in), with a little motion of its own.
            sprite = Sprite::Square(d.particles->material.key);
            scale = scale * GlowMotion(*d.particles, now, color);
        }
        WorldQuad q = QuadFor(sprite, t.position(), scale, t.WorldRotationZ(), flipX, flipY);
        Vector2 topLeft = view.ToTarget({q.x, q.y + q.height});
        SDL_FRect rect{topLeft.x, topLeft.y, q.width * ppu, q.height * ppu};
        if (rect.w < 0.25f || rect.h < 0.25f) continue;
        SDL_FRect dst = WithBleed(rect, textures_.BleedOf(sprite.key), q.flipX, q.flipY);
        const Vector2 pivot = view.ToTarget(q.pivot);
        // Pieces turned by quarter turns (the board's side trims) are copied from rasters
        // turned once, like unturned ones: the software renderer's free turning is slow.
        const int quarter = QuarterTurns(q.rotation);
        const SDL_FRect box = quarter > 0 ? TurnedQuarters(dst, pivot, quarter) : dst;
        if (quarter >= 0 &&
            (box.x > width || box.y > height || box.x + box.w < 0 || box.y + box.h < 0))
            continue;
        // Rasterise at least at the sprite's unscaled size, so growing pieces stay sharp.
        Vector2 base = sprite.worldSize();
        const float rasterW = std::max(rect.w, base.x * ppu),
                    rasterH = std::max(rect.h, base.y * ppu);
        // Edges snap to whole pixels, so that two tiles that meet share the same pixel edge and
        // no background shows between them.
        const SDL_Rect snapped = SnapToPixels(box);
        const CopyShape turn = Tinted(color, {std::max(quarter, 0), q.flipX, q.flipY});
        ArtTexture tex = quarter >= 0 ? textures_.GetForCopy(sprite.key, snapped.w, snapped.h,
                                                             rasterW, rasterH, turn)
                                      : textures_.Get(sprite.key, rasterW, rasterH);
        if (!tex.texture) continue;
        WorldBlit b;
        b.texture = tex.texture;
        // An exact raster has its tint in its pixels already.
        const Color mod = tex.exact ? Color::white() : color;
        b.r = Byte(mod.r);
        b.g = Byte(mod.g);
        b.b = Byte(mod.b);
        b.a = Byte(mod.a);
        const bool unturned = quarter == 0 && !q.flipX && !q.flipY;
        if (tex.exact || unturned) {
            b.rect = snapped;
            // A picture that covers every pixel of its rectangle and is not faded needs no
            // blending: the software renderer then copies it row by row.
            b.blend = tex.opaque && b.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        } else {
            b.turned = true;
            b.turnedRect = dst;
            b.angle = -q.rotation;
            b.centre = {pivot.x - dst.x, pivot.y - dst.y};
            b.flip = Flip(q.flipX, q.flipY);
        }
        blits_.push_back(b);
    }
    haveWorld_ = true;
    worldBackground_ = camera.backgroundColor;
}

float SdlRenderer::GlowMotion(const ParticleSystemRenderer& glow, double now, Color& color) {
    color = glow.material.color;
    InstanceId id = glow.GetInstanceID();
    shown_.insert(id);
    double start = firstSeen_.emplace(id, now).first->second;
    float age = static_cast<float>(now - start);
    auto* system = glow.gameObject()->GetComponent<ParticleSystem>();
    if (system && !system->loop) {
        float life = std::clamp(age / std::max(system->duration, 0.1f), 0.0f, 1.0f);
        color.a *= 1 - life;
        return kBurstGrowFrom + kBurstGrowBy * life;
    }
    return 1 + kGlowPulse * std::sin(2 * kPi * age / kGlowPulsePeriod);
}

void SdlRenderer::DrawCanvasGlows(const Canvas& canvas, float scale, Vector2 offset, int width,
                                  int height) {
    // A glow under a canvas (a petal's sparkle on the results pop-up) shows over its rectangle,
    // over the canvas's pictures, with the motion world glows have.
    ClearNow();
    SDL_RenderSetClipRect(renderer_, nullptr);
    visible_ = {0, 0, width, height};
    const double now = Time::timeAsDouble();
    for (const ParticleSystemRenderer* glow : canvasGlows_) {
        if (glow->gameObject()->GetComponentInParent<Canvas>() != &canvas) continue;
        const RectTransform* rt = glow->gameObject()->GetComponent<RectTransform>();
        if (!rt) continue;
        Color color;
        const float grow = GlowMotion(*glow, now, color);
        if (color.a <= 0) continue;
        const SDL_FRect r = CanvasRectToTarget(rt->WorldRect(), scale, offset, height);
        const SDL_FRect dst{r.x + r.w * (1 - grow) / 2, r.y + r.h * (1 - grow) / 2, r.w * grow,
                            r.h * grow};
        if (dst.w < 0.25f || dst.h < 0.25f || !Shows(dst)) continue;
        ArtTexture tex = textures_.Get(glow->material.key, dst.w, dst.h);
        if (!tex.texture) continue;
        Tint(tex.texture, color);
        SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_BLEND);
        const SDL_FRect whole = WithBleed(dst, tex.bleed, false, false);
        SDL_RenderCopyF(renderer_, tex.texture, nullptr, &whole);
    }
}

bool SdlRenderer::CanvasPiece::SameLook(const CanvasPiece& o) const {
    auto same = [](Color a, Color b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    auto sameRect = [](const SDL_FRect& a, const SDL_FRect& b) {
        return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
    };
    // A canvas's glows move every frame.
    if (!graphic || !o.graphic) return false;
    return id == o.id && kind == o.kind && scale == o.scale && offset.x == o.offset.x &&
           offset.y == o.offset.y && clipped == o.clipped &&
           (!clipped || SDL_RectEquals(&clip, &o.clip)) && sameRect(box, o.box) &&
           sameRect(part, o.part) && same(color, o.color) && same(tint, o.tint) &&
           same(drawColor, o.drawColor) && turn == o.turn && fill == o.fill &&
           lineSpacing == o.lineSpacing && minFontScale == o.minFontScale && pivot.x == o.pivot.x &&
           pivot.y == o.pivot.y && key == o.key && text == o.text && font == o.font &&
           type == o.type && method == o.method && origin == o.origin && fontSize == o.fontSize &&
           style == o.style && alignment == o.alignment && fit == o.fit &&
           clockwise == o.clockwise && preserveAspect == o.preserveAspect && richText == o.richText;
}

void SdlRenderer::CollectCanvasPieces(int width, int height) {
    if (!Engine::Exists()) return;
    const SDL_Rect target{0, 0, width, height};
    for (Canvas* canvas : Canvas::CanvasesInDrawOrder()) {
        if (!canvas->visible()) continue;
        const float scale = canvas->scaleFactor();
        const Vector2 offset = canvas->letterboxOffset();
        for (Graphic* g : canvas->GraphicsInDrawOrder()) {
            if (!g->isActiveAndEnabled()) continue;
            const Mask* mask = MaskOf(*g->gameObject());
            if (mask && mask->isActiveAndEnabled() && !mask->showMaskGraphic) continue;
            const Kind kind = KindOf(*g);
            if (kind != Kind::Image && kind != Kind::Label) continue;  // nothing to draw
            CanvasPiece p;
            p.graphic = g;
            p.canvas = canvas;
            p.scale = scale;
            p.offset = offset;
            if (std::optional<Rect> clip = g->ClipRect()) {
                SDL_FRect c = CanvasRectToTarget(*clip, scale, offset, height);
                p.clip = {static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)),
                          static_cast<int>(std::ceil(c.w)), static_cast<int>(std::ceil(c.h))};
                SDL_Rect shown;
                if (p.clip.w <= 0 || p.clip.h <= 0 || !SDL_IntersectRect(&p.clip, &target, &shown))
                    continue;
                p.clipped = true;
            }
            p.id = g->GetInstanceID();
            p.kind = static_cast<int>(kind);
            p.color = g->color;
            p.tint = g->tint();
            p.drawColor = g->drawColor();
            const RectTransform* rt = g->rectTransform();
            p.turn = g->transform().WorldRotationZ();
            p.pivot = rt->pivot();
            if (kind == Kind::Image) {
                const auto& image = static_cast<const UIImage&>(*g);
                p.box = CanvasRectToTarget(image.DrawRect(), scale, offset, height);
                p.part = CanvasRectToTarget(image.FilledRect(), scale, offset, height);
                // A turned picture turns about its rectangle's pivot.
                const SDL_FRect whole = CanvasRectToTarget(rt->WorldRect(), scale, offset, height);
                p.pivot = {p.pivot.x * whole.w + whole.x, p.pivot.y * whole.h + whole.y};
                p.key = image.sprite.valid() ? image.sprite.key : std::string();
                p.type = static_cast<int>(image.type);
                p.method = static_cast<int>(image.fillMethod);
                p.origin = image.fillOrigin;
                p.clockwise = image.fillClockwise;
                p.preserveAspect = image.preserveAspect;
                p.fill = image.fillAmount();
            } else {
                const auto& label = static_cast<const Text&>(*g);
                p.box = CanvasRectToTarget(rt->WorldRect(), scale, offset, height);
                p.text = label.text;
                p.font = label.font;
                p.fontSize = label.fontSize;
                p.style = static_cast<int>(label.fontStyle);
                p.alignment = static_cast<int>(label.alignment);
                p.richText = label.richText;
                p.lineSpacing = label.lineSpacing;
                p.fit = static_cast<int>(label.fit);
                p.minFontScale = label.minFontScale;
            }
            pieces_.push_back(std::move(p));
        }
        if (!canvasGlows_.empty()) {
            CanvasPiece glows;
            glows.canvas = canvas;
            glows.scale = scale;
            glows.offset = offset;
            pieces_.push_back(std::move(glows));
        }
    }
}

void SdlRenderer::DrawPiece(const CanvasPiece& p, int width, int height) {
    visible_ = {0, 0, width, height};
    if (!p.graphic) {
        if (!dry_) DrawCanvasGlows(*p.canvas, p.scale, p.offset, width, height);
        return;
    }
    if (p.clipped) {
        SDL_RenderSetClipRect(renderer_, &p.clip);
        SDL_IntersectRect(&p.clip, &visible_, &visible_);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    if (p.kind == static_cast<int>(Kind::Image))
        DrawImage(static_cast<const UIImage&>(*p.graphic), p.scale, p.offset, height);
    else
        DrawText(static_cast<const Text&>(*p.graphic), p.scale, p.offset, height);
}

void SdlRenderer::KeepStill(std::size_t count, int width, int height) {
    ClearNow();
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (!still_ || stillWidth_ != width || stillHeight_ != height) {
        if (still_) SDL_DestroyTexture(still_);
        still_ = SDL_CreateTexture(renderer_, kFramePixelFormat, SDL_TEXTUREACCESS_STREAMING, width,
                                   height);
        stillWidth_ = width;
        stillHeight_ = height;
    }
    stillCount_ = 0;
    void* pixels = nullptr;
    int pitch = 0;
    if (!still_ || SDL_LockTexture(still_, nullptr, &pixels, &pitch) != 0) return;
    const bool read =
        SDL_RenderReadPixels(renderer_, nullptr, kFramePixelFormat, pixels, pitch) == 0;
    SDL_UnlockTexture(still_);
    if (!read) return;
    stillCount_ = count;
    stillGeneration_ = textures_.generation();
}

void SdlRenderer::FillRect(const SDL_FRect& r, Color color) {
    ClearNow();
    const Uint8 alpha = Byte(color.a);
    SDL_Rect area = SnapToPixels(r);
    if (alpha < 255 && SDL_IntersectRect(&area, &visible_, &area) &&
        area.w * area.h >= kSolidCopyArea) {
        // A see-through fill (a dimmer over the screen) is a copy of a plain colour texture
        // faded by its alpha: the software renderer does that several times faster than it
        // blends a fill.
        SDL_Texture* solid =
            SolidTexture(Byte(color.r), Byte(color.g), Byte(color.b), area.w, area.h);
        if (solid) {
            SDL_SetTextureAlphaMod(solid, alpha);
            if (!dry_) CopyAroundCover(solid, area);
            return;
        }
    }
    if (dry_) return;
    // An opaque fill is a plain fill: blending it would only cost time.
    SDL_SetRenderDrawBlendMode(renderer_, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, Byte(color.r), Byte(color.g), Byte(color.b), alpha);
    SDL_RenderFillRectF(renderer_, &r);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SDL_Texture* SdlRenderer::SolidTexture(Uint8 r, Uint8 g, Uint8 b, int w, int h) {
    const auto key = std::make_tuple(PackTint(r, g, b, 255), w, h);
    auto it = solids_.find(key);
    if (it == solids_.end()) {
        SDL_Texture* t =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!t) return nullptr;
        const std::vector<Uint32> pixels(static_cast<size_t>(w) * h,
                                         (Uint32{r} << 16) | (Uint32{g} << 8) | Uint32{b});
        SDL_UpdateTexture(t, nullptr, pixels.data(), w * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        it = solids_.emplace(key, TextEntry{t, w, h, frame_}).first;
    }
    it->second.lastUsed = frame_;
    return it->second.texture;
}

bool SdlRenderer::Shows(const SDL_FRect& r) const {
    // Long scrolling lists keep most of their pictures outside their mask: those are not
    // looked up, rasterised or copied at all.
    return r.x < visible_.x + visible_.w && r.y < visible_.y + visible_.h &&
           r.x + r.w > visible_.x && r.y + r.h > visible_.y;
}

void SdlRenderer::DrawImage(const UIImage& image, float scale, Vector2 offset, int height) {
    Color color = image.drawColor();
    if (color.a <= 0) return;
    const Rect drawRect = image.DrawRect();
    const SDL_FRect whole = CanvasRectToTarget(drawRect, scale, offset, height);
    if (whole.w <= 0 || whole.h <= 0) return;
    const bool filled = image.type == UIImage::Type::Filled;
    if (filled && image.fillAmount() <= 0) return;

    if (!image.sprite.valid()) {
        SDL_FRect r = filled && image.fillMethod != UIImage::FillMethod::Radial360
                          ? CanvasRectToTarget(image.FilledRect(), scale, offset, height)
                          : whole;
        if (!Shows(r)) return;
        FillRect(r, color);
        return;
    }
    if (!filled) {
        DrawPicture(image, whole, color, scale, offset, height);
        return;
    }
    if (image.fillMethod != UIImage::FillMethod::Radial360 &&
        !Shows(CanvasRectToTarget(image.FilledRect(), scale, offset, height)))
        return;
    ArtTexture tex = textures_.Get(image.sprite.key, whole.w, whole.h);
    if (!tex.texture) return;
    ClearNow();
    Tint(tex.texture, color);
    SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_BLEND);
    if (dry_) return;
    if (image.fillMethod == UIImage::FillMethod::Radial360) {
        if (image.fillAmount() >= 1) {
            SDL_RenderCopyF(renderer_, tex.texture, nullptr, &whole);
        } else {
            DrawRadial(tex.texture, whole, color, image.fillAmount(), image.fillOrigin,
                       image.fillClockwise);
        }
        return;
    }
    // Show the part of the picture that lies in the filled part of the rectangle.
    const Rect part = image.FilledRect();
    int tw = 0, th = 0;
    SDL_QueryTexture(tex.texture, nullptr, nullptr, &tw, &th);
    float u0 = (part.x - drawRect.x) / drawRect.width,
          u1 = (part.xMax() - drawRect.x) / drawRect.width;
    float v0 = (drawRect.yMax() - part.yMax()) / drawRect.height;
    float v1 = (drawRect.yMax() - part.y) / drawRect.height;
    SDL_Rect src{static_cast<int>(u0 * tw), static_cast<int>(v0 * th),
                 std::max(1, static_cast<int>((u1 - u0) * tw)),
                 std::max(1, static_cast<int>((v1 - v0) * th))};
    SDL_FRect dst = CanvasRectToTarget(part, scale, offset, height);
    SDL_RenderCopyF(renderer_, tex.texture, &src, &dst);
}

void SdlRenderer::DrawPicture(const UIImage& image, const SDL_FRect& whole, Color color,
                              float scale, Vector2 offset, int height) {
    const std::string& key = image.sprite.key;
    const SDL_FRect dst = WithBleed(whole, textures_.BleedOf(key), false, false);
    const float turn = image.transform().WorldRotationZ();
    const ArtDrawing* drawing = textures_.DrawingOf(key);
    if (std::fmod(turn, 360.0f) == 0 && !Shows(dst)) return;
    if (drawing && drawing->slice.any() && !image.preserveAspect && std::fmod(turn, 360.0f) == 0) {
        DrawSliced(*drawing, key, whole, color, scale);
        return;
    }
    if (std::fmod(turn, 360.0f) == 0) {
        const SDL_Rect snapped = SnapToPixels(dst);
        ArtTexture tex =
            textures_.GetForCopy(key, snapped.w, snapped.h, whole.w, whole.h, Tinted(color));
        if (!tex.texture) return;
        Prepare(tex, color);
        NoteCover(tex, snapped);
        if (clearPending_) {
            // A copy without blending sets every pixel it reaches from the picture alone.
            SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
            SDL_GetTextureBlendMode(tex.texture, &mode);
            const SDL_Rect target{0, 0, targetWidth_, targetHeight_};
            auto holds = [](const SDL_Rect& outer, const SDL_Rect& inner) {
                return outer.x <= inner.x && outer.y <= inner.y &&
                       outer.x + outer.w >= inner.x + inner.w &&
                       outer.y + outer.h >= inner.y + inner.h;
            };
            if (mode == SDL_BLENDMODE_NONE && holds(snapped, target) && holds(visible_, target)) {
                clearPending_ = false;
                clearLeftOut_ = true;
            } else {
                ClearNow();
            }
        }
        if (dry_) return;
        if (Covered(snapped)) {
            ++coveredLeftOut_;
            return;
        }
        SDL_RenderCopy(renderer_, tex.texture, nullptr, &snapped);
        return;
    }
    // A turned picture (the prize wheel) turns about its rectangle's pivot.
    ArtTexture tex = textures_.Get(key, whole.w, whole.h);
    if (!tex.texture) return;
    ClearNow();
    Tint(tex.texture, color);
    SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_BLEND);
    const RectTransform* rt = image.rectTransform();
    const Rect r = rt->WorldRect();
    const Vector2 p = rt->pivot();
    const SDL_FRect point = CanvasRectToTarget({r.x + p.x * r.width, r.y + p.y * r.height, 0, 0},
                                               scale, offset, height);
    SDL_FPoint centre{point.x - dst.x, point.y - dst.y};
    CopyTurned(tex.texture, dst, -turn, centre, color);
}

void SdlRenderer::CopyTurned(SDL_Texture* source, const SDL_FRect& dst, double angle,
                             const SDL_FPoint& centre, Color color) {
    auto same = [&](const TurnedPicture& t) {
        return t.source == source && t.generation == textures_.generation() && t.dst.x == dst.x &&
               t.dst.y == dst.y && t.dst.w == dst.w && t.dst.h == dst.h && t.angle == angle &&
               t.centre.x == centre.x && t.centre.y == centre.y && t.width == targetWidth_ &&
               t.height == targetHeight_;
    };
    if (dry_) {
        // The frame's kept pixels show this turn: its kept turn stays for the frame that draws.
        auto kept = std::find_if(turned_.begin(), turned_.end(), same);
        if (kept != turned_.end()) {
            kept->lastUsed = frame_;
            if (kept->picture) ++turnedKept_;
        }
        return;
    }
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    if (!software_ || scaleX != 1 || scaleY != 1 || SDL_GetRenderTarget(renderer_)) {
        SDL_RenderCopyExF(renderer_, source, nullptr, &dst, angle, &centre, SDL_FLIP_NONE);
        return;
    }
    auto it = std::find_if(turned_.begin(), turned_.end(), same);
    if (it == turned_.end()) {
        turned_.push_back({source, textures_.generation(), dst, angle, centre, targetWidth_,
                           targetHeight_, nullptr, {}, frame_});
        SDL_RenderCopyExF(renderer_, source, nullptr, &dst, angle, &centre, SDL_FLIP_NONE);
        return;
    }
    TurnedPicture& t = *it;
    const bool stillSinceLastFrame = t.lastUsed == frame_ - 1;
    t.lastUsed = frame_;
    if (!t.picture && stillSinceLastFrame) {
        // The turn is made once more, untinted and unblended, onto a clear target of the frame's
        // size: the software renderer then writes the turned pixels as they are (colour and
        // alpha) and leaves the rest clear, so blending them later with the tint is the copy a
        // tinted, blended turn makes.
        SDL_Texture* picture = SDL_CreateTexture(renderer_, kFramePixelFormat,
                                                 SDL_TEXTUREACCESS_TARGET, t.width, t.height);
        std::vector<Uint32> pixels(static_cast<size_t>(t.width) * t.height);
        SDL_Rect clip{};
        const bool clipped = SDL_RenderIsClipEnabled(renderer_);
        SDL_RenderGetClipRect(renderer_, &clip);
        bool made = picture && SDL_SetRenderTarget(renderer_, picture) == 0;
        if (made) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
            SDL_RenderClear(renderer_);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            Tint(source, Color::white());
            SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
            made = SDL_RenderCopyExF(renderer_, source, nullptr, &dst, angle, &centre,
                                     SDL_FLIP_NONE) == 0 &&
                   SDL_RenderReadPixels(renderer_, nullptr, kFramePixelFormat, pixels.data(),
                                        t.width * 4) == 0;
            SDL_SetRenderTarget(renderer_, nullptr);
            SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
            Tint(source, color);
            SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
        }
        int left = t.width, top = t.height, right = -1, bottom = -1;
        for (int y = 0; made && y < t.height; ++y) {
            for (int x = 0; x < t.width; ++x) {
                if (!pixels[static_cast<size_t>(y) * t.width + x]) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        if (made) {
            t.picture = picture;
            t.area = right < 0 ? SDL_Rect{0, 0, 0, 0}
                               : SDL_Rect{left, top, right - left + 1, bottom - top + 1};
            SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
        } else if (picture) {
            SDL_DestroyTexture(picture);
        }
    }
    if (!t.picture) {
        SDL_RenderCopyExF(renderer_, source, nullptr, &dst, angle, &centre, SDL_FLIP_NONE);
        return;
    }
    ++turnedKept_;
    if (t.area.w <= 0) return;  // the turn left nothing on the target
    Tint(t.picture, color);
    SDL_RenderCopy(renderer_, t.picture, &t.area, &t.area);
}

void SdlRenderer::DropUnusedTurned() {
    for (auto it = turned_.begin(); it != turned_.end();) {
        if (it->lastUsed == frame_) {
            ++it;
            continue;
        }
        if (it->picture) SDL_DestroyTexture(it->picture);
        it = turned_.erase(it);
    }
}

void SdlRenderer::DrawSliced(const ArtDrawing& drawing, const std::string& key,
                             const SDL_FRect& whole, Color color, float scale) {
    // The drawing is rasterised at its own size on this canvas; its borders are copied at that
    // size and only the parts between them stretch, so corners stay round on any rectangle.
    // Once the rectangle keeps its size, one raster of exactly that size holds the nine parts.
    const SDL_Rect dst = SnapToPixels(whole);
    CopyShape shape = Tinted(color);
    shape.slicedWidth = std::max(1, static_cast<int>(std::lround(drawing.width * scale)));
    shape.slicedHeight = std::max(1, static_cast<int>(std::lround(drawing.height * scale)));
    ArtTexture tex = textures_.GetForCopy(key, dst.w, dst.h, static_cast<float>(dst.w),
                                          static_cast<float>(dst.h), shape);
    if (!tex.texture) return;
    ClearNow();
    Prepare(tex, color);
    NoteCover(tex, dst);
    if (dry_) return;
    if (Covered(dst)) {
        ++coveredLeftOut_;
        return;
    }
    if (tex.exact || tex.placeholder) {
        SDL_RenderCopy(renderer_, tex.texture, nullptr, &dst);
        return;
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(tex.texture, nullptr, nullptr, &tw, &th);
    const SlicedParts p = SliceParts(drawing.slice, tw, th, dst.x, dst.y, dst.w, dst.h);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            SDL_Rect src{p.sx[col], p.sy[row], p.sx[col + 1] - p.sx[col],
                         p.sy[row + 1] - p.sy[row]};
            SDL_Rect to{p.tx[col], p.ty[row], p.tx[col + 1] - p.tx[col], p.ty[row + 1] - p.ty[row]};
            if (src.w <= 0 || src.h <= 0 || to.w <= 0 || to.h <= 0) continue;
            SDL_RenderCopy(renderer_, tex.texture, &src, &to);
        }
    }
}

void SdlRenderer::DrawRadial(SDL_Texture* texture, const SDL_FRect& dst, Color color, float amount,
                             int origin, bool clockwise) {
    // A fan of triangles from the centre sweeping `amount` of a full turn from the origin side
    // (0 bottom, 1 right, 2 top, 3 left), each point pushed out to the rectangle's edge.
    const float startAngle[4] = {-kPi / 2, 0, kPi / 2, kPi};  // y up, counter-clockwise
    float a0 = startAngle[std::clamp(origin, 0, 3)];
    float sweep = 2 * kPi * std::clamp(amount, 0.0f, 1.0f) * (clockwise ? -1.0f : 1.0f);
    const int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / 48))));
    SDL_Color c{Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
    auto vertex = [&](float u, float v) {
        return SDL_Vertex{{dst.x + u * dst.w, dst.y + v * dst.h}, c, {u, v}};
    };
    std::vector<SDL_Vertex> fan;
    for (int i = 0; i < steps; ++i) {
        for (int k = 0; k < 2; ++k) {
            float ang = a0 + sweep * static_cast<float>(i + k) / steps;
            float dx = std::cos(ang), dy = std::sin(ang);
            float reach = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
            if (k == 0) fan.push_back(vertex(0.5f, 0.5f));
            fan.push_back(vertex(0.5f + dx * reach, 0.5f - dy * reach));
        }
    }
    SDL_RenderGeometry(renderer_, texture, fan.data(), static_cast<int>(fan.size()), nullptr, 0);
}

void SdlRenderer::DrawText(const Text& label, float scale, Vector2 offset, int height) {
    if (!texts_->ready() || label.text.empty()) return;
    if (label.drawColor().a <= 0) return;
    const SDL_FRect box =
        CanvasRectToTarget(label.rectTransform()->WorldRect(), scale, offset, height);
    // Text may spill a little outside its box; a whole box away from the visible part is out.
    if (!Shows({box.x - box.w, box.y - box.h, box.w * 3, box.h * 3})) return;
    ClearNow();
    texts_->Draw(label, box, scale, label.tint());
}

}  // namespace engine::sdl
