// The fonts that non-Latin languages swap in, found through fontconfig.
#pragma once

#include <functional>
#include <string>

// Each font is named by its family, which the window layer opens through fontconfig too.
class LocalisationFonts {
public:
    static constexpr const char* kDefaultFont = "Default";
    static constexpr const char* kCyrillicFamily = "DejaVu Sans";       // fonts-dejavu-core
    static constexpr const char* kThaiFamily = "Noto Sans Thai";        // fonts-noto-core
    static constexpr const char* kJapaneseFamily = "Noto Sans CJK JP";  // fonts-noto-cjk
    static constexpr const char* kChineseFamily = "Noto Sans CJK SC";
    static constexpr const char* kKoreanFamily = "Noto Sans CJK KR";

    // The family itself when fontconfig has it installed; otherwise the miss is logged and the
    // default font comes back, so the label still shows (with whatever glyphs it has).
    static std::string Resolve(const std::string& family);

    // How a family is asked for: the family fontconfig chooses for a pattern, "" when it cannot
    // be asked. Tests replace it; nullptr restores the fc-match command.
    using Matcher = std::function<std::string(const std::string& family)>;
    static void SetMatcher(Matcher matcher);
};
