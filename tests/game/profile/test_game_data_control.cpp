// Tests of the player data owner: first run, start-up load, the shared instance, the reference
// files through the game, saving, the counting helpers and the diagnostics.
#include <gtest/gtest.h>

#include "game/profile/GameDataControl.h"
#include "tests/game/profile/ProfileFixture.h"
#include "tests/game/profile/SaveFiles.h"

namespace {

using namespace profiletest;
using namespace savefiles;
using engine::PlayerPrefs;

using GameData = ProfileTest;

// Order of events on a first launch: the owner finds no "firstTime" mark, writes the initial
// record, loads it back once, and then leaves out the load that a normal start would do.
TEST_F(GameData, FirstLaunchWritesTheResetFileAndSkipsTheStartUpLoad) {
    LoadHolder();
    // Comparing inside EXPECT_TRUE keeps a failure from printing the binary contents of both
    // files.
    EXPECT_TRUE(Read(SaveFile()) == ReadFixture("fresh.dat"));
    // The mark that makes later runs skip the reset; NotFirstRun sets the same value by hand.
    EXPECT_EQ(PlayerPrefs::GetInt("firstTime"), 20);
    EXPECT_TRUE(Logged("First Time Opening Game!"));
    EXPECT_TRUE(Logged("Reset Player Data in Local File"));
    EXPECT_EQ(CountLogged("Loaded Player Data from Local File"), 1) << "only the reset's own load";
    EXPECT_TRUE(Owner().resetLoaded);
    EXPECT_EQ(Owner().ToPlayerData(), PlayerData::Initial());
    // The owner has left the scene that built it, so loading another scene does not destroy it.
    EXPECT_EQ(Owner().gameObject()->scene(), &engine->persistentScene());
    EXPECT_TRUE(Logged((dir / "data").string())) << "the owner logs the data folder at start";
    EXPECT_EQ(holderBuilds, 1);

    // The next run loads the file it finds, and resets nothing.
    Owner().AddCoins(5);
    // AddCoins changes memory only. Without this save the next run would find 0 coins, not 5.
    ASSERT_TRUE(Owner().SavePlayerData());
    Restart();
    engine::Debug::ClearCaptured();
    LoadHolder();
    EXPECT_FALSE(Logged("First Time Opening Game!"));
    EXPECT_FALSE(Logged("Reset Player Data in Local File"));
    EXPECT_EQ(CountLogged("Loaded Player Data from Local File"), 1);
    EXPECT_FALSE(Owner().resetLoaded);
    EXPECT_EQ(Owner().coinsTotal, 5);
}

TEST_F(GameData, FirstRunKeepsASaveItFindsBeforeTheReset) {
    // The preferences are gone but the save of earlier runs is still there.
    const std::string played = ReadFixture("played.dat");
    // The save must be in place before the scene loads, because the owner looks for it as it
    // starts.
    Write(SaveFile(), played);
    LoadHolder();
    EXPECT_TRUE(Logged("First Time Opening Game!"));
    EXPECT_EQ(Owner().ToPlayerData(), PlayerData::Initial());
    EXPECT_TRUE(Read(SaveFile()) == ReadFixture("fresh.dat"));
    // The operator += on a path appends plain text, so the kept copy is a sibling with a longer
    // name. The operator / would look for a file inside the save file.
    fs::path kept = SaveFile();
    kept += ".before-first-run";
    EXPECT_TRUE(Read(kept) == played);
    EXPECT_NE(LoggedWith({"was there before the first run", "kept as"}), "");
}

TEST_F(GameData, DeletedFileIsRecreatedAndTheSceneReloaded) {
    // The mark is set but no file exists, which is the state after a player deletes the save.
    NotFirstRun();
    LoadHolder();
    EXPECT_TRUE(Logged("No Player Data found re-creating Player Data"));
    EXPECT_TRUE(Read(SaveFile()) == ReadFixture("fresh.dat"));
    EXPECT_EQ(Owner().ToPlayerData(), PlayerData::Initial());
    EXPECT_FALSE(Logged("First Time Opening Game!"));
    // Extra frames give a second, unwanted reload the time to happen. The count of 2 is the first
    // build plus a single reload.
    Frames(5);
    EXPECT_EQ(holderBuilds, 2) << "reloaded once, and the reload found the file";
    // The reloaded scene builds an owner of its own, and still only one is left alive.
    EXPECT_EQ(LiveOwners(), 1);
}

TEST_F(GameData, ReferenceFilesLoadWithTheValuesTheirWriterSaw) {
    for (const Reference& r : kReferences) {
        SCOPED_TRACE(r.file);
        const bool old = std::string(r.file) == "old13.dat";
        // Each reference file starts from an empty folder, so a save or backup of the previous
        // round cannot satisfy a check of this one.
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "data");
        Restart();
        engine::Debug::ClearCaptured();
        const std::string bytes = ReadFixture(r.file);
        Write(SaveFile(), bytes);
        NotFirstRun();
        LoadHolder();

        Fields expected = ParseExpected(ReadFixture(r.expected));
        // For this file the owner adds the themes list itself: 20 entries, with theme 0 equipped
        // and the rest not owned.
        if (old) expected["themes"] = "2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";
        EXPECT_EQ(Describe(Owner().ToPlayerData()), expected);
        // The second argument is the flag itself, so the message must appear for old13.dat and
        // must be absent for the other two.
        EXPECT_EQ(Logged("No Cosmetic Data, Adding Cosmetic Data"), old);
        EXPECT_TRUE(Logged("Loaded Player Data from Local File"));

        std::string error;
        // The file is parsed again from disk, so this checks what was saved and not just what the
        // owner holds in memory.
        std::optional<PlayerData> onDisk = FromNrbf(Read(SaveFile()), &error);
        ASSERT_TRUE(onDisk) << error;
        EXPECT_EQ(Describe(*onDisk), expected) << "the upgrade is saved back";
        if (old) {
            EXPECT_TRUE(Read(BackupFile()) == bytes) << "the old file is kept as backup";
        }

        // Loaded and saved unchanged, a file keeps its bytes.
        const std::string loaded = Read(SaveFile());
        // Saving twice must not drift. The old file was already rewritten by its upgrade, so it is
        // compared with the upgraded bytes only; the other two must still equal the reference
        // file.
        ASSERT_TRUE(Owner().SavePlayerData());
        EXPECT_TRUE(Read(SaveFile()) == loaded);
        if (!old) {
            EXPECT_TRUE(Read(SaveFile()) == bytes);
        }
    }
}

