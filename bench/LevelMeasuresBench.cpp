// The level measures' solver queries on 14 x 20 boards of the last campaign block, against the
// plain shortest-road search in the same run and against the goal of 5 ms a query.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "puzzle/LevelMeasures.h"
#include "puzzle/PackBuilder.h"

namespace {

using puzzle::Grid;

// Levels as the build makes them for block 21: the boards the measures must answer fastest on.
const std::vector<Grid>& Boards() {
    // The lambda runs at the first call and the static keeps its result, so later calls return the
    // same boards and their indices stay valid for Facts.
    static const std::vector<Grid> boards = [] {
        std::vector<Grid> built;
        for (const puzzle::LevelSpec& plan : puzzle::PackLayout()) {
            // Once six boards are kept, the remaining plans are walked past without being built.
            if (plan.block != 21 || built.size() >= 6) continue;
            // A plan for which BuildLevel gives no level is passed over, so the list can hold
            // fewer than six boards; code that needs the number asks Boards().size().
            if (auto level = puzzle::BuildLevel(plan, 1)) built.push_back(level->grid);
        }
        return built;
    }();
    return boards;
}

// What RuleSquareMatters must be told about the unchanged board, worked out once so that its timed
// loop pays for the query alone.
struct Known {
    int steps;
    int64_t roads;
    std::vector<int> ruleSquares;
};

// One entry is pushed for each board in order, so Facts()[b] belongs to Boards()[b]; skipping a
// board here would pair squares with the wrong grid.
const std::vector<Known>& Facts() {
    static const std::vector<Known> facts = [] {
        std::vector<Known> out;
        for (const Grid& grid : Boards()) {
            const puzzle::LevelMeasures m = puzzle::MeasureLevel(grid, false);
            out.push_back({m.shortest, m.shortestRoads, m.ruleSquares});
        }
        return out;
    }();
    return facts;
}

void BM_ShortestRoad(benchmark::State& state) {
    size_t i = 0;
    for (auto _ : state) {
        // The boards take turns: with six of them, query 6 is back at board 0, so the mean spreads
        // over all the layouts.
        const Grid& grid = Boards()[i++ % Boards().size()];
        // The solver is made inside the loop, so its construction is part of the time, as it is
        // for the counted roads below.
        benchmark::DoNotOptimize(puzzle::Solver(grid, puzzle::kMeasureNodeCap).ShortestRoad());
    }
}
BENCHMARK(BM_ShortestRoad)->Unit(benchmark::kMillisecond);

void BM_CountShortestRoads(benchmark::State& state) {
    size_t i = 0;
    for (auto _ : state) {
        const Grid& grid = Boards()[i++ % Boards().size()];
        benchmark::DoNotOptimize(puzzle::Solver(grid, puzzle::kMeasureNodeCap)
                                     .CountShortestRoads(puzzle::kMeasureRoadCap));
    }
}
BENCHMARK(BM_CountShortestRoads)->Unit(benchmark::kMillisecond);

void BM_RelaxedShortest(benchmark::State& state) {
    size_t i = 0;
    for (auto _ : state) {
        const Grid& grid = Boards()[i++ % Boards().size()];
        // Making the relaxed board is timed together with the search on it.
        benchmark::DoNotOptimize(
            puzzle::ShortestSteps(puzzle::RelaxedBoard(grid), puzzle::SearchRules{}));
    }
}
BENCHMARK(BM_RelaxedShortest)->Unit(benchmark::kMillisecond);

// One rule square a query, every rule square of every board in turn.
void BM_RuleSquareMatters(benchmark::State& state) {
    // Flattened before timing starts. Two boards with 2 and 3 rule squares give five entries, so a
    // board weighs in the mean by its number of squares.
    std::vector<std::pair<size_t, int>> squares;
    for (size_t b = 0; b < Boards().size(); ++b) {
        for (int s : Facts()[b].ruleSquares) squares.push_back({b, s});
    }
    size_t i = 0;
    for (auto _ : state) {
        const auto [b, square] = squares[i++ % squares.size()];
        benchmark::DoNotOptimize(puzzle::RuleSquareMatters(Boards()[b], square, Facts()[b].steps,
                                                           Facts()[b].roads));
    }
}
BENCHMARK(BM_RuleSquareMatters)->Unit(benchmark::kMillisecond);

void BM_KeyOrderMatters(benchmark::State& state) {
    size_t i = 0;
    for (auto _ : state) {
        const Grid& grid = Boards()[i++ % Boards().size()];
        benchmark::DoNotOptimize(puzzle::KeyOrderMatters(grid));
    }
}
BENCHMARK(BM_KeyOrderMatters)->Unit(benchmark::kMillisecond);

// Every measure of a level: what check asks of each level.
void BM_MeasureLevel(benchmark::State& state) {
    size_t i = 0;
    for (auto _ : state) {
        const Grid& grid = Boards()[i++ % Boards().size()];
        benchmark::DoNotOptimize(puzzle::MeasureLevel(grid));
    }
}
BENCHMARK(BM_MeasureLevel)->Unit(benchmark::kMillisecond);

// Prints each query's mean time against the goal and against the plain shortest road.
class GoalReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Also keeps the division below from meeting zero iterations.
            if (run.error_occurred || run.iterations == 0) continue;
            // The accumulated time is in seconds over all iterations, whatever unit the table
            // uses: 0.6 s over 200 iterations is stored as 3 ms.
            const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
            perQuery_[run.benchmark_name()] = seconds * 1e3;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        // A name that never ran reads as 0 here, and the ratio below then prints 0 instead of
        // dividing by it.
        const double plain = perQuery_["BM_ShortestRoad"];
        std::printf("\nPer query on %zu boards of block 21 (goal: under 5 ms a query):\n",
                    Boards().size());
        for (const char* name : {"BM_CountShortestRoads", "BM_RelaxedShortest",
                                 "BM_RuleSquareMatters", "BM_KeyOrderMatters"}) {
            const double ms = perQuery_[name];
            std::printf("  %-24s %8.3f ms (%s), %5.1fx the plain shortest road (%.3f ms)\n", name,
                        ms, ms < 5 ? "met" : "short", plain > 0 ? ms / plain : 0, plain);
        }
        std::printf("  %-24s %8.3f ms for every measure of one level\n", "BM_MeasureLevel",
                    perQuery_["BM_MeasureLevel"]);
    }

private:
    std::map<std::string, double> perQuery_;
};

}  // namespace

// Initialize takes the library's own flags out of argv, so whatever remains is unknown and ends
// the program with 1. A query over the goal is only printed and leaves the exit code at 0.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Facts();  // the boards are built before any timing starts
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
