// Test fixture for the shell and localisation: an engine with a preferences store, a recording
// mixer, the shipped content folder and two scenes whose content each test chooses.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/NullMixer.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/net/Reachability.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/localisation/LocalisationSystem.h"

namespace shelltest {

namespace fs = std::filesystem;

inline constexpr double kFrame = 1.0 / 60;

class ShellTest : public ::testing::Test {
protected:
    fs::path dir;
    engine::NullMixer mixer;  // outlives the engine, whose sources stop their voices as they go
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::PrefsStore> prefs;
    // What both scenes build; "First" has build index 0, "Second" 1.
    std::function<void()> content = [] {};
    int builds = 0;

    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("tg_shell_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        engine::Debug::ClearCaptured();
        LocalisationSystem::Reset();
        engine::Application::settings().contentPath = TG_CONTENT_DIR;
        engine::Application::settings().persistentDataPath = (dir / "data").string();
        engine::Audio::SetMixer(&mixer);
        engine = std::make_unique<engine::Engine>();
        prefs = std::make_unique<engine::PrefsStore>(dir / "prefs.json");
        engine::PlayerPrefs::Use(prefs.get());
        for (auto [name, index] : {std::pair{"First", 0}, std::pair{"Second", 1}}) {
            engine->RegisterScene(name, index, [this] {
                ++builds;
                content();
            });
        }
    }

    void TearDown() override {
        engine.reset();
        engine::PlayerPrefs::Use(nullptr);
        engine::Audio::SetMixer(nullptr);
        engine::Reachability::ForceOffline(false);
        engine::Reachability::SetProbe(nullptr);
        engine::Application::settings().openUrl = nullptr;
        engine::Application::settings().systemLanguage = "English";
        LocalisationSystem::Reset();
        fs::remove_all(dir);
    }

    void Load(const std::string& scene = "First") {
        engine->RequestLoad(scene);
        Frames(2);  // the load at the end of the first frame, Start in the second
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->RunFrame(kFrame);
    }
    void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }

    // A canvas with an event system, as the menu and board scenes have.
    static engine::GameObject& MakeCanvas() {
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::RectTransform::Of(*canvas);
        return *canvas;
    }

    int Plays(const std::string& clip) const { return mixer.CountPlays(clip); }
    int Playing(const std::string& clip) const {
        int n = 0;
        for (const auto& name : mixer.PlayingClipNames()) n += name == clip;
        return n;
    }
    static bool Logged(const std::string& line) { return engine::Debug::Contains(line); }
    static bool LoggedWarning(const std::string& line) {
        for (const auto& e : engine::Debug::Captured())
            if (e.text == line && e.level == engine::LogLevel::Warning) return true;
        return false;
    }
};

}  // namespace shelltest
