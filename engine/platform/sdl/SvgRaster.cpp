// SVG rasterising through SDL_image and conversions between SDL surfaces and engine images.
#include "engine/platform/sdl/SvgRaster.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace engine::sdl {

namespace {
// Larger rasters only cost memory: nothing on a 1080 x 1920 screen needs more.
constexpr int kMaxSide = 4096;

// The root element's width and height when both are plain numbers (or pixels), else its
// viewBox's: the size the rasteriser calls natural.
bool NaturalSize(const std::string& svg, double& w, double& h) {
    if (svg.find("<svg") == std::string::npos) return false;
    auto attribute = [&](const char* name) {
        return SvgRootAttribute(svg, name).value_or(std::string());
    };
    // Takes a number with nothing after it or exactly "px" after it, so "24" and "24px" pass while
    // "100%", "2em", an empty text, zero and negatives fail.
    auto number = [](const std::string& text, double& out) {
        char* end = nullptr;
        out = std::strtod(text.c_str(), &end);
        return end != text.c_str() && (std::string(end).empty() || std::string(end) == "px") &&
               out > 0;
    };
    // Both sides must be usable: one good side does not settle the ratio. A failed attempt may
    // still have written to w or h, so they mean something only when the function returns true;
    // RasterSvg overwrites them otherwise.
    if (number(attribute("width"), w) && number(attribute("height"), h)) return true;
    std::string box = attribute("viewBox");
    // Stream extraction skips spaces but stops at commas, so "0,0,24,24" has to become "0 0 24 24"
    // first.
    std::replace(box.begin(), box.end(), ',', ' ');
    double x = 0, y = 0;
    std::istringstream in(box);
    // The first two numbers are the viewBox's origin, read only to reach the size behind them.
    return static_cast<bool>(in >> x >> y >> w >> h) && w > 0 && h > 0;
}

}  // namespace

SurfacePtr RasterSvg(const std::string& svg, int width, int height, std::string* error) {
    // Zero and negative requests become 1, which keeps the scale below positive.
    width = std::clamp(width, 1, kMaxSide);
    height = std::clamp(height, 1, kMaxSide);
    if (svg.find("<svg") == std::string::npos) {
        if (error) *error = "not an SVG drawing";
        return nullptr;
    }
    // The drawing's own size gives its aspect ratio; a drawing that does not say it is
    // rasterised once at its natural size to learn it.
    double naturalW = 0, naturalH = 0;
    if (!NaturalSize(svg, naturalW, naturalH)) {
        // The stream reads the string's bytes in place, so svg must outlive it. The loader leaves
        // the stream open, hence the explicit close. Sizes of 0 x 0 ask for the drawing's natural
        // size.
        SDL_RWops* probe = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
        SurfacePtr natural(IMG_LoadSizedSVG_RW(probe, 0, 0));
        SDL_RWclose(probe);
        if (!natural || natural->w <= 0 || natural->h <= 0) {
            if (error) *error = std::string("the SVG rasteriser refused it: ") + IMG_GetError();
            return nullptr;
        }
        naturalW = natural->w;
        naturalH = natural->h;
    }
    // The larger ratio makes both sides cover the request: a 24 x 24 drawing asked for at 100 x 50
    // gives ratios of about 4.17 and 2.08, and is rasterised at 100 x 100.
    const double scale = std::max(width / naturalW, height / naturalH);
    // Adding 0.5 before the cast rounds to the nearest pixel, as the values are positive. The
    // clamp comes after scaling because the side that overshoots the request can pass kMaxSide
    // even when the request did not.
    const int w = std::clamp(static_cast<int>(naturalW * scale + 0.5), 1, kMaxSide);
    const int h = std::clamp(static_cast<int>(naturalH * scale + 0.5), 1, kMaxSide);
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SurfacePtr raw(IMG_LoadSizedSVG_RW(rw, w, h));
    SDL_RWclose(rw);
    if (!raw) {
        if (error) *error = std::string("the SVG rasteriser refused it: ") + IMG_GetError();
        return nullptr;
    }
    // The pixel functions below refuse any format but RGBA32, whose bytes lie in the order r, g,
    // b, a in memory. A failed conversion returns null through the same path as success.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba && error) *error = SDL_GetError();
    return rgba;
}

