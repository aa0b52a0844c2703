// Tests of damaged save files and interrupted saves: what is kept aside, what is loaded, and
// that the player's last good save survives.
#include <gtest/gtest.h>

#include "game/profile/GameDataControl.h"
#include "tests/game/profile/ProfileFixture.h"
#include "tests/game/profile/SaveFiles.h"

namespace {

using namespace profiletest;
using namespace savefiles;

using SaveRecovery = ProfileTest;

fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
    fs::path out = file;
    // Appending with += adds the text to the file name itself, with no separator and without
    // replacing the extension, so a name ending in .dat would end in .dat.damaged.
    out += suffix;
    return out;
}

struct Damage {
    const char* what;
    std::string bytes;
    const char* reason;  // a piece of the logged reason
};

// The three kinds of damage differ in what the log must say: an empty file has a reason of its
// own, while half a record and plain text are both reported as not readable.
std::vector<Damage> Damages() {
    const std::string played = ReadFixture("played.dat");
    return {
        {"truncated", played.substr(0, played.size() / 2), "not a readable save file"},
        {"empty", "", "the file is empty"},
        {"garbage", "these are not the bytes of a save file\n", "not a readable save file"},
    };
}

TEST_F(SaveRecovery, DamagedSaveIsKeptAsideAndTheBackupLoadedInItsPlace) {
    const std::string played = ReadFixture("played.dat");
    const Fields expected = ParseExpected(ReadFixture("played.expected.txt"));
    for (const Damage& d : Damages()) {
        SCOPED_TRACE(d.what);
        // Each round starts with an empty data folder, a restarted game, a cleared log and a build
        // count of zero, so files or messages of the previous damage can't satisfy the checks.
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "data");
        Restart();
        engine::Debug::ClearCaptured();
        holderBuilds = 0;
        Write(BackupFile(), played);
        Write(SaveFile(), d.bytes);
        NotFirstRun();
        LoadHolder();

        EXPECT_EQ(Describe(Owner().ToPlayerData()), expected);
        EXPECT_TRUE(Read(SaveFile()) == played) << "the backup is back under the save's name";
        // The damaged file must be kept unchanged, byte for byte, and not merely exist under the
        // new name.
        EXPECT_TRUE(Read(WithSuffix(SaveFile(), ".damaged")) == d.bytes);
        EXPECT_NE(LoggedWith({SaveFile().string(), "cannot be read", d.reason, "kept as",
                              "loaded the previous save from the backup"}),
                  "");
        EXPECT_FALSE(Logged("No Player Data found re-creating Player Data"));
        // One build shows that the backup was taken up within the same load. Beginning a new
        // profile takes two, as a later test checks.
        EXPECT_EQ(holderBuilds, 1);

        // The next run finds a sound file again.
        Restart();
        // Clearing the log here limits the last check to what the second run writes.
        engine::Debug::ClearCaptured();
        LoadHolder();
        EXPECT_EQ(Describe(Owner().ToPlayerData()), expected);
        EXPECT_EQ(LoggedWith({"cannot be read"}), "");
    }
}

TEST_F(SaveRecovery, FolderInPlaceOfTheSaveIsMovedAside) {
    // The folder has something in it, so it can't be removed as an empty one, and the check below
    // shows that its contents move with it.
    fs::create_directories(SaveFile() / "inside");
    Write(BackupFile(), ReadFixture("played.dat"));
    NotFirstRun();
    LoadHolder();
    EXPECT_EQ(Owner().coinsEarned, 1234);
    EXPECT_TRUE(fs::is_directory(WithSuffix(SaveFile(), ".damaged") / "inside"));
    EXPECT_NE(LoggedWith({"cannot be read", "it is a directory"}), "");
    // Saving works again only if the folder no longer occupies the save's name.
    EXPECT_TRUE(Owner().SavePlayerData());
}

TEST_F(SaveRecovery, WithoutAGoodBackupBothAreKeptAsideAndANewProfileBegins) {
    for (bool damagedBackup : {false, true}) {
        SCOPED_TRACE(damagedBackup ? "damaged backup" : "no backup");
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "data");
        Restart();
        engine::Debug::ClearCaptured();
        holderBuilds = 0;
        const std::string garbage = "garbage in the save";
        // The backup is a real record cut after 100 bytes, so it starts like a good one and is
        // found damaged only by reading it.
        const std::string badBackup = ReadFixture("played.dat").substr(0, 100);
        Write(SaveFile(), garbage);
        if (damagedBackup) Write(BackupFile(), badBackup);
        NotFirstRun();
        LoadHolder();
        Frames(2);

        EXPECT_EQ(Owner().ToPlayerData(), PlayerData::Initial());
        EXPECT_TRUE(Read(SaveFile()) == ReadFixture("fresh.dat"));
        EXPECT_TRUE(Read(WithSuffix(SaveFile(), ".damaged")) == garbage);
        // This holds in both rounds: there was no backup in the first, and in the second the
        // damaged one has been moved to its own .damaged name.
        EXPECT_EQ(fs::exists(BackupFile()), false) << "no damaged backup left to be replaced";
        if (damagedBackup) {
            EXPECT_TRUE(Read(WithSuffix(BackupFile(), ".damaged")) == badBackup);
        }
        EXPECT_NE(LoggedWith({"cannot be read", "cannot be used either", "starting a new profile"}),
                  "");
        EXPECT_TRUE(Logged("No Player Data found re-creating Player Data"));
        EXPECT_EQ(holderBuilds, 2) << "handled as a missing file from there on";
    }
}

