// Asking the engine's font service whether a font family is installed, once per family.
#include "game/localisation/LocalisationFonts.h"

#include <map>

#include "engine/core/Debug.h"
#include "engine/services/Fonts.h"

std::string LocalisationFonts::Resolve(const std::string& family) {
    // The answers hold while the service that gave them stays installed.
    static std::map<std::string, std::string> resolved;
    static int resolvedUnder = -1;
    if (resolvedUnder != engine::Fonts::Installs()) {
        resolved.clear();
        resolvedUnder = engine::Fonts::Installs();
    }
    auto it = resolved.find(family);
    if (it != resolved.end()) return it->second;
    std::string font = family;
    const std::optional<engine::FontMatch> match = engine::Fonts::ForFamily(family);
    if (!match || !match->Names(family)) {
        engine::Debug::LogWarning("Localisation: the font \"" + family +
                                  "\" is not installed; labels use the default font");
        font = kDefaultFont;
    }
    resolved[family] = font;
    return font;
}
