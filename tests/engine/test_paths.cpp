// Tests of the data folders and of the atomic file writes every saved file goes through.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "engine/core/AtomicFile.h"
#include "engine/core/Debug.h"
#include "engine/core/Paths.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Checks how the data and config folders are chosen from an override, the XDG variables or HOME,
// and how whole-file writes replace contents while keeping a backup. FreshDir hands out an empty
// directory, with the process id in its name so that parallel runs do not collide, and clears
// leftovers first. ScopedEnv lets the folder tests change process-wide variables and restores them
// on scope exit. The file tests share a fixture whose target sits in such a directory, and look at
// contents, backup, temporary file and mode after a write.
fs::path FreshDir(const std::string& name) {
    const fs::path dir =
        fs::temp_directory_path() / ("tg_paths_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Sets environment variables for one test and puts the old values back afterwards.
class ScopedEnv {
public:
    // A null value unsets the variable, which is a different case from setting it to an empty
    // string.
    void Set(const char* name, const char* value) {
        // Only the first Set of a name records the old value. The fallback test sets XDG_DATA_HOME
        // three times; without this check the destructor would restore a value the test itself had
        // put there.
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            // Copied into a string at once, because the pointer from getenv may become invalid
            // when setenv changes the variable.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    // Also runs when a fatal assertion leaves the test early, so changed variables do not leak
    // into later tests.
    ~ScopedEnv() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }

private:
    // An empty optional means the variable was not set before and must be unset again, not set to
    // "".
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(DataPaths, DataDirOverridePutsBothFoldersUnderIt) {
    const DataPaths paths = DataPaths::Resolve(fs::path("/tmp/run1"));
    EXPECT_EQ(paths.dataDir, fs::path("/tmp/run1/data"));
    EXPECT_EQ(paths.configDir, fs::path("/tmp/run1/config"));
    EXPECT_EQ(paths.PrefsFile(), fs::path("/tmp/run1/config/prefs.json"));
}

TEST(DataPaths, RelativeOverrideBecomesAbsolute) {
    const DataPaths paths = DataPaths::Resolve(fs::path("some/dir"));
    EXPECT_TRUE(paths.dataDir.is_absolute());
    // Path equality compares spelling, not the folder referred to, so the expected path has to be
    // normalised as well.
    EXPECT_EQ(paths.dataDir, (fs::current_path() / "some/dir/data").lexically_normal());
}

TEST(DataPaths, XdgFoldersAreUsedWhenSet) {
    ScopedEnv env;
    env.Set("XDG_DATA_HOME", "/xdg/data");
    env.Set("XDG_CONFIG_HOME", "/xdg/config");
    const DataPaths paths = DataPaths::Resolve(std::nullopt);
    EXPECT_EQ(paths.dataDir, fs::path("/xdg/data/tollgrove"));
    EXPECT_EQ(paths.configDir, fs::path("/xdg/config/tollgrove"));
}

TEST(DataPaths, HomeIsTheFallbackForUnsetEmptyOrRelativeXdgFolders) {
    ScopedEnv env;
    env.Set("HOME", "/home/player");
    // The cast gives all three elements the same type, without which the list's element type could
    // not be deduced. The loop covers unset, empty and relative values.
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        SCOPED_TRACE(value ? value : "unset");
        env.Set("XDG_DATA_HOME", value);
        env.Set("XDG_CONFIG_HOME", value);
        const DataPaths paths = DataPaths::Resolve(std::nullopt);
        EXPECT_EQ(paths.dataDir, fs::path("/home/player/.local/share/tollgrove"));
        EXPECT_EQ(paths.configDir, fs::path("/home/player/.config/tollgrove"));
    }
}

TEST(DataPaths, CreateDirectoriesMakesBothAndLogsWhatItCannotMake) {
    const fs::path root = FreshDir("create");
    DataPaths::Resolve(root).CreateDirectories();
    EXPECT_TRUE(fs::is_directory(root / "data"));
    EXPECT_TRUE(fs::is_directory(root / "config"));

    const fs::path blocked = FreshDir("blocked");
    // A regular file takes the name, so the config directory cannot be created there.
    std::ofstream(blocked / "config") << "a file where the folder should be";
    // Drops earlier messages, so the search below sees only what the blocked call logged.
    Debug::ClearCaptured();
    DataPaths::Resolve(blocked).CreateDirectories();
    bool logged = false;
    for (const LogEntry& entry : Debug::Captured()) {
        logged |= entry.level == LogLevel::Error &&
                  entry.text.find((blocked / "config").string()) != std::string::npos;
    }
    EXPECT_TRUE(logged);
    // Failing on the config folder must not keep the data folder from being made.
    EXPECT_TRUE(fs::is_directory(blocked / "data"));
    fs::remove_all(root);
    fs::remove_all(blocked);
}

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Using the test's name keeps the directories of the fixture's tests apart.
        dir_ = FreshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        file_ = dir_ / "redoVuroPlayerData2.dat";
    }
    void TearDown() override { fs::remove_all(dir_); }

    static std::string Read(const fs::path& path) { return ReadFileBytes(path).value_or("<none>"); }
    static unsigned Mode(const fs::path& path) {
        struct stat info {};
        ::stat(path.c_str(), &info);
        // The mask strips the file type bits. As info starts zeroed, a failed stat yields mode 0.
        return info.st_mode & 0777;
    }

    fs::path dir_;
    fs::path file_;
};