TEST_F(SaveRecovery, EveryDamagedCopyKeepsItsOwnName) {
    // The name for damaged copies is already taken, so the next one gets .damaged2 and the earlier
    // copy stays as it was.
    Write(WithSuffix(SaveFile(), ".damaged"), "first damage");
    Write(SaveFile(), "second damage");
    Write(BackupFile(), ReadFixture("fresh.dat"));
    NotFirstRun();
    LoadHolder();
    EXPECT_EQ(Read(WithSuffix(SaveFile(), ".damaged")), "first damage");
    EXPECT_EQ(Read(WithSuffix(SaveFile(), ".damaged2")), "second damage");
}

// The files a save leaves behind when the game dies at each step of it: the old save is still
// under its name in every one.
TEST_F(SaveRecovery, CrashDuringASaveLeavesTheOldSaveLoadable) {
    // Three generations are told apart by their bytes: older starts as the backup, old as the
    // save, and fresh is what the interrupted save was writing.
    const std::string older = ReadFixture("fresh.dat");
    const std::string old = ReadFixture("played.dat");
    std::string error;
    PlayerData next = *FromNrbf(old, &error);
    // These two additions must match what AddCoins(25) does to the record, because the file saved
    // at the end is compared with fresh byte for byte.
    next.coinsEarned += 25;
    next.coinsTotal += 25;
    const std::string fresh = ToNrbf(next);
    const fs::path tmp = WithSuffix(SaveFile(), ".tmp");
    const fs::path backupTmp = WithSuffix(SaveFile(), ".bak.tmp");

    // Each case writes only the files that would be lying about at that moment. The save itself is
    // never touched, since the rename that replaces it comes last.
    struct Crash {
        const char* when;
        void (*leave)(const fs::path& tmp, const fs::path& backupTmp, const fs::path& backup,
                      const std::string& fresh, const std::string& old);
    };
    const Crash crashes[] = {
        {"while writing the temporary file",
         [](const fs::path& t, const fs::path&, const fs::path&, const std::string& f,
            const std::string&) { Write(t, f.substr(0, f.size() / 3)); }},
        {"before the backup is made",
         [](const fs::path& t, const fs::path&, const fs::path&, const std::string& f,
            const std::string&) { Write(t, f); }},
        {"while the backup is made",
         [](const fs::path& t, const fs::path& bt, const fs::path&, const std::string& f,
            const std::string& o) {
             Write(t, f);
             Write(bt, o);
         }},
        {"before the rename",
         [](const fs::path& t, const fs::path&, const fs::path& b, const std::string& f,
            const std::string& o) {
             Write(t, f);
             // By this point the backup has already been replaced, so save and backup hold the
             // same old record.
             Write(b, o);
         }},
    };
    const Fields expected = ParseExpected(ReadFixture("played.expected.txt"));
    for (const Crash& c : crashes) {
        SCOPED_TRACE(c.when);
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "data");
        Restart();
        engine::Debug::ClearCaptured();
        Write(SaveFile(), old);
        Write(BackupFile(), older);
        // The leftovers are written after the regular files, because the last case has to
        // overwrite the older backup.
        c.leave(tmp, backupTmp, BackupFile(), fresh, old);
        NotFirstRun();
        LoadHolder();

        EXPECT_EQ(Describe(Owner().ToPlayerData()), expected);
        // Leftover temporary files are no damage, so loading must not log anything above the Info
        // level about them.
        for (const auto& e : engine::Debug::Captured()) {
            EXPECT_EQ(e.level, engine::LogLevel::Info) << e.text;
        }
        // The save that was lost is made again, over the leftovers.
        Owner().AddCoins(25);
        ASSERT_TRUE(Owner().SavePlayerData());
        EXPECT_TRUE(Read(SaveFile()) == fresh);
        // The backup moves on by one generation, from older to old, even where a half-written
        // temporary file was in the way.
        EXPECT_TRUE(Read(BackupFile()) == old);
        EXPECT_FALSE(fs::exists(tmp));
        EXPECT_FALSE(fs::exists(backupTmp));
    }
}

}  // namespace