SurfacePtr RasterSvgExact(const std::string& svg, int width, int height, std::string* error) {
    // Same limits as in RasterSvg, repeated so that the size comparison below is made against what
    // it really aimed for. A request for 5000 pixels therefore yields 4096.
    width = std::clamp(width, 1, kMaxSide);
    height = std::clamp(height, 1, kMaxSide);
    SurfacePtr raster = RasterSvg(svg, width, height, error);
    // A null raster passes straight through; RasterSvg has already filled in the error.
    if (!raster || (raster->w == width && raster->h == height)) return raster;
    SurfacePtr exact(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    // Null rectangles mean the whole of each surface, so the aspect ratio is not kept here: the
    // 100 x 100 raster of a 100 x 50 request is squeezed to half its height.
    if (!exact || SDL_SoftStretchLinear(raster.get(), nullptr, exact.get(), nullptr) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    return exact;
}

SurfacePtr TurnSurface(SDL_Surface* surface, int quarterTurns, bool flipX, bool flipY) {
    if (!surface || surface->format->format != SDL_PIXELFORMAT_RGBA32) return nullptr;
    // C++ remainders keep the sign, so -1 % 4 is -1; adding 4 and reducing again gives 3, the same
    // turn counted forwards.
    const int turns = ((quarterTurns % 4) + 4) % 4;
    const int w = surface->w, h = surface->h;
    // An odd number of quarter turns swaps the sides.
    const int tw = turns % 2 ? h : w, th = turns % 2 ? w : h;
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, tw, th, 32, SDL_PIXELFORMAT_RGBA32));
    if (!out) return nullptr;
    SDL_LockSurface(surface);
    SDL_LockSurface(out.get());
    for (int ty = 0; ty < th; ++ty) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + ty * out->pitch);
        for (int tx = 0; tx < tw; ++tx) {
            // Undo the turn (screen y grows downwards), then the mirror.
            int x = tx, y = ty;
            // Each target pixel looks up its source, so none is left unset. With w = 3 and one
            // turn, target (0, 0) reads source (2, 0): the top right corner moves to the top left,
            // which is anticlockwise.
            switch (turns) {
                case 1:
                    x = w - 1 - ty, y = tx;
                    break;
                case 2:
                    x = w - 1 - tx, y = h - 1 - ty;
                    break;
                case 3:
                    x = ty, y = h - 1 - tx;
                    break;
                default:
                    break;
            }
            // By now x and y are source coordinates, so the mirrors use w and h, not tw and th.
            if (flipX) x = w - 1 - x;
            if (flipY) y = h - 1 - y;
            row[tx] = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                       y * surface->pitch + x * 4);
        }
    }
    SDL_UnlockSurface(out.get());
    SDL_UnlockSurface(surface);
    return out;
}

SlicedParts SliceParts(const ArtSlice& s, int w, int h, int tx, int ty, int tw, int th) {
    auto px = [](float v) { return static_cast<int>(std::lround(v)); };
    const float l = s.left * w, r = s.right * w, t = s.top * h, b = s.bottom * h;
    // A rectangle smaller than the two borders shrinks them both alike.
    const float fx = l + r > tw ? tw / (l + r) : 1, fy = t + b > th ? th / (t + b) : 1;
    // Neighbouring parts share a rounded edge, so they neither overlap nor leave gaps. Borders of
    // 0.3 on a 100 pixel source give edges 0, 30, 70, 100. On a target 200 wide they are 0, 30,
    // 170, 200; on one 40 wide the borders scale by 40 / 60 to 0, 20, 20, 40 and the middle
    // vanishes.
    return {{0, px(l), w - px(r), w},
            {0, px(t), h - px(b), h},
            {tx, tx + px(l * fx), tx + tw - px(r * fx), tx + tw},
            {ty, ty + px(t * fy), ty + th - px(b * fy), ty + th}};
}

SurfacePtr StretchSliced(SDL_Surface* surface, const ArtSlice& slice, int width, int height) {
    if (!surface || surface->format->format != SDL_PIXELFORMAT_RGBA32) return nullptr;
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!out) return nullptr;
    // Blits must copy alpha as it is, not blend into the new transparent surface. The mode stays
    // set on the caller's surface afterwards.
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    const SlicedParts p = SliceParts(slice, surface->w, surface->h, 0, 0, width, height);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            SDL_Rect src{p.sx[col], p.sy[row], p.sx[col + 1] - p.sx[col],
                         p.sy[row + 1] - p.sy[row]};
            SDL_Rect dst{p.tx[col], p.ty[row], p.tx[col + 1] - p.tx[col],
                         p.ty[row + 1] - p.ty[row]};
            // Empty parts are normal, for instance a border of 0 or a middle squeezed out.
            if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
            // Parts of unchanged size are copied pixel for pixel, which keeps corners sharp.
            if (src.w == dst.w && src.h == dst.h)
                SDL_BlitSurface(surface, &src, out.get(), &dst);
            else
                SDL_SoftStretchLinear(surface, &src, out.get(), &dst);
        }
    }
    return out;
}

