// Test fixture for the cloud and accounts: devices with their own data folders and preferences
// that run the profile's shared objects (and, when asked, the profile menu) against one real
// back-end service in this process, and helpers that act on that service as another client.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "apps/common/EmbeddedBackend.h"
#include "backend/Clock.h"
#include "backend/Database.h"
#include "backend/Service.h"
#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/net/Reachability.h"
#include "engine/platform/headless/ScriptDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/common/BackendClient.h"
#include "game/common/GameOptions.h"
#include "game/localisation/LocalisationSystem.h"
#include "game/profile/DeviceIdentifier.h"
#include "game/profile/GameDataControl.h"
#include "game/profile/GameDataString.h"
#include "game/profile/PlayFabControler.h"
#include "game/profile/PlayTimerMechanics.h"
#include "game/profile/PlayerData.h"
#include "game/profile/ProfileConfirmation.h"
#include "game/profile/ProfileDriver.h"
#include "game/scenes/CloudDriver.h"
#include "game/scenes/ProfileInterface.h"
#include "game/themes/ThemeCatalogue.h"
#include "game/themes/ThemeManager.h"
#include "tests/game/GameHarness.h"

namespace cloudtest {

namespace fs = std::filesystem;
using nlohmann::json;

using gameharness::kFrame;

inline std::string ReadFileOrEmpty(const fs::path& file) {
    return engine::ReadFileBytes(file).value_or("");
}

// The values of a fresh record, as GameDataValues, for building strings to put on the server.
inline GameDataValues FreshValues(int timePlayed = 0) {
    const PlayerData d = PlayerData::Initial();
    GameDataValues v;
    v.coinsEarned = d.coinsEarned;
    v.coinsSpent = d.coinsSpent;
    v.coinsTotal = d.coinsTotal;
    v.profile_puzzlesSolved = d.profile_puzzlesSolved;
    v.timePlayed = timePlayed;
    v.blocksUnlocked = d.blocksUnlocked;
    v.all_level_results = d.all_level_results;
    v.blockSecretsUnlocked = d.blockSecretsUnlocked;
    v.extraBlock1Unlocked = d.extraBlock1Unlocked;
    v.extra_level_block_1_results = d.extra_level_block_1_results;
    v.themes = d.themes;
    return v;
}

class CloudTest : public gameharness::EngineHarness {
protected:
    backend::ManualClock clock;
    std::unique_ptr<backend::Service> service;
    // What the devices run with: the test's own service, in place of the configured back end.
    GameOptions options;
    std::string device = "A";  // the device now running: its folder is dir/device-A
    bool withProfileMenu = false;
    int holderBuilds = 0;
    std::ostringstream out, err;
    std::unique_ptr<engine::ScriptDriver> driver;

    void SetUp() override {
        MakeTestFolder("cloud");
        // The developer's keyring stays out of the tests.
        ::setenv("TOLLGROVE_CREDENTIAL_STORE", "file", 1);
        ::unsetenv("TOLLGROVE_BACKEND");
        engine::Reachability::ForceOffline(false);
        backend::ServiceConfig config;
        config.passwordCost = backend::PasswordCost::Minimum();
        config.log = [](const std::string&) {};
        service = std::make_unique<backend::Service>(
            backend::OpenDatabase("sqlite:" + (dir / "server.db").string(), {}), clock, config);
        options.embeddedBackend = apps::EmbeddedSqliteBackend();
        options.backendTransport = [this](engine::MainThreadQueue& queue) {
            return apps::MakeServiceTransport(*service, queue);
        };
    }
    void TearDown() override {
        Shutdown();
        engine::Reachability::ForceOffline(false);
        service.reset();
        RemoveTestFolder();
    }

    fs::path DeviceFolder(const std::string& name) const { return dir / ("device-" + name); }
    fs::path DataFolder() const { return DeviceFolder(device) / "data"; }
    fs::path SaveFile() const { return DataFolder() / "redoVuroPlayerData2.dat"; }
    std::string DeviceId() const { return "test-device-" + device; }

    // A run of the game on `name`'s folders; nothing is loaded until LoadHolder.
    void Boot(const std::string& name = "A") {
        device = name;
        fs::create_directories(DataFolder());
        fs::create_directories(DeviceFolder(device) / "config");
        std::string error;
        if (!fs::exists(DataFolder() / kDeviceIdFileName))
            engine::WriteFileAtomic(DataFolder() / kDeviceIdFileName, DeviceId(), &error, false);
        StartEngine(DeviceFolder(device) / "config" / "prefs.json", true);
        engine::Application::settings().persistentDataPath = DataFolder().string();
        engine::Application::settings().deviceUniqueIdentifier.clear();
        engine::Application::settings().contentPath = TG_CONTENT_DIR;
        LocalisationSystem::Reset();
        ProfileConfirmation::Reset();
        GameOptions::Use(&options);
        engine->RegisterScene("Holder", 0, [this] {
            ++holderBuilds;
            BuildHolder();
        });
        driver = std::make_unique<engine::ScriptDriver>(*engine, out, err);
        AddCloudDriverCommands(*driver);
        AddProfileDriverCommands(*driver);
    }
    void Shutdown() {
        driver.reset();
        StopEngine();
        GameOptions::Use(nullptr);
    }
    // The next run of the app on the same device, or the first run on another.
    void Restart(const std::string& name) {
        Shutdown();
        Boot(name);
    }

