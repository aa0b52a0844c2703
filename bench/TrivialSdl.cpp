// The reference for the start-up benchmark: the least an SDL program does to draw one frame
// off-screen and quit, as the game's --screenshot run does with its whole start around it.
#include <SDL.h>

#include <cstdio>
#include <vector>

int main(int, char**) {
    constexpr int kWidth = 540, kHeight = 960;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "startup_trivial_sdl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = frame ? SDL_CreateSoftwareRenderer(frame) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "startup_trivial_sdl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 40, 120, 60, 255);
    SDL_RenderClear(renderer);
    SDL_Rect square{kWidth / 4, kHeight / 4, kWidth / 2, kWidth / 2};
    SDL_SetRenderDrawColor(renderer, 230, 200, 90, 255);
    SDL_RenderFillRect(renderer, &square);
    SDL_RenderPresent(renderer);
    std::vector<Uint32> pixels(static_cast<size_t>(kWidth) * kHeight);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                         kWidth * 4);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(frame);
    SDL_Quit();
    return pixels[static_cast<size_t>(kHeight / 2) * kWidth + kWidth / 2] == 0;
}
