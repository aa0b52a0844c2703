// Test fixture for scene tests of the board: draws boards as text, boots the real "Game" scene
// headless and drives it with touches on named squares.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/platform/headless/ScriptDriver.h"
#include "engine/render/Image.h"
#include "game/app/GameApp.h"
#include "game/board/CreateBoard.h"
#include "game/board/LevelManager.h"
#include "game/board/SquareMechanics.h"
#include "game/content/GameSceneContent.h"
#include "game/profile/GameDataControl.h"
#include "puzzle/Palette.h"

namespace testboard {

// Rows from the top of the board down. S start, E end, . open, w water, g green, r red, k key,
// b blank, 1-4 open ground hiding that secret, ? a colour the palette lacks.
inline engine::Image ImageFromRows(const std::vector<std::string>& rows) {
    auto load = puzzle::Palette::FromFile(std::string(TG_CONTENT_DIR) + "/levels/palette.csv");
    EXPECT_TRUE(load.palette) << load.error;
    const int h = static_cast<int>(rows.size());
    const int w = static_cast<int>(rows.front().size());
    engine::Image image(w, h);
    for (int row = 0; row < h; ++row) {
        for (int x = 0; x < w; ++x) {
            using K = puzzle::Kind;
            char c = rows[row][x];
            K kind = c == 'S'   ? K::Start
                     : c == 'E' ? K::End
                     : c == 'w' ? K::Water
                     : c == 'g' ? K::Green
                     : c == 'r' ? K::Red
                     : c == 'k' ? K::Key
                     : c == 'b' ? K::Blank
                     : c == '1' ? K::Secret1
                     : c == '2' ? K::Secret2
                     : c == '3' ? K::Secret3
                     : c == '4' ? K::Secret4
                                : K::Open;
            puzzle::Rgba col = load.palette->ColorOf(kind);
            if (c == '?') col = {1, 2, 3, 255};
            image.SetPixel(x, h - 1 - row, {col.r, col.g, col.b, col.a});
        }
    }
    return image;
}

class BoardTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<GameApp> app;
    std::ostringstream out, err;
    std::unique_ptr<engine::ScriptDriver> driver;

    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("tg_board_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::Debug::ClearCaptured();
        engine = std::make_unique<engine::Engine>();
        GameOptions options;
        options.dataDir = dir / "data";
        options.seed = 7;
        options.contentDir = TG_CONTENT_DIR;
        app = std::make_unique<GameApp>(*engine, options);
        driver = std::make_unique<engine::ScriptDriver>(*engine, out, err);
        app->AddDriverCommands(*driver);
    }
    void TearDown() override {
        driver.reset();
        app.reset();
        engine.reset();
        std::filesystem::remove_all(dir);
    }

    // Builds the board scene from the rows with the selection given, then waits for the start
    // square's set-up.
    CreateBoard& Play(const std::vector<std::string>& rows, int scroll = 0, int block = 5,
                      int level = 3) {
        std::filesystem::path file = dir / "level.png";
        std::string error;
        EXPECT_TRUE(engine::SavePng(ImageFromRows(rows), file, &error)) << error;
        Run("level " + file.string());
        Run("select " + std::to_string(scroll) + " " + std::to_string(block) + " " +
            std::to_string(level));
        Run("scene Game");
        Run("step 1.5");
        CreateBoard* board = engine::FindObjectOfType<CreateBoard>();
        EXPECT_NE(board, nullptr);
        return *board;
    }

    void Run(const std::string& line) {
        ASSERT_EQ(driver->RunLine(line, 1), engine::DriverResult::Ok) << line << "\n" << err.str();
    }

    CreateBoard& Board() { return *engine::FindObjectOfType<CreateBoard>(); }
    SquareMechanics& Sq(int x, int y) { return *Board().SquareAt(x, y); }
    std::vector<std::string> Road() {
        std::vector<std::string> names;
        for (auto& h : Board().historyListOfSquares) names.push_back(h->name());
        return names;
    }
    // A drag through squares given as "x,y" words.
    void Drag(const std::string& points) { Run("drag " + points); }
    void Tap(int x, int y) {
        Run("down " + std::to_string(x) + " " + std::to_string(y));
        Run("up");
    }
    bool Logged(const std::string& line) { return engine::Debug::Contains(line); }
    int CountLogged(const std::string& line) {
        int n = 0;
        for (const auto& e : engine::Debug::Captured()) n += e.text == line;
        return n;
    }
};

}  // namespace testboard
