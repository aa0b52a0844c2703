// Font matching through the fontconfig library, shared by the label fonts and the font service.
#include "engine/platform/sdl/FontconfigFonts.h"

#include <fontconfig/fontconfig.h>

#include "engine/core/Debug.h"

namespace engine::sdl {

namespace {

// The configuration, loaded once, whoever asks first, and given back when the process ends.
struct LoadedConfig {
    // This call returns a configuration of its own and does not make it fontconfig's current one,
    // which is why the users of it pass it explicitly to each call.
    FcConfig* config = FcInitLoadConfigAndFonts();
    LoadedConfig() {
        if (!config) Debug::LogWarning("Text: fontconfig could not load its configuration");
    }
    ~LoadedConfig() {
        if (config) FcConfigDestroy(config);
    }
    LoadedConfig(const LoadedConfig&) = delete;
    LoadedConfig& operator=(const LoadedConfig&) = delete;
};

}  // namespace

void* FontconfigConfig() {
    // A function-local static: built on the first call, even if several threads arrive together,
    // and destroyed at process exit.
    static const LoadedConfig loaded;
    return loaded.config;
}

void* FontconfigMatch(const std::string& text) {
    auto* config = static_cast<FcConfig*>(FontconfigConfig());
    if (!config) return nullptr;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(text.c_str()));
    if (!pattern) return nullptr;
    // Matching expects a pattern that has been through the configuration's rules and then the
    // defaults, in this order.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    // The match is a pattern of its own, so the request can go; a null match is passed on to the
    // caller.
    FcPatternDestroy(pattern);
    return match;
}

std::optional<FontMatch> FontconfigFonts::Match(const std::string& pattern) {
    auto it = answers_.find(pattern);
    // Holds empty answers too, so a pattern without a match is not tried again.
    if (it != answers_.end()) return it->second;
    std::optional<FontMatch> answer;
    if (auto* match = static_cast<FcPattern*>(FontconfigMatch(pattern))) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            FontMatch face;
            face.file = reinterpret_cast<const char*>(file);
            FcPatternGetInteger(match, FC_INDEX, 0, &face.index);
            FcChar8* family = nullptr;
            // A font may carry several family names, for instance one per language; the loop stops
            // at the first index that has none. Names are copied because they belong to `match`.
            for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i)
                face.families.emplace_back(reinterpret_cast<const char*>(family));
            answer = std::move(face);
        }
        FcPatternDestroy(match);
    }
    answers_[pattern] = answer;
    return answer;
}

}  // namespace engine::sdl
