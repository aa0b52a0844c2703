// Test fixture for scene tests of the board: draws boards as text, boots the real "Game" scene
// headless and drives it with touches on named squares.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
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
#include "tests/game/GameHarness.h"

namespace testboard {

using gameharness::ImageFromRows;

class BoardTest : public gameharness::GameHarness {
protected:
    void SetUp() override {
        MakeTestFolder("board");
        StartGame(TestOptions());
    }
    void TearDown() override {
        StopGame();
        RemoveTestFolder();
    }

    // Builds the board scene from the rows with the selection given, then waits for the start
    // square's set-up.
    CreateBoard& Play(const std::vector<std::string>& rows, int scroll = 0, int block = 5,
                      int level = 3) {
        std::filesystem::path file = dir / "level.png";
        SaveLevel(file, rows);
        Run("level " + file.string());
        LoadBoard(scroll, block, level);
        Run("step 1.5");
        CreateBoard* board = engine::FindObjectOfType<CreateBoard>();
        EXPECT_NE(board, nullptr);
        return *board;
    }

    SquareMechanics& Sq(int x, int y) { return *Board().SquareAt(x, y); }
    void Tap(int x, int y) {
        Run("down " + std::to_string(x) + " " + std::to_string(y));
        Run("up");
    }
};

}  // namespace testboard
