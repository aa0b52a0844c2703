// tollgrove: the game. A window by default; --headless runs the same game from a script.
#include <fstream>
#include <iostream>

#include "apps/common/Flags.h"
#include "engine/core/Engine.h"
#include "engine/platform/headless/ScriptDriver.h"
#include "game/shell/GameApp.h"

int main(int argc, char** argv) {
    bool headless = false, offline = false;
    GameOptions options;
    std::string script;
    double dt = 1.0 / 60;
    apps::Flags flags("tollgrove", "Tollgrove, a logic puzzle game: draw one clean road from start to end.");
    flags.Switch("--headless", "run without a window, driven by --script", &headless);
    flags.Value("--data-dir", "DIR", "keep saves and settings under DIR", [&](const std::string& v) {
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
    flags.Value("--script", "FILE|-", "driver script for --headless (- reads standard input)",
                [&](const std::string& v) {
                    script = v;
                    return !v.empty();
                });
    flags.Value("--dt", "SECONDS", "fixed frame time of a headless run (default 1/60)",
                [&](const std::string& v) { return apps::Flags::ToDouble(v, dt) && dt > 0 && dt <= 1; });
    flags.Value("--level", "FILE", "play this level image instead of the campaign",
                [&](const std::string& v) {
                    options.levelFile = v;
                    return !v.empty();
                });
    flags.Value("--content", "DIR", "shipped content folder (levels, art, tables)",
                [&](const std::string& v) {
                    options.contentDir = v;
                    return !v.empty();
                });
    auto positional = flags.Parse(argc, argv);
    if (!positional.empty()) flags.Fail("unexpected argument " + positional.front());
    options.offline = offline;

    if (!headless) {
        std::cerr << "tollgrove: the window is not available in this build yet; running headless"
                  << (script.empty() ? " for 3 seconds" : "") << "\n";
    }

    engine::Engine engine;
    GameApp app(engine, options);
    engine::ScriptDriver driver(engine, std::cout, std::cerr, dt);
    app.AddDriverCommands(driver);
    app.Start();
    driver.RunFrames(2);

    int code = 0;
    if (script.empty()) {
        if (headless) {
            std::cerr << "tollgrove: --headless needs --script FILE|-\n";
            return 2;
        }
        driver.Step(3);
    } else if (script == "-") {
        code = static_cast<int>(driver.Run(std::cin));
    } else {
        std::ifstream in(script);
        if (!in) {
            std::cerr << "tollgrove: cannot open script " << script << "\n";
            return 2;
        }
        code = static_cast<int>(driver.Run(in));
    }
    engine.DeliverQuit();
    return code;
}
