// The desktop platform: a window (or an off-screen surface), its events, the paced frame loop,
// sound, and screenshots of what the window shows.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/sdl/ArtLibrary.h"
#include "engine/platform/sdl/PointerMapper.h"
#include "engine/render/Image.h"

namespace engine {
class Engine;
}

namespace engine::sdl {

class SdlMixer;
class SdlRenderer;

struct PlatformOptions {
    int width = 540;  // window size in points; the drawable may have more pixels
    int height = 960;
    std::string title = "Tollgrove";
    // Draw with SDL's software renderer into a surface: no display, no window, no sound.
    bool offscreen = false;
    bool hidden = false;  // a real window that is not shown (tests)
    bool audio = true;
    std::filesystem::path artDir = "content/art";
};

// Real frame times are clamped to this range: a stall (a dragged window, a debugger) must not
// make the game jump, and a zero step would stall fades.
constexpr double kMinFrameTime = 1.0 / 1000;
constexpr double kMaxFrameTime = 0.1;
double ClampFrameTime(double seconds);

class SdlPlatform {
public:
    explicit SdlPlatform(Engine& engine);
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Opens the window or the off-screen surface, installs the render hook and (in a window)
    // the sound mixer, and tells the engine the screen size. False with `error` on failure.
    bool Open(const PlatformOptions& options, std::string* error);

    // While scripted, the render hook keeps the window alive (close, focus, resize) but the
    // user's pointer does not reach the game: the script's touches are the only ones.
    void SetScripted(bool scripted) { scripted_ = scripted; }
    // Handles every queued event; with `input` the pointer events feed the engine.
    void PumpEvents(bool input);
    // The interactive loop: events, one frame of the real elapsed time, paced to the display,
    // until the engine is asked to quit. Minimised, it sleeps and runs no frames.
    // For programs that have no screenshot option of their own (the designer), the environment
    // may ask for one: TG_SCREENSHOT=FILE writes the frame shown after TG_SCREENSHOT_AFTER
    // seconds (default 2) as a PNG, and quits.
    void Run();

    // The picture of the next frame the engine renders, taken just before it is shown.
    void CaptureNextFrame() { captureNext_ = true; }
    std::optional<Image> TakeCapture();
    // Draws the engine's present state now and reads it back.
    Image CaptureNow();

    // Draws themed art as this theme's whatever the catalogue says (see TextureCache).
    void SetArtTheme(const std::string& theme);

    int screenWidth() const { return drawableWidth_; }
    int screenHeight() const { return drawableHeight_; }
    bool offscreen() const { return offscreen_; }
    const ArtLibrary& art() const { return *art_; }
    PointerMapper& pointers() { return pointers_; }
    const SdlRenderer* renderer() const { return renderer_.get(); }

private:
    void UpdateSize();
    void RenderHook();
    Image ReadBack();
    void HandleWindowEvent(const SDL_WindowEvent& e);
    // Editing keys for text fields, arrows and letters for play, and Ctrl+V as typed text.
    void HandleKey(const SDL_KeyboardEvent& key);

    Engine& engine_;
    PointerMapper pointers_;
    std::unique_ptr<ArtLibrary> art_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // the off-screen target
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<SdlMixer> mixer_;
    bool offscreen_ = false;
    bool scripted_ = false;
    bool minimised_ = false;
    bool captureNext_ = false;
    std::optional<Image> capture_;
    int drawableWidth_ = 1, drawableHeight_ = 1;
    double refreshSeconds_ = 1.0 / 60;
    bool sdlStarted_ = false;
};

}  // namespace engine::sdl
