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

// Splits at the first 'x', so "540x960" gives 540 and 960, while "540x960x2" fails because "960x2"
// is not a number. Both sides must lie between 64 and 8192. w and h may already have changed when
// the result is false.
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
    // No catalogue exists until the board scene has brought one, so a null here means "not yet"
    // and the next call tries again.
    if (!tm) return false;
    for (size_t i = 0; i < tm->themeKeys.size(); ++i) {
        if (tm->themeKeys[i] != theme) continue;
        // Updates just when another theme is active; the calls made each frame otherwise cost no
        // more than the search.
        if (tm->activeThemeIndex != static_cast<int>(i)) tm->UpdateActiveTheme(static_cast<int>(i));
        return true;
    }
    return false;
}

// Share of the picture's pixels within `tolerance` of a colour on every channel.
double ShareNear(const engine::Image& image, engine::Color32 c, int tolerance) {
    // An empty picture has no pixels to divide by.
    if (image.empty()) return 0;
    size_t n = 0;
    const auto& px = image.rgba();
    // Steps through four bytes per pixel and adds the comparison as 0 or 1; the fourth byte,
    // alpha, is not looked at. The bytes widen to int before the subtraction, so differences can
    // be negative: with tolerance 2, a channel of 100 accepts 98 to 102.
    for (size_t i = 0; i + 3 < px.size(); i += 4)
        n += std::abs(px[i] - c.r) <= tolerance && std::abs(px[i + 1] - c.g) <= tolerance &&
             std::abs(px[i + 2] - c.b) <= tolerance;
    return static_cast<double>(n) / (static_cast<double>(px.size()) / 4);
}

// RRGGBB: a driver script cannot write '#', which starts a comment there.
std::optional<engine::Color32> ParseHexColour(const std::string& s) {
    // Each character is tested first because stoul is more lenient: it would accept "0x00ff",
    // which also has six characters.
    if (s.size() != 6 ||
        !std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isxdigit(c); }))
        return std::nullopt;
    try {
        size_t used = 0;
        unsigned long v = std::stoul(s, &used, 16);
        if (used != 6) return std::nullopt;
        // The casts keep the low 8 bits of each shifted value: for FF8000, v >> 8 is FF80 and
        // becomes 80, so the colour is 255, 128, 0 and fully opaque.
        return engine::Color32{static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                               static_cast<uint8_t>(v), 255};
    } catch (...) {
        return std::nullopt;
    }
}

// Prints the reason for a failure itself and returns false; the screenshot command turns that into
// a failed expectation, and main into exit status 1.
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

// What the command line asked for.
struct CommandLine {
    bool headless = false, offline = false, firstFrame = false;
    GameOptions options;
    std::string script, screenshot, theme;
    double dt = 1.0 / 60, after = 2;
    int width = 540, height = 960;
};

