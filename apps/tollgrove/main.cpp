// tollgrove: the game. A window by default; --headless runs the same game from a script.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "apps/common/EmbeddedBackend.h"
#include "apps/common/Flags.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/platform/headless/ScriptDriver.h"
#include "engine/platform/sdl/FontconfigFonts.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/services/Fonts.h"
#include "game/app/GameApp.h"
#include "game/common/SoundSynth.h"
#include "game/themes/ThemeManager.h"
#include "puzzle/LevelCode.h"

namespace {

bool ParseSize(const std::string& v, int& w, int& h) {
    auto x = v.find('x');
    if (x == std::string::npos) return false;
    if (!apps::Flags::ToInt(v.substr(0, x), w) || !apps::Flags::ToInt(v.substr(x + 1), h))
        return false;
    return w >= 64 && h >= 64 && w <= 8192 && h <= 8192;
}

// Puts the theme catalogue on the theme the command line asked for: true once the catalogue
// lists it and it is active. The catalogue comes with the board scene and reads the equipped
// theme from the player data when it starts, so the program keeps setting it every frame.
bool KeepTheme(const std::string& theme) {
    ThemeManager* tm = ThemeManager::TM;
    if (!tm) return false;
    for (size_t i = 0; i < tm->themeKeys.size(); ++i) {
        if (tm->themeKeys[i] != theme) continue;
        if (tm->activeThemeIndex != static_cast<int>(i)) tm->UpdateActiveTheme(static_cast<int>(i));
        return true;
    }
    return false;
}

// Share of the picture's pixels within `tolerance` of a colour on every channel.
double ShareNear(const engine::Image& image, engine::Color32 c, int tolerance) {
    if (image.empty()) return 0;
    size_t n = 0;
    const auto& px = image.rgba();
    for (size_t i = 0; i + 3 < px.size(); i += 4)
        n += std::abs(px[i] - c.r) <= tolerance && std::abs(px[i + 1] - c.g) <= tolerance &&
             std::abs(px[i + 2] - c.b) <= tolerance;
    return static_cast<double>(n) / (static_cast<double>(px.size()) / 4);
}

// RRGGBB: a driver script cannot write '#', which starts a comment there.
std::optional<engine::Color32> ParseHexColour(const std::string& s) {
    if (s.size() != 6 ||
        !std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isxdigit(c); }))
        return std::nullopt;
    try {
        size_t used = 0;
        unsigned long v = std::stoul(s, &used, 16);
        if (used != 6) return std::nullopt;
        return engine::Color32{static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                               static_cast<uint8_t>(v), 255};
    } catch (...) {
        return std::nullopt;
    }
}