TEST_F(GameData, ValuesChangedInPlayLoadBackEqualInTheNextRun) {
    Write(SaveFile(), ReadFixture("played.dat"));
    NotFirstRun();
    LoadHolder();
    GameDataControl& gd = Owner();
    gd.AddCoins(75);
    // Spending is booked the way a buy does it: spent goes up and the bank goes down by the same
    // amount.
    gd.coinsSpent += 10;
    gd.coinsTotal -= 10;
    // The last of the 21 entries, so a list cut short on the way to disk would show.
    gd.blocksUnlocked[20] = 1;
    gd.all_level_results[4][7] = 1;
    *gd.SecretsOfBlock(5) = {1, 0, 0, 1, 2, 0, 0, 11};
    gd.hardUnlocked = false;
    gd.daily_level_results.assign(10, 0);
    gd.daily_easyLevel_Indexes = {5, 6, 7, 8, 9};
    gd.extra_level_block_1_results[3] = 1;
    gd.AddPuzzleSolved();
    gd.themes = {1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2};
    // The snapshot is taken before the restart destroys this owner; gd must not be used after
    // that.
    const PlayerData saved = gd.ToPlayerData();
    ASSERT_TRUE(gd.SavePlayerData());
    EXPECT_TRUE(Logged("Saved Player Data To Local File"));
    EXPECT_TRUE(Read(BackupFile()) == ReadFixture("played.dat")) << "the previous save is kept";

    Restart();
    LoadHolder();
    EXPECT_EQ(Owner().ToPlayerData(), saved);
    // The reference file holds 1234 earned coins. Only AddCoins raises this figure; the 10 coins
    // spent above do not lower it.
    EXPECT_EQ(Owner().coinsEarned, 1234 + 75);
    EXPECT_EQ(Owner().profile_puzzlesSolved, 15);
}