    void BuildHolder() {
        using engine::GameObject;
        GameObject::Create("GameDataControl")->AddComponent<GameDataControl>();
        FillThemeCatalogue(*GameObject::Create("ThemeManager")->AddComponent<ThemeManager>());
        profile_interface::AddProfileSharedInstances();
        if (!withProfileMenu) return;
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::RectTransform::Of(*canvas);
        GameObject* topBar = GameObject::Create("TopBar", &canvas->transform());
        GameObject* layer = GameObject::Create("DropDownLayer", &canvas->transform());
        GameObject* page = GameObject::Create("ProfilePage", &canvas->transform());
        for (GameObject* o : {topBar, layer, page}) engine::RectTransform::Of(*o);
        profile_interface::BuildProfileInterface(*topBar, *layer, *page);
    }

    // Loads the scene and waits for the start-up login and whatever it asked of the back end.
    void LoadHolder() {
        LoadScene("Holder");
        WaitForBackend();
    }
    // Runs frames until every call has been answered (the service works on its own thread).
    // A frame runs only when an answer waits to be delivered, so game time moves by a few
    // frames however long the service takes: the time played compared in a sync stays put.
    void WaitForBackend() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (PlayFabControler::PFC && PlayFabControler::PFC->Backend().InFlight() > 0) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the back end did not answer";
            if (engine->mainThread().Pending() == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            Frames(1);
        }
        Frames(2);
    }

    // A later start of the game whose save file holds `data`.
    void WriteSave(const PlayerData& data) {
        engine::PlayerPrefs::SetInt("firstTime", 20);
        std::string error;
        ASSERT_TRUE(engine::WriteFileAtomic(SaveFile(), ToNrbf(data), &error, false)) << error;
    }

    // One driver line; its result, with what it said on failure in `err`.
    engine::DriverResult Run(const std::string& line) { return driver->RunLine(line, 1); }
    void MustRun(const std::string& line) {
        ASSERT_EQ(Run(line), engine::DriverResult::Ok) << line << "\n" << err.str();
    }
    json DumpPlayer() {
        out.str("");
        MustRun("dump player");
        return json::parse(out.str());
    }

    GameDataControl& Owner() { return *GameDataControl::gdControl; }
    PlayFabControler& Controller() { return *PlayFabControler::PFC; }

    // ---- the service, reached as another client ----

    backend::Response Call(const std::string& method, const std::string& path,
                           const std::string& token = "", const json& body = nullptr) {
        backend::Request request;
        request.method = method;
        request.path = path;
        if (!token.empty()) request.headers["authorization"] = "Bearer " + token;
        if (!body.is_null()) request.body = body.dump();
        return service->Handle(request);
    }
    struct Session {
        std::string playerId, token;
    };
    Session LoginDevice(const std::string& deviceId) {
        const backend::Response r = Call("POST", "/v1/login/device", "", {{"deviceId", deviceId}});
        EXPECT_EQ(r.status, 200) << r.body;
        return {r.Json().value("playerId", ""), r.Json().value("sessionToken", "")};
    }
    // Puts a game-data string on the account of a device, as an upload from elsewhere would.
    void PutOnServer(const std::string& deviceId, const std::string& gameData) {
        const Session s = LoginDevice(deviceId);
        json body = {{"TG_GameData", gameData}};
        for (const char* stat :
             {"Coins_Earned", "Coins_Spent", "Coins_Total", "Flowers", "Free_Coins", "Hints_Used",
              "Puzzles_Solved", "Time_Played", "Wheel_Spins", "Themes_Owned"})
            body[stat] = 0;
        const backend::Response r =
            Call("POST", "/v1/functions/UpdatePlayerGameDataAndStats", s.token, body);
        ASSERT_EQ(r.status, 200) << r.body;
    }
    // What the server keeps under "TG_GameData" for a device's account ("" when nothing).
    std::string OnServer(const std::string& deviceId) {
        const Session s = LoginDevice(deviceId);
        const json data = Call("GET", "/v1/players/" + s.playerId + "/data", s.token).Json();
        if (!data["data"].contains("TG_GameData")) return "";
        return data["data"]["TG_GameData"]["value"].get<std::string>();
    }
    json StatisticsOnServer(const std::string& deviceId) {
        const Session s = LoginDevice(deviceId);
        return Call("GET", "/v1/players/" + s.playerId + "/statistics", s.token)
            .Json()["statistics"];
    }
};

}  // namespace cloudtest
