// SVG text to pixels with SDL_image's rasteriser; needs no window or video driver.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/render/Image.h"

namespace engine::sdl {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Rasterises a whole drawing so that it covers at least width x height pixels while keeping its
// own aspect ratio (the caller stretches it into place). The surface is 32-bit RGBA with rows
// top-down, as SDL keeps them. Nothing with an error message when the text is not an SVG.
SurfacePtr RasterSvg(const std::string& svg, int width, int height, std::string* error = nullptr);

// A surface as an engine image (rows bottom-up) and back.
Image SurfaceToImage(SDL_Surface* surface);
SurfacePtr ImageToSurface(const Image& image);

}  // namespace engine::sdl
