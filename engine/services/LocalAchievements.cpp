// The local achievements service: its sign-in, the unlock file with its backup, and its screen.
#include "engine/services/LocalAchievements.h"

#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "engine/core/AtomicFile.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Over the game's canvases, under an advert's screen.
constexpr int kScreenSortingOrder = 20000;
constexpr Color kDimmerColour{0, 0, 0, 0.6f};
constexpr Color kTextColour{0.2f, 0.17f, 0.12f, 1};
constexpr Color kLockedColour{0.55f, 0.55f, 0.55f, 1};
constexpr Vector2 kPanelSize{960, 1780};
constexpr float kRowHeight = 72;
// Row i is placed at y = 640 - 72 * i inside the panel, so the first is at 640, the second at 568
// and the tenth at -8. There is no scrolling or paging, so a longer list just runs further down.
constexpr float kFirstRowY = 640;

// Text and pictures are both laid out through this; `at` is the anchored position relative to
// `parent`, so moving a row or the panel moves everything built inside it.
GameObject* Box(GameObject& parent, const std::string& name, Vector2 size, Vector2 at) {
    GameObject* o = GameObject::Create(name, &parent.transform());
    RectTransform* rt = RectTransform::Of(*o);
    rt->SetSize(size);
    rt->SetAnchoredPosition(at);
    return o;
}

Text* Label(GameObject& parent, const std::string& name, const std::string& text, int fontSize,
            Vector2 size, Vector2 at, Color colour, TextAnchor alignment) {
    auto* label = Box(parent, name, size, at)->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = colour;
    label->alignment = alignment;
    label->raycastTarget = false;
    return label;
}

// `touchTarget` is true for pictures that should catch touches (dimmer, panel, close button) and
// false for the row icons, which are only decoration.
UIImage* Picture(GameObject& o, const std::string& art, Color colour, bool touchTarget) {
    auto* image = o.AddComponent<UIImage>();
    image->sprite.key = art;
    image->color = colour;
    image->raycastTarget = touchTarget;
    return image;
}

}  // namespace

// The saved unlocks are read here, before any sign-in, so IsUnlocked and UnlockedIds already
// answer from the file while nobody is signed in.
LocalAchievements::LocalAchievements(fs::path file, Settings settings)
    : file_(std::move(file)), settings_(std::move(settings)) {
    Load();
}

LocalAchievements::~LocalAchievements() = default;

// Accepts either the game's id or the platform id and returns the first definition that matches,
// or null. The pointer leads into `settings_.achievements`, so it must not be kept across a call
// to `updateTexts`, which may change that list.
const AchievementDefinition* LocalAchievements::Find(const std::string& id) const {
    for (const AchievementDefinition& a : settings_.achievements)
        if (a.id == id || a.platformId == id) return &a;
    return nullptr;
}

void LocalAchievements::Initialize(const AchievementOptions& options,
                                   std::function<void()> onInitialized) {
    const bool signIn = options.autoSignIn;
    // The answer is posted, not given inside this call, so `signIn` is copied out of `options`
    // beforehand. The sign-in is set before the callback runs, which lets `onInitialized` unlock
    // achievements straight away.
    PostServiceAnswer(lifetime_.Guard([this, signIn, onInitialized = std::move(onInitialized)] {
        initialized_ = true;
        if (signIn) signedIn_ = true;
        if (onInitialized) onInitialized();
    }));
}

// The argument is ignored; IsSignedIn keeps its old answer until the posted call has run.
void LocalAchievements::SignIn(bool) {
    PostServiceAnswer(lifetime_.Guard([this] { signedIn_ = true; }));
}

void LocalAchievements::Unlock(const std::string& id) {
    const AchievementDefinition* a = Find(id);
    if (!a) {
        Debug::LogWarning("Achievement " + id + " is not one of this game's achievements");
        return;
    }
    if (!signedIn_) {
        Debug::Log("Achievement " + id + " not unlocked: nobody is signed in");
        return;
    }
    // The set holds platform ids, so unlocking once by `id` and once by `platformId` makes one
    // entry. A repeated unlock ends here, without a log line or a write to disk.
    if (!unlocked_.insert(a->platformId).second) return;
    Debug::Log("Achievement unlocked: " + a->title);
    Save();
}

bool LocalAchievements::IsUnlocked(const std::string& id) const {
    const AchievementDefinition* a = Find(id);
    return a && unlocked_.count(a->platformId) > 0;
}

// Walking the definitions instead of the set gives their order. An id read from the file that no
// definition has is left out here, and so also from the next Save.
std::vector<std::string> LocalAchievements::UnlockedIds() const {
    std::vector<std::string> ids;
    for (const AchievementDefinition& a : settings_.achievements)
        if (unlocked_.count(a.platformId)) ids.push_back(a.platformId);
    return ids;
}

// ---- The file ----

