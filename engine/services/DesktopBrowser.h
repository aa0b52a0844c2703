// Opening web pages from the desktop game: only https addresses, handed to xdg-open directly.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// What the game may hand to the desktop: an https address without spaces or control
// characters. Anything else (an app-store link, a file, a script) is refused, so a link
// meant for a phone opens nothing here and a bad address can never reach a program.
bool IsBrowsableAddress(const std::string& url);

// Opens the address in the desktop's browser and says whether a browser was started; a
// refused address is only logged. No shell is involved: xdg-open is started with the
// address as its one argument and is not waited for.
class DesktopBrowser {
public:
    static bool Open(const std::string& url);

    // Starts a program from its argument list (argv[0] is looked up on PATH) and returns
    // whether it started. Tests replace it; nullptr restores the real one.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
    static void SetLauncher(Launcher launcher);
};

}  // namespace engine
