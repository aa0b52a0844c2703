// The safe place for the account password: the desktop keyring through the secret-tool command
// when there is one, else a file in the data folder that only the user can read (0600). Never
// the preferences file, never the log.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class CredentialStore {
public:
    static constexpr const char* kFileName = "credentials.json";
    // "file" keeps the keyring out of it (tests and scripted runs set it); "keyring" or unset
    // uses the keyring when secret-tool is on the PATH.
    static constexpr const char* kEnvironmentChoice = "TOLLGROVE_CREDENTIAL_STORE";

    struct Options {
        std::filesystem::path file;  // the fallback file
        std::string secretTool;      // the program to run for the keyring; empty: no keyring
        // Tells this installation's keyring entries from those of others on the same desktop,
        // so that two data folders never share a password.
        std::string installation;
        double timeoutSeconds = 10;  // a keyring that asks to be unlocked may keep us waiting
    };

    // The store of the installation whose data lives in dataFolder.
    static Options ForInstallation(const std::filesystem::path& dataFolder,
                                   const std::string& installation);

    explicit CredentialStore(Options options);

    // False when neither the keyring nor the file took it; failures are logged without it.
    bool Store(const std::string& name, const std::string& secret);
    std::optional<std::string> Load(const std::string& name);
    void Erase(const std::string& name);

    bool usesKeyring() const { return !options_.secretTool.empty(); }
    const Options& options() const { return options_; }

private:
    bool StoreInKeyring(const std::string& name, const std::string& secret, std::string* why);
    std::optional<std::string> LoadFromKeyring(const std::string& name);
    bool StoreInFile(const std::string& name, const std::optional<std::string>& secret,
                     std::string* why);
    std::optional<std::string> LoadFromFile(const std::string& name);

    Options options_;
};

// Runs a program with these arguments (no shell is involved, so nothing in them is
// interpreted), gives it `input` on its standard input and collects its standard output.
struct ProgramRun {
    bool started = false;
    bool timedOut = false;
    int exitCode = -1;
    std::string output;
    std::string errorOutput;
    std::string failure;  // why it could not be started or waited for
};
ProgramRun RunProgram(const std::vector<std::string>& argv, const std::string& input,
                      double timeoutSeconds);

// The program's full path when it is an executable on the PATH, else "".
std::string FindOnPath(const std::string& program);
