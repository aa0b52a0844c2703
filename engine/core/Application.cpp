// The Application facade over the settings the program gave at start.
#include "engine/core/Application.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

namespace engine {

// Keeps one Settings object, built on first use, and answers from it; the string getters return
// copies, so a later change to the settings shows only in later calls.
Application::Settings& Application::settings() {
    static Settings s;
    return s;
}
std::string Application::persistentDataPath() { return settings().persistentDataPath; }
std::string Application::contentPath() { return settings().contentPath; }
std::string Application::identifier() { return settings().identifier; }
std::string Application::deviceUniqueIdentifier() { return settings().deviceUniqueIdentifier; }
std::string Application::systemLanguage() { return settings().systemLanguage; }
std::string Application::version() { return TG_VERSION; }
bool Application::OpenURL(const std::string& url) {
    Debug::Log("Opening URL " + url);
    // The test comes first because calling an empty std::function throws.
    return settings().openUrl && settings().openUrl(url);
}
void Application::Quit() {
    // Only asks the engine to quit, and does nothing when no engine exists.
    if (Engine::Exists()) Engine::Get().RequestQuit();
}

}  // namespace engine