bool LocalAchievements::Read(const fs::path& path, std::set<std::string>& into,
                             std::string& reason) const {
    std::error_code ec;
    // A missing file counts as a successful read of no unlocks, so a first run is not reported as
    // damage.
    if (!fs::exists(path, ec)) return true;
    std::string error;
    auto bytes = ReadFileBytes(path, &error);
    if (!bytes) {
        reason = error;
        return false;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value. The checks below
    // depend on their order: the document must be known to be an object that contains the key
    // before `doc["unlocked"]` is looked at.
    nlohmann::json doc = nlohmann::json::parse(*bytes, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("unlocked") ||
        !doc["unlocked"].is_array()) {
        reason = "not an unlock list";
        return false;
    }
    // Names go into the set as they are met, so a failure halfway leaves the earlier ones in
    // `into`; Load clears the set after a failed read for this reason.
    for (const auto& entry : doc["unlocked"]) {
        if (!entry.is_string()) {
            reason = "an unlock that is not a name";
            return false;
        }
        into.insert(entry.get<std::string>());
    }
    return true;
}

void LocalAchievements::Load() {
    unlocked_.clear();
    std::string reason;
    if (Read(file_, unlocked_, reason)) return;
    unlocked_.clear();
    fs::path aside = file_;
    aside += ".damaged";
    std::error_code ec;
    // The damaged file has to leave its place before the next Save, because that write keeps the
    // previous file as the backup and would put the damaged one over the good one.
    fs::rename(file_, aside, ec);
    Debug::LogWarning("Achievements file " + file_.string() + " is damaged (" + reason +
                      "); kept as " + aside.string() + ", reading its backup");
    std::string backupReason;
    if (!Read(BackupPathFor(file_), unlocked_, backupReason)) {
        unlocked_.clear();
        Debug::LogWarning("Achievements backup " + BackupPathFor(file_).string() +
                          " cannot be used either (" + backupReason + "); starting empty");
    }
}

// Writes the whole list each time, not just the new unlock. If the write fails the unlock still
// counts in memory, and the next new unlock tries to save them all again.
void LocalAchievements::Save() {
    nlohmann::json doc = {{"unlocked", UnlockedIds()}};
    std::error_code ec;
    fs::create_directories(file_.parent_path(), ec);
    std::string error;
    if (!WriteFileAtomic(file_, doc.dump(1) + "\n", &error))
        Debug::LogError("Achievements not saved: " + error);
}

// ---- The screen ----

void LocalAchievements::ShowAchievementsUI() {
    if (!signedIn_) {
        Debug::Log("No achievements screen: nobody is signed in");
        return;
    }
    if (!Engine::Exists()) return;
    // Only one screen exists at a time. The rows are a snapshot of the unlocks at this moment, so
    // showing the screen again is what refreshes it.
    if (GameObject* old = FindGameObject(kScreenName)) Destroy(old);
    if (settings_.updateTexts) settings_.updateTexts(settings_);

    GameObject* root = GameObject::Create(kScreenName);
    root->AddComponent<Canvas>()->sortingOrder = kScreenSortingOrder;
    RectTransform::Of(*root);
    GameObject* dimmer = GameObject::Create("AchievementsScreen_BG", &root->transform());
    RectTransform* rt = RectTransform::Of(*dimmer);
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    Picture(*dimmer, "", kDimmerColour, true);  // the screen takes every touch while it is up

    GameObject* panel = Box(*root, "AchievementsPanel", kPanelSize, {0, 0});
    Picture(*panel, settings_.panelArt, Color::white(), true);
    Label(*panel, "AchievementsTitle", settings_.title, 72, {800, 110}, {0, 780}, kTextColour,
          TextAnchor::MiddleCenter);

    float y = kFirstRowY;
    for (const AchievementDefinition& a : settings_.achievements) {
        const bool unlocked = unlocked_.count(a.platformId) > 0;
        const Color ink = unlocked ? kTextColour : kLockedColour;
        GameObject* row = Box(*panel, kRowPrefix + a.platformId, {880, kRowHeight - 6}, {0, y});
        Picture(*Box(*row, "AchievementIcon", {60, 60}, {-400, 0}),
                unlocked ? settings_.unlockedArt : settings_.lockedArt, Color::white(), false);
        Label(*row, "AchievementTitle", a.title, 36, {420, 60}, {-140, 0}, ink,
              TextAnchor::MiddleLeft);
        Label(*row, "AchievementDescription", a.description, 26, {260, 60}, {210, 0}, ink,
              TextAnchor::MiddleLeft);
        Label(*row, kRowStateName, unlocked ? settings_.unlockedText : settings_.lockedText, 30,
              {120, 60}, {390, 0}, ink, TextAnchor::MiddleRight);
        y -= kRowHeight;
    }

    GameObject* close = Box(*panel, kCloseButtonName, {130, 130}, {400, 790});
    auto* button = close->AddComponent<Button>();
    button->targetGraphic = Picture(*close, settings_.closeArt, Color::white(), true);
    // The screen may already have been destroyed by other means, such as a second
    // ShowAchievementsUI, so the listener keeps a handle and checks it instead of holding a bare
    // pointer.
    Handle<GameObject> screen(root);
    button->onClick.AddListener([screen] {
        if (screen) Destroy(screen.get());
    });
}

}  // namespace engine
