// tollgrove-levels: builds the shipped level packs from a seed, proves them, and describes a level.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "apps/common/Flags.h"
#include "engine/render/Image.h"
#include "puzzle/BoardText.h"
#include "puzzle/LevelCode.h"
#include "puzzle/LevelCodec.h"
#include "puzzle/PackBuilder.h"
#include "puzzle/Palette.h"

namespace fs = std::filesystem;

namespace {

// Builds the level packs as PNG files from a seed, checks the packs on disk, and describes or
// encodes a single level. main reads the flags and hands one command to Build, Check, Describe or
// Code, each of which returns the exit status. PackLayout names the files of the packs, and
// palette.csv in the levels folder is needed to turn pixels into grids and back. Build tests its
// levels before it touches a file; Check spreads the levels over threads and applies the rules
// between levels once those threads have joined.
constexpr const char* kProgram = "tollgrove-levels";
// The folders the packs own: any file in them that the layout does not name is a stray.
constexpr const char* kPackFolders[] = {"campaign", "daily_easy", "daily_hard", "extra"};

// hardware_concurrency may return 0 when the count is unknown; the clamp makes that 1, and turns
// 16 cores into 8 threads.
int DefaultThreads() {
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

// A bar on a terminal; on anything else a line at every tenth, so logs stay short.
class ProgressBar {
public:
    // Descriptor 2 is standard error, where the bar is drawn, so sending standard output to a file
    // does not change its form.
    explicit ProgressBar(std::string what) : what_(std::move(what)), terminal_(isatty(2)) {}

    void Show(int done, int total) {
        // Both branches divide by total.
        if (total <= 0) return;
        if (terminal_) {
            constexpr int kWidth = 40;
            // 5 of 20 fills 5 * 40 / 20 = 10 cells and leaves 30 dots. The '\r' goes back to the
            // start of the line, so each call draws over the last, and only the final one ends the
            // line.
            const int filled = done * kWidth / total;
            std::fprintf(stderr, "\r%s [%s%s] %d/%d", what_.c_str(),
                         std::string(filled, '#').c_str(),
                         std::string(kWidth - filled, '.').c_str(), done, total);
            if (done == total) std::fprintf(stderr, "\n");
        } else {
            // Whole tenths: with a total of 50, done 0 to 4 give 0 and done 5 gives 1, so one line
            // is printed for each new tenth reached.
            const int tenth = done * 10 / total;
            if (tenth == lastTenth_) return;
            lastTenth_ = tenth;
            std::fprintf(stderr, "%s: %d/%d\n", what_.c_str(), done, total);
        }
        std::fflush(stderr);
    }

private:
    std::string what_;
    bool terminal_;
    // -1 is no real tenth, so the first call prints even at 0.
    int lastTenth_ = -1;
};

// Says the error itself, so a caller that gets an empty result only has to stop.
std::optional<puzzle::Palette> LoadPalette(const fs::path& dir) {
    puzzle::PaletteLoad load = puzzle::Palette::FromFile((dir / "palette.csv").string());
    if (!load.palette) std::cerr << kProgram << ": " << load.error << "\n";
    // The palette is a member of `load`, not a local of its own, so without the move it would be
    // copied.
    return std::move(load.palette);
}

// An empty grid means the load failed, and `error` then says why.
struct LoadedLevel {
    std::optional<puzzle::Grid> grid;
    std::string error;
};

// Two steps can fail, reading the PNG and decoding its pixels with the palette; both end in the
// same `error`, so callers need not tell them apart.
LoadedLevel LoadLevel(const fs::path& file, const puzzle::Palette& palette) {
    std::string error;
    std::optional<engine::Image> image = engine::LoadPng(file, &error);
    if (!image) return {std::nullopt, error};
    puzzle::RgbaPixels pixels{image->width(), image->height(), image->rgba()};
    puzzle::DecodeResult decoded = puzzle::DecodeLevel(pixels, palette);
    return {std::move(decoded.grid), decoded.error};
}

// The way back from LoadLevel: the grid becomes pixels, and the pixels a PNG. The result is
// SavePng's, which fills `error` when it fails.
bool SaveLevel(const puzzle::Grid& grid, const puzzle::Palette& palette, const fs::path& file,
               std::string* error) {
    const puzzle::RgbaPixels pixels = puzzle::EncodeLevel(grid, palette);
    engine::Image image(pixels.width, pixels.height);
    image.rgba() = pixels.rgba;
    // Makes the calls below report through `ec` instead of throwing. It is not read, because
    // SavePng decides whether the save worked.
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    // A level replaced by a new build is gone for good: the packs are regenerated, not edited,
    // so a backup copy would only be a stray file in the pack.
    fs::remove(file, ec);
    return engine::SavePng(image, file, error);
}

// Files under the pack folders that the layout does not name, sorted.
std::vector<std::string> StrayFiles(const fs::path& dir,
                                    const std::vector<puzzle::LevelSpec>& layout) {
    std::set<std::string> named;
    for (const puzzle::LevelSpec& plan : layout) named.insert(plan.file);
    std::vector<std::string> stray;
    for (const char* folder : kPackFolders) {
        std::error_code ec;
        // A pack folder that does not exist has no strays; Check reports its levels as missing one
        // by one.
        if (!fs::exists(dir / folder, ec)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir / folder, ec)) {
            if (!entry.is_regular_file()) continue;
            // Relative to the levels folder and with '/' on every platform, so that it compares
            // equal to LevelSpec::file.
            const std::string relative = fs::relative(entry.path(), dir).generic_string();
            if (!named.count(relative)) stray.push_back(relative);
        }
    }
    // Directory iteration has no set order; sorting makes the output the same from run to run.
    std::sort(stray.begin(), stray.end());
    return stray;
}

// ---------------------------------------------------------------------------------------------

int Build(const fs::path& dir, uint64_t seed, int threads) {
    // Loaded before the levels are built, so a missing palette is found before the long work and
    // not at the first save.
    std::optional<puzzle::Palette> palette = LoadPalette(dir);
    if (!palette) return 1;
    const std::vector<puzzle::LevelSpec> layout = puzzle::PackLayout();
    ProgressBar bar("building levels");
    const puzzle::PackBuild build = puzzle::BuildPacks(
        layout, seed, threads, [&](int done, int total) { bar.Show(done, total); });
    // Every failed level is named before the build gives up, and one failure is enough for nothing
    // to be written.
    for (const std::string& file : build.failures) {
        std::cerr << kProgram << ": " << file << ": no board kept every rule within the budget\n";
    }
    if (!build.failures.empty()) return 1;
    // The rules between levels are the build's to keep too: nothing is written that check
    // would refuse.
    const std::vector<puzzle::PackProblem> packProblems = puzzle::CheckPackRules(layout, build.measures);
    for (const puzzle::PackProblem& p : packProblems) {
        std::cerr << kProgram << ": " << p.folder << ": " << p.problem.rule << ": "
                  << p.problem.detail << "\n";
    }
    if (!packProblems.empty()) return 1;
    // Old files first, so a level that moved leaves no stray copy behind.
    for (const std::string& stray : StrayFiles(dir, layout)) fs::remove(dir / stray);
    // The i-th built level belongs to the i-th layout entry; the layout must keep its order
    // between BuildPacks and here.
    for (size_t i = 0; i < layout.size(); ++i) {
        std::string error;
        // The first failed save ends the build. Levels before it have already been replaced by
        // then, and strays removed.
        if (!SaveLevel(build.levels[i], *palette, dir / layout[i].file, &error)) {
            std::cerr << kProgram << ": " << (dir / layout[i].file).string() << ": " << error
                      << "\n";
            return 1;
        }
    }
    std::cout << "wrote " << layout.size() << " levels under " << dir.string() << " from seed "
              << seed << "\n";
    return 0;
}

int Check(const fs::path& dir, int threads) {
    std::optional<puzzle::Palette> palette = LoadPalette(dir);
    if (!palette) return 1;
    const std::vector<puzzle::LevelSpec> layout = puzzle::PackLayout();
    const int total = static_cast<int>(layout.size());
    // One slot per level in each vector, sized before the threads start. Each worker writes only
    // to the slots of the index it took, so no lock is needed; growing a vector while they run
    // would move the slots under them.
    std::vector<std::vector<puzzle::Problem>> problems(layout.size());
    std::vector<std::optional<puzzle::Grid>> grids(layout.size());
    std::vector<puzzle::LevelMeasures> measures(layout.size());
    std::atomic<int> next{0}, done{0};
    auto worker = [&] {
        // fetch_add hands each index to exactly one worker. Each worker stops when it draws a
        // number of total or more, so a slow level holds up only the thread that has it.
        for (int i; (i = next.fetch_add(1)) < total;) {
            const fs::path file = dir / layout[i].file;
            if (!fs::exists(file)) {
                problems[i].push_back({"present", "the file is missing"});
            } else {
                LoadedLevel level = LoadLevel(file, *palette);
                if (!level.grid) {
                    problems[i].push_back({"image", level.error});
                } else {
                    // Fills measures[i] for the pack rules below; a level that is missing or
                    // cannot be read leaves its entry as it was made.
                    problems[i] = puzzle::CheckLevel(layout[i], *level.grid, &measures[i]);
                    // Moved only after CheckLevel has used the grid; it is kept for the search for
                    // repeats.
                    grids[i] = std::move(level.grid);
                }
            }
            // Counted last, and for failed levels too, or the loop that waits for `total` would
            // never end.
            ++done;
        }
    };
    ProgressBar bar("checking levels");
    std::vector<std::thread> pool;
    for (int t = 0; t < std::max(1, threads); ++t) pool.emplace_back(worker);
    // Only this thread draws the bar; the workers just raise the counter, which is read about ten
    // times a second.
    while (done.load() < total) {
        bar.Show(done.load(), total);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // The joins also make all that the workers wrote visible here, so the rest reads the vectors
    // without a lock.
    for (std::thread& t : pool) t.join();
    bar.Show(total, total);

    // Rules between levels.
    std::map<std::string, int> seen;
    for (int i = 0; i < total; ++i) {
        // Levels that gave no grid have their problem noted already and cannot be compared.
        if (!grids[i]) continue;
        // emplace keeps the entry that is there, so `it` points at the first level with this key.
        // If levels 3, 7 and 9 are the same puzzle, 7 and 9 are each reported as a repeat of 3.
        auto [it, fresh] = seen.emplace(puzzle::RepeatKey(*grids[i]), i);
        if (!fresh) {
            problems[i].push_back(
                {"repeat", "the same puzzle as " + layout[it->second].file +
                                   " (mirrors and start and end swapped count)"});
        }
    }
    // Counts problems, not levels: one level that breaks two rules adds 2.
    int count = 0;
    for (int i = 0; i < total; ++i) {
        for (const puzzle::Problem& p : problems[i]) {
            ++count;
            std::cout << (dir / layout[i].file).string() << ": " << p.rule << ": " << p.detail
                      << "\n";
        }
    }
    for (const std::string& stray : StrayFiles(dir, layout)) {
        ++count;
        std::cout << (dir / stray).string() << ": stray: no pack level has this name\n";
    }
    for (const puzzle::PackProblem& p : puzzle::CheckPackRules(layout, measures)) {
        ++count;
        std::cout << (dir / p.folder).string() << ": " << p.problem.rule << ": "
                  << p.problem.detail << "\n";
    }
    // Any problem, a stray file included, gives exit status 1, so a script can rely on the status
    // alone.
    if (count > 0) {
        std::cout << count << " problems in " << total << " levels\n";
        return 1;
    }
    std::cout << "checked " << total << " levels: every rule holds\n";
    return 0;
}

// What the level asks of a player: the solver's measures.
void PrintMeasures(const puzzle::Grid& grid) {
    const puzzle::LevelMeasures m = puzzle::MeasureLevel(grid);
    // The two reasons differ: at the cap the search was cut short and proves nothing, otherwise no
    // road wins.
    if (!m.solved) {
        std::cout << "measures: " << (m.capHit ? "the solver reached its cap" : "no winning road")
                  << "\n";
        return;
    }
    std::cout << "detour: " << m.detour << " (shortest road " << m.shortest << " steps, "
              << m.relaxedShortest << " with every rule square made open ground)\n";
    // At the cap the counting may have stopped early, so the number is only a lower bound.
    std::cout << "shortest roads: " << (m.shortestRoads >= puzzle::kMeasureRoadCap ? "at least " : "")
              << m.shortestRoads << "\n";
    std::string idle;
    for (int square : m.idleSquares) {
        // A space goes before each square but the first, so two idle squares read "3,4 5,1".
        idle += (idle.empty() ? "" : " ") + std::to_string(grid.X(square)) + "," +
                std::to_string(grid.Y(square));
    }
    std::cout << "rule squares that matter: " << m.Mattering() << " of " << m.ruleSquares.size()
              << (idle.empty() ? "" : " (idle: " + idle + ")") << "\n";
    // The order of the tests matters: one failing order proves that the order counts, even if the
    // cap was hit as well. "any order wins" is left for when neither happened.
    std::cout << "key order: "
              << (m.keys < 2 ? "one order (fewer than two keys)"
                             : m.keyOrderMatters ? "matters (some order fails)"
                             : m.keyOrderCapHit  ? "not proved within the solver's cap"
                                                 : "any order wins")
              << "\n";
    std::cout << "difficulty: " << m.difficulty << " (detour + rule squares that matter)"
              << (m.capHit ? ", solver cap reached: not proved" : "") << "\n";
}

// One level file named on the command line, read with the pack's palette; a refusal is said on
// standard error and gives no grid.
std::optional<puzzle::Grid> LoadNamedLevel(const fs::path& file, const fs::path& dir) {
    // The palette comes from the levels folder, not from beside the file, so a level kept
    // elsewhere is read with the packs' colours.
    std::optional<puzzle::Palette> palette = LoadPalette(dir);
    if (!palette) return std::nullopt;
    LoadedLevel level = LoadLevel(file, *palette);
    if (!level.grid) std::cerr << kProgram << ": " << file.string() << ": " << level.error << "\n";
    return std::move(level.grid);
}

int Describe(const fs::path& file, const fs::path& dir, int walks) {
    const std::optional<puzzle::Grid> grid = LoadNamedLevel(file, dir);
    if (!grid) return 1;
    std::cout << file.string() << ": " << puzzle::DescribeBoard(*grid, walks);
    PrintMeasures(*grid);
    // A shipped level also says how it stands against its pack's rules.
    const std::string name = fs::weakly_canonical(file).generic_string();
    for (const puzzle::LevelSpec& plan : puzzle::PackLayout()) {
        // The "/" makes the match start at a whole folder name: "my_extra/a.png" is not taken for
        // "extra/a.png". Only the end of the path is compared, so a copy of the packs in another
        // place matches too.
        if (!name.ends_with("/" + plan.file)) continue;
        std::cout << "pack level " << plan.file << ", difficulty band " << plan.difficulty.low
                  << " to " << plan.difficulty.high << "\n";
        // Called without the measures argument, as only the problems are wanted here.
        const std::vector<puzzle::Problem> problems = puzzle::CheckLevel(plan, *grid);
        if (problems.empty()) std::cout << "pack rules: all hold\n";
        // Broken rules are printed but do not change the exit status, unlike in Check.
        for (const puzzle::Problem& p : problems) std::cout << p.rule << ": " << p.detail << "\n";
        break;
    }
    return 0;
}

// `code FILE`: the level's short code, which `tollgrove --level CODE` plays.
int Code(const fs::path& file, const fs::path& dir) {
    const std::optional<puzzle::Grid> grid = LoadNamedLevel(file, dir);
    if (!grid) return 1;
    // Only the code goes to standard output, and errors go to standard error, so the output can be
    // passed straight to another command.
    std::cout << puzzle::EncodeLevelCode(*grid) << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // TG_SOURCE_DIR is set when the program is compiled, so the default folder does not depend on
    // where it is run from.
    fs::path dir = fs::path(TG_SOURCE_DIR) / "content" / "levels";
    // An int because the flag is read with ToInt; negative values are refused there, so the cast
    // to uint64_t for Build keeps the number.
    int seed = 1;
    int walks = puzzle::kMeasureWalks;
    int threads = DefaultThreads();
    apps::Flags flags(kProgram,
                      "Level packs: 'build' writes every pack from a seed, 'check' proves the "
                      "packs on disk,\n'describe FILE' prints one level with its shortest road, "
                      "detour, shortest roads, rule squares that matter, difficulty and walker "
                      "win rate.");
    flags.Value("--dir", "DIR", "the levels folder (default: the source tree's content/levels)",
                [&](const std::string& v) {
                    dir = v;
                    return !v.empty();
                });
    flags.Value("--seed", "N", "build: the seed of the packs (default 1)",
                [&](const std::string& v) { return apps::Flags::ToInt(v, seed) && seed >= 0; });
    flags.Value("--walks", "N",
                "describe: the walker's walks (default 10000); check takes and ignores it",
                [&](const std::string& v) { return apps::Flags::ToInt(v, walks) && walks >= 1; });
    flags.Value("--threads", "N", "build, check: worker threads (default: the cores, at most 8)",
                [&](const std::string& v) {
                    return apps::Flags::ToInt(v, threads) && threads >= 1 && threads <= 64;
                });
    const std::vector<std::string> args = flags.Parse(argc, argv);
    // Fail is relied on not to return here, as the next line reads args[0].
    if (args.empty()) flags.Fail("say build, check or describe FILE (see --help)");
    const std::string& command = args[0];
    // The count is part of the match, so "build extra" is refused as an unknown command line and
    // its second word is not silently dropped.
    if (command == "build" && args.size() == 1) {
        return Build(dir, static_cast<uint64_t>(seed), threads);
    }
    if (command == "check" && args.size() == 1) return Check(dir, threads);
    if (command == "describe" && args.size() == 2) return Describe(args[1], dir, walks);
    if (command == "code" && args.size() == 2) return Code(args[1], dir);
    flags.Fail("unknown command line '" + command + "' (see --help)");
}
