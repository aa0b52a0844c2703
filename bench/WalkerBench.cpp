// The automatic player's speed on 14 x 20 boards: the fast walker against the plain reference
// walk and against drawing the same random numbers with no board at all.
#include <benchmark/benchmark.h>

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

}  // namespace

BENCHMARK_MAIN();