// Reads the flags; prints help or version and exits 0, or a one-line error and exits 2.
CommandLine ParseCommandLine(int argc, char** argv) {
    CommandLine c;
    apps::Flags flags("tollgrove",
                      "Tollgrove, a logic puzzle game: draw one clean road from start to end.");
    flags.Switch("--headless", "run without a window, driven by --script", &c.headless);
    flags.Value("--data-dir", "DIR", "keep saves and settings under DIR",
                [&](const std::string& v) {
                    c.options.dataDir = v;
                    return !v.empty();
                });
    flags.Value("--seed", "N", "seed the random generator", [&](const std::string& v) {
        int n;
        if (!apps::Flags::ToInt(v, n)) return false;
        c.options.seed = n;
        return true;
    });
    flags.Switch("--offline", "act as if there were no network", &c.offline);
    flags.Switch("--debug-tools",
                 "a developer's run: the version label in settings switches the debug tools",
                 &c.options.debugTools);
    flags.Value("--script", "FILE|-", "driver script (- reads standard input); in a window too",
                [&](const std::string& v) {
                    c.script = v;
                    return !v.empty();
                });
    flags.Value("--dt", "SECONDS",
                "fixed frame time of scripted runs and screenshots (default 1/60)",
                [&](const std::string& v) {
                    return apps::Flags::ToDouble(v, c.dt) && c.dt > 0 && c.dt <= 1;
                });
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
                    c.options.levelFile = v;
                    return !v.empty();
                });
    flags.Value("--content", "DIR", "shipped content folder (levels, art, tables)",
                [&](const std::string& v) {
                    c.options.contentDir = v;
                    return !v.empty();
                });
    flags.Value("--screenshot", "FILE",
                "after the script, run --after seconds, write a PNG of the screen and quit "
                "(with --headless no display is needed)",
                [&](const std::string& v) {
                    c.screenshot = v;
                    return !v.empty();
                });
    flags.Value("--after", "SECONDS", "game time before the screenshot (default 2)",
                [&](const std::string& v) {
                    return apps::Flags::ToDouble(v, c.after) && c.after >= 0 && c.after <= 3600;
                });
    flags.Switch("--first-frame",
                 "quit once the start scene has been drawn (times a whole start; with --headless "
                 "off-screen)",
                 &c.firstFrame);
    flags.Value("--size", "WxH", "window or screenshot size in points (default 540x960)",
                [&](const std::string& v) { return ParseSize(v, c.width, c.height); });
    flags.Value("--theme", "NAME", "show the board in this art theme (meadow, autumn, ...)",
                [&](const std::string& v) {
                    c.theme = v;
                    return engine::sdl::ArtLibrary::ValidKey(v) && v.find('/') == std::string::npos;
                });
    auto positional = flags.Parse(argc, argv);
    if (!positional.empty()) flags.Fail("unexpected argument " + positional.front());
    return c;
}

// The flags that make no sense together, and the script file: false (the message written) when
// the run cannot go ahead.
bool CheckRun(const CommandLine& c, std::ifstream& scriptFile) {
    if (c.firstFrame && (!c.script.empty() || !c.screenshot.empty())) {
        std::cerr << "tollgrove: --first-frame takes no --script or --screenshot\n";
        return false;
    }
    if (c.headless && c.script.empty() && c.screenshot.empty() && !c.firstFrame) {
        std::cerr << "tollgrove: --headless needs --script FILE|-\n";
        return false;
    }
    if (!c.script.empty() && c.script != "-") {
        scriptFile.open(c.script);
        if (!scriptFile) {
            std::cerr << "tollgrove: cannot open script " << c.script << "\n";
            return false;
        }
    }
    return true;
}

// The window, or the off-screen surface a headless screenshot or first frame is drawn on; empty
// when the run draws nothing or the window cannot open (the reason written), `failed` telling
// the two apart.
std::unique_ptr<engine::sdl::SdlPlatform> OpenPlatform(const CommandLine& c, engine::Engine& engine,
                                                       const GameApp& app, bool& failed) {
    failed = false;
    // Headless runs without a screenshot touch no SDL at all; everything else draws.
    if (c.headless && c.screenshot.empty() && !c.firstFrame) return nullptr;
    auto platform = std::make_unique<engine::sdl::SdlPlatform>(engine);
    engine::sdl::PlatformOptions po;
    po.width = c.width;
    po.height = c.height;
    po.offscreen = c.headless;
    po.artDir = app.options().contentDir / "art";
    std::string error;
    if (!platform->Open(po, &error)) {
        std::cerr << "tollgrove: cannot open the window: " << error
                  << (c.headless ? "" : " (--headless --script FILE runs without a display)")
                  << "\n";
        failed = true;
        return nullptr;
    }
    platform->SetScripted(!c.script.empty() || !c.screenshot.empty());
    return platform;
}

