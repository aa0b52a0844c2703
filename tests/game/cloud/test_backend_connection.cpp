// Which back end the game talks to: the settings file and the environment, a running service
// over HTTP, the embedded one on its own file, and the driver's switch between them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <thread>

#include "backend/HttpServer.h"
#include "tests/game/cloud/CloudFixture.h"

namespace {

using cloudtest::CloudTest;
namespace fs = std::filesystem;

using BackendConnection = CloudTest;

TEST_F(BackendConnection, TheAddressComesFromTheEnvironmentThenTheSettingsFile) {
    const fs::path folder = dir / "config";
    fs::create_directories(folder);
    // The folder is still empty here, so no settings file can supply an address and the embedded
    // back end is the default.
    EXPECT_EQ(BackendSettings::FromConfiguration(folder).kind, BackendSettings::Kind::kEmbedded);

    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the next line reads it.
    std::ofstream(folder / BackendSettings::kSettingsFileName)
        << R"({"address": "http://127.0.0.1:8470/", "titleId": "TG-7"})";
    BackendSettings s = BackendSettings::FromConfiguration(folder);
    EXPECT_EQ(s.kind, BackendSettings::Kind::kHttp);
    // The trailing slash of the configured address is dropped.
    EXPECT_EQ(s.address, "http://127.0.0.1:8470");
    EXPECT_EQ(s.titleId, "TG-7");

    ::setenv(BackendSettings::kEnvironmentAddress, "off", 1);
    // The file still names an HTTP address, so getting kOff shows that the environment is
    // consulted first.
    EXPECT_EQ(BackendSettings::FromConfiguration(folder).kind, BackendSettings::Kind::kOff);
    ::setenv(BackendSettings::kEnvironmentAddress, "ftp://example.com", 1);
    // Empties the captured log so that a matching warning can only come from the call that
    // follows.
    engine::Debug::ClearCaptured();
    // An unusable address in the environment gives the embedded back end; it does not fall through
    // to the HTTP address still in the file.
    EXPECT_EQ(BackendSettings::FromConfiguration(folder).kind, BackendSettings::Kind::kEmbedded);
    bool warned = false;
    for (const auto& e : engine::Debug::Captured())
        warned = warned || e.text.find("ftp://example.com") != std::string::npos;
    EXPECT_TRUE(warned);
    ::unsetenv(BackendSettings::kEnvironmentAddress);

    // Opening the stream truncates the old settings, leaving only malformed JSON, which must yield
    // the default kind.
    std::ofstream(folder / BackendSettings::kSettingsFileName) << "{not json";
    EXPECT_EQ(BackendSettings::FromConfiguration(folder).kind, BackendSettings::Kind::kEmbedded);
}

TEST_F(BackendConnection, TheGameTalksToARunningServiceOverHttpAndUploadsAsItQuits) {
    backend::HttpServer server(*service, 4);
    // Port 0 lets the system pick a free port, and Bind returns the one chosen, so parallel runs
    // do not collide.
    const int port = server.Bind("127.0.0.1", 0);
    // Run occupies this thread until Stop is called, which leaves the test thread free to drive
    // the game.
    std::thread serving([&server] { server.Run(); });
    options.backendTransport = nullptr;
    options.backendSettings =
        BackendSettings::ParseAddress("http://127.0.0.1:" + std::to_string(port), nullptr);

    Boot();
    LoadHolder();
    EXPECT_TRUE(Controller().loginStatus);
    // Logging in with the same device id directly must give the same player, which proves that the
    // game reached this service and not another back end.
    EXPECT_EQ(Controller().myID, LoginDevice(DeviceId()).playerId);
    EXPECT_EQ(Controller().Backend().titleId(), PlayFabControler::kDefaultTitleId);
    EXPECT_TRUE(Logged("No Tollgrove Game Data on Playfab"));

    Owner().AddCoins(40);
    // The next line reads the server without waiting, so the upload has to be complete by the time
    // DeliverQuit returns.
    engine->DeliverQuit();
    EXPECT_EQ(OnServer(DeviceId()), Owner().MakeLocalGameDataString());

    // The game goes down first, while the service can still answer. The thread must then be joined
    // before it and the server leave scope, as it holds a reference to the server and destroying a
    // joinable std::thread ends the process.
    Shutdown();
    server.Stop();
    serving.join();
}

TEST_F(BackendConnection, TheDriverSwitchesTheBackEndAndLogsInAgain) {
    options.backendTransport = nullptr;  // the settings decide
    Boot();
    // Switched off between the boot and the scene load, so the holder's first login is the one
    // that fails.
    MustRun("backend off");
    LoadHolder();
    EXPECT_TRUE(Logged("Login Mobile Failure"));
    EXPECT_EQ(DumpPlayer()["loginStatus"], false);
    EXPECT_EQ(DumpPlayer()["myID"], "");

    MustRun("backend embedded");
    MustRun("backend wait");
    EXPECT_TRUE(Logged("Congratulations, Login Mobile Success"));
    EXPECT_EQ(DumpPlayer()["loginStatus"], true);
    EXPECT_FALSE(DumpPlayer()["myID"].get<std::string>().empty());
    EXPECT_TRUE(fs::exists(DataFolder() / BackendSettings::kEmbeddedDatabaseName));
    EXPECT_EQ(Run("backend gopher://x"), engine::DriverResult::BadCommand);

    // The embedded back end keeps its accounts between runs.
    const std::string id = DumpPlayer()["myID"];
    Restart("A");
    LoadHolder();
    EXPECT_EQ(Controller().myID, id);
}

TEST_F(BackendConnection, AppCommandsReachEveryComponent) {
    Boot();
    LoadHolder();
    MustRun("app focus off");
    EXPECT_TRUE(Logged("Lost Focus"));
    MustRun("app pause");
    // The upload on pausing is answered later, so its log line can be checked only after this
    // wait.
    MustRun("backend wait");
    EXPECT_TRUE(Logged("Pause"));
    EXPECT_TRUE(Logged("Player GameData Updated on Playfabs"));
    MustRun("app quit");
    EXPECT_TRUE(Logged("Quit"));
    EXPECT_TRUE(engine->quitRequested());
    EXPECT_EQ(Run("app sleep"), engine::DriverResult::BadCommand);
}

TEST_F(BackendConnection, GamedataCommandsInstallAndShowTheString) {
    Boot();
    LoadHolder();
    GameDataValues v = cloudtest::FreshValues(50);
    v.coinsEarned = 321;
    MustRun("gamedata load " + WriteGameDataString(v));
    EXPECT_EQ(Owner().coinsEarned, 321);
    // Drops the output of earlier commands, since the parse below needs the stream to hold the
    // dump's JSON alone.
    out.str("");
    MustRun("dump gamedata");
    EXPECT_EQ(cloudtest::json::parse(out.str())["gameData"], Owner().MakeLocalGameDataString());
    // A malformed string is reported as a failed expectation, not as a bad command, and must leave
    // the 321 coins loaded above untouched.
    EXPECT_EQ(Run("gamedata load 1x2x3x"), engine::DriverResult::ExpectationFailed);
    EXPECT_EQ(Owner().coinsEarned, 321);
}

}  // namespace