void TintSurface(SDL_Surface* surface, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    if (!surface || surface->format->format != SDL_PIXELFORMAT_RGBA32) return;
    const Uint8 by[4] = {r, g, b, a};
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
        // The product is computed as int, so it cannot overflow a byte before the division: 128 by
        // 128 gives 16384 / 255 = 64, rounded down. A factor of 255 leaves its channel unchanged.
        // Stopping at w * 4 leaves out any padding in the pitch.
        for (int i = 0; i < surface->w * 4; ++i)
            row[i] = static_cast<Uint8>(row[i] * by[i % 4] / 255);
    }
    SDL_UnlockSurface(surface);
}

bool IsOpaque(SDL_Surface* surface) {
    if (!surface || surface->format->format != SDL_PIXELFORMAT_RGBA32) return false;
    SDL_LockSurface(surface);
    bool opaque = true;
    // The first translucent pixel ends both loops without returning, so that the unlock below
    // still runs.
    for (int y = 0; y < surface->h && opaque; ++y) {
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            if (row[x * 4 + 3] != 255) {
                opaque = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(surface);
    return opaque;
}

SDL_Rect OpaqueCore(SDL_Surface* surface) {
    if (!surface || surface->format->format != SDL_PIXELFORMAT_RGBA32 || surface->w <= 0 ||
        surface->h <= 0)
        return {0, 0, 0, 0};
    SDL_LockSurface(surface);
    const int w = surface->w, h = surface->h;
    // There is no bounds check here; the growing loops test the edge before they ask.
    auto solid = [&](int x, int y) {
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        return row[x * 4 + 3] == 255;
    };
    // Ranges are half-open, x1 and y1 lying one past the last pixel, so widths are plain
    // differences.
    auto rowSolid = [&](int y, int x0, int x1) {
        for (int x = x0; x < x1; ++x)
            if (!solid(x, y)) return false;
        return true;
    };
    auto columnSolid = [&](int x, int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            if (!solid(x, y)) return false;
        return true;
    };
    SDL_Rect best{0, 0, 0, 0};
    const int cx = w / 2, cy = h / 2;
    if (solid(cx, cy)) {
        // The middle row's run, then as many rows above and below as are solid along it.
        int x0 = cx, x1 = cx + 1;
        while (x0 > 0 && solid(x0 - 1, cy)) --x0;
        while (x1 < w && solid(x1, cy)) ++x1;
        int y0 = cy, y1 = cy + 1;
        while (y0 > 0 && rowSolid(y0 - 1, x0, x1)) --y0;
        while (y1 < h && rowSolid(y1, x0, x1)) ++y1;
        best = {x0, y0, x1 - x0, y1 - y0};
        // The middle column's run, then as many columns either side as are solid along it.
        y0 = cy;
        y1 = cy + 1;
        while (y0 > 0 && solid(cx, y0 - 1)) --y0;
        while (y1 < h && solid(cx, y1)) ++y1;
        x0 = cx;
        x1 = cx + 1;
        while (x0 > 0 && columnSolid(x0 - 1, y0, y1)) --x0;
        while (x1 < w && columnSolid(x1, y0, y1)) ++x1;
        // Neither growth order wins for every shape. In a cross of a 10 x 2 bar and a 4 x 8 bar,
        // the row first gives 20 pixels and the column first 32. A tie keeps the first.
        if ((x1 - x0) * (y1 - y0) > best.w * best.h) best = {x0, y0, x1 - x0, y1 - y0};
    }
    SDL_UnlockSurface(surface);
    return best;
}

Image SurfaceToImage(SDL_Surface* surface) {
    if (!surface) return {};
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return {};
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba.get());
    const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
    // Rows are copied one at a time because the surface's pitch may exceed w * 4, while the
    // image's rows are packed tightly.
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
    // The same flip as in SurfaceToImage, the other way: with a height of 3, surface row 0 takes
    // image row 2.
    for (int row = 0; row < image.height(); ++row)
        std::memcpy(
            pixels + static_cast<size_t>(row) * s->pitch,
            image.rgba().data() + static_cast<size_t>(image.height() - 1 - row) * image.width() * 4,
            static_cast<size_t>(image.width()) * 4);
    SDL_UnlockSurface(s.get());
    return s;
}

}  // namespace engine::sdl
