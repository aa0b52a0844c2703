// The credential store and the device id: the keyring reached through secret-tool with the
// secret on its standard input, the owner-only file it falls back to, and the id made once.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Debug.h"
#include "game/profile/CredentialStore.h"
#include "game/profile/DeviceIdentifier.h"
#include "tests/game/cloud/CloudFixture.h"

namespace {

namespace fs = std::filesystem;
using cloudtest::ReadFileOrEmpty;

// A stand-in for secret-tool: it notes its arguments, keeps each secret in a file named after
// its attributes, and fails or hangs when told to by a file beside it.
constexpr const char* kFakeSecretTool = R"SH(#!/bin/sh
here=$(dirname "$0")
printf '%s\n' "$@" >> "$here/argv.log"
[ -f "$here/fail" ] && exit 1
[ -f "$here/hang" ] && sleep 30
command=$1
shift
key=
for a in "$@"; do
    case "$a" in --*) ;; *) key="${key}_$a" ;; esac
done
file="$here/keyring$(printf '%s' "$key" | tr -c 'A-Za-z0-9_-' '_')"
case "$command" in
    store) cat > "$file" ;;
    lookup) [ -f "$file" ] || exit 1; cat "$file" ;;
    clear) rm -f "$file" ;;
esac
)SH";

// Gives each test a directory of its own and builds store options for two setups: the file alone,
// or the fake keyring tool with the file behind it.
class CredentialStoreTest : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("tg_credentials_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A directory of the same name may be left from an earlier run, and a stored secret in it
        // would spoil the test.
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::Debug::ClearCaptured();
    }
    void TearDown() override { fs::remove_all(dir); }

    // No secretTool is set here, so the store has only the file to work with.
    CredentialStore::Options FileOnly() const {
        CredentialStore::Options o;
        o.file = dir / CredentialStore::kFileName;
        o.installation = "install-1";
        return o;
    }
    CredentialStore::Options WithKeyring(const std::string& installation = "install-1") const {
        const fs::path tool = dir / "secret-tool";
        if (!fs::exists(tool)) {
            // The stream is a temporary that closes at the end of the statement, so the script is
            // complete on disk before it gets its execute permission and is run.
            std::ofstream(tool) << kFakeSecretTool;
            fs::permissions(tool, fs::perms::owner_all);
        }
        CredentialStore::Options o = FileOnly();
        o.secretTool = tool.string();
        o.installation = installation;
        // One second is far below the script's 30 second sleep, so a hanging tool is given up on
        // quickly.
        o.timeoutSeconds = 1;
        return o;
    }
    unsigned Mode(const fs::path& file) const {
        // The structure starts zeroed, so if stat fails the result is mode 0 and not a stray
        // value. The mask 0777 keeps the permission bits and drops the file type.
        struct stat info {};
        EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
        return info.st_mode & 0777;
    }
    bool LoggedContaining(const std::string& piece) const {
        for (const auto& e : engine::Debug::Captured())
            if (e.text.find(piece) != std::string::npos) return true;
        return false;
    }
};

// A password that a shell would take apart, if one were involved.
const std::string kNastySecret = "it's \"x\" $(touch pwned) `touch pwned2`; rm -rf nothing \\ end";

TEST_F(CredentialStoreTest, WithoutAKeyringTheFileKeepsItReadableOnlyByItsOwner) {
    CredentialStore store(FileOnly());
    ASSERT_TRUE(store.Store("PASSWORD", "correct horse"));
    EXPECT_EQ(store.Load("PASSWORD"), "correct horse");
    EXPECT_EQ(Mode(dir / CredentialStore::kFileName), 0600u);

    // A copy made readable to others is closed again before it is read.
    fs::permissions(dir / CredentialStore::kFileName, fs::perms(0644), fs::perm_options::replace);
    EXPECT_EQ(store.Load("PASSWORD"), "correct horse");
    EXPECT_EQ(Mode(dir / CredentialStore::kFileName), 0600u);
    EXPECT_TRUE(LoggedContaining("was readable by others"));

    ASSERT_TRUE(store.Store("PASSWORD", "battery staple"));
    EXPECT_EQ(store.Load("PASSWORD"), "battery staple");
    // Overwriting must not leave a backup beside the file, since the backup would still hold the
    // old secret.
    EXPECT_FALSE(fs::exists(engine::BackupPathFor(dir / CredentialStore::kFileName)));
    store.Erase("PASSWORD");
    // An erased secret reads as no value, which differs from an empty one.
    EXPECT_EQ(store.Load("PASSWORD"), std::nullopt);
}

