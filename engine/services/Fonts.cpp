// The installed font service.
#include "engine/services/Fonts.h"

#include <algorithm>

namespace engine {

namespace {
FontService* installed = nullptr;
int installs = 0;
}  // namespace

bool FontMatch::Names(const std::string& family) const {
    // The comparison is exact, so a different case or spacing does not count as the same family.
    return std::find(families.begin(), families.end(), family) != families.end();
}

FontService::~FontService() = default;

void Fonts::Use(FontService* service) {
    // Only the pointer is kept and the service's destructor does not clear it, so a service must
    // be replaced here before it is destroyed.
    installed = service;
    // Counts every call, including nullptr or the same service again.
    ++installs;
}

FontService* Fonts::Current() {
    return installed;
}

int Fonts::Installs() {
    return installs;
}

std::string Fonts::FamilyPattern(const std::string& family) {
    // In a pattern '-' starts the size, ':' the properties and ',' the next family; a backslash
    // makes any of them part of the name.
    std::string pattern;
    // For example, "A-B" becomes "A\-B"; a backslash in the name is itself escaped, so it cannot
    // act on the character after it.
    for (char c : family) {
        if (c == '\\' || c == '-' || c == ':' || c == ',') pattern += '\\';
        pattern += c;
    }
    return pattern;
}

std::optional<FontMatch> Fonts::ForFamily(const std::string& family) {
    if (!installed) return std::nullopt;
    return installed->Match(FamilyPattern(family));
}

std::optional<FontMatch> Fonts::ForLanguage(const std::string& language) {
    if (!installed) return std::nullopt;
    return installed->Match("sans-serif:lang=" + language);
}

void ScriptedFonts::Install(const std::string& family) {
    // Uses the same escaping as ForFamily, so the lookup key matches; installing a family again
    // replaces its face.
    faces[Fonts::FamilyPattern(family)] = {"/fonts/" + family + ".ttf", 0, {family}};
}

std::optional<FontMatch> ScriptedFonts::Match(const std::string& pattern) {
    // Recorded before the lookup, so patterns answered by the fallback are listed too.
    asked.push_back(pattern);
    auto it = faces.find(pattern);
    if (it != faces.end()) return it->second;
    return fallback;
}

}  // namespace engine