// The driver commands that look at what is drawn: a screenshot, and pixel statistics of the next
// frame for tests that must see the board on screen.
void AddScreenCommands(engine::ScriptDriver& driver, engine::sdl::SdlPlatform& platform) {
    driver.AddCommand(
        "screenshot", "screenshot FILE", [&](const std::vector<std::string>& a, std::string& msg) {
            if (a.size() != 1)
                return msg = "usage: screenshot FILE", engine::DriverResult::BadCommand;
            platform.CaptureNextFrame();
            driver.RunFrames(1);
            auto shot = platform.TakeCapture();
            if (!shot || !WriteShot(*shot, a[0]))
                return msg = "no screenshot written to " + a[0],
                       engine::DriverResult::ExpectationFailed;
            return engine::DriverResult::Ok;
        });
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
            platform.CaptureNextFrame();
            driver.RunFrames(1);
            auto shot = platform.TakeCapture();
            if (!shot) return msg = "no frame was drawn", engine::DriverResult::ExpectationFailed;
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

void AddQuitCommand(engine::ScriptDriver& driver, engine::Engine& engine) {
    driver.AddCommand("quit", "quit", [&](const std::vector<std::string>& a, std::string& msg) {
        if (!a.empty()) return msg = "usage: quit", engine::DriverResult::BadCommand;
        engine.RequestQuit();
        return engine::DriverResult::Ok;
    });
}

// Runs until the first picture of the game is drawn: the first frame drawn once the scene Start
// asked for has replaced the empty one the engine begins with. Returns the exit status.
int RunToFirstFrame(engine::Engine& engine, engine::ScriptDriver& driver,
                    const std::string& before) {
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

// The first board was built before the catalogue could be told of --theme: build it again in
// that theme, or draw it with the theme's art when the catalogue does not list it.
void ShowAskedTheme(const std::string& theme, engine::Engine& engine, engine::ScriptDriver& driver,
                    engine::sdl::SdlPlatform* platform) {
    if (KeepTheme(theme)) {
        engine.RequestLoad(engine.activeScene().name());
        driver.RunFrames(2);
    } else if (platform) {
        engine::Debug::LogWarning("Theme " + theme +
                                  " is not in the theme catalogue; drawing the board with its art");
        platform->SetArtTheme(theme);
    }
}

// The script, then the screenshot or the window's own loop. Returns the exit status.
int RunGame(const CommandLine& c, std::ifstream& scriptFile, engine::Engine& engine,
            engine::ScriptDriver& driver, engine::sdl::SdlPlatform* platform) {
    int code = 0;
    if (c.script == "-")
        code = static_cast<int>(driver.Run(std::cin));
    else if (!c.script.empty())
        code = static_cast<int>(driver.Run(scriptFile));

    if (code == 0 && !c.screenshot.empty() && !engine.quitRequested()) {
        // The shot is the picture of the last frame of the wait, taken before it is shown.
        driver.Step(c.after);
        platform->CaptureNextFrame();
        driver.RunFrames(1);
        auto shot = platform->TakeCapture();
        if (!shot) shot = platform->CaptureNow();
        if (!WriteShot(*shot, c.screenshot)) code = 1;
    } else if (code == 0 && !c.headless && !engine.quitRequested()) {
        platform->SetScripted(false);
        platform->Run();
    }
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine c = ParseCommandLine(argc, argv);
    GameOptions& options = c.options;
    options.offline = c.offline;
    options.embeddedBackend = apps::EmbeddedSqliteBackend();
    std::ifstream scriptFile;
    if (!CheckRun(c, scriptFile)) return 2;

    // A window plays the music: its samples are made while the game starts.
    if (!c.headless) SoundSynth::MakeInBackground();
    // Labels find their fonts through fontconfig, which headless runs need no SDL for.
    engine::sdl::FontconfigFonts fonts;
    engine::Fonts::Use(&fonts);
    engine::Engine engine;
    GameApp app(engine, options);
    engine::ScriptDriver driver(engine, std::cout, std::cerr, c.dt);
    app.AddDriverCommands(driver);
    const std::string theme = c.theme;
    if (!theme.empty()) engine.endOfFrameHooks.push_back([theme] { KeepTheme(theme); });

    bool failed = false;
    std::unique_ptr<engine::sdl::SdlPlatform> platform = OpenPlatform(c, engine, app, failed);
    if (failed) return 1;
    if (platform) AddScreenCommands(driver, *platform);
    AddQuitCommand(driver, engine);

    const std::string before = engine.activeScene().name();
    app.Start();
    if (c.firstFrame) return RunToFirstFrame(engine, driver, before);
    driver.RunFrames(2);
    if (!theme.empty()) ShowAskedTheme(theme, engine, driver, platform.get());

    const int code = RunGame(c, scriptFile, engine, driver, platform.get());
    engine.DeliverQuit();
    return code;
}
