// Choosing and storing the language on the very first run; it applies from the next scene load.
#include "game/localisation/CheckSystemLocalisation.h"

#include <map>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/PlayerPrefs.h"

using namespace engine;

// Picks the game's language from the system's on a first run and stores it under the "Language"
// preference. Start leaves an existing choice alone; otherwise it maps the system name through
// LanguageForSystemLanguage and saves the result. The mapped values are the spellings other
// components compare against, so "Japanese" must become "Japan".
std::string CheckSystemLocalisation::LanguageForSystemLanguage(const std::string& systemLanguage) {
    static const std::map<std::string, std::string> chosen = {
        {"Chinese", "Chinese"},
        {"Chinese Simplified", "Chinese"},
        {"Chinese Traditional", "Chinese"},
        {"Dutch", "Dutch"},
        {"French", "French"},
        {"German", "German"},
        {"Indonesian", "Indonesian"},
        {"Italian", "Italian"},
        {"Japanese", "Japan"},
        {"Korean", "Korean"},
        {"Portuguese", "Portueguese"},
        {"Russian", "Russian"},
        {"Spanish", "Spanish"},
        {"Thai", "Thai"},
        {"Turkish", "Turkish"},
    };
    auto it = chosen.find(systemLanguage);
    return it == chosen.end() ? "English" : it->second;
}

void CheckSystemLocalisation::Start() {
    // The empty default stands for no choice yet. When a name is stored, currentLanguage is left
    // unset.
    const std::string stored = PlayerPrefs::GetString("Language", "");
    if (!stored.empty()) {
        Debug::Log("Current Language: " + stored);
        return;
    }
    Debug::Log("No Current Language");
    const std::string system = Application::systemLanguage();
    Debug::Log("System Language: " + system);
    currentLanguage = LanguageForSystemLanguage(system);
    // Saved even when the result is the English fallback, so later runs find a name and skip the
    // system lookup.
    PlayerPrefs::SetString("Language", currentLanguage);
}
