// Tests of the preferences store: typed values, restarts, damaged files and the facade.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/AtomicFile.h"
#include "engine/core/Debug.h"
#include "engine/core/PlayerPrefs.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Takes the preferences store through saving, reopening, damage and failed writes, using files in
// a directory made for each test. A second PrefsStore opened on the same path plays the part of a
// restart, since it can know only what reached the disk. Damage tests write raw bytes behind the
// store's back, then look at the captured log, the file moved to ".damaged" and the values taken
// from the backup. The last test attaches a store to the static PlayerPrefs facade and checks that
// calls reach it.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("tg_prefs_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run with the same process id may have left, so that a test starts
        // with no preferences file.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = dir_ / "prefs.json";
        Debug::ClearCaptured();
    }
    void TearDown() override {
        // The facade's last store was a local of the test body and no longer exists here, so its
        // pointer has to be dropped before anything uses it.
        PlayerPrefs::Use(nullptr);
        fs::remove_all(dir_);
    }

    void WriteRaw(const fs::path& path, const std::string& bytes) {
        // Binary mode keeps the bytes as given, and the unnamed stream closes at the end of the
        // statement, so a store opened next sees the whole content.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::string ReadRaw(const fs::path& path) { return ReadFileBytes(path).value_or("<missing>"); }

    // The warning about a damaged file, if one was logged.
    std::string DamageWarning() {
        // The first match wins, so a test that damages the file several times has to clear the log
        // between rounds.
        for (const LogEntry& entry : Debug::Captured()) {
            if (entry.level == LogLevel::Warning &&
                entry.text.find("damaged") != std::string::npos) {
                return entry.text;
            }
        }
        return "";
    }

    fs::path dir_;
    fs::path file_;
};

TEST_F(PrefsTest, ValuesSurviveARestart) {
    {
        PrefsStore store(file_);
        store.SetInt("firstTime", 20);
        store.SetFloat("timePlayed", 3700.25f);
        store.SetString("Language", "Deutsch");
        store.SetString("_timer", "");
        store.Save();
    }
    PrefsStore again(file_);
    EXPECT_EQ(again.GetInt("firstTime"), 20);
    // 3700.25 is exact in binary, so plain equality is fair here; harder values have their own
    // test below.
    EXPECT_EQ(again.GetFloat("timePlayed"), 3700.25f);
    EXPECT_EQ(again.GetString("Language", "English"), "Deutsch");
    EXPECT_TRUE(again.HasKey("_timer"));  // an empty string is still a stored value
    EXPECT_EQ(again.GetString("_timer", "absent"), "");
    // Loading values does not count as changing them.
    EXPECT_FALSE(again.HasUnsavedChanges());
}

TEST_F(PrefsTest, FileHoldsTypedJsonValues) {
    PrefsStore store(file_);
    store.SetInt("firstTime", 20);
    store.SetFloat("timePlayed", 0.5f);
    store.SetString("EMAIL", "a@b.c");
    store.Save();
    const auto root = nlohmann::json::parse(ReadRaw(file_));
    // Parsed trees are compared, so key order and whitespace in the file do not matter. A stored
    // value is an object with a single key naming its type, which is how a reopened store can tell
    // an int from a float.
    EXPECT_EQ(root, nlohmann::json::parse(
                        R"({"firstTime":{"int":20},"timePlayed":{"float":0.5},
                            "EMAIL":{"string":"a@b.c"}})"));
}

TEST_F(PrefsTest, FloatsComeBackBitForBitIncludingOddValues) {
    // Each value strains a text format in its own way: 0.1 has no exact binary form, 1e-38 is
    // subnormal, 3.4e38 is close to the largest float, and 16777217 is 2^24 + 1, which the literal
    // already rounds to 16777216. NaN and the infinities have no JSON number at all.
    const float values[] = {0.1f,        1e-38f,        3.4e38f,   -0.0f,
                            16777217.0f, std::nanf(""), HUGE_VALF, -HUGE_VALF};
    {
        PrefsStore store(file_);
        for (size_t i = 0; i < std::size(values); ++i) {
            store.SetFloat("f" + std::to_string(i), values[i]);
        }
        store.Save();
    }
    PrefsStore again(file_);
    // Whatever form NaN and the infinities take in the file, the loader must not mistake it for
    // damage.
    EXPECT_TRUE(DamageWarning().empty()) << DamageWarning();
    for (size_t i = 0; i < std::size(values); ++i) {
        // The fallback 123 is not among the tested values, so a lost key cannot pass as a correct
        // one.
        const float back = again.GetFloat("f" + std::to_string(i), 123.0f);
        // NaN is unequal even to itself, so it needs its own check.
        if (std::isnan(values[i])) {
            EXPECT_TRUE(std::isnan(back)) << i;
        } else {
            EXPECT_EQ(back, values[i]) << i;
            // -0.0f == 0.0f is true, so equality alone would miss a lost minus sign.
            EXPECT_EQ(std::signbit(back), std::signbit(values[i])) << i;
        }
    }
}

