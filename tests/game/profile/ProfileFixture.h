// Test fixture for the player profile: an engine with a data folder and a preferences store, as
// the game sets them up, and a scene that brings the shared profile objects along.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "game/profile/GameDataControl.h"
#include "tests/game/GameHarness.h"
#include "tests/game/profile/SaveFiles.h"

namespace profiletest {

namespace fs = std::filesystem;

using gameharness::kFrame;

class ProfileTest : public gameharness::EngineHarness {
protected:
    // What the scene "Holder" (build index 0) builds; by default an owner of the player data,
    // as the game's scenes bring one.
    std::function<void()> holderContent = [] {
        engine::GameObject::Create("GameDataControl")->AddComponent<GameDataControl>();
    };
    int holderBuilds = 0;

    void SetUp() override {
        MakeTestFolder("profile", {"data", "config"});
        Boot();
    }
    void TearDown() override {
        Shutdown();
        RemoveTestFolder();
    }

    void Boot() {
        StartEngine(dir / "config" / "prefs.json", true);
        engine::Application::settings().persistentDataPath = (dir / "data").string();
        engine->RegisterScene("Holder", 0, [this] {
            ++holderBuilds;
            holderContent();
        });
    }
    void Shutdown() { StopEngine(); }
    // A new run of the app on the same data folder and preferences.
    void Restart() {
        Shutdown();
        Boot();
    }

    // Loads the scene "Holder" and runs the frame in which its objects start.
    void LoadHolder() { LoadScene("Holder"); }

    // A later start of the game: the first-run reset already happened.
    void NotFirstRun() { engine::PlayerPrefs::SetInt("firstTime", 20); }

    fs::path SaveFile() const { return dir / "data" / "redoVuroPlayerData2.dat"; }
    fs::path BackupFile() const { return engine::BackupPathFor(SaveFile()); }
    static void Write(const fs::path& file, const std::string& bytes) {
        std::string error;
        ASSERT_TRUE(engine::WriteFileAtomic(file, bytes, &error, false)) << error;
    }
    static std::string Read(const fs::path& file) { return savefiles::ReadFile(file.string()); }

    GameDataControl& Owner() {
        EXPECT_NE(GameDataControl::gdControl, nullptr);
        return *GameDataControl::gdControl;
    }
    int LiveOwners() const {
        return static_cast<int>(engine::FindObjectsOfType<GameDataControl>(true).size());
    }
};

}  // namespace profiletest
