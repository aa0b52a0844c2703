// The achievements facade, the service defaults and the recording service.
#include "engine/services/Achievements.h"

#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {
// Borrowed, never deleted here; null means no service.
AchievementService* installed = nullptr;
}

void PostServiceAnswer(std::function<void()> call) {
    // Calling an empty std::function would throw, so callers may pass no callback at all.
    if (!call) return;
    if (Engine::Exists())
        Engine::Get().mainThread().Post(std::move(call));
    else
        call();
}

// Clears the pointer only if it still refers to this object, so destroying a service that has been
// replaced leaves its successor installed.
AchievementService::~AchievementService() {
    if (installed == this) installed = nullptr;
}

// The default ignores the options and reports completion straight away through PostServiceAnswer.
void AchievementService::Initialize(const AchievementOptions&,
                                    std::function<void()> onInitialized) {
    PostServiceAnswer(std::move(onInitialized));
}

void AchievementService::ShowAchievementsUI() {
    Debug::Log("This achievements service has no screen of its own");
}

RecordingAchievements::~RecordingAchievements() = default;

void RecordingAchievements::Initialize(const AchievementOptions& options,
                                       std::function<void()> onInitialized) {
    ++initializeCalls;
    lastOptions = options;
    PostServiceAnswer(std::move(onInitialized));
}

void Achievements::Use(AchievementService* service) {
    installed = service;
}
AchievementService* Achievements::Current() {
    return installed;
}

void Achievements::Initialize(const AchievementOptions& options,
                              std::function<void()> onInitialized) {
    // The callback is dropped here, not kept for a service installed later, so Use must come
    // before Initialize.
    if (!installed) {
        Debug::Log("Achievements not initialised: no achievements service");
        return;
    }
    installed->Initialize(options, std::move(onInitialized));
}

bool Achievements::IsSignedIn() {
    // With no service this is false, although the base service itself answers true.
    return installed && installed->IsSignedIn();
}

void Achievements::SignIn(bool autoCloudLoad) {
    if (!installed) {
        Debug::Log("No sign-in: no achievements service");
        return;
    }
    installed->SignIn(autoCloudLoad);
}

void Achievements::Unlock(const std::string& id) {
    // The request is not queued: installing a service later does not replay it, and the caller has
    // to ask again.
    if (!installed) {
        Debug::Log("Achievement " + id + " not unlocked now: no achievements service");
        return;
    }
    installed->Unlock(id);
}

void Achievements::ShowAchievementsUI() {
    if (!installed) {
        Debug::Log("No achievements screen: no achievements service");
        return;
    }
    installed->ShowAchievementsUI();
}

}  // namespace engine
