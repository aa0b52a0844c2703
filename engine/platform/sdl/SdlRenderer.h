// The frame's picture: world sprites and glows through the main camera, then the canvases.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/platform/sdl/ArtLibrary.h"
#include "engine/platform/sdl/TextPainter.h"
#include "engine/platform/sdl/TextureCache.h"
#include "engine/ui/Text.h"

namespace engine {
class Camera;
class Canvas;
class Graphic;
class ParticleSystemRenderer;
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
    FontLibrary& fonts() { return texts_->fonts(); }
    // What the last layout of a label on screen found (missing characters, overflow).
    const TextReport* TextReportOf(const Text& label) const { return texts_->ReportOf(label); }

    // How many of the world's copies the last frame took from the saved picture of the part
    // of the world that had not changed (0 when it drew everything itself).
    std::size_t worldCopiesSaved() const { return savedUsed_; }
    // Whether the last frame left out clearing the target because its first picture was an
    // opaque copy over all of it.
    bool clearLeftOut() const { return clearLeftOut_; }
    // How many turned interface pictures the last frame copied from a kept turned picture.
    std::size_t turnedCopiesKept() const { return turnedKept_; }
    // How many interface graphics the last frame took from the kept picture of the frame's
    // still part, rather than drawing them (0 when it drew them all).
    std::size_t stillGraphicsKept() const { return stillKept_; }
    // How many world copies and interface pictures the last frame left out because an opaque
    // picture drawn after them covered all of their pixels (see-through fills it covers in part
    // are drawn only around it, and are not counted).
    std::size_t coveredLeftOut() const { return coveredLeftOut_; }

private:
    // One copy of a world picture, as the frame asks for it.
    struct WorldBlit {
        SDL_Texture* texture = nullptr;
        SDL_Rect rect{};         // whole-pixel copies
        SDL_FRect turnedRect{};  // freely turned copies
        float angle = 0;
        SDL_FPoint centre{};
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        bool turned = false;
        Uint8 r = 255, g = 255, b = 255, a = 255;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        bool operator==(const WorldBlit& o) const;
    };
    void DrawWorld(const Camera& camera, int width, int height);
    // Draws the world's copies of this frame, leaving out those the cover hides.
    void SubmitWorld(int width, int height, Color background);
    // Draws the world and the pieces: from the kept still part where it stands for them, and
    // with what the cover hides left out. False when the cover was not drawn as expected, so
    // that what was left out beneath it may show: the frame must then be drawn again in full.
    bool DrawAll(std::size_t keepAt, unsigned long long rastersBefore, int width, int height);
    // Whether the cover, while it is still to be drawn, hides every pixel of this rectangle.
    bool Covered(const SDL_Rect& r) const;
    // Copies a picture pixel for pixel onto `area` (its own size), all but the part the cover
    // hides, with the picture's blending.
    void CopyAroundCover(SDL_Texture* picture, const SDL_Rect& area);
    // Notes what an unturned copy of `tex` onto `dst` sets from its own opaque pixels alone:
    // an exact raster copied without scaling, untinted.
    void NoteCover(const ArtTexture& tex, const SDL_Rect& dst);
    void Clear(Color background);
    // A clear of the whole target that waits for the first thing drawn: when that is an opaque
    // copy over all of the target (a screen's background picture), every cleared pixel would be
    // painted over, and the clear is left out. Whatever else draws first clears first.
    void ClearLater(Color background);
    void ClearNow();
    // A glow's size factor and colour this frame: a burst grows and fades, a steady glow
    // pulses, each from the frame it first showed.
    float GlowMotion(const ParticleSystemRenderer& glow, double now, Color& color);
    void DrawCanvasGlows(const Canvas& canvas, float scale, Vector2 offset, int width, int height);
    void Blit(const WorldBlit& b);
    // One interface graphic as this frame draws it, and everything its pixels depend on; the
    // glows of a canvas are one piece without a graphic, never the same as any other.
    struct CanvasPiece {
        const Graphic* graphic = nullptr;
        const Canvas* canvas = nullptr;
        float scale = 1;
        Vector2 offset;
        bool clipped = false;
        SDL_Rect clip{};
        InstanceId id = 0;
        int kind = 0;
        long long glowFrame = 0;
        SDL_FRect box{}, part{};  // the graphic's rectangle, and an image's filled part
        Color color, tint, drawColor;
        float turn = 0, fill = 1, lineSpacing = 1, minFontScale = 1;
        Vector2 pivot;
        std::string key, text, font;  // an image's sprite; a label's text and font
        int type = 0, method = 0, origin = 0, fontSize = 0, style = 0, alignment = 0, fit = 0;
        bool clockwise = false, preserveAspect = false, richText = false;
        // The target pixels its drawing set from its own opaque pixels alone, whatever lay
        // beneath (found as it is drawn; empty when there are none).
        SDL_Rect cover{};
        bool SameLook(const CanvasPiece& o) const;
    };
    void CollectCanvasPieces(int width, int height);
    void DrawPiece(const CanvasPiece& piece, int width, int height);
    // Keeps the target's pixels as they are now: the world and the first `count` pieces.
    void KeepStill(std::size_t count, int width, int height);
    void DrawImage(const UIImage& image, float scale, Vector2 offset, int height);
    void DrawPicture(const UIImage& image, const SDL_FRect& whole, Color color, float scale,
                     Vector2 offset, int height);
    void DrawSliced(const ArtDrawing& drawing, const std::string& key, const SDL_FRect& whole,
                    Color color, float scale);
    void DrawText(const Text& text, float scale, Vector2 offset, int height);
    bool Shows(const SDL_FRect& r) const;
    void FillRect(const SDL_FRect& r, Color color);
    SDL_Texture* SolidTexture(Uint8 r, Uint8 g, Uint8 b, int w,
                              int h);  // any of it inside the part of the target drawn now
    void DrawRadial(SDL_Texture* texture, const SDL_FRect& dst, Color color, float amount,
                    int origin, bool clockwise);
    // A turned copy of a picture whose tint and blending are set: from the kept turned picture
    // when this one was drawn the same way in the frame before, else turned now.
    void CopyTurned(SDL_Texture* source, const SDL_FRect& dst, double angle,
                    const SDL_FPoint& centre, Color color);
    void DropUnusedTurned();