bool WriteShot(const engine::Image& image, const std::string& file) {
    std::string error;
    if (image.empty()) {
        std::cerr << "tollgrove: nothing was drawn for the screenshot " << file << "\n";
        return false;
    }
    // A screenshot replaces the last one: no backup of it is kept beside the new one.
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    if (!engine::SavePng(image, file, &error)) {
        std::cerr << "tollgrove: cannot write the screenshot " << file << ": " << error << "\n";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool headless = false, offline = false, firstFrame = false;
    GameOptions options;
    std::string script, screenshot, theme;
    double dt = 1.0 / 60, after = 2;
    int width = 540, height = 960;
    apps::Flags flags("tollgrove",
                      "Tollgrove, a logic puzzle game: draw one clean road from start to end.");
    flags.Switch("--headless", "run without a window, driven by --script", &headless);
    flags.Value("--data-dir", "DIR", "keep saves and settings under DIR",
                [&](const std::string& v) {
                    options.dataDir = v;
                    return !v.empty();
                });
    flags.Value("--seed", "N", "seed the random generator", [&](const std::string& v) {
        int n;
        if (!apps::Flags::ToInt(v, n)) return false;
        options.seed = n;
        return true;
    });
    flags.Switch("--offline", "act as if there were no network", &offline);
    flags.Switch("--debug-tools",
                 "a developer's run: the version label in settings switches the debug tools",
                 &options.debugTools);
    flags.Value("--script", "FILE|-", "driver script (- reads standard input); in a window too",
                [&](const std::string& v) {
                    script = v;
                    return !v.empty();
                });
    flags.Value(
        "--dt", "SECONDS", "fixed frame time of scripted runs and screenshots (default 1/60)",
        [&](const std::string& v) { return apps::Flags::ToDouble(v, dt) && dt > 0 && dt <= 1; });
    flags.Value("--level", "FILE|CODE",
                "play this level image, or a level code, instead of the campaign",
                [&](const std::string& v) {
                    // A code is checked here, so that a mistyped one is refused at once with
                    // its reason instead of leaving an empty board.
                    std::error_code noFile;
                    if (!std::filesystem::exists(v, noFile) && puzzle::LooksLikeLevelCode(v)) {
                        puzzle::LevelCodeResult code = puzzle::DecodeLevelCode(v);
                        if (!code.grid) flags.Fail("--level " + v + ": " + code.error);
                    }
                    options.levelFile = v;
                    return !v.empty();
                });
    flags.Value("--content", "DIR", "shipped content folder (levels, art, tables)",
                [&](const std::string& v) {
                    options.contentDir = v;
                    return !v.empty();
                });
    flags.Value("--screenshot", "FILE",
                "after the script, run --after seconds, write a PNG of the screen and quit "
                "(with --headless no display is needed)",
                [&](const std::string& v) {
                    screenshot = v;
                    return !v.empty();
                });
    flags.Value("--after", "SECONDS", "game time before the screenshot (default 2)",
                [&](const std::string& v) {
                    return apps::Flags::ToDouble(v, after) && after >= 0 && after <= 3600;
                });
    flags.Switch("--first-frame",
                 "quit once the start scene has been drawn (times a whole start; with --headless "
                 "off-screen)",
                 &firstFrame);
    flags.Value("--size", "WxH", "window or screenshot size in points (default 540x960)",
                [&](const std::string& v) { return ParseSize(v, width, height); });
    flags.Value("--theme", "NAME", "show the board in this art theme (meadow, autumn, ...)",
                [&](const std::string& v) {
                    theme = v;
                    return engine::sdl::ArtLibrary::ValidKey(v) && v.find('/') == std::string::npos;
                });
    auto positional = flags.Parse(argc, argv);
    if (!positional.empty()) flags.Fail("unexpected argument " + positional.front());
    options.offline = offline;
    options.embeddedBackend = apps::EmbeddedSqliteBackend();

    if (firstFrame && (!script.empty() || !screenshot.empty())) {
        std::cerr << "tollgrove: --first-frame takes no --script or --screenshot\n";
        return 2;
    }
    if (headless && script.empty() && screenshot.empty() && !firstFrame) {
        std::cerr << "tollgrove: --headless needs --script FILE|-\n";
        return 2;
    }
    std::ifstream scriptFile;
    if (!script.empty() && script != "-") {
        scriptFile.open(script);
        if (!scriptFile) {
            std::cerr << "tollgrove: cannot open script " << script << "\n";
            return 2;
        }
    }

    // A window plays the music: its samples are made while the game starts.
    if (!headless) SoundSynth::MakeInBackground();
    // Labels find their fonts through fontconfig, which headless runs need no SDL for.
    engine::sdl::FontconfigFonts fonts;
    engine::Fonts::Use(&fonts);
    engine::Engine engine;
    GameApp app(engine, options);
    engine::ScriptDriver driver(engine, std::cout, std::cerr, dt);
    app.AddDriverCommands(driver);
    if (!theme.empty()) engine.endOfFrameHooks.push_back([theme] { KeepTheme(theme); });

    // Headless runs without a screenshot touch no SDL at all; everything else draws.
    std::unique_ptr<engine::sdl::SdlPlatform> platform;
    if (!headless || !screenshot.empty() || firstFrame) {
        platform = std::make_unique<engine::sdl::SdlPlatform>(engine);
        engine::sdl::PlatformOptions po;
        po.width = width;
        po.height = height;
        po.offscreen = headless;
        po.artDir = app.options().contentDir / "art";
        std::string error;
        if (!platform->Open(po, &error)) {
            std::cerr << "tollgrove: cannot open the window: " << error
                      << (headless ? "" : " (--headless --script FILE runs without a display)")
                      << "\n";
            return 1;
        }
        platform->SetScripted(!script.empty() || !screenshot.empty());
        driver.AddCommand("screenshot", "screenshot FILE",
                          [&](const std::vector<std::string>& a, std::string& msg) {
                              if (a.size() != 1)
                                  return msg = "usage: screenshot FILE",
                                         engine::DriverResult::BadCommand;
                              platform->CaptureNextFrame();
                              driver.RunFrames(1);
                              auto shot = platform->TakeCapture();
                              if (!shot || !WriteShot(*shot, a[0]))
                                  return msg = "no screenshot written to " + a[0],
                                         engine::DriverResult::ExpectationFailed;
                              return engine::DriverResult::Ok;
                          });
        // Pixel statistics of the next frame, for tests that must see the board on screen.
        driver.AddCommand(
            "expect-screen", "expect-screen covered SHARE | expect-screen colour RRGGBB SHARE",
            [&](const std::vector<std::string>& a, std::string& msg) {
                const std::string usage =
                    "usage: expect-screen covered SHARE | expect-screen colour RRGGBB SHARE";
                double share = 0;
                std::optional<engine::Color32> colour;
                bool covered = a.size() == 2 && a[0] == "covered";
                if (a.size() == 3 && a[0] == "colour") colour = ParseHexColour(a[1]);
                if ((!covered && !colour) || !apps::Flags::ToDouble(a.back(), share))
                    return msg = usage, engine::DriverResult::BadCommand;
                platform->CaptureNextFrame();
                driver.RunFrames(1);
                auto shot = platform->TakeCapture();
                if (!shot)
                    return msg = "no frame was drawn", engine::DriverResult::ExpectationFailed;
                double seen;
                if (covered) {
                    engine::Camera* cam = engine::Camera::main();
                    engine::Color bg = cam ? cam->backgroundColor : engine::Color::black();
                    auto byte = [](float v) {
                        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
                    };
                    seen = 1 - ShareNear(*shot, {byte(bg.r), byte(bg.g), byte(bg.b), 255}, 2);
                } else {
                    seen = ShareNear(*shot, *colour, 12);
                }
                if (seen < share)
                    return msg = "the screen shows " + std::to_string(seen) + " of " +
                                 (covered ? std::string("non-background pixels")
                                          : "pixels near " + a[1]) +
                                 ", expected at least " + a.back(),
                           engine::DriverResult::ExpectationFailed;
                return engine::DriverResult::Ok;
            });
    }
    driver.AddCommand("quit", "quit", [&](const std::vector<std::string>& a, std::string& msg) {
        if (!a.empty()) return msg = "usage: quit", engine::DriverResult::BadCommand;
        engine.RequestQuit();
        return engine::DriverResult::Ok;
    });

    const std::string before = engine.activeScene().name();
    app.Start();
    if (firstFrame) {
        // The first picture of the game is the first frame drawn once the scene Start asked for
        // has replaced the empty one the engine begins with.
        bool drawn = false;
        auto render = engine.renderHook;
        engine.renderHook = [&] {
            if (render) render();
            drawn = drawn || engine.activeScene().name() != before;
        };
        for (int frames = 0; !drawn && frames < 600; ++frames) driver.RunFrames(1);
        engine.DeliverQuit();
        if (!drawn) std::cerr << "tollgrove: the start scene was never drawn\n";
        return drawn ? 0 : 1;
    }
    driver.RunFrames(2);
    if (!theme.empty()) {
        // The first board was built before the catalogue could be told: build it again.
        if (KeepTheme(theme)) {
            engine.RequestLoad(engine.activeScene().name());
            driver.RunFrames(2);
        } else if (platform) {
            engine::Debug::LogWarning(
                "Theme " + theme +
                " is not in the theme catalogue; drawing the board with its art");
            platform->SetArtTheme(theme);
        }
    }

    int code = 0;
    if (script == "-")
        code = static_cast<int>(driver.Run(std::cin));
    else if (!script.empty())
        code = static_cast<int>(driver.Run(scriptFile));

    if (code == 0 && !screenshot.empty() && !engine.quitRequested()) {
        // The shot is the picture of the last frame of the wait, taken before it is shown.
        driver.Step(after);
        platform->CaptureNextFrame();
        driver.RunFrames(1);
        auto shot = platform->TakeCapture();
        if (!shot) shot = platform->CaptureNow();
        if (!WriteShot(*shot, screenshot)) code = 1;
    } else if (code == 0 && !headless && !engine.quitRequested()) {
        platform->SetScripted(false);
        platform->Run();
    }
    engine.DeliverQuit();
    return code;
}