// A save written by .NET whose lists are not the table's lengths (a block's results empty, another
// block's 37 long, the open blocks short) is readable: the player keeps the profile, the file is
// mended and saved, and the file as read is kept beside it.
TEST_F(GameData, ASaveWithListsOfOtherLengthsIsMendedAndSavedNotReplaced) {
    std::string error;
    // Starts from a real save, so everything but the lists changed below is valid.
    PlayerData odd = *FromNrbf(ReadFixture("played.dat"), &error);
    odd.coinsEarned = odd.coinsTotal = 1000003;
    odd.all_level_results[4].clear();
    odd.all_level_results[5].assign(37, 1);
    odd.blocksUnlocked.resize(12);
    // ToNrbf writes the lists at the lengths they have. SavePlayerData could not make this file,
    // since it refuses wrong lengths.
    const std::string bytes = ToNrbf(odd);
    Write(SaveFile(), bytes);
    NotFirstRun();
    LoadHolder();

    GameDataControl& gd = Owner();
    EXPECT_EQ(gd.coinsTotal, 1000003);
    // A list that already has the right length is left alone. Block index 0 has 10 levels where
    // indices 4 and 5 have 20.
    EXPECT_EQ(gd.all_level_results[0], std::vector<int>(10, 1)) << "the results are the player's";
    // Missing entries are filled with 0, and surplus ones are cut from the end, so 20 of the 37
    // ones remain.
    EXPECT_EQ(gd.all_level_results[4], std::vector<int>(20, 0));
    EXPECT_EQ(gd.all_level_results[5], std::vector<int>(20, 1));
    ASSERT_EQ(gd.blocksUnlocked.size(), 21u);
    // Index 8 lies within the 12 entries the file had and keeps its value; index 20 lies in the
    // part that was filled up.
    EXPECT_EQ(gd.blocksUnlocked[8], 1);
    EXPECT_EQ(gd.blocksUnlocked[20], 0);
    EXPECT_FALSE(Logged("No Player Data found re-creating Player Data"));
    // All the repairs are reported in a single log line, so every piece is searched for in the
    // same text.
    const std::string line = LoggedWith({"has lists of other lengths", "mended"});
    for (const char* piece : {"all_level_results[4] had 0 entries, filled up to 20",
                              "all_level_results[5] had 37 entries, cut to 20",
                              "blocksUnlocked had 12 entries, filled up to 21",
                              "saved the mended record", ".before-mend"})
        EXPECT_NE(line.find(piece), std::string::npos) << piece << " in: " << line;

    fs::path kept = SaveFile();
    kept += ".before-mend";
    EXPECT_TRUE(Read(kept) == bytes) << "the file as read is kept";
    std::vector<std::string> mended;
    // The third argument collects the repairs made while reading. An empty list means the file
    // needed none.
    std::optional<PlayerData> onDisk = FromNrbf(Read(SaveFile()), &error, &mended);
    ASSERT_TRUE(onDisk) << error;
    EXPECT_TRUE(mended.empty()) << "the saved record has the table's lengths";
    EXPECT_EQ(*onDisk, gd.ToPlayerData());

    // The next start reads the mended save as it is.
    Restart();
    engine::Debug::ClearCaptured();
    LoadHolder();
    EXPECT_EQ(Owner().coinsTotal, 1000003);
    EXPECT_EQ(LoggedWith({"has lists of other lengths"}), "");
}

