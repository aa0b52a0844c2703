// The window or off-screen target, event delivery to the engine, the paced loop and read-back.
#include "engine/platform/sdl/SdlPlatform.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/platform/sdl/SdlMixer.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/platform/sdl/SvgRaster.h"

namespace engine::sdl {

// Opens a window or an in-memory surface with an SDL renderer, feeds SDL's events to the engine
// and draws its frames. Open must succeed first; it installs RenderHook on the engine, which
// draws, takes a requested capture and presents. Run is the windowed loop: it pumps events, clamps
// the time step, runs a frame and sleeps off what is left of the refresh. A capture passes through
// `captureNext_` and `capture_`, from the request over the drawn frame to TakeCapture. The engine
// is held by reference and must outlive the platform.
double ClampFrameTime(double seconds) {
    if (!(seconds > kMinFrameTime)) return kMinFrameTime;  // also catches a clock that went back
    return std::min(seconds, kMaxFrameTime);
}

SdlPlatform::SdlPlatform(Engine& engine) : engine_(engine), pointers_(engine.input()) {}

SdlPlatform::~SdlPlatform() {
    // The hook captures `this`, so it has to go before anything it uses is torn down.
    engine_.renderHook = nullptr;
    mixer_.reset();
    // The order matters from here: our renderer works through the SDL renderer, which in turn
    // draws into the window or surface, so each goes before what it stands on.
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    if (sdlStarted_) SDL_Quit();
}

// On failure the pieces already made stay in their members for the destructor to free; `error` may
// be null.
bool SdlPlatform::Open(const PlatformOptions& options, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (sdlRenderer_) return fail("the platform is already open");
    offscreen_ = options.offscreen;
    art_ = std::make_unique<ArtLibrary>(options.artDir);
    // SDL reads this hint when a texture is created, so it must be set before the first one is.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    const int w = std::max(1, options.width), h = std::max(1, options.height);

    if (offscreen_) {
        // The software renderer draws into memory: no video driver is involved at all.
        if (SDL_Init(0) != 0) return fail(SDL_GetError());
        sdlStarted_ = true;
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kFramePixelFormat);
        if (!surface_) return fail(SDL_GetError());
        sdlRenderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!sdlRenderer_) return fail(SDL_GetError());
    } else {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(SDL_GetError());
        sdlStarted_ = true;
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                       (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (!window_) return fail(SDL_GetError());
        SDL_SetWindowMinimumSize(window_, 180, 320);
        sdlRenderer_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        // Without an accelerated renderer the software one still gives a picture; it is created
        // without asking for vsync, so Run's own sleep may have to pace the loop.
        if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!sdlRenderer_) return fail(SDL_GetError());
        SDL_DisplayMode mode;
        // A display that reports no refresh rate gives 0, which would divide by zero;
        // `refreshSeconds_` then keeps its initial value.
        if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
            refreshSeconds_ = 1.0 / mode.refresh_rate;
        if (options.audio) {
            mixer_ = std::make_unique<SdlMixer>();
            std::string why;
            if (mixer_->Open(&why)) {
                Audio::SetMixer(mixer_.get());
            } else {
                Debug::LogWarning("Sound: no audio device (" + why + "); playing silently");
                // Missing sound is not a failed start: the mixer is dropped and Open goes on.
                mixer_.reset();
            }
        }
    }
    SDL_SetRenderDrawBlendMode(sdlRenderer_, SDL_BLENDMODE_BLEND);
    renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_, *art_);
    engine_.renderHook = [this] { RenderHook(); };
    // Gives the engine and the pointer mapping their real size before the first frame.
    UpdateSize();
    return true;
}

void SdlPlatform::UpdateSize() {
    ScreenMapping m;
    if (window_) {
        SDL_GetWindowSize(window_, &m.windowWidth, &m.windowHeight);
        // The renderer's output is in pixels, the window's size in points; the two differ on
        // high-density displays, and the pointer mapping needs both.
        SDL_GetRendererOutputSize(sdlRenderer_, &m.drawableWidth, &m.drawableHeight);
    } else if (surface_) {
        // Off-screen a point is a pixel, so the mapping's scale is 1.
        m.windowWidth = m.drawableWidth = surface_->w;
        m.windowHeight = m.drawableHeight = surface_->h;
    }
    drawableWidth_ = std::max(1, m.drawableWidth);
    drawableHeight_ = std::max(1, m.drawableHeight);
    pointers_.SetMapping(m);
    engine_.SetScreenSize(drawableWidth_, drawableHeight_);
}

