// The key-value preferences store (int, float and string values) and its static facade.
#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

namespace engine {

// One JSON file of typed values, e.g. {"firstTime":{"int":20},"Language":{"string":"English"}}.
// Each key has one type; a getter of another type gives its fallback, so GetInt on a key
// written by SetFloat returns the fallback, and a setter of another type replaces the value.
class PrefsStore {
public:
    // Loads the file. A missing file is an empty store. A damaged file is logged as a warning
    // naming the file and the reason and moved aside as file.damaged; the store then takes
    // the backup the last save left (file.bak) if that one is sound, else starts empty.
    explicit PrefsStore(std::filesystem::path file);

    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the file now (atomically, keeping the previous one as file.bak). A failure is
    // logged as an error and the store stays unsaved, so the next SaveIfChanged tries again.
    void Save();
    // The engine calls this at the end of every frame and on quit.
    void SaveIfChanged();
    bool HasUnsavedChanges() const { return changed_; }

    nlohmann::json Dump() const;  // {"key": value, ...} for the driver's `dump prefs`
    const std::filesystem::path& file() const { return file_; }

private:
    using Value = std::variant<int, float, std::string>;

    void Load();
    // Reads one file into `into`; a file that does not exist gives an empty map. Returns
    // false with `reason` when the file exists but cannot be used.
    bool ReadInto(const std::filesystem::path& path, std::map<std::string, Value>& into,
                  std::string& reason) const;
    void Set(const std::string& key, Value value);

    std::filesystem::path file_;
    std::map<std::string, Value> values_;
    bool changed_ = false;
    std::string lastSaveError_;  // a failure is logged once, not every frame it repeats
};

// The store the running engine uses, reached statically as the game code expects. With no
// store in use every call is a no-op and getters return their fallbacks.
class PlayerPrefs {
public:
    static void Use(PrefsStore* store);  // not owned; nullptr = none
    static PrefsStore* Current();

    static int GetInt(const std::string& key, int fallback = 0);
    static float GetFloat(const std::string& key, float fallback = 0);
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();
    static void SaveIfChanged();
};

}  // namespace engine
