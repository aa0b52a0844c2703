// The achievements facade, the service defaults and the recording service.
#include "engine/services/Achievements.h"

#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/InstanceSlot.h"

namespace engine {

namespace {
using AchievementsSlot = InstanceSlot<AchievementService>;
}

// An empty callback is dropped here, so callers may pass one on unchecked; invoking an empty
// std::function would throw std::bad_function_call. With no engine the callback runs before this
// function returns, so callers settle their own state first.
void PostServiceAnswer(std::function<void()> call) {
    if (!call) return;
    if (Engine::Exists())
        Engine::Get().mainThread().Post(std::move(call));
    else
        call();
}

AchievementService::~AchievementService() {
    // The derived part is already destroyed when this runs, so nothing here may rely on a derived
    // override.
    AchievementsSlot::Release(this);
}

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
    // The count and options are stored before the answer goes out, because with no engine the
    // callback runs inside the last line and may already read them.
    ++initializeCalls;
    lastOptions = options;
    PostServiceAnswer(std::move(onInitialized));
}

void Achievements::Use(AchievementService* service) {
    AchievementsSlot::Use(service);
}
AchievementService* Achievements::Current() {
    return AchievementsSlot::Current();
}

void Achievements::Initialize(const AchievementOptions& options,
                              std::function<void()> onInitialized) {
    AchievementService* installed = Current();
    if (!installed) {
        // onInitialized is dropped here without being called, so nothing may wait on it as the
        // only way forward.
        Debug::Log("Achievements not initialised: no achievements service");
        return;
    }
    installed->Initialize(options, std::move(onInitialized));
}

bool Achievements::IsSignedIn() {
    AchievementService* installed = Current();
    // False has two meanings: no service is installed, or the installed one is not signed in. The
    // null test must come first, since the right-hand side dereferences the pointer.
    return installed && installed->IsSignedIn();
}

void Achievements::SignIn(bool autoCloudLoad) {
    AchievementService* installed = Current();
    if (!installed) {
        Debug::Log("No sign-in: no achievements service");
        return;
    }
    installed->SignIn(autoCloudLoad);
}

void Achievements::Unlock(const std::string& id) {
    AchievementService* installed = Current();
    if (!installed) {
        Debug::Log("Achievement " + id + " not unlocked now: no achievements service");
        return;
    }
    installed->Unlock(id);
}

void Achievements::ShowAchievementsUI() {
    AchievementService* installed = Current();
    if (!installed) {
        Debug::Log("No achievements screen: no achievements service");
        return;
    }
    installed->ShowAchievementsUI();
}

}  // namespace engine
