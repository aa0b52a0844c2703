// The automatic player's speed on 14 x 20 boards: the fast walker against the plain reference
// walk and against drawing the same random numbers with no board at all.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "puzzle/Walker.h"
#include "tests/puzzle/ReferenceWalker.h"
#include "tests/puzzle/TestBoards.h"

namespace {

using puzzle::Grid;
using puzzle::Rng;

// A generated-looking board on which walks run long enough to measure: some wins, mostly
// losses, as boards the generator keeps tend to be.
const Grid& BenchBoard() {
    static const Grid board = [] {
        Rng layout(11);
        for (;;) {
            Grid grid = puzzle::fixtures::RandomBoard(14, 20, 1, layout);
            Rng rng(1);
            const auto rate = puzzle::WinRate(grid, 2000, rng);
            if (rate && rate->winPercentage > 0 && rate->winPercentage <= 10) return grid;
        }
    }();
    return board;
}

// An open board with the start and end in opposite corners: long walks, where the cost of a
// step shows without the cost of starting a walk.
const Grid& OpenBoard() {
    static const Grid board = [] {
        Grid grid = Grid::Filled(14, 20, puzzle::Kind::Open);
        grid.At(0, 0) = puzzle::Kind::Start;
        grid.At(13, 19) = puzzle::Kind::End;
        return grid;
    }();
    return board;
}

// Sixteen boards the generator would keep, so that no one board's layout decides the result.
// Each gets 1000 walks in a row, as one playability test gives it.
constexpr int kWalksPerBoard = 1000;
const std::vector<Grid>& KeptBoards() {
    static const std::vector<Grid> boards = [] {
        std::vector<Grid> kept;
        Rng layout(12);
        while (kept.size() < 16) {
            Grid grid = puzzle::fixtures::RandomBoard(14, 20, 1, layout);
            Rng rng(1);
            const auto rate = puzzle::WinRate(grid, 1000, rng);
            if (rate && rate->winPercentage > 0 && rate->winPercentage <= 10) kept.push_back(grid);
        }
        return kept;
    }();
    return boards;
}

void Report(benchmark::State& state, int64_t walks, int64_t steps) {
    // An inverted rate reads as the time per step, printed with its unit (e.g. 10.9ns).
    state.counters["time_per_step"] = benchmark::Counter(
        static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["walks_per_s"] =
        benchmark::Counter(static_cast<double>(walks), benchmark::Counter::kIsRate);
    state.counters["steps_per_walk"] =
        static_cast<double>(steps) / static_cast<double>(std::max<int64_t>(walks, 1));
}

void BM_FastWalker(benchmark::State& state, const Grid& (*grid)()) {
    auto board = puzzle::WalkerBoard::Prepare(grid());
    Rng rng(42);
    int64_t walks = 0, steps = 0, wins = 0;
    for (auto _ : state) {
        wins += board->Walk(rng);
        steps += board->LastSteps();
        ++walks;
    }
    benchmark::DoNotOptimize(wins);
    Report(state, walks, steps);
}
BENCHMARK_CAPTURE(BM_FastWalker, generated, BenchBoard);

void BM_ReferenceWalker(benchmark::State& state, const Grid& (*grid)()) {
    puzzle::fixtures::ReferenceWalker walker(grid(), grid().Count(puzzle::Kind::Key));
    Rng rng(42);
    int64_t walks = 0, steps = 0, wins = 0;
    for (auto _ : state) {
        wins += walker.Walk(rng);
        steps += walker.LastSteps();
        ++walks;
    }
    benchmark::DoNotOptimize(wins);
    Report(state, walks, steps);
}
BENCHMARK_CAPTURE(BM_ReferenceWalker, generated, BenchBoard);

void BM_FastWalkerKept(benchmark::State& state) {
    std::vector<puzzle::WalkerBoard> boards;
    for (const Grid& grid : KeptBoards()) boards.push_back(*puzzle::WalkerBoard::Prepare(grid));
    Rng rng(42);
    int64_t walks = 0, steps = 0, wins = 0;
    size_t board = 0;
    int left = kWalksPerBoard;
    for (auto _ : state) {
        wins += boards[board].Walk(rng);
        steps += boards[board].LastSteps();
        ++walks;
        if (--left == 0) {
            left = kWalksPerBoard;
            board = (board + 1) % boards.size();
        }
    }
    benchmark::DoNotOptimize(wins);
    Report(state, walks, steps);
}
BENCHMARK(BM_FastWalkerKept);

void BM_ReferenceWalkerKept(benchmark::State& state) {
    std::vector<puzzle::fixtures::ReferenceWalker> walkers;
    for (const Grid& grid : KeptBoards()) walkers.emplace_back(grid, grid.Count(puzzle::Kind::Key));
    Rng rng(42);
    int64_t walks = 0, steps = 0, wins = 0;
    size_t board = 0;
    int left = kWalksPerBoard;
    for (auto _ : state) {
        wins += walkers[board].Walk(rng);
        steps += walkers[board].LastSteps();
        ++walks;
        if (--left == 0) {
            left = kWalksPerBoard;
            board = (board + 1) % walkers.size();
        }
    }
    benchmark::DoNotOptimize(wins);
    Report(state, walks, steps);
}
BENCHMARK(BM_ReferenceWalkerKept);

// The floor: the bounded draws the walks make, replayed from a log with nothing else to do.
void BM_RandomDrawsOnly(benchmark::State& state) {
    const Grid& grid = BenchBoard();
    puzzle::fixtures::ReferenceWalker walker(grid, grid.Count(puzzle::Kind::Key));
    std::vector<int> bounds;
    std::vector<int> walkEnds;  // index into bounds where each walk's draws end
    walker.drawLog = &bounds;
    Rng logRng(42);
    for (int i = 0; i < 4096; ++i) {
        walker.Walk(logRng);
        walkEnds.push_back(static_cast<int>(bounds.size()));
    }
    Rng rng(42);
    int64_t walks = 0, steps = 0;
    uint32_t sum = 0;
    size_t walk = 0;
    int draw = 0;
    for (auto _ : state) {
        const int end = walkEnds[walk];
        for (; draw < end; ++draw) sum += static_cast<uint32_t>(rng.Range(0, bounds[draw]));
        steps += end - (walk == 0 ? 0 : walkEnds[walk - 1]);
        ++walks;
        if (++walk == walkEnds.size()) walk = 0, draw = 0;
    }
    benchmark::DoNotOptimize(sum);
    Report(state, walks, steps);
}
BENCHMARK(BM_RandomDrawsOnly);
BENCHMARK_CAPTURE(BM_FastWalker, open, OpenBoard);
BENCHMARK_CAPTURE(BM_ReferenceWalker, open, OpenBoard);

// After the usual table, the comparisons the walker is held to: per step, against the plain walk
// on the same boards (goal: 30 times faster) and against drawing the same random numbers alone
// (goal: within 6 times).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations == 0) continue;
            auto it = run.counters.find("time_per_step");
            if (it != run.counters.end()) perStep_[run.benchmark_name()] = it->second.value;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto find = [this](const std::string& name) -> double {
            for (const auto& [n, v] : perStep_)
                if (n.rfind(name, 0) == 0) return v;
            return 0;
        };
        const double floor = find("BM_RandomDrawsOnly");
        std::printf(
            "\nPer step (goal: 30x faster than the plain walk, within 6x of the draws alone):\n");
        const std::pair<const char*, const char*> pairs[] = {
            {"BM_FastWalker/generated", "BM_ReferenceWalker/generated"},
            {"BM_FastWalkerKept", "BM_ReferenceWalkerKept"},
            {"BM_FastWalker/open", "BM_ReferenceWalker/open"}};
        for (const auto& [fastName, plainName] : pairs) {
            const double fast = find(fastName), plain = find(plainName);
            if (fast <= 0 || plain <= 0) continue;
            std::printf("  %-24s %6.2f ns vs %7.2f ns: %5.1fx faster (%s); %4.1fx the draws (%s)\n",
                        fastName, fast * 1e9, plain * 1e9, plain / fast,
                        plain / fast >= 30 ? "met" : "short", floor > 0 ? fast / floor : 0,
                        floor > 0 && fast / floor <= 6 ? "met" : "short");
        }
    }

private:
    std::map<std::string, double> perStep_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
