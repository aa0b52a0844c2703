// The two bullet tables and the move of the bullet's local vertical position.
#include "game/localisation/BulletAdjustment.h"

#include <map>

#include "engine/core/PlayerPrefs.h"

using namespace engine;

namespace {

// Moves a bullet image once, at Start, to the height listed for the stored language. Both classes
// read the "Language" preference, look it up in their own table through Lookup, and hand the
// result to Place; a language without an entry travels through as an empty optional.
std::optional<float> Lookup(const std::map<std::string, float>& table, const std::string& l) {
    auto it = table.find(l);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

// Only y is replaced, so x and z keep the scene's values. English is in neither table and leaves
// the bullet where it was.
void Place(Transform& t, std::optional<float> y) {
    if (y) t.localPosition.y = *y;
}

}  // namespace

// Keys must match the stored names letter for letter, such as "Japan" and "Portueguese".
std::optional<float> BulletAdjustment::PositionFor(const std::string& language) {
    static const std::map<std::string, float> table = {
        {"French", -123},  {"Spanish", -118}, {"German", -115}, {"Dutch", -115},
        {"Russian", -115}, {"Thai", -45},     {"Japan", -80},   {"Portueguese", -39},
        {"Chinese", 10},   {"Italian", -115},
    };
    return Lookup(table, language);
}

std::optional<float> BulletAdjustment2::PositionFor(const std::string& language) {
    static const std::map<std::string, float> table = {
        {"French", -91},  {"Spanish", -91},    {"German", -91},      {"Russian", -91},
        {"Thai", -53},    {"Japan", -80},      {"Portueguese", -91}, {"Chinese", -91},
        {"Italian", -91}, {"Indonesian", -91}, {"Turkish", -44},     {"Korean", -40},
    };
    return Lookup(table, language);
}

void BulletAdjustment::Start() {
    currentLanguage = PlayerPrefs::GetString("Language", "English");
    Place(transform(), PositionFor(currentLanguage));
}

void BulletAdjustment2::Start() {
    currentLanguage = PlayerPrefs::GetString("Language", "English");
    Place(transform(), PositionFor(currentLanguage));
}
