// SVG rasterising through SDL_image and conversions between SDL surfaces and engine images.
#include "engine/platform/sdl/SvgRaster.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstring>

namespace engine::sdl {

namespace {
// Larger rasters only cost memory: nothing on a 1080 x 1920 screen needs more.
constexpr int kMaxSide = 4096;
}  // namespace

SurfacePtr RasterSvg(const std::string& svg, int width, int height, std::string* error) {
    width = std::clamp(width, 1, kMaxSide);
    height = std::clamp(height, 1, kMaxSide);
    if (svg.find("<svg") == std::string::npos) {
        if (error) *error = "not an SVG drawing";
        return nullptr;
    }
    // Ask for the natural size first to learn the drawing's aspect ratio.
    SDL_RWops* probe = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SurfacePtr natural(IMG_LoadSizedSVG_RW(probe, 0, 0));
    SDL_RWclose(probe);
    if (!natural || natural->w <= 0 || natural->h <= 0) {
        if (error) *error = std::string("the SVG rasteriser refused it: ") + IMG_GetError();
        return nullptr;
    }
    const double scale =
        std::max(static_cast<double>(width) / natural->w, static_cast<double>(height) / natural->h);
    const int w = std::clamp(static_cast<int>(natural->w * scale + 0.5), 1, kMaxSide);
    const int h = std::clamp(static_cast<int>(natural->h * scale + 0.5), 1, kMaxSide);
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SurfacePtr raw(IMG_LoadSizedSVG_RW(rw, w, h));
    SDL_RWclose(rw);
    if (!raw) {
        if (error) *error = std::string("the SVG rasteriser refused it: ") + IMG_GetError();
        return nullptr;
    }
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba && error) *error = SDL_GetError();
    return rgba;
}

Image SurfaceToImage(SDL_Surface* surface) {
    if (!surface) return {};
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return {};
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba.get());
    const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
    for (int row = 0; row < rgba->h; ++row) {
        // SDL's row 0 is the top; the image's row 0 is the bottom.
        std::memcpy(image.rgba().data() + static_cast<size_t>(rgba->h - 1 - row) * rgba->w * 4,
                    pixels + static_cast<size_t>(row) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba.get());
    return image;
}

SurfacePtr ImageToSurface(const Image& image) {
    if (image.empty()) return nullptr;
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, image.width(), image.height(), 32,
                                                SDL_PIXELFORMAT_RGBA32));
    if (!s) return nullptr;
    SDL_LockSurface(s.get());
    auto* pixels = static_cast<uint8_t*>(s->pixels);
    for (int row = 0; row < image.height(); ++row)
        std::memcpy(
            pixels + static_cast<size_t>(row) * s->pitch,
            image.rgba().data() + static_cast<size_t>(image.height() - 1 - row) * image.width() * 4,
            static_cast<size_t>(image.width()) * 4);
    SDL_UnlockSurface(s.get());
    return s;
}

}  // namespace engine::sdl