TEST_F(AtomicFileTest, FirstWriteCreatesAPrivateFileWithNoBackup) {
    std::string error;
    ASSERT_TRUE(WriteFileAtomic(file_, "first", &error)) << error;
    EXPECT_EQ(Read(file_), "first");
    // There was nothing to replace, so no backup may appear.
    EXPECT_FALSE(fs::exists(BackupPathFor(file_)));
    EXPECT_FALSE(fs::exists(file_.string() + ".tmp"));
    EXPECT_EQ(Mode(file_), 0600u);
}

TEST_F(AtomicFileTest, RewriteKeepsThePreviousContentsAsBackup) {
    ASSERT_TRUE(WriteFileAtomic(file_, "first"));
    ASSERT_TRUE(WriteFileAtomic(file_, "second"));
    EXPECT_EQ(Read(file_), "second");
    EXPECT_EQ(Read(BackupPathFor(file_)), "first");
    ASSERT_TRUE(WriteFileAtomic(file_, "third"));
    // The backup is one generation deep: after the third write it holds "second" and "first" is
    // gone.
    EXPECT_EQ(Read(BackupPathFor(file_)), "second");

    // Without a backup wanted, the old backup is left as it was.
    ASSERT_TRUE(WriteFileAtomic(file_, "fourth", nullptr, false));
    EXPECT_EQ(Read(file_), "fourth");
    // With the backup turned off, "third" is kept nowhere and the backup is now two versions
    // behind.
    EXPECT_EQ(Read(BackupPathFor(file_)), "second");
}

TEST_F(AtomicFileTest, ExistingPermissionsAreKept) {
    ASSERT_TRUE(WriteFileAtomic(file_, "first"));
    ::chmod(file_.c_str(), 0644);
    ASSERT_TRUE(WriteFileAtomic(file_, "second"));
    // A new file gets 0600, so finding 0644 shows that the mode was taken over from the file being
    // replaced.
    EXPECT_EQ(Mode(file_), 0644u);
}

TEST_F(AtomicFileTest, StaleTemporaryFileBreaksNeitherReadNorWrite) {
    ASSERT_TRUE(WriteFileAtomic(file_, "saved"));
    // The unnamed stream closes at the end of this statement, so the bytes are on file before the
    // read.
    std::ofstream(file_.string() + ".tmp") << "half a write from a crash";
    EXPECT_EQ(Read(file_), "saved");
    ASSERT_TRUE(WriteFileAtomic(file_, "next"));
    EXPECT_EQ(Read(file_), "next");
    EXPECT_FALSE(fs::exists(file_.string() + ".tmp"));
}

TEST_F(AtomicFileTest, BinaryBytesRoundTrip) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    // Together with the 256 distinct byte values this makes 100256 bytes. Code that treated the
    // data as a C string would stop at the first zero.
    bytes += std::string(100000, '\0');
    ASSERT_TRUE(WriteFileAtomic(file_, bytes));
    EXPECT_EQ(ReadFileBytes(file_), bytes);
}

TEST_F(AtomicFileTest, FailuresNameTheFileAndLeaveTheOldOneAlone) {
    std::string error;
    // The parent folder does not exist, and the write is expected to fail instead of creating it.
    EXPECT_FALSE(WriteFileAtomic(dir_ / "missing" / "x.dat", "data", &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;

    fs::create_directories(dir_ / "folder");
    // Cleared so that text from the previous failure cannot satisfy the next check.
    error.clear();
    EXPECT_FALSE(WriteFileAtomic(dir_ / "folder", "data", &error));
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(dir_ / "folder"));

    error.clear();
    EXPECT_FALSE(ReadFileBytes(dir_ / "absent.dat", &error).has_value());
    EXPECT_NE(error.find("absent.dat"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
