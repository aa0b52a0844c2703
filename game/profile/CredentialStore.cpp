// The credential store: secret-tool run with an argument list and the secret on its standard
// input, and the owner-only file it falls back to.
#include "game/profile/CredentialStore.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/Debug.h"

// Keeps named secrets in the desktop keyring when its program was found, and in a JSON file
// otherwise. Store tries the keyring first and turns to the file when that fails, Load asks in the
// same order, and Erase goes through both. Each keyring call builds an argument list ending in the
// same attributes and hands it to RunProgram, which feeds the input through a pipe and collects
// the answer. The file is read and rewritten whole, so that changing one entry keeps the others.
extern char** environ;

using engine::Debug;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

constexpr const char* kApplicationAttribute = "tollgrove";
constexpr const char* kLabel = "Tollgrove account password";
constexpr std::size_t kMaxCollected = 1 << 16;  // a secret or a message, never more
constexpr fs::perms kOwnerOnly = fs::perms::owner_read | fs::perms::owner_write;

std::string Quoted(const fs::path& file) {
    return "\"" + file.string() + "\"";
}

// Skips ends that are still -1 and resets the closed ones, so a pair never opened can be passed
// too.
void CloseBoth(int fds[2]) {
    for (int i = 0; i < 2; ++i)
        if (fds[i] >= 0) ::close(fds[i]);
    fds[0] = fds[1] = -1;
}

