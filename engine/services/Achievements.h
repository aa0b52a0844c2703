// The achievements service as the game sees it: initialise, sign in, unlock by identifier, and
// the service's own achievements screen.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// How the game asks the service to start. Cloud saving stays with the game's own back end.
struct AchievementOptions {
    bool cloudSaving = false;
    bool autoSignIn = true;
    bool autoCloudLoad = true;
};

class AchievementService {
public:
    virtual ~AchievementService();
    // Starts the service; `onInitialized` runs on the main thread in a later frame once the
    // service is up (with automatic sign-in, signed in). A service with nothing to start is up
    // at once, and one that has no sign-in counts as always signed in.
    virtual void Initialize(const AchievementOptions& options, std::function<void()> onInitialized);
    virtual bool IsSignedIn() const { return true; }
    // Asks for a sign-in; nothing reports back, the game asks IsSignedIn again later.
    virtual void SignIn(bool /*autoCloudLoad*/) {}
    // Asks for the achievement to be unlocked; an unlock of one already earned changes nothing.
    virtual void Unlock(const std::string& id) = 0;
    virtual void ShowAchievementsUI();
};

// Where the game finds the service. With none installed an unlock is only logged, so that the
// player data (which the game re-unlocks from later) stays the one record of what was earned;
// nobody is signed in and initialisation never completes.
class Achievements {
public:
    static void Use(AchievementService* service);  // not owned; nullptr = none
    static AchievementService* Current();
    static void Initialize(const AchievementOptions& options, std::function<void()> onInitialized);
    static bool IsSignedIn();
    static void SignIn(bool autoCloudLoad);
    static void Unlock(const std::string& id);
    static void ShowAchievementsUI();
};

// Runs `call` on the main thread in a later frame (at once when no engine is running), the way
// every service answer arrives.
void PostServiceAnswer(std::function<void()> call);

// Keeps every request in order, for tests and the headless driver. `signedIn` is what the
// service answers; a sign-in request is only counted.
class RecordingAchievements : public AchievementService {
public:
    ~RecordingAchievements() override;
    void Initialize(const AchievementOptions& options,
                    std::function<void()> onInitialized) override;
    bool IsSignedIn() const override { return signedIn; }
    void SignIn(bool /*autoCloudLoad*/) override { ++signInRequests; }
    void Unlock(const std::string& id) override { unlocked.push_back(id); }
    void ShowAchievementsUI() override { ++screensShown; }

    std::vector<std::string> unlocked;
    bool signedIn = true;
    int initializeCalls = 0;
    AchievementOptions lastOptions;
    int signInRequests = 0;
    int screensShown = 0;
};

}  // namespace engine
