// Whole-process start-up: the game from exec to its first drawn frame and exit (--first-frame,
// off-screen), side by side with a trivial SDL program that draws one frame, and the largest
// memory the process held: the start scene offline and online, a 14 x 20 board's first frame, and
// the same board played for a second and written to a screenshot.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double kStartGoalSeconds = 0.2;  // exec to the first frame, and out
constexpr double kBoardMemoryGoalMB = 60;  // the largest resident set on a board

struct Outcome {
    bool ok = false;
    double peakMB = 0;
    std::string error;
};

// Runs the program to its end with output thrown away; the peak is the kernel's count of the
// child's largest resident set.
Outcome Run(const std::vector<std::string>& argv) {
    Outcome out;
    const pid_t pid = ::fork();
    if (pid < 0) {
        out.error = "fork failed";
        return out;
    }
    if (pid == 0) {
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid) {
        out.error = "wait failed";
        return out;
    }
    out.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!out.ok) out.error = argv[0] + " did not exit cleanly";
    out.peakMB = static_cast<double>(usage.ru_maxrss) / 1024;  // kilobytes on Linux
    return out;
}

fs::path Folder(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("tg_startup_bench_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void Measure(benchmark::State& state, const std::vector<std::string>& argv) {
    double peak = 0;
    for (auto _ : state) {
        const Outcome o = Run(argv);
        if (!o.ok) {
            state.SkipWithError(o.error.c_str());
            return;
        }
        peak = std::max(peak, o.peakMB);
    }
    state.counters["peak_MB"] = peak;
}

// The game's own start, off-screen; `extra` adds flags.
std::vector<std::string> Game(const std::string& name, bool offline,
                              const std::vector<std::string>& extra) {
    const fs::path dir = Folder(name);
    std::vector<std::string> argv = {TG_GAME_PROGRAM, "--headless", "--seed", "1", "--data-dir",
                                     (dir / "data").string()};
    if (offline) argv.push_back("--offline");
    argv.insert(argv.end(), extra.begin(), extra.end());
    return argv;
}

// The last campaign block plays 14 x 20 boards, the largest the game draws.
const std::string kLargestBoard =
    (fs::path(TG_SOURCE_DIR) / "content/levels/campaign/block_21/level_01.png").string();

void BM_TrivialSdlFirstFrame(benchmark::State& state) {
    Measure(state, {TG_TRIVIAL_PROGRAM});
}
void BM_GameFirstFrame_Offline(benchmark::State& state) {
    Measure(state, Game("offline", true, {"--first-frame"}));
}
// Online, the start-up login reaches the embedded back end, which is made for it.
void BM_GameFirstFrame_Online(benchmark::State& state) {
    Measure(state, Game("online", false, {"--first-frame"}));
}
void BM_GameBoardFirstFrame_Offline(benchmark::State& state) {
    Measure(state, Game("board", true, {"--level", kLargestBoard, "--first-frame"}));
}
// A second of play on the board, then the screen written to a PNG file: the board's memory once
// everything on it has been drawn (not a start: no time goal).
void BM_BoardPlayedAndShot_Offline(benchmark::State& state) {
    const fs::path dir = Folder("shot");
    Measure(state, Game("shot", true,
                        {"--level", kLargestBoard, "--screenshot", (dir / "shot.png").string(),
                         "--after", "1"}));
}

BENCHMARK(BM_TrivialSdlFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_GameFirstFrame_Offline)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_GameFirstFrame_Online)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_GameBoardFirstFrame_Offline)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);
BENCHMARK(BM_BoardPlayedAndShot_Offline)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

// The comparison after the usual table: each game start against the trivial program and the
// goal, and the board's peak memory against its goal.
class StartReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations == 0) continue;
            Figure& f = figures_[run.run_name.function_name];
            f.seconds = run.GetAdjustedRealTime() / 1e3;
            auto peak = run.counters.find("peak_MB");
            if (peak != run.counters.end()) f.peakMB = peak->second;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto trivial = figures_.find("BM_TrivialSdlFirstFrame");
        std::printf("\nExec to the first frame and out (goal: under %.0f ms):\n",
                    kStartGoalSeconds * 1e3);
        for (const auto& [name, f] : figures_) {
            std::printf("  %-32s %7.1f ms", name.c_str(), f.seconds * 1e3);
            if (trivial != figures_.end() && name != trivial->first)
                std::printf("  %5.1fx the trivial program", f.seconds / trivial->second.seconds);
            std::printf("  peak %5.1f MB", f.peakMB);
            if (name.find("FirstFrame") != std::string::npos && name != "BM_TrivialSdlFirstFrame") {
                const bool met = f.seconds < kStartGoalSeconds;
                missed_ = missed_ || !met;
                std::printf("  %s", met ? "met" : "MISSED");
            }
            if (name.find("Board") != std::string::npos) {
                const bool met = f.peakMB < kBoardMemoryGoalMB;
                missed_ = missed_ || !met;
                std::printf("  (memory goal: under %.0f MB: %s)", kBoardMemoryGoalMB,
                            met ? "met" : "MISSED");
            }
            std::printf("\n");
        }
    }
    bool missed() const { return missed_; }

private:
    struct Figure {
        double seconds = 0;
        double peakMB = 0;
    };
    std::map<std::string, Figure> figures_;
    bool missed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    StartReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.missed() ? 1 : 0;
}
