// Font lookup through fontconfig's fc-match and the cache of open SDL_ttf fonts.
#include "engine/platform/sdl/FontLibrary.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/core/Debug.h"

namespace engine::sdl {

namespace {

// Decodes one UTF-8 sequence at `i`, moving `i` past it; broken bytes read as U+FFFD.
char32_t NextCodePoint(const std::string& s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the number of bytes that follow: 0xE0 to 0xEF shifted right by
    // 4 is 14, so two more. A continuation byte in lead position, such as 0x80, fits no case and
    // gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // A sequence cut off by the end of the string counts as broken too. Only one byte is skipped,
    // so the caller's loop still advances and the bytes after it are decoded afresh.
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the lead byte's payload: five bits for one extra byte, four for two, three
    // for three. E0 B8 81 starts as 0, becomes 0x38, then 0xE01, a Thai letter.
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (d & 0x3F);
    }
    i += extra + 1;
    return cp;
}

// Only these characters reach the fc-match command line, so a font name cannot run commands.
std::string SafePattern(const std::string& pattern) {
    // Other characters are dropped, not escaped. The single quote is one of them, which matters
    // because Match puts the result between single quotes.
    std::string out;
    for (char c : pattern)
        if (std::isalnum(static_cast<unsigned char>(c)) ||
            std::string(" :=_-.,").find(c) != std::string::npos)
            out += c;
    return out;
}

// These label font names stand for no particular family. Get asks for sans-serif instead and lets
// the language part of the pattern choose the face.
bool IsLanguageFont(const std::string& family) {
    static const char* names[] = {"Default", "font_RU", "font_TH", "font_JP", "font_CN", "font_KO",
                                  "Russian", "Thai",    "Japan",   "Chinese", "Korean"};
    if (family.empty()) return true;
    for (const char* n : names)
        if (family == n) return true;
    return false;
}

}  // namespace

std::string FontLanguageOfGameLanguage(const std::string& gameLanguage) {
    if (gameLanguage == "Thai") return "th";
    if (gameLanguage == "Japan") return "ja";
    if (gameLanguage == "Chinese") return "zh-cn";
    if (gameLanguage == "Korean") return "ko";
    if (gameLanguage == "Russian") return "ru";
    return "";
}

std::string FontLanguageFor(const std::string& utf8, const std::string& gameLanguage) {
    bool han = false;
    // The first Thai, hangul or kana character decides at once, while han is only remembered
    // because a later character may still settle the language: U+6F22 followed by U+304B gives
    // "ja".
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp = NextCodePoint(utf8, i);
        if (cp >= 0x0E00 && cp <= 0x0E7F) return "th";
        if ((cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0x1100 && cp <= 0x11FF) ||
            (cp >= 0x3130 && cp <= 0x318F))
            return "ko";
        if (cp >= 0x3040 && cp <= 0x30FF) return "ja";
        if ((cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0x3400 && cp <= 0x4DBF)) han = true;
    }
    // Without han the setting stands even for plain Latin text, so "OK" under "Japan" asks for
    // "ja".
    const std::string own = FontLanguageOfGameLanguage(gameLanguage);
    // Han characters are shared by three languages; the setting says which glyph forms to use.
    if (han) return own == "ja" || own == "ko" ? own : "zh-cn";
    return own == "ru" ? "ru" : (own.empty() ? "" : own);
}

FontLibrary::FontLibrary() {
    ready_ = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!ready_) Debug::LogWarning(std::string("Text: SDL_ttf could not start: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
    // Fonts have to be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    if (ready_) TTF_Quit();
}

std::optional<FontFile> FontLibrary::Match(const std::string& pattern) {
    auto it = matches_.find(pattern);
    if (it != matches_.end()) return it->second;
    std::optional<FontFile> found;
    std::string command =
        "fc-match -f '%{file}|%{index}' '" + SafePattern(pattern) + "' 2>/dev/null";
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::string out;
        char buffer[512];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
        pclose(pipe);
        // The output looks like "/fonts/a.ttc|2". Searching from the end keeps a bar inside the
        // path intact, and a bar at position 0 means an empty path, which counts as no match.
        size_t bar = out.rfind('|');
        if (bar != std::string::npos && bar > 0) {
            FontFile f{out.substr(0, bar), 0};
            try {
                f.index = std::stoi(out.substr(bar + 1));
            } catch (...) {
                f.index = 0;
            }
            found = f;
        }
    }
    if (!found) Debug::LogWarning("Text: fontconfig found no font for '" + pattern + "'");
    // A miss is stored as well, so a pattern without a font starts fc-match and logs its warning
    // only once.
    matches_[pattern] = found;
    return found;
}

TTF_Font* FontLibrary::Get(const std::string& family, const std::string& language, int pixelSize,
                           bool bold, bool italic) {
    if (!ready_) return nullptr;
    // Clamping before the key is built lets all sizes above 400 share one entry; a caller asking
    // for 900 gets a 400 pixel font.
    pixelSize = std::max(1, std::min(pixelSize, 400));
    std::string pattern = IsLanguageFont(family) ? "sans-serif" : family;
    if (!language.empty()) pattern += ":lang=" + language;
    std::string styled = pattern + (bold ? ":weight=bold" : "") + (italic ? ":slant=italic" : "");
    auto key = std::make_tuple(styled, pixelSize, bold, italic);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;

    auto file = Match(styled);
    // The unstyled match is needed only for comparison: the same file and face for both patterns
    // means fontconfig had no separate styled face.
    auto plain = (bold || italic) ? Match(pattern) : file;
    TTF_Font* font = nullptr;
    if (file) font = TTF_OpenFontIndex(file->path.c_str(), pixelSize, file->index);
    if (!font && file) Debug::LogWarning("Text: cannot open " + file->path + ": " + TTF_GetError());
    if (font) {
        // When fontconfig has no bold or italic face, SDL_ttf slants or thickens the plain one.
        int style = TTF_STYLE_NORMAL;
        if (bold && plain && file->path == plain->path && file->index == plain->index)
            style |= TTF_STYLE_BOLD;
        if (italic && plain && file->path == plain->path && file->index == plain->index)
            style |= TTF_STYLE_ITALIC;
        TTF_SetFontStyle(font, style);
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        if (language == "th") TTF_SetFontScriptName(font, "Thai");
    }
    // A null result is cached too, so a file that fails to open is not tried again. The library
    // keeps ownership of the fonts it returns and closes them in its destructor.
    fonts_[key] = font;
    return font;
}

}  // namespace engine::sdl
