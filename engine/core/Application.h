// What the game may ask of the machine it runs on: data folder, language, identifiers, URLs, quit.
#pragma once

#include <functional>
#include <string>

namespace engine {

class Application {
public:
    static std::string persistentDataPath();  // no trailing slash; the game appends "/file"
    static std::string contentPath();         // shipped content (levels, art, tables)
    static std::string identifier();          // the application identifier
    static std::string deviceUniqueIdentifier();
    static std::string systemLanguage();      // an English language name, e.g. "German"
    static std::string version();
    // Hands the address to the machine; true when something opened it (a refused address, or
    // no way to open one, is false).
    static bool OpenURL(const std::string& url);
    static void Quit();

    // Set once by the program at start.
    struct Settings {
        std::string persistentDataPath = ".";
        std::string contentPath = "content";
        std::string identifier = "com.tollgrove.game";
        std::string deviceUniqueIdentifier;
        std::string systemLanguage = "English";
        std::function<bool(const std::string&)> openUrl;  // empty: only logged, never opened
    };
    static Settings& settings();
};

}  // namespace engine