TEST_F(GameData, SecondOwnerRemovesItselfAndLeavesTheDataAlone) {
    LoadHolder();
    GameDataControl* shared = GameDataControl::gdControl;
    // The unsaved coins are the probe: if the second owner loaded the file, the bank would fall
    // from 30 back to 0.
    shared->AddCoins(30);  // not saved
    const std::string bytes = Read(SaveFile());
    engine::Debug::ClearCaptured();

    // The shared owner lives on while the scene is rebuilt, so for a moment there are two. The
    // newcomer must give way without replacing gdControl.
    engine->RequestLoad("Holder");  // the scene comes again with its own owner
    Frames(2);
    EXPECT_EQ(holderBuilds, 2);
    EXPECT_EQ(GameDataControl::gdControl, shared);
    EXPECT_EQ(LiveOwners(), 1);
    EXPECT_EQ(shared->coinsTotal, 30);
    EXPECT_TRUE(Read(SaveFile()) == bytes);
    EXPECT_FALSE(Logged("Loaded Player Data from Local File"));
    EXPECT_FALSE(Logged((dir / "data").string())) << "the leaving copy does not start";
}

TEST_F(GameData, AddCoinsChangesTheBankAndWritesNothing) {
    LoadHolder();
    GameDataControl& gd = Owner();
    // A value other than 0 shows that the bank is raised by the amount and not worked out anew: it
    // must read 50, not 50 - 7 = 43.
    gd.coinsSpent = 7;
    const std::string bytes = Read(SaveFile());
    gd.AddCoins(50);
    // One frame passes, so a save put off to the next frame would be noticed too.
    Frames(1);
    EXPECT_EQ(gd.coinsEarned, 50);
    EXPECT_EQ(gd.coinsTotal, 50);
    EXPECT_EQ(gd.coinsSpent, 7);
    EXPECT_TRUE(Read(SaveFile()) == bytes);
    EXPECT_FALSE(Logged("Saved Player Data To Local File"));
}

TEST_F(GameData, ListsOfWrongLengthAreNotSaved) {
    LoadHolder();
    const std::string bytes = Read(SaveFile());
    Owner().AddCoins(10);
    // Leaves 20 of the 21 entries. The whole save is refused, so the 10 new coins do not reach the
    // file either.
    Owner().blocksUnlocked.pop_back();
    EXPECT_FALSE(Owner().SavePlayerData());
    EXPECT_FALSE(Logged("Saved Player Data To Local File"));
    EXPECT_NE(LoggedWith({"not saved", "blocksUnlocked has 20 entries"}), "");
    EXPECT_TRUE(Read(SaveFile()) == bytes);
}

TEST_F(GameData, DataFolderThatCannotBeWrittenLeavesTheGamePlayingOnInitialValues) {
    // A file where the data folder should be: nothing can be created under it, not even as root.
    Write(dir / "blocked", "x");
    // Set before the scene loads, because the owner uses the folder as soon as it starts.
    engine::Application::settings().persistentDataPath = (dir / "blocked").string();
    LoadHolder();
    EXPECT_EQ(Owner().ToPlayerData(), PlayerData::Initial());
    EXPECT_NE(LoggedWith({"could not be reset", "playing on with the initial values"}), "");
    // The failure is reported through the return value and the log; the game itself goes on.
    EXPECT_FALSE(Owner().SavePlayerData());
    EXPECT_NE(LoggedWith({"not saved", "cannot create"}), "");

    // A later run finds no file, cannot re-create it, reloads once and plays on.
    Restart();
    // Boot has pointed the path back at the usable folder, so it has to be blocked again.
    engine::Application::settings().persistentDataPath = (dir / "blocked").string();
    NotFirstRun();
    holderBuilds = 0;
    LoadHolder();
    Frames(5);
    // The first build plus one reload. The file is still missing after the reload, so an owner
    // that reloaded each time would keep the scene rebuilding through these frames.
    EXPECT_EQ(holderBuilds, 2);
    EXPECT_EQ(Owner().ToPlayerData(), PlayerData::Initial());
}

