// The level generator in its own scene, headless: layouts and weights, the playability test and
// its results, the batch's progress lines, the export and its name, the road repair and the
// designer's editing cycle.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "game/generator/AutoGenerate.h"
#include "game/scenes/DesignerScene.h"
#include "puzzle/LevelCode.h"
#include "puzzle/LevelCodec.h"
#include "puzzle/Palette.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Gives each test its own folder and engine. Tests that need particular board settings from the
// first board on change the designer settings before Open; the others call Open and then set the
// generator's fields directly.
class GeneratorTest : public ::testing::Test {
protected:
    fs::path dir;
    std::unique_ptr<Engine> engine;
    AutoGenerate* g = nullptr;

    void SetUp() override {
        // The process id and the test name keep tests that run in parallel out of each other's
        // folders.
        dir = fs::temp_directory_path() /
              ("tg_generator_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        Debug::ClearCaptured();
        engine = std::make_unique<Engine>();
        engine->SetScreenSize(1080, 1920);
        Application::settings().persistentDataPath = (dir / "data").string();
        Application::settings().contentPath = TG_CONTENT_DIR;
        // A fixed seed makes the random boards, and so the statistical checks, repeat from run to
        // run.
        Random::InitState(11);
        // The settings are shared by all tests in the process, so they go back to their defaults
        // before the small 5 by 6 board is chosen.
        designer_scene::Settings() = designer_scene::DesignerSettings{};
        designer_scene::Settings().width = 5;
        designer_scene::Settings().height = 6;
        designer_scene::Settings().attempts = 200;
        engine->RegisterScene(designer_scene::kSceneName, designer_scene::kBuildIndex,
                              designer_scene::BuildDesignerScene);
    }

    void TearDown() override {
        // The engine goes before its data folder is deleted, so nothing in it can still use the
        // files.
        engine.reset();
        fs::remove_all(dir);
    }

    // Opens the scene: one frame loads it, the next starts it, which makes the first board.
    void Open() {
        SceneManager::LoadScene(designer_scene::kSceneName);
        Frames(2);
        g = FindObjectOfType<AutoGenerate>();
        ASSERT_NE(g, nullptr);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->RunFrame(1.0 / 60);
    }

    // Replaces the board by one drawn as text, top row first: S start, E end, . open, = road,
    // ~ water under the road, W water, G green, R red, K key.
    void Draw(const std::vector<std::string>& rows) {
        // The width is taken from the first row, so the rows must all be equally long and there
        // must be at least one.
        const int H = static_cast<int>(rows.size()), W = static_cast<int>(rows[0].size());
        g->randomGeneration.clear();
        // The squares' objects are destroyed before the list is cleared, because the list is what
        // leads to them.
        for (auto& h : g->activeGameBoard) Destroy(h->gameObject());
        g->activeGameBoard.clear();
        g->gameBoardWidth = W;
        g->gameBoardHeight = H;
        for (int x = 0; x < W; ++x) {
            for (int y = 0; y < H; ++y) {
                // Text runs from the top down while y counts up from the bottom, so the row index
                // is flipped: with three rows, y = 0 reads rows[2]. The outer loop is over x,
                // giving the column by column order that At relies on. Any character not listed
                // becomes open ground.
                const char c = rows[H - 1 - y][x];
                g->randomGeneration.push_back(c == 'S'   ? g->startSquare
                                              : c == 'E' ? g->endSquare
                                              : c == '=' ? g->blueSquare
                                              : c == '~' ? g->blueOrangeSquare
                                              : c == 'W' ? g->orangeSquare
                                              : c == 'G' ? g->greenSquare
                                              : c == 'R' ? g->redSquare
                                              : c == 'K' ? g->coinSquare
                                                         : g->blackSquare);
            }
        }
        g->CreateBoardFromRandomGeneration();
        // The marks depend on the neighbouring squares, so they are cleared and worked out again
        // once the whole board exists.
        g->ResetIsBadOnSquares();
        g->SetIsBadOnSquares();
        Frames(1);  // the squares start
    }

    SquareMechanicsAuto& At(int x, int y) {
        // Squares are stored column by column from the bottom: on a board 3 high, (1, 1) is at
        // index 1 * 3 + 1 = 4. There is no bounds check, so x and y must lie on the board.
        return *g->activeGameBoard[x * g->gameBoardHeight + y].get();
    }

    std::vector<std::string> LogLines(const std::string& prefix) {
        std::vector<std::string> lines;
        for (const LogEntry& e : Debug::Captured()) {
            // Searching backwards from position 0 can match only at the very start, so a line that
            // merely contains the prefix is not counted.
            if (e.text.rfind(prefix, 0) == 0) lines.push_back(e.text);
        }
        return lines;
    }
};

TEST_F(GeneratorTest, RandomLayoutsKeepStartEndAndKeysAndDrawTheRestByWeight) {
    Open();
    std::map<std::string, int> drawn;
    int others = 0;
    // Each board has 30 squares, of which start, end and key take three. The other 27 over 300
    // boards make the 8100 draws used for the shares below.
    for (int board = 0; board < 300; ++board) {
        g->randomGeneration.clear();
        g->GameBoardRandomGeneration();
        ASSERT_EQ(g->randomGeneration.size(), 30u);
        std::map<std::string, int> names;
        for (const Prefab& p : g->randomGeneration) ++names[p.name];
        EXPECT_EQ(names[g->startSquare.name], 1);
        EXPECT_EQ(names[g->endSquare.name], 1);
        EXPECT_EQ(names[g->coinSquare.name], 1);
        for (const char* kind : {"BlackSquare", "GreenSquare", "RedSquare", "OrangeSquare"}) {
            drawn[kind] += names[kind];
            others += names[kind];
        }
    }
    // 8 open to 1 each of green, red and water; 8100 draws keep each share within 1.5 points.
    EXPECT_NEAR(drawn["BlackSquare"] / double(others), 8.0 / 11, 0.015);
    for (const char* kind : {"GreenSquare", "RedSquare", "OrangeSquare"}) {
        EXPECT_NEAR(drawn[kind] / double(others), 1.0 / 11, 0.015) << kind;
    }

    g->randomGeneration.clear();
    // This flag overrides the usual guarantees too: not even a start, an end or a key is placed.
    g->allBlackBoard = true;
    g->GameBoardRandomGeneration();
    ASSERT_EQ(g->randomGeneration.size(), 30u);
    for (const Prefab& p : g->randomGeneration) EXPECT_EQ(p.name, g->blackSquare.name);
}

TEST_F(GeneratorTest, ABoardWithoutStartOrEndIsNotTested) {
    Open();
    Draw({".....", "..E..", "....."});  // no start
    // Marker values that a real test would overwrite. Finding them unchanged shows that
    // StartAITesting returned before touching the counts or the text.
    g->winCount = g->lossCount = 5;
    g->resultsText->text = "before";
    g->StartAITesting();
    EXPECT_EQ(g->winCount, 5);
    EXPECT_EQ(g->lossCount, 5);
    EXPECT_EQ(g->resultsText->text, "before");
}

TEST_F(GeneratorTest, ASingleTestShowsItsResultsInFourLines) {
    Open();
    g->attempts = 40;
    g->numOfCoins = 0;
    Draw({"S.E"});  // the end is beside the walker after one step, every time
    g->StartAITesting();
    EXPECT_EQ(g->resultsText->text, "Attempts: 40\nWins: 40\nLosses: 0\nWin (%): 100%");
    Draw({"SRE", "G.."});  // the start has nowhere to go
    g->StartAITesting();
    EXPECT_EQ(g->resultsText->text, "Attempts: 40\nWins: 0\nLosses: 40\nWin (%): 0%");
    EXPECT_EQ(g->winPercentage, 0);
    // A key asked for that the board lacks: the walker reaches the end's side and never wins.
    g->numOfCoins = 1;
    Draw({"S.E"});
    g->StartAITesting();
    EXPECT_EQ(g->winCount, 0);
}

TEST_F(GeneratorTest, TheSameBoardTestsTheSameAndLeavesTheEnginesSequenceAlone) {
    Open();
    g->attempts = 500;
    Draw({"..K..", "S...E", "....."});
    // Taken before the first test and compared with the state after the second, so a single number
    // drawn from the engine's shared sequence by either test would show up.
    const Random::State before = Random::state();
    g->StartAITesting();
    const int wins = g->winCount;
    // The count has to lie strictly between 0 and 500. On a board that is always won or always
    // lost, two equal counts would say nothing about the walkers repeating their steps.
    EXPECT_GT(wins, 0);
    EXPECT_LT(wins, 500);
    g->StartAITesting();
    EXPECT_EQ(g->winCount, wins);
    const Random::State after = Random::state();
    EXPECT_TRUE(std::equal(std::begin(before.s), std::end(before.s), std::begin(after.s)));
}

TEST_F(GeneratorTest, TheBatchSavesOnlyBoardsAboveZeroAndAtMostTheTarget) {
    Open();
    g->multiMaps = true;
    g->attempts = 10;
    struct Case {
        const char* what;
        int wins;
        float target;
        bool saved;
    };
    // With 10 attempts each win is worth 10 %, so one win lands exactly on a target of 10 and two
    // wins give 20 %, above it.
    const Case cases[] = {
        {"0 % is never saved", 0, 100, false},
        {"exactly the target is saved", 1, 10, true},
        {"just above the target is not", 2, 10, false},
        {"below the target is saved", 1, 50, true},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh board, because saving the previous one clears it.
        Draw({"S.E"});
        g->savedFiles.clear();
        g->winCount = c.wins;
        // The counts are set by hand, so PostResults judges an exact percentage without any walker
        // running.
        g->lossCount = g->attempts - c.wins;
        g->targetWinPercentage = c.target;
        g->PostResults();
        EXPECT_EQ(g->savedFiles.size(), c.saved ? 1u : 0u) << c.what;
    }
    // Both saved cases have one win in ten, so both lines say 10 %: the line gives the board's
    // result, not its target, which is 50 in the last case.
    EXPECT_EQ(LogLines("Target Match: "),
              (std::vector<std::string>{"Target Match: 10%", "Target Match: 10%"}));
}

TEST_F(GeneratorTest, TheLowestPercentageKeepsTheLowestAboveZero) {
    Open();
    g->attempts = 8;
    g->lowestWinPercentage = 0;
    // Of 8 attempts, 4 wins are 50 % and replace the initial 0, which stands for no result yet. 2
    // wins lower it to 25 %, 0 wins are ignored, and 6 wins (75 %) do not raise it again.
    for (auto [wins, lowest] : {std::pair{4, 50.0f}, {2, 25.0f}, {0, 25.0f}, {6, 25.0f}}) {
        g->winCount = wins;
        g->PostResults();
        EXPECT_EQ(g->lowestWinPercentage, lowest) << wins;
    }
}

TEST_F(GeneratorTest, BatchProgressLinesComeAtEveryTenthOnly) {
    // Set before Open, because the scene is built from these settings and the batch begins soon
    // after it starts.
    designer_scene::Settings().multiMaps = true;
    designer_scene::Settings().width = 3;
    designer_scene::Settings().height = 3;
    designer_scene::Settings().attempts = 5;
    designer_scene::Settings().numOfCoins = 0;
    designer_scene::Settings().targetWinPercentage = 0;  // nothing saved: only the lines count
    // With 10 boards each one completes a tenth. With 3 the steps are 33.3, 66.7 and 100 %, and
    // only the last falls on a tenth.
    for (auto [maps, lines] :
         {std::pair{10, std::vector<std::string>{"10", "20", "30", "40", "50", "60", "70", "80",
                                                 "90", "100"}},
          std::pair{3, std::vector<std::string>{"100"}}}) {
        Debug::ClearCaptured();
        designer_scene::Settings().mapsCreated = maps;
        Open();
        EXPECT_EQ(g->batchBoardsBuilt, 0) << "the first board comes a frame after the start";
        // The batch must be done within one frame more than it has boards, so 11 frames for 10
        // boards.
        Frames(maps + 1);
        EXPECT_TRUE(g->batchFinished);
        EXPECT_EQ(g->batchBoardsBuilt, maps);
        std::vector<std::string> want;
        for (const std::string& p : lines) want.push_back("Percentage Complete: " + p + "%");
        EXPECT_EQ(LogLines("Percentage Complete: "), want) << maps << " boards";
    }
}

TEST_F(GeneratorTest, TheImageNameTruncatesThePercentage) {
    Open();
    // Replaces the clock so that the time in the name is known. In std::tm years count from 1900
    // and months from 0, so month 2 is March, and timegm reads the fields as UTC whatever the
    // machine's time zone.
    g->utcNow = [] {
        std::tm t{};
        t.tm_year = 2024 - 1900;
        t.tm_mon = 2;
        t.tm_mday = 3;
        t.tm_hour = 14;
        t.tm_min = 5;
        t.tm_sec = 9;
        return std::chrono::system_clock::from_time_t(timegm(&t));
    };
    g->gameBoardWidth = 7;
    g->gameBoardHeight = 10;
    g->numOfCoins = 1;
    // Both 8.75 and 9.99 would go up if rounded; the names must carry 8 and 9.
    g->winPercentage = 8.75f;
    EXPECT_EQ(g->MapName(), "mapC_7x10_8_20240303_140509");
    g->winPercentage = 9.99f;
    EXPECT_EQ(g->MapName(), "mapC_7x10_9_20240303_140509");
    // With no keys asked for the prefix is "map" instead of "mapC".
    g->numOfCoins = 0;
    g->winPercentage = 100;
    EXPECT_EQ(g->MapName(), "map_7x10_100_20240303_140509");
}

TEST_F(GeneratorTest, SavingWritesALevelImageTheGameReadsBackAndClearsTheBoard) {
    Open();
    // Time zero fixes the name's ending at 19700101_000000, which also lets the second save below
    // produce the same name.
    g->utcNow = [] { return std::chrono::system_clock::from_time_t(0); };
    g->numOfCoins = 1;
    Draw({"R=E", "S~K", "GW."});
    At(1, 1).ChangeToNextKind();  // a manual edit: water under the road becomes red
    // Nothing has created the folder yet, so the save has to make the whole path itself.
    ASSERT_FALSE(fs::exists(dir / "data" / "Levels"));
    g->winPercentage = 12.5f;
    g->SaveButtonOnClick();
    const fs::path file = dir / "data/Levels/AutoGenerate/mapC_3x3_12_19700101_000000.png";
    ASSERT_EQ(g->savedFiles, std::vector<std::string>{file.string()});
    EXPECT_EQ(LogLines("saving "), std::vector<std::string>{"saving mapC_3x3_12_19700101_000000"});

    const std::optional<Image> image = LoadPng(file);
    ASSERT_TRUE(image);
    // The image is read back with the game's own palette and decoder, so the check covers what a
    // player would get and not merely the pixels.
    puzzle::PaletteLoad palette = puzzle::Palette::FromFile(TG_CONTENT_DIR "/levels/palette.csv");
    ASSERT_TRUE(palette.palette);
    const puzzle::DecodeResult board =
        puzzle::DecodeLevel({image->width(), image->height(), image->rgba()}, *palette.palette);
    ASSERT_TRUE(board.grid) << board.error;
    using K = puzzle::Kind;
    // The decoded grid counts y from the bottom as the board does, so the top row "R=E" is at y =
    // 2. An image written upside down would fail here.
    EXPECT_EQ(board.grid->At(0, 2), K::Red);
    EXPECT_EQ(board.grid->At(1, 2), K::Road);
    EXPECT_EQ(board.grid->At(1, 1), K::Red) << "the manual edit is saved";
    EXPECT_EQ(board.grid->At(0, 1), K::Start);
    EXPECT_EQ(board.grid->At(2, 2), K::End);
    EXPECT_EQ(board.grid->At(2, 1), K::Key);
    EXPECT_EQ(board.grid->At(1, 0), K::Water);

    EXPECT_TRUE(g->activeGameBoard.empty());
    EXPECT_TRUE(g->randomGeneration.empty());
    // With the board gone there is nothing to save or test, so both buttons are disabled.
    EXPECT_FALSE(g->saveButton->interactable());
    EXPECT_FALSE(g->testButton->interactable());

    // The same name again replaces the file and leaves no other behind.
    Draw({"..E", "S..", "..."});
    g->winPercentage = 12.5f;
    g->SaveButtonOnClick();
    // The second board has the same size, keys, percentage and time, hence the same name. Counting
    // every entry also catches a temporary file left in the folder.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST_F(GeneratorTest, TheRepairChangesWaterBesideTheRoadAndTurnsWaterOnTheRoadIntoRoad) {
    Open();
    g->randomFromRedSquares = 0;
    g->randomFromGreenSquares = 0;  // water beside the road can only become open ground
    // Water at (0,0) forbids the road square (1,1) diagonally above it; the water under the
    // road at (3,1) forbids the road square (4,2).
    Draw({"...==", "S=.~=", "W...E"});
    // Both road squares must be forbidden before the repair starts; otherwise finding them allowed
    // afterwards would prove nothing.
    ASSERT_TRUE(At(1, 1).isBad) << "the water at (0,0) forbids the road square above-right";
    ASSERT_TRUE(At(4, 2).isBad) << "the water under the road forbids the road square (4,2)";
    // The repair is a coroutine, so it needs the frames that follow to run to its end.
    g->StartCoroutine(g->ChangeGameBoardAroundRedoVuro());
    Frames(3);
    EXPECT_FALSE(At(0, 0).orangeSquare);
    EXPECT_TRUE(At(0, 0).blackSquare) << "the water became open ground";
    EXPECT_TRUE(At(3, 1).blueSquare);
    EXPECT_FALSE(At(3, 1).orangeSquare) << "the water under the road became plain road";
    for (auto& h : g->activeGameBoard) {
        // A forbidden mark may remain on other squares; what the repair guarantees is that no road
        // or key square carries one.
        const SquareMechanicsAuto& s = *h.get();
        EXPECT_FALSE(s.isBad && (s.blueSquare || s.coinSquare))
            << s.gamePositionX << "," << s.gamePositionY;
    }
    EXPECT_NE(g->resultsText->text.find("Attempts: "), std::string::npos)
        << "a finished repair runs the test";
}

TEST_F(GeneratorTest, TheEditingCycleStepsFromGreenToStartAndFromRoadToRed) {
    Open();
    Draw({"G=E", "S.K"});
    // The references stay usable because a change of kind alters the square in place. Another Draw
    // would destroy the squares behind them.
    SquareMechanicsAuto& green = At(0, 1);
    SquareMechanicsAuto& road = At(1, 1);
    ASSERT_EQ(green.changeSquaresIndex, SquareMechanicsAuto::kGreen);
    ASSERT_EQ(road.changeSquaresIndex, SquareMechanicsAuto::kRoad);

    // A secondary-button press on the square's own touch box.
    auto rightClick = [&](SquareMechanicsAuto& s) {
        // The press goes through the camera and the input system rather than calling
        // ChangeToNextKind, so hit testing is covered as well. Press and release each get a frame,
        // which lets the next call count as a new press.
        const Vector3 screen = Camera::main()->WorldToScreenPoint(s.transform().position());
        engine->input().MouseMove({screen.x, screen.y});
        engine->input().MouseButton(1, true);
        Frames(1);
        engine->input().MouseButton(1, false);
        Frames(1);
    };
    rightClick(green);
    // A start square is also a road square, so both flags are set together.
    EXPECT_TRUE(green.start && green.blueSquare);
    EXPECT_FALSE(green.greenSquare);
    EXPECT_TRUE(green.startMid->activeSelf());
    EXPECT_EQ(green.picture->color, SquareMechanicsAuto::kRoadTint);
    EXPECT_EQ(green.changeSquaresIndex, SquareMechanicsAuto::kStart);

    rightClick(road);
    EXPECT_TRUE(road.redSquare);
    EXPECT_FALSE(road.blueSquare);
    EXPECT_EQ(road.picture->color, SquareMechanicsAuto::kRedTint);
    EXPECT_TRUE(green.start) << "only the square under the pointer changes";

    // The whole cycle comes back to where it began, every flag as it was.
    SquareMechanicsAuto& open = At(1, 0);
    // Eight steps make the full cycle, so adding a kind to it means changing this count. The flag
    // checks below catch a step that sets its own flag but forgets to clear the previous one.
    for (int i = 0; i < 8; ++i) open.ChangeToNextKind();
    EXPECT_EQ(open.changeSquaresIndex, SquareMechanicsAuto::kOpen);
    EXPECT_TRUE(open.blackSquare);
    EXPECT_FALSE(open.start || open.end || open.blueSquare || open.redSquare || open.greenSquare ||
                 open.orangeSquare || open.coinSquare);
}

TEST_F(GeneratorTest, NewMakesAFreshTestedBoardAndFillRepairsTheDesignersRoad) {
    // Set before Open so that the very first board is already all open ground, with 5 * 6 = 30
    // squares.
    designer_scene::Settings().allBlackBoard = true;
    Open();
    EXPECT_EQ(g->activeGameBoard.size(), 30u);
    // The designer draws a road on the open board: start, four road squares, end.
    Draw({".....", "S===E", "....."});
    g->FillButtonOnClick();
    // One second of game time, for the repair and the test that follows it to finish.
    Frames(60);
    // The road and its ends are kept; nothing on it is forbidden any more.
    EXPECT_TRUE(At(0, 1).start);
    EXPECT_TRUE(At(4, 1).end);
    // In the drawn row the start is at x = 0 and the end at x = 4, which leaves x = 1 to 3 as the
    // road.
    for (int x = 1; x <= 3; ++x) {
        EXPECT_TRUE(At(x, 1).blueSquare) << x;
        EXPECT_FALSE(At(x, 1).isBad) << x;
    }
    EXPECT_TRUE(g->saveButton->interactable());
    // The 200 attempts come from the settings made in SetUp, so the text shows that the filled
    // board was tested with them.
    EXPECT_NE(g->resultsText->text.find("Attempts: 200"), std::string::npos);
}

}  // namespace

