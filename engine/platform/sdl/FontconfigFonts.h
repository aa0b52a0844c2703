// The font service through the fontconfig library: the process's one font configuration, the
// match of a pattern, and the service the programs install for the game.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/services/Fonts.h"

namespace engine::sdl {

// The process's fontconfig configuration (an FcConfig*), loaded at the first call and kept for
// the process's life; nullptr when it cannot be loaded, which is logged once.
void* FontconfigConfig();

// The face fontconfig chooses for a pattern such as "sans-serif:lang=ja:weight=bold" (an
// FcPattern* the caller destroys), or nullptr. The pattern is parsed by fontconfig itself: no
// shell or command line ever sees it.
void* FontconfigMatch(const std::string& pattern);

// Needs no SDL: headless runs answer through it too. Answers are kept per pattern.
class FontconfigFonts : public FontService {
public:
    std::optional<FontMatch> Match(const std::string& pattern) override;

private:
    std::map<std::string, std::optional<FontMatch>> answers_;
};

}  // namespace engine::sdl
