// The preferences store: typed values in a JSON file, saved atomically; the static facade.
#include "engine/core/PlayerPrefs.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

#include "engine/core/AtomicFile.h"
#include "engine/core/Debug.h"
#include "engine/core/InstanceSlot.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Holds int, float and string values in a map and mirrors that map to one JSON file. The
// constructor runs Load, which fills the map through ReadInto and turns to the backup when the
// main file is damaged. Setters and deletions work on the map and raise changed_ when something
// really differs; Save writes the whole map and lowers the flag again. The three tags here name
// the type beside each stored value, so ReadInto and Save have to agree on them. The static
// functions at the end forward to the store in use.
constexpr const char* kInt = "int";
constexpr const char* kFloat = "float";
constexpr const char* kString = "string";

std::string Quoted(const fs::path& path) {
    return "\"" + path.string() + "\"";
}

// JSON has no NaN or infinity; they are kept as strings so that such a value cannot turn the
// whole file into one that no longer loads.
json FloatToJson(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return static_cast<double>(value);  // exact: every float is a double
}

// Takes whole numbers too, so {"float": 3} loads as 3.0f. The three strings are the ones
// FloatToJson writes, and matching is exact: "nan" is refused. On false, out keeps its old value.
bool FloatFromJson(const json& node, float& out) {
    if (node.is_number()) {
        out = static_cast<float>(node.get<double>());
        return true;
    }
    if (!node.is_string()) return false;
    const std::string& text = node.get_ref<const std::string&>();
    if (text == "NaN") {
        out = std::nanf("");
    } else if (text == "Infinity") {
        out = HUGE_VALF;
    } else if (text == "-Infinity") {
        out = -HUGE_VALF;
    } else {
        return false;
    }
    return true;
}

// The unsigned test has to come first, because the JSON library counts unsigned numbers as
// integers as well. Read as int64, 18446744073709551615 would wrap to -1 and pass the range check;
// here it exceeds INT_MAX and is refused. A number with a fraction part, even 1.0, is a float to
// the parser and is refused too.
bool IntFromJson(const json& node, int& out) {
    if (node.is_number_unsigned()) {
        const auto v = node.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(INT_MAX)) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (node.is_number_integer()) {
        const auto v = node.get<std::int64_t>();
        if (v < INT_MIN || v > INT_MAX) return false;
        out = static_cast<int>(v);
        return true;
    }
    return false;
}

}  // namespace

PrefsStore::PrefsStore(fs::path file) : file_(std::move(file)) {
    Load();
}

bool PrefsStore::ReadInto(const fs::path& path, std::map<std::string, Value>& into,
                          std::string& reason) const {
    std::error_code ec;
    if (!fs::exists(path, ec)) return true;
    std::string readError;
    const std::optional<std::string> bytes = ReadFileBytes(path, &readError);
    if (!bytes) {
        reason = readError;
        return false;
    }
    json root;
    try {
        root = json::parse(*bytes);
    } catch (const json::exception& e) {
        reason = std::string("not valid JSON: ") + e.what();
        return false;
    }
    if (!root.is_object()) {
        reason = "the top level is not an object";
        return false;
    }
    // Values gather in a local map and reach the caller only after the last key has passed, so a
    // file that fails halfway leaves the caller's map as it was.
    std::map<std::string, Value> values;
    for (const auto& [key, node] : root.items()) {
        const std::string bad = "the value of key \"" + key + "\" is not ";
        // Exactly one member is required, since its key is the type: {"int": 1, "float": 2} would
        // be ambiguous. One bad entry rejects the whole file instead of silently dropping that
        // key.
        if (!node.is_object() || node.size() != 1) {
            reason = bad + "one typed value such as {\"int\": 1}";
            return false;
        }
        const std::string& type = node.begin().key();
        const json& raw = node.begin().value();
        if (type == kInt) {
            int v = 0;
            if (!IntFromJson(raw, v)) {
                reason = bad + "an int";
                return false;
            }
            values[key] = v;
        } else if (type == kFloat) {
            float v = 0;
            if (!FloatFromJson(raw, v)) {
                reason = bad + "a float";
                return false;
            }
            values[key] = v;
        } else if (type == kString) {
            if (!raw.is_string()) {
                reason = bad + "a string";
                return false;
            }
            values[key] = raw.get<std::string>();
        } else {
            reason = "the value of key \"" + key + "\" has the unknown type \"" + type + "\"";
            return false;
        }
    }
    into = std::move(values);
    return true;
}