    SDL_Renderer* renderer_;
    TextureCache textures_;
    std::unique_ptr<TextPainter> texts_;
    std::map<InstanceId, double> firstSeen_;  // when each glow started showing, for its motion
    std::set<InstanceId> shown_;              // the glows shown this frame
    std::vector<const ParticleSystemRenderer*> canvasGlows_;  // this frame's interface glows
    struct TextEntry {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        long long lastUsed = 0;
    };
    std::map<std::tuple<Uint32, int, int>, TextEntry> solids_;  // plain colours by colour, size
    // Turned interface pictures (the prize wheel), kept as the software renderer turned them:
    // turning is the slowest copy it makes, and a still wheel would be turned again every frame.
    // A picture is kept from its second frame in the same place and angle; a turning wheel is
    // never kept. The kept pixels are exactly the turned ones, so a kept copy blends onto the
    // frame exactly as the turned copy would.
    struct TurnedPicture {
        SDL_Texture* source = nullptr;
        unsigned long long generation = 0;  // of the texture cache: a freed source is not matched
        SDL_FRect dst{};
        double angle = 0;
        SDL_FPoint centre{};
        int width = 0, height = 0;       // the target's size
        SDL_Texture* picture = nullptr;  // the turned pixels where they land, on a clear target
        SDL_Rect area{};                 // the part of `picture` they cover
        long long lastUsed = 0;
    };
    std::vector<TurnedPicture> turned_;
    std::size_t turnedKept_ = 0;
    bool software_ = false;  // only the software renderer's turned pixels are kept
    long long frame_ = 0;
    SDL_Rect visible_{};  // the target's part the graphic being drawn may reach (its mask)
    bool clearPending_ = false;
    bool clearLeftOut_ = false;
    Color pendingBackground_;
    int targetWidth_ = 0, targetHeight_ = 0;
    // The world's copies of this frame and the last, and a picture of the first `saved_` of
    // them (the board's ground, once it stands still) with the background under them.
    std::vector<WorldBlit> blits_, lastBlits_;
    SDL_Texture* saved_ = nullptr;
    std::size_t savedCount_ = 0, savedUsed_ = 0;
    int savedWidth_ = 0, savedHeight_ = 0;
    Uint32 savedBackground_ = 0;
    unsigned long long savedGeneration_ = 0;
    // The frame's still part: the world and the pieces from the first on that look as they
    // did in the frame before, once they have looked so for two frames running and no raster
    // was made while drawing them, kept as the target's pixels. Every later frame whose world
    // and first `stillCount_` pieces look the same copies those pixels over the whole target
    // and draws only the rest. The kept pixels are the ones drawing gave, so the copy is exact
    // whatever blending made them. The pieces it stands for are still looked up (their
    // pictures) or drawn onto a one-pixel target (their labels), so that the art and text caches
    // and the labels' layout reports see the frame they would have seen.
    std::vector<CanvasPiece> pieces_, lastPieces_;
    std::size_t lastSame_ = 0;
    SDL_Texture* still_ = nullptr;
    std::size_t stillCount_ = 0, stillKept_ = 0;
    int stillWidth_ = 0, stillHeight_ = 0;
    unsigned long long stillGeneration_ = 0;
    bool dry_ = false;  // looking pictures up for a piece the kept pixels show, drawing nothing
    SDL_Texture* dryTarget_ = nullptr;  // where those pieces' labels are drawn
    Color worldBackground_;
    bool haveWorld_ = false, lastHaveWorld_ = false;
    Color lastWorldBackground_;
    // The cover: a piece that looks as it did in the frame before, when its drawing then set a
    // large rectangle of the target from its opaque pixels alone. Whatever the frame draws
    // before it entirely inside that rectangle cannot show and is left out; see-through fills
    // are drawn around it. `coverIndex_` is the piece (pieces_.size() when there is none);
    // `coverPending_` holds while it is still to be drawn; `drawnCover_` is what the piece
    // being drawn sets from its own pixels.
    std::size_t coverIndex_ = 0;
    SDL_Rect coverRect_{};
    bool coverPending_ = false;
    SDL_Rect drawnCover_{};
    std::size_t coveredLeftOut_ = 0;
    unsigned long long lastGeneration_ = 0;
};

}  // namespace engine::sdl
