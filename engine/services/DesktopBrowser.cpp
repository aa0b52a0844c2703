// The desktop browser link: the address check and the start of xdg-open without a shell.
#include "engine/services/DesktopBrowser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>
#include <utility>

#include "engine/core/Debug.h"

extern char** environ;

namespace engine {

namespace {

bool SpawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    // Reaped off the main thread, so neither a zombie is left nor the game kept waiting.
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
    return true;
}

DesktopBrowser::Launcher& CurrentLauncher() {
    static DesktopBrowser::Launcher launcher;
    return launcher;
}

}  // namespace

bool IsBrowsableAddress(const std::string& url) {
    static const std::string kScheme = "https://";
    if (url.size() <= kScheme.size() || url.compare(0, kScheme.size(), kScheme) != 0) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool DesktopBrowser::Open(const std::string& url) {
    if (!IsBrowsableAddress(url)) {
        Debug::Log("Not opening " + url + " on the desktop: only https pages open in the browser");
        return false;
    }
    const std::vector<std::string> argv = {"xdg-open", url};
    const bool started = CurrentLauncher() ? CurrentLauncher()(argv) : SpawnDetached(argv);
    if (!started) Debug::LogWarning("The browser could not be started for " + url);
    return started;
}

void DesktopBrowser::SetLauncher(Launcher launcher) {
    CurrentLauncher() = std::move(launcher);
}

}  // namespace engine