TEST_F(CredentialStoreTest, TheKeyringGetsTheSecretOnItsInputNeverAsAnArgument) {
    CredentialStore store(WithKeyring());
    // The secret holds quotes, command substitutions and a backslash, so it comes back unchanged
    // only if no shell interprets it on the way.
    ASSERT_TRUE(store.Store("PASSWORD", kNastySecret));
    EXPECT_EQ(store.Load("PASSWORD"), kNastySecret);
    EXPECT_FALSE(fs::exists(dir / CredentialStore::kFileName));  // only in the keyring
    // A shell running the embedded touch would create the file in its working directory, so both
    // the test's directory and the current one are checked.
    EXPECT_FALSE(fs::exists(dir / "pwned"));
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
    // The script logs one argument per line, so an attribute's name and its value show up as two
    // neighbouring lines.
    const std::string argv = ReadFileOrEmpty(dir / "argv.log");
    EXPECT_NE(argv.find("store\n"), std::string::npos);
    EXPECT_NE(argv.find("installation\ninstall-1\n"), std::string::npos);
    EXPECT_EQ(argv.find("correct"), std::string::npos);
    // "touch" is a piece of the secret, so finding it here would mean that the secret had been
    // passed on the command line.
    EXPECT_EQ(argv.find("touch"), std::string::npos);

    // Another installation on the same desktop has its own entry.
    CredentialStore other(WithKeyring("install-2"));
    // The installation is one of the lookup attributes. The script builds its file name from them,
    // so install-2 asks for a file that does not exist and gets nothing.
    EXPECT_EQ(other.Load("PASSWORD"), std::nullopt);
    store.Erase("PASSWORD");
    EXPECT_EQ(store.Load("PASSWORD"), std::nullopt);
}

TEST_F(CredentialStoreTest, AKeyringThatRefusesOrHangsLeavesTheSecretInTheFile) {
    for (const char* trouble : {"fail", "hang"}) {
        SCOPED_TRACE(trouble);
        // The file from the round before is removed, so the secret found below must have been
        // written in this round.
        fs::remove(dir / CredentialStore::kFileName);
        // The script only tests whether the file exists, so an empty one is enough to make it fail
        // or hang.
        std::ofstream(dir / trouble) << "";
        CredentialStore store(WithKeyring());
        ASSERT_TRUE(store.Store("PASSWORD", "correct horse"));
        EXPECT_TRUE(LoggedContaining("The desktop keyring did not take the PASSWORD"));
        // The trouble is still in place here, so the load also has to get past the keyring and
        // read the file.
        EXPECT_EQ(store.Load("PASSWORD"), "correct horse");
        EXPECT_EQ(Mode(dir / CredentialStore::kFileName), 0600u);
        // With the marker gone the tool works again, for the next round and for the part after the
        // loop.
        fs::remove(dir / trouble);
    }
    // Once the keyring takes it, the file's copy goes.
    CredentialStore store(WithKeyring());
    ASSERT_TRUE(store.Store("PASSWORD", "battery staple"));
    // The old secret must leave the file, or a later keyring failure would bring back an outdated
    // password.
    EXPECT_EQ(ReadFileOrEmpty(dir / CredentialStore::kFileName).find("correct horse"),
              std::string::npos);
    EXPECT_EQ(store.Load("PASSWORD"), "battery staple");
}

TEST_F(CredentialStoreTest, TheEnvironmentKeepsTheKeyringOutWhenAskedTo) {
    // The environment belongs to the whole process, so the old values are copied into strings
    // before they are changed and put back at the end. The pointer from getenv may not outlive a
    // setenv.
    const char* before = std::getenv(CredentialStore::kEnvironmentChoice);
    const std::string saved = before ? before : "";
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // Called for its side effect of writing the script into the directory; the options it returns
    // are not needed.
    WithKeyring();  // a secret-tool on the PATH
    ::setenv("PATH", (dir.string() + ":" + path).c_str(), 1);
    ::setenv(CredentialStore::kEnvironmentChoice, "keyring", 1);
    // The test's directory stands first on the PATH, so the script is found ahead of a real
    // secret-tool.
    EXPECT_EQ(CredentialStore::ForInstallation(dir, "i").secretTool,
              (dir / "secret-tool").string());
    ::setenv(CredentialStore::kEnvironmentChoice, "file", 1);
    EXPECT_TRUE(CredentialStore::ForInstallation(dir, "i").secretTool.empty());
    EXPECT_EQ(CredentialStore::ForInstallation(dir, "i").file, dir / CredentialStore::kFileName);
    ::setenv("PATH", path.c_str(), 1);
    // A variable that was not set is removed again and not set to an empty string, since the two
    // can read differently.
    if (before) {
        ::setenv(CredentialStore::kEnvironmentChoice, saved.c_str(), 1);
    } else {
        ::unsetenv(CredentialStore::kEnvironmentChoice);
    }
}

TEST_F(CredentialStoreTest, TheDeviceIdIsMadeOnceAndKept) {
    fs::create_directories(dir / "a");
    fs::create_directories(dir / "b");
    const std::string id = LoadOrCreateDeviceId(dir / "a");
    EXPECT_EQ(id.size(), 32u);
    EXPECT_TRUE(IsUsableDeviceId(id));
    EXPECT_EQ(LoadOrCreateDeviceId(dir / "a"), id);
    // The id belongs to the directory, so a second directory gets a different one.
    EXPECT_NE(LoadOrCreateDeviceId(dir / "b"), id);

    // Opening the stream truncates the file, so the good id is lost and only unusable text
    // remains.
    std::ofstream(dir / "a" / kDeviceIdFileName) << "not an id at all\n";
    const std::string replaced = LoadOrCreateDeviceId(dir / "a");
    EXPECT_TRUE(IsUsableDeviceId(replaced));
    EXPECT_NE(replaced, id);
    EXPECT_TRUE(LoggedContaining("does not hold a usable id"));
    // The replacement has been stored in turn; otherwise each start would make a new id.
    EXPECT_EQ(LoadOrCreateDeviceId(dir / "a"), replaced);
}

}  // namespace
