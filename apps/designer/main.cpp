// tollgrove-designer: the level designer's generator scene in a window, or its batch headless.
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "apps/common/Flags.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "game/generator/AutoGenerate.h"
#include "game/scenes/DesignerScene.h"

namespace {

constexpr const char* kProgram = "tollgrove-designer";
// A batch that never finishes (a scene that failed to build) is given up after this many frames
// more than its boards need.
constexpr int kSpareFrames = 600;

// Redraws one line by starting with a carriage return, and ends it once done reaches total. With 3
// of 10 boards, filled is 3 * 40 / 10 = 12, so 12 hashes and 28 dots. done must not exceed total,
// or the dot count would turn negative.
void ShowProgress(int done, int total, bool terminal) {
    if (!terminal || total <= 0) return;
    constexpr int kWidth = 40;
    const int filled = done * kWidth / total;
    std::fprintf(stderr, "\rboards [%s%s] %d/%d", std::string(filled, '#').c_str(),
                 std::string(kWidth - filled, '.').c_str(), done, total);
    if (done == total) std::fprintf(stderr, "\n");
    std::fflush(stderr);
}

}  // namespace

int main(int argc, char** argv) {
    // A reference to the settings object behind Settings(), not a copy: the flags write straight
    // into it, and a flag that is not given leaves the value found there.
    designer_scene::DesignerSettings& settings = designer_scene::Settings();
    bool batch = false;
    std::optional<std::filesystem::path> dataDir;
    std::optional<int> seed;
    std::filesystem::path content = std::filesystem::path(TG_SOURCE_DIR) / "content";
    apps::Flags flags(kProgram,
                      "The level generator: New, Test, Save and Fill in a window, right-click to "
                      "edit a square;\n--batch builds --maps boards headless and keeps those "
                      "whose win rate is above 0 and at most --target.");
    // Makes a setter that accepts whole numbers from low upwards, so with low 0 it takes zero too.
    // The pointer and the limit are captured by value because the setter outlives this call.
    auto positive = [](int* target, int low) {
        return [target, low](const std::string& v) {
            return apps::Flags::ToInt(v, *target) && *target >= low;
        };
    };
    flags.Switch("--batch", "build boards in a row without a window", &batch);
    flags.Value("--width", "N", "board width (default 7)", positive(&settings.width, 1));
    flags.Value("--height", "N", "board height (default 10)", positive(&settings.height, 1));
    flags.Value("--maps", "N", "boards in the batch (default 10)",
                positive(&settings.mapsCreated, 1));
    flags.Value("--attempts", "N", "walks per playability test (default 1000)",
                positive(&settings.attempts, 1));
    flags.Value("--target", "PERCENT", "highest win percentage still kept (default 10)",
                [&](const std::string& v) {
                    // Parsed into a local first, so a refused percentage does not reach the
                    // settings.
                    double t = 0;
                    if (!apps::Flags::ToDouble(v, t) || t < 0 || t > 100) return false;
                    settings.targetWinPercentage = static_cast<float>(t);
                    return true;
                });
    flags.Value("--coins", "N", "keys on a random board (default 1)",
                positive(&settings.numOfCoins, 0));
    flags.Value("--open", "WEIGHT", "weight of open squares (default 8)",
                positive(&settings.randomFromBlackSquares, 0));
    flags.Value("--green", "WEIGHT", "weight of green squares (default 1)",
                positive(&settings.randomFromGreenSquares, 0));
    flags.Value("--red", "WEIGHT", "weight of red squares (default 1)",
                positive(&settings.randomFromRedSquares, 0));
    flags.Value("--water", "WEIGHT", "weight of water squares (default 1)",
                positive(&settings.randomFromOrangeSquares, 0));
    flags.Switch("--all-open", "start from an all-open board to draw a road on (Fill)",
                 &settings.allBlackBoard);
    flags.Value("--seed", "N", "seed the random generator", [&](const std::string& v) {
        // Kept in an optional so that seed 0 differs from no seed at all.
        int n = 0;
        if (!apps::Flags::ToInt(v, n)) return false;
        seed = n;
        return true;
    });
    flags.Value("--data-dir", "DIR",
                "keep data under DIR (boards go to its data folder's Levels/AutoGenerate/)",
                [&](const std::string& v) {
                    dataDir = v;
                    return !v.empty();
                });
    flags.Value("--content", "DIR", "shipped content folder (for the palette)",
                [&](const std::string& v) {
                    content = v;
                    return !v.empty();
                });
    const std::vector<std::string> positional = flags.Parse(argc, argv);
    if (!positional.empty()) flags.Fail("unexpected argument " + positional.front());
    // Two squares are reserved for the start and the end: a 7 by 10 board has 70 squares and takes
    // at most 68 keys. The test waits until Parse is done because the flags may come in any order.
    if (settings.numOfCoins > settings.width * settings.height - 2) {
        flags.Fail("--coins must leave room for the start and the end");
    }
    settings.multiMaps = batch;

    engine::Engine engine;
    engine::DataPaths paths = engine::DataPaths::Resolve(dataDir);
    paths.CreateDirectories();
    // The folders, the seed and the scene's registration are all set before LoadScene, so that
    // whatever the scene reads while it is built is already in place.
    engine::Application::settings().persistentDataPath = paths.dataDir.string();
    engine::Application::settings().contentPath = content.string();
    // Without --seed the clock in whole seconds is used, so two runs started within the same
    // second share a seed.
    engine::Random::InitState(seed ? *seed : static_cast<int>(::time(nullptr)));
    engine.RegisterScene(designer_scene::kSceneName, designer_scene::kBuildIndex,
                         designer_scene::BuildDesignerScene);
    engine::SceneManager::LoadScene(designer_scene::kSceneName);

    // The platform is created inside this block and nowhere else, which is what lets a batch run
    // without a display. Both ways through the block leave the program.
    if (!batch) {
        engine::sdl::SdlPlatform platform(engine);
        engine::sdl::PlatformOptions options;
        options.artDir = content / "art";
        std::string error;
        if (!platform.Open(options, &error)) {
            std::cerr << kProgram << ": cannot open the window: " << error
                      << " (--batch runs without a display)\n";
            return 1;
        }
        platform.Run();
        return 0;
    }

    // A batch has no window to take a size from, so the engine is given one here.
    engine.SetScreenSize(1080, 1920);
    const bool terminal = isatty(2);
    // Index of the first saved file not yet reported; it carries over between frames so that a
    // file is listed once.
    size_t printed = 0;
    // The limit is one frame per board plus the spare ones: 10 boards give up after 610 frames.
    for (int frame = 0; frame < settings.mapsCreated + kSpareFrames; ++frame) {
        // The frame time is a fixed step and nothing waits for it to pass, so the batch runs as
        // fast as the boards can be built.
        engine.RunFrame(1.0 / 60);
        // Looked up again on each pass because there may be no generator until the scene is built.
        // A frame without one still uses up part of the limit, so a scene that fails to build
        // cannot loop forever.
        AutoGenerate* generator = engine::FindObjectOfType<AutoGenerate>();
        if (!generator) continue;
        for (; printed < generator->savedFiles.size(); ++printed) {
            // Moves the cursor back to the start of the bar's line, so the "kept" line is written
            // over it; the bar is drawn again below.
            if (terminal) std::fprintf(stderr, "\r");
            std::cout << "kept " << generator->savedFiles[printed] << std::endl;
        }
        ShowProgress(generator->batchBoardsBuilt, settings.mapsCreated, terminal);
        // Tested after the new files have been listed, so boards saved in the last frame are still
        // reported and printed equals the number kept.
        if (generator->batchFinished) {
            std::cout << generator->batchBoardsBuilt << " boards built, " << printed << " kept\n";
            return 0;
        }
    }
    std::cerr << kProgram << ": the batch did not finish\n";
    return 1;
}
