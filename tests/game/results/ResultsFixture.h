// Test fixture for the results screen: the real "Game" scene headless over a content folder of
// the test's own campaign and daily levels, a scripted advert service, recorded achievements,
// and a switch for the network.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullMixer.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/net/Reachability.h"
#include "engine/platform/headless/ScriptDriver.h"
#include "engine/render/Image.h"
#include "engine/services/Achievements.h"
#include "engine/services/Adverts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/app/GameApp.h"
#include "game/board/CreateBoard.h"
#include "game/board/LevelManager.h"
#include "game/board/SquareMechanics.h"
#include "game/common/SoundManager.h"
#include "game/content/GameSceneContent.h"
#include "game/profile/GameDataControl.h"
#include "game/profile/PlayerData.h"
#include "game/rewards/CoinTotal.h"
#include "game/scenes/GameSceneInterface.h"
#include "game/scenes/ResultsDriver.h"
#include "tests/game/GameHarness.h"

namespace resultstest {

namespace fs = std::filesystem;

// A straight road of `n` squares along row 0, as the driver's drag wants it.
inline std::string Straight(int n) {
    std::string path;
    for (int x = 0; x < n; ++x) path += (x ? " " : "") + std::to_string(x) + ",0";
    return path;
}

class ResultsTest : public gameharness::GameHarness {
protected:
    fs::path content;
    engine::RecordingAchievements achievements;
    engine::NullMixer mixer;
    bool online = true;

    void SetUp() override {
        MakeTestFolder("results");
        content = dir / "content";
        fs::create_directories(content / "levels");
        // Everything shipped except the levels, which each test writes for itself.
        for (const auto& entry : fs::directory_iterator(TG_CONTENT_DIR))
            if (entry.path().filename() != "levels")
                fs::create_directory_symlink(entry.path(), content / entry.path().filename());
        fs::create_symlink(fs::path(TG_CONTENT_DIR) / "levels" / "palette.csv",
                           content / "levels" / "palette.csv");
        WriteLevel(1, 1, {"S.E"});

        GameOptions options = TestOptions();
        options.contentDir = content;
        StartGame(options);
        AddResultsDriverCommands(*driver);
        engine::Achievements::Use(&achievements);
        engine::Audio::SetMixer(&mixer);
        engine::Reachability::SetProbe([this] { return online; });
    }

    void TearDown() override {
        StopGame();
        engine::Reachability::SetProbe(nullptr);
        engine::Achievements::Use(nullptr);
        engine::Audio::SetMixer(nullptr);
        RemoveTestFolder();
    }

    static std::string Numbered(const char* pattern, int n) {
        char name[64];
        std::snprintf(name, sizeof name, pattern, n);
        return name;
    }
    static void Save(const fs::path& file, const std::vector<std::string>& rows) {
        SaveLevel(file, rows);
    }
    // The catalogue stops at the first missing file, so the levels before are filled too.
    void WriteLevel(int block, int level, const std::vector<std::string>& rows) {
        fs::path folder = content / "levels" / "campaign" / Numbered("block_%02d", block);
        for (int l = 1; l < level; ++l)
            if (!fs::exists(folder / Numbered("level_%02d.png", l)))
                Save(folder / Numbered("level_%02d.png", l), {"S.E"});
        Save(folder / Numbered("level_%02d.png", level), rows);
    }
    void WriteDailyHard(int index, const std::vector<std::string>& rows) {
        fs::path folder = content / "levels" / "daily_hard";
        for (int i = 0; i < index; ++i)
            if (!fs::exists(folder / Numbered("%04d.png", i)))
                Save(folder / Numbered("%04d.png", i), {"S.E"});
        Save(folder / Numbered("%04d.png", index), rows);
    }

    // The first load of the board scene makes the player data (a first run writes and reloads).
    GameDataControl& Data() {
        if (!GameDataControl::gdControl) {
            Run("select 0 1 1");
            Run("scene Game");
            Step(0.2);
        }
        return *GameDataControl::gdControl;
    }

    // Loads the board with the selection and waits for the start square.
    CreateBoard& Open(int scroll, int block, int level) {
        Data();
        LoadBoard(scroll, block, level);
        Step(1.5);
        return Board();
    }

    // Forgets the log, draws the road (none: it is drawn already) and runs frame by frame
    // until the results pop-up drops down.
    void WinAndWaitForResults(const std::string& road) {
        engine::Debug::ClearCaptured();
        if (!road.empty()) {
            Run("drag " + road);
            EXPECT_TRUE(Logged("Excellent, you made it to the end!") ||
                        Logged("Excellent, you retrieved the coin!"))
                << "the road should win";
        }
        for (int frame = 0; frame < 600 && !Logged("Results Menu Drops Down!"); ++frame)
            Run("frames 1");
        ASSERT_TRUE(Logged("Results Menu Drops Down!"));
    }

    engine::GameObject* Find(const std::string& name) { return engine::FindGameObject(name, true); }
    engine::Button* ButtonNamed(const std::string& name) {
        engine::GameObject* o = Find(name);
        return o ? o->GetComponent<engine::Button>() : nullptr;
    }
    bool Shown(const std::string& name) {
        engine::GameObject* o = Find(name);
        return o && o->activeInHierarchy();
    }
    // Enabled for touches: interactable, and its picture takes them.
    bool Usable(const std::string& name) {
        engine::Button* b = ButtonNamed(name);
        auto* image = b ? b->GetComponent<engine::UIImage>() : nullptr;
        return b && b->IsInteractable() && image && image->raycastTarget;
    }
    std::string Label(const std::string& name) {
        engine::GameObject* o = Find(name);
        auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<no label>";
    }
    int CountObjects(const std::string& name) {
        int n = 0;
        engine::Engine::Get().VisitAllObjects([&](engine::GameObject& o) { n += o.name == name; });
        return n;
    }
    // The record as it is in the save file now.
    PlayerData SavedRecord() {
        std::ifstream in(GameDataControl::SaveFilePath(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        auto record = FromNrbf(bytes, &error);
        EXPECT_TRUE(record) << error;
        return record ? *record : PlayerData{};
    }
    engine::ScriptedAdverts& Ads() { return DriverAdverts(); }

    // Gives the scene's sound player these sounds (each a silent clip of its name) in front of
    // any it has, so that the mixer's record shows when each was played.
    void RecordSounds(const std::vector<std::string>& names) {
        ASSERT_NE(SoundManager::instance, nullptr);
        SoundManager& player = *SoundManager::instance;
        std::vector<Sound> recorded;
        for (const std::string& name : names) {
            Sound s;
            s.name = name;
            s.clip = engine::AudioClip::Create(name, 1000, std::vector<float>(50, 0.0f));
            auto* source = player.gameObject()->AddComponent<engine::AudioSource>();
            source->playOnAwake = false;
            source->clip = s.clip;
            s.source = source;
            recorded.push_back(s);
        }
        player.sounds.insert(player.sounds.begin(), recorded.begin(), recorded.end());
        mixer.ClearPlays();
    }
    std::vector<double> PlayTimes(const std::string& name) {
        std::vector<double> times;
        for (const auto& p : mixer.plays())
            if (p.clipName == name) times.push_back(p.time);
        return times;
    }
};

}  // namespace resultstest