TEST(GameDataHelpers, CountFlowersThemesAndFullSecrets) {
    GameDataControl gd;
    EXPECT_EQ(gd.GetFlowersCompleted(), 0);
    // A new record already owns one theme, the first.
    EXPECT_EQ(gd.GetThemesOwned(), 1);
    EXPECT_EQ(gd.GetFullSecretsUnlocked(), std::vector<int>(20, 0));

    // Full secrets depend on the first four entries all being 1. Index 0 fails on its fourth
    // entry; index 19 passes although its other four are 0.
    gd.blockSecretsUnlocked[0] = {1, 1, 1, 0, 3, 7, 12, 0};
    gd.blockSecretsUnlocked[4] = {1, 1, 1, 1, 3, 7, 12, 18};
    gd.blockSecretsUnlocked[19] = {1, 1, 1, 1, 0, 0, 0, 0};
    gd.themes[0] = 1;
    gd.themes[3] = 2;
    gd.themes[7] = 1;
    EXPECT_EQ(gd.GetFlowersCompleted(), 2);
    // Owned (1) and equipped (2) both count: themes 0, 3 and 7 make 3.
    EXPECT_EQ(gd.GetThemesOwned(), 3);
    std::vector<int> full(20, 0);
    full[4] = full[19] = 1;
    EXPECT_EQ(gd.GetFullSecretsUnlocked(), full);
}

TEST(GameDataHelpers, SecretListsOfBlocksOneAndTwoAreShared) {
    GameDataControl gd;
    // Pointers are compared, so blocks 1 and 2 must give the very same list and not equal copies.
    // From block 2 on the index is the block number less 2: block 21 gives 19, and block 22 is
    // past the end and gives null.
    EXPECT_EQ(gd.SecretsOfBlock(1), &gd.blockSecretsUnlocked[0]);
    EXPECT_EQ(gd.SecretsOfBlock(2), &gd.blockSecretsUnlocked[0]);
    EXPECT_EQ(gd.SecretsOfBlock(3), &gd.blockSecretsUnlocked[1]);
    EXPECT_EQ(gd.SecretsOfBlock(21), &gd.blockSecretsUnlocked[19]);
    EXPECT_EQ(gd.SecretsOfBlock(22), nullptr);
}

TEST(GameDataHelpers, DiagnosticsLogEveryBlockInTheirFixedForm) {
    std::string error;
    std::optional<PlayerData> played = FromNrbf(ReadFixture("played.dat"), &error);
    ASSERT_TRUE(played) << error;
    GameDataControl gd;
    // Fills the owner straight from a record, with no scene and no save file involved.
    gd.InstallPlayerData(*played);

    engine::Debug::ClearCaptured();
    gd.PrintSecretResults();
    auto lines = engine::Debug::Captured();
    ASSERT_EQ(lines.size(), 20u);
    // The number in the line is the list index counted from 0, not the block number that
    // SecretsOfBlock takes.
    EXPECT_EQ(lines[0].text, "Block 0 Secret Results 1 1 1 1 2 5 9 10");
    EXPECT_EQ(lines[3].text, "Block 3 Secret Results 1 0 1 1 3 0 12 7");
    EXPECT_EQ(lines[19].text, "Block 19 Secret Results 0 0 0 0 0 0 0 0");

    engine::Debug::ClearCaptured();
    gd.PrintAllLevelResults();
    lines = engine::Debug::Captured();
    // One line more than for the secrets, because the first two blocks share a secrets list but
    // have results of their own.
    ASSERT_EQ(lines.size(), 21u);
    // Results are printed without blanks, one digit a level, so the length of the text shows the
    // number of levels: 10 here and 20 for index 8.
    EXPECT_EQ(lines[0].text, "Block 0 All Level Results 1111111111");
    EXPECT_EQ(lines[1].text, "Block 1 All Level Results 0010000000");
    EXPECT_EQ(lines[8].text, "Block 8 All Level Results 00000000000000000001");
}

}  // namespace