void SdlPlatform::RenderHook() {
    // Under a script the queue is still drained, so resizing, closing and focus changes get
    // through while the player's input is dropped.
    if (scripted_) PumpEvents(false);
    UpdateSize();
    renderer_->DrawFrame(drawableWidth_, drawableHeight_);
    if (captureNext_) {
        // Read before presenting: after SDL_RenderPresent the back buffer's contents can no longer
        // be relied on.
        capture_ = ReadBack();
        captureNext_ = false;
    }
    if (window_) SDL_RenderPresent(sdlRenderer_);
}

Image SdlPlatform::ReadBack() {
    const int w = drawableWidth_, h = drawableHeight_;
    // Widened to size_t before multiplying, so a large frame does not overflow int.
    std::vector<uint8_t> rows(static_cast<size_t>(w) * h * 4);
    if (SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rows.data(), w * 4) !=
        0) {
        Debug::LogError(std::string("Screenshot: cannot read the frame back: ") + SDL_GetError());
        return {};
    }
    Image image(w, h);
    for (int y = 0; y < h; ++y)  // SDL's first row is the top, the image's the bottom
        std::memcpy(image.rgba().data() + static_cast<size_t>(h - 1 - y) * w * 4,
                    rows.data() + static_cast<size_t>(y) * w * 4, static_cast<size_t>(w) * 4);
    // Starts at byte 3 and steps by 4, which touches only the alpha of each RGBA pixel.
    for (size_t i = 3; i < image.rgba().size(); i += 4)
        image.rgba()[i] = 255;  // the screen is opaque
    return image;
}

std::optional<Image> SdlPlatform::TakeCapture() {
    std::optional<Image> out = std::move(capture_);
    // Moving from an optional leaves it holding an emptied image, so it is reset by hand;
    // otherwise the next call would return that shell as a capture.
    capture_.reset();
    return out;
}

// Draws the present state outside the engine's frame and reads it back without presenting; a
// capture asked for the next frame stays pending.
Image SdlPlatform::CaptureNow() {
    UpdateSize();
    renderer_->DrawFrame(drawableWidth_, drawableHeight_);
    return ReadBack();
}

void SdlPlatform::SetArtTheme(const std::string& theme) {
    // Before Open there is no renderer, and the theme is dropped rather than remembered.
    if (renderer_) renderer_->textures().SetThemeOverride(theme);
}

void SdlPlatform::HandleWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            UpdateSize();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            engine_.DeliverFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A drag in progress ends when the window loses the mouse: the release goes elsewhere.
            if (!scripted_) pointers_.CancelAll();
            engine_.DeliverFocus(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            // The flag pairs each pause with one resume: the events below also arrive when the
            // window was never minimised, and then deliver nothing.
            if (!minimised_) {
                minimised_ = true;
                engine_.DeliverPause(true);
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            if (minimised_) {
                minimised_ = false;
                engine_.DeliverPause(false);
            }
            break;
        case SDL_WINDOWEVENT_CLOSE:
            engine_.RequestQuit();
            break;
        default:
            break;
    }
}

// Sends editing keys and letters as key presses; typed characters come separately through
// SDL_TEXTINPUT. The named keys return at once, while letters go on to the paste check, so Ctrl+V
// sends both the V key and the clipboard's text.
void SdlPlatform::HandleKey(const SDL_KeyboardEvent& key) {
    const bool control = (key.keysym.mod & KMOD_CTRL) != 0;
    const SDL_Keycode sym = key.keysym.sym;
    switch (sym) {
        case SDLK_BACKSPACE:
            engine_.input().KeyDown(KeyCode::Backspace, control);
            return;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            engine_.input().KeyDown(KeyCode::Return, control);
            return;
        case SDLK_TAB:
            engine_.input().KeyDown(KeyCode::Tab, control);
            return;
        case SDLK_ESCAPE:
            engine_.input().KeyDown(KeyCode::Escape, control);
            return;
        case SDLK_LEFT:
            engine_.input().KeyDown(KeyCode::Left, control);
            return;
        case SDLK_RIGHT:
            engine_.input().KeyDown(KeyCode::Right, control);
            return;
        case SDLK_UP:
            engine_.input().KeyDown(KeyCode::Up, control);
            return;
        case SDLK_DOWN:
            engine_.input().KeyDown(KeyCode::Down, control);
            return;
        default:
            break;
    }
    // Letters by the key's meaning on the layout (SDL's key codes 'a' to 'z'); a held key's
    // repeats are the player's repeats too, as for the arrows.
    if (sym >= SDLK_a && sym <= SDLK_z)
        engine_.input().KeyDown(LetterKey(static_cast<char>(sym)), control);
    // A paste types the clipboard's text, as far as it is one line.
    if (sym == SDLK_v && control && SDL_HasClipboardText()) {
        if (char* clip = SDL_GetClipboardText()) {
            std::string text(clip);
            // SDL hands over a copy that the caller must release with SDL_free.
            SDL_free(clip);
            // Cuts at the first line break: "abc\ndef" types "abc". Without a break find_first_of
            // gives npos, and substr keeps the whole text.
            text = text.substr(0, text.find_first_of("\r\n"));
            engine_.input().TypeText(text);
        }
    }
}