TEST_F(PrefsTest, GetterOfAnotherTypeGivesTheFallback) {
    PrefsStore store(file_);
    store.SetFloat("timePlayed", 12.5f);
    store.SetInt("hasRated", 1);
    store.SetString("USERNAME", "17");

    // Nothing is converted between types: 12.5 is not cut to 12, and the text "17" further down is
    // not read as a number.
    EXPECT_EQ(store.GetInt("timePlayed", -1), -1);
    EXPECT_EQ(store.GetString("timePlayed", "none"), "none");
    EXPECT_EQ(store.GetFloat("hasRated", 9.0f), 9.0f);
    EXPECT_EQ(store.GetInt("USERNAME", 0), 0);
    EXPECT_EQ(store.GetInt("missing", 7), 7);
    EXPECT_EQ(store.GetString("Language", "English"), "English");

    // A setter of another type replaces the value and its type.
    store.SetInt("timePlayed", 5);
    EXPECT_EQ(store.GetInt("timePlayed"), 5);
    // A key holds one value of one type, so the old 12.5 is no longer reachable through GetFloat.
    EXPECT_EQ(store.GetFloat("timePlayed", -2.0f), -2.0f);
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAllLastAcrossARestart) {
    {
        PrefsStore store(file_);
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.Save();
        // Both keys are already on disk at this point, so the reopened store proves that the
        // deletion itself was written.
        store.DeleteKey("a");
        EXPECT_FALSE(store.HasKey("a"));
        store.Save();
    }
    {
        PrefsStore store(file_);
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("b"), 2);
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("b"));
        store.Save();
    }
    PrefsStore store(file_);
    EXPECT_TRUE(store.Dump().empty());
}

TEST_F(PrefsTest, SaveIfChangedWritesOnlyAfterAChange) {
    PrefsStore store(file_);
    store.SaveIfChanged();
    EXPECT_FALSE(fs::exists(file_));  // nothing to write yet

    store.SetInt("mainMenuCount", 1);
    EXPECT_TRUE(store.HasUnsavedChanges());
    store.SaveIfChanged();
    EXPECT_TRUE(fs::exists(file_));

    // With the file gone, a write would show by bringing it back. That is how the next check tells
    // that setting the same value again did not count as a change.
    fs::remove(file_);
    store.SetInt("mainMenuCount", 1);  // the same value is no change
    store.SaveIfChanged();
    EXPECT_FALSE(fs::exists(file_));

    store.SetInt("mainMenuCount", 2);
    store.SaveIfChanged();
    EXPECT_EQ(PrefsStore(file_).GetInt("mainMenuCount"), 2);
}

// Each of these must be logged, moved aside with its bytes intact and give an empty store.
TEST_F(PrefsTest, DamagedFileIsLoggedMovedAsideAndTheStoreStartsEmpty) {
    // The first three cases are not JSON at all; the others parse but break the layout of one
    // known type key per value. 3000000000 is a valid JSON number yet exceeds the largest int,
    // 2147483647. The garbage case passes an explicit length because its bytes contain a zero.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"garbage", std::string("\x89PNG\0\x01garbage", 12)},
        {"cut short", R"({"firstTime":{"int":20},"Langu)"},
        {"empty file", ""},
        {"not an object", R"([1, 2, 3])"},
        {"untyped value", R"({"firstTime":20})"},
        {"wrong type tag", R"({"firstTime":{"long":20}})"},
        {"int holding text", R"({"firstTime":{"int":"20"}})"},
        {"int out of range", R"({"firstTime":{"int":3000000000}})"},
        {"two types at once", R"({"firstTime":{"int":1,"float":2}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Debug::ClearCaptured();
        // Removes the previous round's copy, so the byte comparison below can only match this
        // round's file.
        fs::remove(file_.string() + ".damaged");
        WriteRaw(file_, c.bytes);

        PrefsStore store(file_);

        EXPECT_TRUE(store.Dump().empty());
        EXPECT_FALSE(store.HasKey("firstTime"));
        const std::string warning = DamageWarning();
        EXPECT_NE(warning.find(file_.string()), std::string::npos) << warning;
        // The damaged file is moved, not copied, which leaves the main path free for the next
        // save.
        EXPECT_FALSE(fs::exists(file_));
        EXPECT_EQ(ReadRaw(file_.string() + ".damaged"), c.bytes);

        // The store goes on working and its next save is a sound file again.
        store.SetInt("firstTime", 20);
        store.Save();
        EXPECT_EQ(PrefsStore(file_).GetInt("firstTime"), 20);
        fs::remove(file_);
        // A backup left behind would be loaded in the next round when the main file turns out
        // damaged, and the store would not start empty.
        fs::remove(BackupPathFor(file_));
    }
}

TEST_F(PrefsTest, DamagedFileNamesTheReason) {
    WriteRaw(file_, R"({"firstTime":{"int":"twenty"}})");
    PrefsStore store(file_);
    // The warning has to name the offending key, quotes included, not just the file.
    EXPECT_NE(DamageWarning().find("\"firstTime\""), std::string::npos) << DamageWarning();
}

