// Test fixture for the shell and localisation: an engine with a preferences store, a recording
// mixer, the shipped content folder and two scenes whose content each test chooses.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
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
#include "tests/game/GameHarness.h"

namespace shelltest {

namespace fs = std::filesystem;
using gameharness::kFrame;

class ShellTest : public gameharness::EngineHarness {
protected:
    engine::NullMixer mixer;  // outlives the engine, whose sources stop their voices as they go
    // What both scenes build; "First" has build index 0, "Second" 1.
    std::function<void()> content = [] {};
    int builds = 0;

    void SetUp() override {
        MakeTestFolder("shell", {"data"});
        LocalisationSystem::Reset();
        engine::Application::settings().contentPath = TG_CONTENT_DIR;
        engine::Application::settings().persistentDataPath = (dir / "data").string();
        engine::Audio::SetMixer(&mixer);
        StartEngine(dir / "prefs.json", false);
        for (auto [name, index] : {std::pair{"First", 0}, std::pair{"Second", 1}}) {
            engine->RegisterScene(name, index, [this] {
                ++builds;
                content();
            });
        }
    }

    void TearDown() override {
        StopEngine();
        engine::Audio::SetMixer(nullptr);
        engine::Reachability::ForceOffline(false);
        engine::Reachability::SetProbe(nullptr);
        engine::Application::settings().openUrl = nullptr;
        engine::Application::settings().systemLanguage = "English";
        LocalisationSystem::Reset();
        RemoveTestFolder();
    }

    void Load(const std::string& scene = "First") { LoadScene(scene); }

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
};

}  // namespace shelltest
