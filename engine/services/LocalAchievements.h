// The local achievements service: unlocks kept in a file of the data directory, a sign-in of its
// own, and its own screen listing every achievement the game defines.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/services/Achievements.h"

namespace engine {

// One achievement as the service knows it: the game unlocks it by `id`; the service keeps it
// under `platformId`; the screen shows `title` and `description`.
struct AchievementDefinition {
    std::string id;
    std::string platformId;
    std::string title;
    std::string description;
};

// Stands in for a phone platform's achievements service. Initialising with automatic sign-in
// signs the player in; a sign-in asked for later completes in the next frame. Only a
// signed-in player unlocks anything: an unlock asked for while signed out is lost, as it would
// be on a phone, which is why the game unlocks earned achievements again later. Each new
// unlock is written to the file at once (atomically, keeping the previous file as a backup);
// a damaged file is logged, moved aside as file.damaged, and the backup read instead.
class LocalAchievements : public AchievementService {
public:
    struct Settings {
        std::vector<AchievementDefinition> achievements;
        // The screen's look and texts.
        std::string title = "Achievements";
        std::string unlockedText = "Unlocked";
        std::string lockedText = "Locked";
        std::string panelArt;
        std::string unlockedArt;
        std::string lockedArt;
        std::string closeArt;
        // Called each time the screen is built, before it reads the texts above and the
        // achievements' titles and descriptions, so that they can follow the player's language.
        std::function<void(Settings&)> updateTexts;
    };

    // Names on the screen, for the driver's `click` and for tests.
    static constexpr const char* kScreenName = "AchievementsScreen";
    static constexpr const char* kCloseButtonName = "AchievementsScreen_Close";
    static constexpr const char* kRowPrefix = "Achievement_";  // followed by the platform id
    static constexpr const char* kRowStateName = "AchievementState";

    LocalAchievements(std::filesystem::path file, Settings settings);
    ~LocalAchievements() override;

    void Initialize(const AchievementOptions& options,
                    std::function<void()> onInitialized) override;
    bool IsSignedIn() const override { return signedIn_; }
    void SignIn(bool autoCloudLoad) override;
    void Unlock(const std::string& id) override;
    // Builds the screen into the active scene, over everything; its close button removes it.
    // Signed out, there is nothing to show.
    void ShowAchievementsUI() override;

    void SignOut() { signedIn_ = false; }
    bool initialized() const { return initialized_; }
    bool IsUnlocked(const std::string& id) const;
    // The platform ids unlocked, in the order of the definitions.
    std::vector<std::string> UnlockedIds() const;
    const Settings& settings() const { return settings_; }
    const std::filesystem::path& file() const { return file_; }

private:
    const AchievementDefinition* Find(const std::string& id) const;
    void Load();
    bool Read(const std::filesystem::path& path, std::set<std::string>& into,
              std::string& reason) const;
    void Save();

    std::filesystem::path file_;
    Settings settings_;
    std::set<std::string> unlocked_;  // platform ids
    bool initialized_ = false;
    bool signedIn_ = false;
    // Answers still queued when the service goes are guarded by this and then do nothing.
    Lifetime lifetime_;
};

}  // namespace engine