void PrefsStore::Load() {
    values_.clear();
    changed_ = false;
    std::string reason;
    if (ReadInto(file_, values_, reason)) return;
    values_.clear();

    std::error_code ec;
    if (!fs::exists(file_, ec) || !fs::is_regular_file(file_, ec)) {
        // Unreadable but not damaged (a permission problem, a folder in the way): leave it.
        Debug::LogWarning("Preferences file " + Quoted(file_) + " cannot be read (" + reason +
                          "); starting with empty preferences.");
        return;
    }

    fs::path aside = file_;
    // Appends to the file name itself, so prefs.json becomes prefs.json.damaged in the same
    // folder; the /= operator would make a path below the file instead.
    aside += ".damaged";
    std::string message = "Preferences file " + Quoted(file_) + " is damaged (" + reason + ")";
    // This overload reports through ec instead of throwing, and clears ec on success, so the
    // message below can tell the two outcomes apart. The rename comes before any later save could
    // write over the damaged content.
    fs::rename(file_, aside, ec);
    message +=
        ec ? "; it could not be moved aside: " + ec.message() : "; moved aside as " + Quoted(aside);

    // The backup holds the previous save; losing every preference would, among others, make
    // the game take the next start for a first run.
    const fs::path backup = BackupPathFor(file_);
    std::string backupReason;
    std::map<std::string, Value> restored;
    // The existence test is needed because ReadInto counts a missing file as a success with no
    // values; without it, a missing backup would be reported as a restored save.
    if (fs::exists(backup, ec) && ReadInto(backup, restored, backupReason)) {
        values_ = std::move(restored);
        changed_ = true;  // the next save writes the main file again
        Debug::LogWarning(message + "; restored the previous save from the backup " +
                          Quoted(backup) + ".");
    } else {
        Debug::LogWarning(message + "; starting with empty preferences.");
    }
}

// The fallback is returned without being stored, so reading never makes the store count as
// changed. The other getters work the same way.
int PrefsStore::GetInt(const std::string& key, int fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : fallback;
}

float PrefsStore::GetFloat(const std::string& key, float fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

std::string PrefsStore::GetString(const std::string& key, const std::string& fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : fallback;
}

// The setters all end here. The alternatives are compared by index first, because std::get throws
// when the variant holds another type. The bitwise comparison also makes 0.0f and -0.0f different
// values, so replacing one with the other is a change.
void PrefsStore::Set(const std::string& key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        // Comparing floats bit for bit keeps a NaN written twice from counting as a change.
        const bool same = it->second.index() == value.index() &&
                          (std::holds_alternative<float>(value)
                               ? std::memcmp(&std::get<float>(it->second), &std::get<float>(value),
                                             sizeof(float)) == 0
                               : it->second == value);
        // Returning before changed_ is raised means that game code may set the same value every
        // frame without causing a file write each time.
        if (same) return;
        it->second = std::move(value);
    } else {
        values_.emplace(key, std::move(value));
    }
    changed_ = true;
}

// The parameter's type selects the variant alternative and so the tag in the file: SetInt with 1
// is saved under "int", SetFloat with 1.0f under "float".
void PrefsStore::SetInt(const std::string& key, int value) {
    Set(key, value);
}
void PrefsStore::SetFloat(const std::string& key, float value) {
    Set(key, value);
}
void PrefsStore::SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}

// Looks at the key alone, not at its type, so this can be true while a getter of another type
// still gives its fallback.
bool PrefsStore::HasKey(const std::string& key) const {
    return values_.count(key) > 0;
}

void PrefsStore::DeleteKey(const std::string& key) {
    // erase returns how many entries it removed; deleting a key that is not there leaves nothing
    // to save.
    if (values_.erase(key) > 0) changed_ = true;
}

void PrefsStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    changed_ = true;
}