// Empties the queue. Quit, window and pause events are handled whatever `input` says; text, keys
// and pointers need `input` and no script running.
void SdlPlatform::PumpEvents(bool input) {
    if (!window_) return;  // off-screen: there is nothing to hear from
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                engine_.RequestQuit();
                break;
            case SDL_WINDOWEVENT:
                HandleWindowEvent(e.window);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                engine_.DeliverPause(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                engine_.DeliverPause(false);
                break;
            case SDL_TEXTINPUT:
                if (input && !scripted_) engine_.input().TypeText(e.text.text);
                break;
            case SDL_KEYDOWN:
                if (input && !scripted_) HandleKey(e.key);
                break;
            default:
                if (input && !scripted_) pointers_.Handle(e);
                break;
        }
    }
}

void SdlPlatform::Run() {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const char* shotFile = SDL_getenv("TG_SCREENSHOT");
    const char* shotAfter = SDL_getenv("TG_SCREENSHOT_AFTER");
    // Seconds of running time before the screenshot; 2 when the variable is not set, and negative
    // values count as 0.
    const double shotAt = shotAfter ? std::max(0.0, SDL_atof(shotAfter)) : 2.0;
    double ran = 0;
    bool shotAsked = false;
    Uint64 last = SDL_GetPerformanceCounter();
    while (!engine_.quitRequested()) {
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        PumpEvents(true);
        // Leaves before another frame runs once the events have asked to quit.
        if (engine_.quitRequested()) break;
        if (minimised_) {
            // Waits up to a tenth of a second instead of spinning. The null argument leaves the
            // event in the queue for the next PumpEvents.
            SDL_WaitEventTimeout(nullptr, 100);
            // Restarting the clock keeps the time spent minimised out of the next step.
            last = SDL_GetPerformanceCounter();
            continue;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        const double dt = ClampFrameTime(static_cast<double>(now - last) / frequency);
        // Sums the clamped steps, so a long stall brings the screenshot nearer by at most
        // `kMaxFrameTime`.
        ran += dt;
        if (shotFile && *shotFile && !shotAsked && ran >= shotAt) {
            // Asked for before RunFrame, so that the hook can capture during this very frame and
            // the image is ready to collect below.
            CaptureNextFrame();
            shotAsked = true;
        }
        engine_.RunFrame(dt);
        // Steps are measured from one `now` to the next, so drawing, waiting for vsync and
        // sleeping all count towards the next one.
        last = now;
        if (shotAsked) {
            std::optional<Image> shot = TakeCapture();
            std::string error;
            std::error_code ignored;
            std::filesystem::remove(shotFile, ignored);  // a screenshot keeps no backup
            if (!shot || !SavePng(*shot, shotFile, &error))
                Debug::LogError(std::string("Screenshot: cannot write ") + shotFile + ": " +
                                (shot ? error : "no frame was drawn"));
            engine_.RequestQuit();
        }
        // Vsync normally holds the present until the display refreshes; where it cannot (no
        // display, a virtual one) sleep off the rest of the refresh instead of spinning.
        const double spent =
            static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
        // At 60 Hz a refresh is about 16.7 ms; after 5 ms of work this sleeps 11 ms, as the
        // fraction is cut off. The 1 ms margin also keeps the difference positive, since a
        // negative one must not be cast to Uint32.
        if (spent + 0.001 < refreshSeconds_)
            SDL_Delay(static_cast<Uint32>((refreshSeconds_ - spent) * 1000));
    }
}

}  // namespace engine::sdl
