// The fonts that non-Latin languages swap in, found through the engine's font service.
#pragma once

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

    // The family itself when the font service finds it installed; otherwise (no service, or
    // its best face is of another family) the miss is logged and the default font comes back,
    // so the label still shows (with whatever glyphs it has).
    static std::string Resolve(const std::string& family);
};
