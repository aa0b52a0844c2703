// Fonts for labels: which font file serves a language or script (through fontconfig), opened
// with SDL_ttf at the sizes the screen needs.
#pragma once

#include <SDL_ttf.h>

#include <map>
#include <optional>
#include <string>
#include <tuple>

namespace engine::sdl {

// The fontconfig language a label needs: from the characters it holds first (Thai, kana,
// hangul and han need their own fonts whatever the language setting says), else from the
// game's language name ("Japan", "Chinese", ...). "" means any Latin-and-Cyrillic font will do.
std::string FontLanguageFor(const std::string& utf8, const std::string& gameLanguage);
// The fontconfig language of a game language name; "" for languages of the Latin alphabet.
std::string FontLanguageOfGameLanguage(const std::string& gameLanguage);

struct FontFile {
    std::string path;
    int index = 0;  // the face inside a collection (.ttc)
};

class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool ready() const { return ready_; }
    // The font file fontconfig chooses for a pattern such as "sans-serif:lang=ja:weight=bold";
    // asked once per pattern.
    std::optional<FontFile> Match(const std::string& pattern);
    // An open font: `family` is a label's font name ("Default" and the language fonts map to
    // sans-serif), `language` a fontconfig language code or "".
    TTF_Font* Get(const std::string& family, const std::string& language, int pixelSize, bool bold,
                  bool italic);

private:
    bool ready_ = false;
    std::map<std::string, std::optional<FontFile>> matches_;
    std::map<std::tuple<std::string, int, bool, bool>, TTF_Font*> fonts_;
};

}  // namespace engine::sdl