TEST_F(PrefsTest, DamagedFileFallsBackToThePreviousSave) {
    {
        PrefsStore store(file_);
        store.SetInt("firstTime", 20);
        store.Save();
        store.SetString("Language", "Español");
        store.Save();  // the first save is now the backup
    }
    // Replaces the second save with cut-off JSON, while the backup still holds the first.
    WriteRaw(file_, "{\"firstTime\":");

    PrefsStore store(file_);
    EXPECT_EQ(store.GetInt("firstTime"), 20);
    EXPECT_FALSE(store.HasKey("Language"));  // only what the backup held
    EXPECT_NE(DamageWarning().find("backup"), std::string::npos) << DamageWarning();
    EXPECT_TRUE(fs::exists(file_.string() + ".damaged"));

    // The restored values are written back as the main file at the next frame's save.
    EXPECT_TRUE(store.HasUnsavedChanges());
    store.SaveIfChanged();
    EXPECT_EQ(PrefsStore(file_).GetInt("firstTime"), 20);
}

TEST_F(PrefsTest, FailedSaveIsLoggedOnceAndRetriedUntilItWorks) {
    const fs::path missingDir = dir_ / "not-yet";
    // The parent folder does not exist yet, so both saves below fail.
    PrefsStore store(missingDir / "prefs.json");
    store.SetInt("UserSoundOn", 0);
    store.SaveIfChanged();
    store.SaveIfChanged();

    int errors = 0;
    for (const LogEntry& entry : Debug::Captured()) {
        if (entry.level == LogLevel::Error) {
            ++errors;
            EXPECT_NE(entry.text.find("not-yet"), std::string::npos) << entry.text;
        }
    }
    // Two saves failed but one error is logged; a save tried every frame would otherwise flood the
    // log.
    EXPECT_EQ(errors, 1);
    // A failed save must keep the change pending, or the retry after the folder appears would
    // write nothing.
    EXPECT_TRUE(store.HasUnsavedChanges());

    fs::create_directories(missingDir);
    store.SaveIfChanged();
    EXPECT_FALSE(store.HasUnsavedChanges());
    // The fallback 1 differs from the stored 0, so reading 0 proves the value came from the file.
    EXPECT_EQ(PrefsStore(missingDir / "prefs.json").GetInt("UserSoundOn", 1), 0);
}

TEST_F(PrefsTest, TextThatIsNotUtf8StillSaves) {
    PrefsStore store(file_);
    // The bytes 0xff and 0xfe do not occur in valid UTF-8, and the JSON library by default throws
    // when asked to write such text. One bad string must not cost the other values their save.
    store.SetString("USERNAME", std::string("bad\xff\xfe", 5));
    store.SetInt("firstTime", 20);
    store.Save();
    PrefsStore again(file_);
    EXPECT_EQ(again.GetInt("firstTime"), 20);
    // Just the key is checked, because the text itself need not come back unchanged.
    EXPECT_TRUE(again.HasKey("USERNAME"));
}

TEST_F(PrefsTest, DumpGivesPlainValues) {
    PrefsStore store(file_);
    store.SetInt("firstTime", 20);
    store.SetFloat("timePlayed", 0.1f);
    store.SetString("Language", "English");
    // Unlike the file, the dump has no type wrappers. Keys come out sorted by byte value, so the
    // capital L precedes the lower-case names, and 0.1f prints as 0.1 without the extra digits a
    // widened float would show.
    EXPECT_EQ(store.Dump().dump(), R"({"Language":"English","firstTime":20,"timePlayed":0.1})");
}

TEST_F(PrefsTest, FacadeForwardsToTheStoreInUseAndIsHarmlessWithout) {
    // With no store attached, getters give their fallback, setters drop the value and Save has
    // nothing to do.
    PlayerPrefs::Use(nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt("UserSoundOn", 1), 1);
    EXPECT_EQ(PlayerPrefs::GetString("Language", "English"), "English");
    PlayerPrefs::SetInt("UserSoundOn", 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("UserSoundOn"));
    PlayerPrefs::Save();

    PrefsStore store(file_);
    // The facade keeps the bare pointer and the test still owns the store, so the store has to
    // live as long as it is attached.
    PlayerPrefs::Use(&store);
    EXPECT_EQ(PlayerPrefs::Current(), &store);
    PlayerPrefs::SetInt("UserSoundOn", 0);
    PlayerPrefs::SetFloat("timePlayed", 2.5f);
    PlayerPrefs::SetString("_timer", "Standby");
    // Read from the store directly, to show that the facade passed the value on and keeps no copy
    // of its own.
    EXPECT_EQ(store.GetInt("UserSoundOn", 1), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("timePlayed"), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetString("_timer"), "Standby");
    PlayerPrefs::DeleteKey("_timer");
    EXPECT_FALSE(PlayerPrefs::HasKey("_timer"));
    PlayerPrefs::SaveIfChanged();
    // A second store on the same path reads the disk, so this checks that SaveIfChanged wrote the
    // file.
    EXPECT_EQ(PrefsStore(file_).GetInt("UserSoundOn", 1), 0);
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("UserSoundOn"));
}

}  // namespace
}  // namespace engine