// Writes all of `data` to a pipe whose reader may be gone; a SIGPIPE that raises is taken back,
// so a program that exits early cannot end the game.
void WriteIgnoringBrokenPipe(int fd, const std::string& data) {
    sigset_t pipeOnly, previous;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    // With the signal blocked in this thread, writing to a closed pipe fails with EPIPE and leaves
    // SIGPIPE pending instead of ending the process.
    pthread_sigmask(SIG_BLOCK, &pipeOnly, &previous);
    std::size_t done = 0;
    bool broken = false;
    while (done < data.size()) {
        // A pipe may take less than it is offered: if 5 of 12 bytes go, the next call starts at
        // offset 5 with the remaining 7.
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            broken = errno == EPIPE;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (broken) {
        // Collects the pending signal without waiting. This must come before the old mask returns,
        // or the signal would be delivered then.
        const timespec none{0, 0};
        sigtimedwait(&pipeOnly, nullptr, &none);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

// These pairs are the key of an entry: store, lookup and clear must pass the same ones, or an
// entry cannot be found again.
std::vector<std::string> KeyringAttributes(const std::string& installation,
                                           const std::string& name) {
    return {"application", kApplicationAttribute, "installation", installation, "name", name};
}

// For messages only; a secret must not go through here, because a space at its end may belong to
// it.
std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

}  // namespace

// ---- running a program ----

ProgramRun RunProgram(const std::vector<std::string>& argv, const std::string& input,
                      double timeoutSeconds) {
    ProgramRun run;
    if (argv.empty()) {
        run.failure = "no program given";
        return run;
    }
    int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1};
    // Close-on-exec keeps the parent's ends out of the child, which would otherwise hold its own
    // input open and never see it end. The copies dup2 makes below lose the flag, so the standard
    // streams survive.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 ||
        ::pipe2(err, O_CLOEXEC) != 0) {
        run.failure = std::string("no pipe: ") + std::strerror(errno);
        CloseBoth(in);
        CloseBoth(out);
        CloseBoth(err);
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // A group of its own, so that a timeout stops whatever the program started too.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = -1;
    // A bare name such as secret-tool is searched for on the PATH; one with a slash runs as given.
    const int spawned =
        argv[0].find('/') == std::string::npos
            ? posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ)
            : posix_spawn(&pid, args[0], &actions, &attributes, args.data(), environ);
    posix_spawnattr_destroy(&attributes);
    // The child has its own copies of its pipe ends by now. The parent closes its copies, or
    // reading the output would never reach the end.
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    if (spawned != 0) {
        run.failure = argv[0] + " cannot be started: " + std::strerror(spawned);
        ::close(in[1]);
        ::close(out[0]);
        ::close(err[0]);
        return run;
    }
    run.started = true;
    WriteIgnoringBrokenPipe(in[1], input);
    ::close(in[1]);

    // A fixed end on the monotonic clock, so output that trickles in cannot stretch the wait; a
    // timeout of zero or less becomes 10 seconds.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration<double>(timeoutSeconds > 0 ? timeoutSeconds : 10);
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&run.output, &run.errorOutput};
    // Streams not yet at their end; the loop waits for both to close, not for the program to exit.
    int open = 2;
    while (open > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            run.timedOut = true;
            break;
        }
        const int ready = ::poll(fds, 2, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) break;
        for (int i = 0; i < 2; ++i) {
            // A hang-up is read as well, since data may still be waiting behind it; the read that
            // returns 0 ends the stream.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                // Once the limit is reached the bytes are still read but dropped, so a talkative
                // program does not block on a full pipe.
                if (sinks[i]->size() < kMaxCollected)
                    sinks[i]->append(buffer, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                // poll passes over a negative descriptor, so the finished stream can keep its
                // slot.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (pollfd& f : fds)
        if (f.fd >= 0) ::close(f.fd);
    // The negative pid addresses the whole group. The kill comes before waitpid, which would
    // otherwise wait for a program still running.
    if (run.timedOut) ::kill(-pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Tested before the status, which after the kill would only say that a signal ended it.
    if (run.timedOut) {
        run.failure = argv[0] + " did not finish within " + std::to_string(timeoutSeconds) + " s";
    } else if (WIFEXITED(status)) {
        run.exitCode = WEXITSTATUS(status);
    } else {
        run.failure = argv[0] + " ended by a signal";
    }
    return run;
}

// The first match from the left wins, and empty entries are skipped. With "/usr/bin:/bin" the
// colon is at 8, so the second folder starts at 9; after it start is 14, past the size of 13, and
// the loop ends.
std::string FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return {};
    std::string dirs = path;
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t colon = dirs.find(':', start);
        if (colon == std::string::npos) colon = dirs.size();
        const std::string dir = dirs.substr(start, colon - start);
        if (!dir.empty()) {
            const std::string candidate = dir + "/" + program;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = colon + 1;
    }
    return {};
}

// ---- the store ----

CredentialStore::Options CredentialStore::ForInstallation(const fs::path& dataFolder,
                                                          const std::string& installation) {
    Options options;
    options.file = dataFolder / kFileName;
    options.installation = installation;
    const char* choice = std::getenv(kEnvironmentChoice);
    if (!choice || std::string(choice) != "file") options.secretTool = FindOnPath("secret-tool");
    return options;
}

CredentialStore::CredentialStore(Options options) : options_(std::move(options)) {}

bool CredentialStore::Store(const std::string& name, const std::string& secret) {
    std::string why;
    if (usesKeyring()) {
        if (StoreInKeyring(name, secret, &why)) {
            // The keyring has it now; a copy left in the file from an earlier fallback goes.
            std::string fileWhy;
            // Looking first avoids rewriting a file that has no such entry.
            if (LoadFromFile(name) && !StoreInFile(name, std::nullopt, &fileWhy))
                Debug::LogWarning("An older copy of the " + name + " could not be removed from " +
                                  Quoted(options_.file) + ": " + fileWhy);
            return true;
        }
        Debug::LogWarning("The desktop keyring did not take the " + name + " (" + why +
                          "); keeping it in " + Quoted(options_.file) +
                          ", which only you can read");
    }
    if (StoreInFile(name, secret, &why)) return true;
    Debug::LogError("The " + name + " could not be kept: " + why +
                    "; it has to be typed again at the next start");
    return false;
}

std::optional<std::string> CredentialStore::Load(const std::string& name) {
    if (usesKeyring()) {
        // A keyring that fails, times out or has no entry leads on to the file, where Store may
        // have put the secret.
        if (std::optional<std::string> secret = LoadFromKeyring(name)) return secret;
    }
    return LoadFromFile(name);
}

// The file is cleared as well as the keyring, because Load would otherwise find a copy left there.
void CredentialStore::Erase(const std::string& name) {
    if (usesKeyring()) {
        std::vector<std::string> argv = {options_.secretTool, "clear"};
        for (std::string& a : KeyringAttributes(options_.installation, name)) argv.push_back(a);
        RunProgram(argv, "", options_.timeoutSeconds);
    }
    std::string why;
    if (LoadFromFile(name) && !StoreInFile(name, std::nullopt, &why))
        Debug::LogWarning("The " + name + " could not be removed from " + Quoted(options_.file) +
                          ": " + why);
}

bool CredentialStore::StoreInKeyring(const std::string& name, const std::string& secret,
                                     std::string* why) {
    std::vector<std::string> argv = {options_.secretTool, "store",
                                     std::string("--label=") + kLabel};
    for (std::string& a : KeyringAttributes(options_.installation, name)) argv.push_back(a);
    // The secret goes in as standard input and not in argv, since a process listing can show a
    // program's arguments.
    const ProgramRun run = RunProgram(argv, secret, options_.timeoutSeconds);
    if (run.started && !run.timedOut && run.exitCode == 0) return true;
    *why = !run.failure.empty()
               ? run.failure
               : "secret-tool exited with " + std::to_string(run.exitCode) +
                     (run.errorOutput.empty() ? "" : ": " + Trimmed(run.errorOutput));
    return false;
}

std::optional<std::string> CredentialStore::LoadFromKeyring(const std::string& name) {
    std::vector<std::string> argv = {options_.secretTool, "lookup"};
    for (std::string& a : KeyringAttributes(options_.installation, name)) argv.push_back(a);
    const ProgramRun run = RunProgram(argv, "", options_.timeoutSeconds);
    // Failure, timeout and a missing entry all come back as nullopt, so Load treats them alike and
    // tries the file.
    if (!run.started || run.timedOut || run.exitCode != 0 || run.output.empty())
        return std::nullopt;
    std::string secret = run.output;
    // secret-tool ends its output with a newline when it writes to a terminal; a password has
    // no control characters of its own.
    if (!secret.empty() && secret.back() == '\n') secret.pop_back();
    return secret;
}

std::optional<std::string> CredentialStore::LoadFromFile(const std::string& name) {
    std::error_code ec;
    if (!fs::exists(options_.file, ec)) return std::nullopt;
    const fs::perms perms = fs::status(options_.file, ec).permissions();
    // True when any group or other bit is set: 0644 leaves 0044 and is tightened, 0600 leaves
    // nothing.
    if (!ec && (perms & (fs::perms::group_all | fs::perms::others_all)) != fs::perms::none) {
        fs::permissions(options_.file, kOwnerOnly, fs::perm_options::replace, ec);
        Debug::LogWarning("Credentials file " + Quoted(options_.file) +
                          " was readable by others; it is readable only by you now");
    }
    std::string error;
    std::optional<std::string> text = engine::ReadFileBytes(options_.file, &error);
    if (!text) {
        Debug::LogWarning("Credentials not read: " + error);
        return std::nullopt;
    }
    // With exceptions turned off, bad JSON gives a discarded value, which is not an object and so
    // counts as damaged.
    const json stored = json::parse(*text, nullptr, false);
    if (!stored.is_object()) {
        Debug::LogWarning("Credentials file " + Quoted(options_.file) + " is damaged");
        return std::nullopt;
    }
    // contains must come first: operator[] on a const json is undefined for a missing key.
    if (!stored.contains(name) || !stored[name].is_string()) return std::nullopt;
    return stored[name].get<std::string>();
}

bool CredentialStore::StoreInFile(const std::string& name, const std::optional<std::string>& secret,
                                  std::string* why) {
    std::error_code ec;
    // Stays empty unless the file holds a readable object, so a damaged file is replaced by one
    // with just this entry.
    json stored = json::object();
    if (fs::exists(options_.file, ec)) {
        // Owner-only before the new contents are written, since the write keeps the mode.
        fs::permissions(options_.file, kOwnerOnly, fs::perm_options::replace, ec);
        std::optional<std::string> text = engine::ReadFileBytes(options_.file);
        json old = text ? json::parse(*text, nullptr, false) : json();
        if (old.is_object()) stored = std::move(old);
    }
    // No secret means removal; erasing a name that is not there changes nothing.
    if (secret) {
        stored[name] = *secret;
    } else {
        stored.erase(name);
    }
    // No backup: an old password must not stay behind in a second file.
    if (!engine::WriteFileAtomic(options_.file, stored.dump(), why, /*keepBackup=*/false))
        return false;
    // Needed for a file that has just been created, which the call above did not cover. Success
    // clears ec, so an earlier error does not count here.
    fs::permissions(options_.file, kOwnerOnly, fs::perm_options::replace, ec);
    if (ec) {
        *why = "its permissions cannot be set to owner-only: " + ec.message();
        return false;
    }
    return true;
}