namespace {

// The designer shows the code of the board it made: the game reads the code back as the same
// board, a road drawn into the layout as open ground and water under it as water.
TEST_F(GeneratorTest, TheBoardsLevelCodeIsShownAndReadsBackAsTheBoard) {
    Open();
    ASSERT_FALSE(g->levelCode.empty()) << "the first board has its code at once";
    EXPECT_EQ(g->codeText->text, g->levelCode);
    Draw({
        "..K.E",
        "S=~GR",
    });
    // Testing the board must also bring its code up to date, on screen and in the log, for the
    // layout just drawn.
    g->TestButtonOnClick();
    EXPECT_EQ(g->codeText->text, g->levelCode);
    EXPECT_FALSE(LogLines("Level code: " + g->levelCode).empty());
    const puzzle::LevelCodeResult back = puzzle::DecodeLevelCode(g->levelCode);
    ASSERT_TRUE(back.grid) << back.error;
    using K = puzzle::Kind;
    // Cells run column by column from the bottom, two to a column: S and the open square above it
    // come first, then the road square and the one above it, both open. The third column is water
    // under the road, read as plain water, with the key above it.
    const std::vector<K> columns = {K::Start, K::Open,  K::Open, K::Open, K::Water,
                                    K::Key,   K::Green, K::Open, K::Red,  K::End};
    EXPECT_EQ(back.grid->width, 5);
    EXPECT_EQ(back.grid->cells, columns);
}

}  // namespace
