// Frame times of the real game drawn off-screen at 540 x 960, against the 60 fps frame budget:
// the board scene on a 14 x 20 board (bare, and with the help pop-up open), a won board's
// results screen, the menu scene, and the time from start to the first frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/headless/ScriptDriver.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "game/app/GameApp.h"

namespace {

namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60;        // the frame time a 60 fps display allows
constexpr double kFrameGoal = 0.002;       // a frame may use 2 ms of it
constexpr double kFirstFrameGoal = 0.2;    // seconds from start to the first frame
constexpr int kWidth = 540, kHeight = 960;

fs::path DataDir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("tg_frame_bench_" + name);
    fs::remove_all(dir);
    return dir;
}

// The whole game as the program runs it, drawing into an off-screen surface.
struct Game {
    explicit Game(const std::string& name) {
        GameOptions options;
        options.dataDir = DataDir(name);
        options.seed = 1;
        options.offline = true;
        app = std::make_unique<GameApp>(engine, options);
        driver = std::make_unique<engine::ScriptDriver>(engine, log, log, kFrame);
        app->AddDriverCommands(*driver);
        platform = std::make_unique<engine::sdl::SdlPlatform>(engine);
        engine::sdl::PlatformOptions po;
        po.width = kWidth;
        po.height = kHeight;
        po.offscreen = true;
        po.artDir = app->options().contentDir / "art";
        std::string error;
        ok = platform->Open(po, &error);
        if (!ok) this->error = "cannot open the off-screen surface: " + error;
    }
    ~Game() { engine.DeliverQuit(); }

    bool Script(const std::string& text) {
        std::istringstream in(text);
        if (driver->Run(in) == engine::DriverResult::Ok) return true;
        error = "the set-up script failed:\n" + log.str();
        return false;
    }

    engine::Engine engine;
    std::ostringstream log;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<engine::ScriptDriver> driver;
    std::unique_ptr<engine::sdl::SdlPlatform> platform;
    bool ok = false;
    std::string error;
};

// Steady frames of a scene: every texture is rasterised in the set-up, as it is a few frames
// after a scene appears, so the loop measures what every later frame costs.
void FrameLoop(benchmark::State& state, const std::string& name, const std::string& setup) {
    Game game(name);
    if (!game.ok || !game.Script(setup)) {
        state.SkipWithError(game.error.c_str());
        return;
    }
    game.driver->RunFrames(30);
    for (auto _ : state) game.engine.RunFrame(kFrame);
}

// The last campaign block plays 14 x 20 boards, the largest the game has.
void BM_GameFrame_14x20(benchmark::State& state) {
    FrameLoop(state, "game", "select 0 21 1\nscene Game\nstep 3\n");
}
BENCHMARK(BM_GameFrame_14x20)->Unit(benchmark::kMillisecond)->UseRealTime();

// The help pop-up over the same board: its panels, pictures and page texts over the board.
void BM_GameFrame_14x20_Help(benchmark::State& state) {
    FrameLoop(state, "help", "select 0 21 1\nscene Game\nstep 3\nclick Help_Button\nstep 2\n");
}
BENCHMARK(BM_GameFrame_14x20_Help)->Unit(benchmark::kMillisecond)->UseRealTime();

// A first win of block 2 level 2, along its shortest road: the results screen with its flowers,
// once its entrance has played.
void BM_ResultsFrame(benchmark::State& state) {
    FrameLoop(state, "results",
              "select 0 2 2\nscene Game\nstep 1.5\ndrag 0,0 0,1 1,1 1,2 1,3 2,3 3,3 4,3 4,2 4,1\n"
              "expect-log Excellent, you made it to the end!\nstep 5\n");
}
BENCHMARK(BM_ResultsFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MenuFrame(benchmark::State& state) {
    FrameLoop(state, "menu", "scene Menu_Level\nstep 2\n");
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// From nothing to the first picture of the game: the engine, the game's set-up, the surface,
// the start scene built, and the first frame that shows it drawn (its pictures rasterised for
// the first time).
void BM_StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto game = std::make_unique<Game>("start");
        if (!game->ok) {
            state.SkipWithError(game->error.c_str());
            return;
        }
        const std::string first = game->engine.SceneNameAt(0).value_or("");
        bool drawn = false;
        auto render = game->engine.renderHook;
        game->engine.renderHook = [&] {
            render();
            drawn = drawn || game->engine.activeScene().name() == first;
        };
        game->app->Start();
        for (int frames = 0; !drawn && frames < 600; ++frames) game->engine.RunFrame(kFrame);
        if (!drawn) state.SkipWithError("the start scene was never drawn");
        state.PauseTiming();
        game.reset();  // tearing down is not part of starting
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Prints each result next to its goal after the usual table, so one run says whether the game
// keeps to its budget on this machine.
class BudgetReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations == 0) continue;
            // Of repeated runs' summaries only the middle and the mean are times.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median" &&
                run.aggregate_name != "mean")
                continue;
            seconds_[run.benchmark_name()] = run.GetAdjustedRealTime() / 1e3;  // ms -> s
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nAgainst the budget (a 60 fps frame is %.1f ms):\n", kFrame * 1e3);
        for (const auto& [name, seconds] : seconds_) {
            const bool start = name.find("StartToFirstFrame") != std::string::npos;
            const double goal = start ? kFirstFrameGoal : kFrameGoal;
            std::printf(
                "  %-44s %8.2f ms  %5.1f%% of %s  (goal: under %.1f ms)  %s\n", name.c_str(),
                seconds * 1e3, 100 * seconds / (start ? kFirstFrameGoal : kFrame),
                start ? "the goal " : "a frame", goal * 1e3, seconds < goal ? "met" : "MISSED");
            missed_ = missed_ || seconds >= goal;
        }
    }
    bool missed() const { return missed_; }

private:
    std::map<std::string, double> seconds_;
    bool missed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BudgetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.missed() ? 1 : 0;
}
