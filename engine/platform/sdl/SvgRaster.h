// SVG text to pixels with SDL_image's rasteriser; needs no window or video driver.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/platform/sdl/ArtLibrary.h"
#include "engine/render/Image.h"

namespace engine::sdl {

// The off-screen frame's pixel format, and the one rasters are kept in as textures: the
// software renderer's fast copies, blends and fills are written for it (rasters are made in
// RGBA, the engine's image order, and converted once).
constexpr Uint32 kFramePixelFormat = SDL_PIXELFORMAT_ARGB8888;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Rasterises a whole drawing so that it covers at least width x height pixels while keeping its
// own aspect ratio (the caller stretches it into place). The surface is 32-bit RGBA with rows
// top-down, as SDL keeps them. Nothing with an error message when the text is not an SVG.
SurfacePtr RasterSvg(const std::string& svg, int width, int height, std::string* error = nullptr);
// The drawing at exactly width x height pixels: rasterised as above, then smoothed into the exact
// size when rounding left it a pixel or so off.
SurfacePtr RasterSvgExact(const std::string& svg, int width, int height,
                          std::string* error = nullptr);
// A 32-bit RGBA surface mirrored (flipX: left and right; flipY: top and bottom), then turned
// `quarterTurns` quarter turns anticlockwise as it shows on the screen.
SurfacePtr TurnSurface(SDL_Surface* surface, int quarterTurns, bool flipX, bool flipY);
// A 32-bit RGBA surface stretched to width x height in nine parts: the borders the slice names
// keep their size (or shrink alike when they do not fit), only the parts between them stretch.
SurfacePtr StretchSliced(SDL_Surface* surface, const ArtSlice& slice, int width, int height);
// Where the nine parts of a sliced picture lie: column edges x[0..3] and row edges y[0..3] of
// the source (w x h) and of a target rectangle at (tx, ty) sized tw x th.
struct SlicedParts {
    int sx[4], sy[4], tx[4], ty[4];
};
SlicedParts SliceParts(const ArtSlice& slice, int w, int h, int tx, int ty, int tw, int th);
// Multiplies every pixel of a 32-bit RGBA surface by a colour, alpha included.
void TintSurface(SDL_Surface* surface, Uint8 r, Uint8 g, Uint8 b, Uint8 a);
// True when every pixel of a 32-bit RGBA surface is fully opaque.
bool IsOpaque(SDL_Surface* surface);
// A rectangle of a 32-bit RGBA surface whose pixels are all fully opaque, grown from its centre:
// the opaque run of the middle row stretched up and down, or the middle column's stretched
// sideways, whichever covers more (empty when the centre pixel is not opaque). A copy of the
// surface without scaling sets those pixels from the surface alone, whatever lay beneath.
SDL_Rect OpaqueCore(SDL_Surface* surface);

// A surface as an engine image (rows bottom-up) and back.
Image SurfaceToImage(SDL_Surface* surface);
SurfacePtr ImageToSurface(const Image& image);

}  // namespace engine::sdl