void PrefsStore::Save() {
    // Starting from an explicit object matters for an empty store: it is written as {}, whereas a
    // default json value would be written as null, which ReadInto rejects as a damaged file.
    json root = json::object();
    for (const auto& [key, value] : values_) {
        if (const int* i = std::get_if<int>(&value)) {
            // The double braces build an object with one member: the JSON library reads a list of
            // pairs that start with a string as key and value, so 20 becomes {"int": 20}.
            root[key] = {{kInt, *i}};
        } else if (const float* f = std::get_if<float>(&value)) {
            root[key] = {{kFloat, FloatToJson(*f)}};
        } else {
            root[key] = {{kString, std::get<std::string>(value)}};
        }
    }
    // Bytes that are not UTF-8 cannot be written as JSON; they become U+FFFD rather than
    // making the save fail.
    const std::string bytes = root.dump(1, '\t', false, json::error_handler_t::replace) + "\n";
    std::string error;
    if (!WriteFileAtomic(file_, bytes, &error)) {
        // Compares the text, so a failure that repeats frame after frame is logged once, while a
        // different error is logged at once.
        if (error != lastSaveError_) Debug::LogError("Preferences not saved: " + error);
        lastSaveError_ = error;
        // Set even if nothing had changed before a direct call to Save, so that SaveIfChanged
        // tries again.
        changed_ = true;
        return;
    }
    // Forgetting the old error lets the same failure be logged again if it returns after a
    // successful save.
    lastSaveError_.clear();
    changed_ = false;
}

void PrefsStore::SaveIfChanged() {
    if (changed_) Save();
}

// Gives plain values without their type tags, for reading only: ReadInto would not accept this
// form as a preferences file.
json PrefsStore::Dump() const {
    json out = json::object();
    for (const auto& [key, value] : values_) {
        if (const int* i = std::get_if<int>(&value)) {
            out[key] = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            // Infinity and NaN have no JSON number and would come out as null, so they take the
            // same strings as in the file.
            if (!std::isfinite(*f)) {
                out[key] = FloatToJson(*f);
                continue;
            }
            // The shortest text that reads back as this float, so 0.1f dumps as 0.1.
            char text[32];
            // The shortest form of a float, sign and exponent included, is well under 32
            // characters, so the result needs no error check. Widening 0.1f directly to double
            // would show 0.10000000149011612 instead.
            const auto result = std::to_chars(text, text + sizeof text, *f);
            // to_chars writes no terminating zero, so the text is copied up to result.ptr before
            // strtod reads it.
            out[key] = std::strtod(std::string(text, result.ptr).c_str(), nullptr);
        } else {
            out[key] = std::get<std::string>(value);
        }
    }
    return out;
}

namespace {
using PrefsSlot = InstanceSlot<PrefsStore>;
}  // namespace

void PlayerPrefs::Use(PrefsStore* store) {
    PrefsSlot::Use(store);
}
PrefsStore* PlayerPrefs::Current() {
    return PrefsSlot::Current();
}

int PlayerPrefs::GetInt(const std::string& key, int fallback) {
    return Current() ? Current()->GetInt(key, fallback) : fallback;
}
float PlayerPrefs::GetFloat(const std::string& key, float fallback) {
    return Current() ? Current()->GetFloat(key, fallback) : fallback;
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& fallback) {
    return Current() ? Current()->GetString(key, fallback) : fallback;
}
void PlayerPrefs::SetInt(const std::string& key, int value) {
    if (Current()) Current()->SetInt(key, value);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    if (Current()) Current()->SetFloat(key, value);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    if (Current()) Current()->SetString(key, value);
}
// Without a store no key exists, which agrees with the getters returning their fallbacks.
bool PlayerPrefs::HasKey(const std::string& key) {
    return Current() && Current()->HasKey(key);
}
void PlayerPrefs::DeleteKey(const std::string& key) {
    if (Current()) Current()->DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    if (Current()) Current()->DeleteAll();
}
void PlayerPrefs::Save() {
    if (Current()) Current()->Save();
}
void PlayerPrefs::SaveIfChanged() {
    if (Current()) Current()->SaveIfChanged();
}

}  // namespace engine
