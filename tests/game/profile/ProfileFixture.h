// Test fixture for the player profile: an engine with a data folder and a preferences store, as
// the game sets them up, and a scene that brings the shared profile objects along.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "game/profile/GameDataControl.h"
#include "tests/game/profile/SaveFiles.h"

namespace profiletest {

namespace fs = std::filesystem;

inline constexpr double kFrame = 1.0 / 60;

class ProfileTest : public ::testing::Test {
protected:
    fs::path dir;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::PrefsStore> prefs;
    // What the scene "Holder" (build index 0) builds; by default an owner of the player data,
    // as the game's scenes bring one.
    std::function<void()> holderContent = [] {
        engine::GameObject::Create("GameDataControl")->AddComponent<GameDataControl>();
    };
    int holderBuilds = 0;

    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("tg_profile_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        fs::create_directories(dir / "config");
        engine::Debug::ClearCaptured();
        Boot();
    }
    void TearDown() override {
        Shutdown();
        fs::remove_all(dir);
    }

    void Boot() {
        engine = std::make_unique<engine::Engine>();
        engine::Application::settings().persistentDataPath = (dir / "data").string();
        prefs = std::make_unique<engine::PrefsStore>(dir / "config" / "prefs.json");
        engine::PlayerPrefs::Use(prefs.get());
        engine->endOfFrameHooks.push_back([store = prefs.get()] { store->SaveIfChanged(); });
        engine->RegisterScene("Holder", 0, [this] {
            ++holderBuilds;
            holderContent();
        });
    }
    void Shutdown() {
        engine.reset();
        if (prefs) prefs->SaveIfChanged();
        engine::PlayerPrefs::Use(nullptr);
        prefs.reset();
    }
    // A new run of the app on the same data folder and preferences.
    void Restart() {
        Shutdown();
        Boot();
    }

    // Loads the scene "Holder" and runs the frame in which its objects start.
    void LoadHolder() {
        engine->RequestLoad("Holder");
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->RunFrame(kFrame);
    }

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

    static bool Logged(const std::string& line) { return engine::Debug::Contains(line); }
    static int CountLogged(const std::string& line) {
        int n = 0;
        for (const auto& e : engine::Debug::Captured()) n += e.text == line;
        return n;
    }
    // The first captured line that holds every one of the given pieces, or "".
    static std::string LoggedWith(std::initializer_list<std::string> pieces) {
        for (const auto& e : engine::Debug::Captured()) {
            bool all = true;
            for (const auto& p : pieces) all = all && e.text.find(p) != std::string::npos;
            if (all) return e.text;
        }
        return {};
    }
};

}  // namespace profiletest
