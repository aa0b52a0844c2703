// Fonts for labels: the chain of installed font faces a label's characters are looked up in
// (through fontconfig), opened with SDL_ttf at the sizes the screen needs.
#pragma once

#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace engine::sdl {

// The fontconfig language a label needs: from the characters it holds first (Thai, kana,
// hangul and han need their own fonts whatever the language setting says), else from the
// game's language name ("Japan", "Chinese", ...). "" means any Latin-and-Cyrillic font will do.
std::string FontLanguageFor(const std::string& utf8, const std::string& gameLanguage);
// The fontconfig language of a game language name; "" for languages of the Latin alphabet.
std::string FontLanguageOfGameLanguage(const std::string& gameLanguage);

// Decodes the UTF-8 sequence at `i` and moves `i` past it; broken bytes read as U+FFFD.
char32_t NextCodePoint(const std::string& utf8, size_t& i);

// Characters that draw nothing of their own (line ends, tabs, joiners), which no font need have.
bool DrawsNothing(char32_t cp);

struct FontFile {
    std::string path;
    int index = 0;  // the face inside a collection (.ttc)
    bool operator==(const FontFile&) const = default;
};

// The faces one label looks its characters up in, first to last: the label's own font, then
// the fonts of every script the game writes in, then whatever fontconfig finds for a character
// none of those has (remembered in the chain).
struct FontChain {
    std::vector<int> faces;  // indices into the library's faces
    bool bold = false, italic = false;
    std::unordered_map<char32_t, int> extra;  // characters answered by fontconfig, or -1
};

class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool ready() const { return ready_; }
    // The font file fontconfig chooses for a pattern such as "sans-serif:lang=ja:weight=bold".
    std::optional<FontFile> Match(const std::string& pattern);
    // The chain for a label font name (`family`: "Default" and the language fonts' names mean
    // sans-serif) under a game language ("Thai", "Japan", ...). Kept for the library's life.
    FontChain& Chain(const std::string& family, const std::string& gameLanguage, bool bold,
                     bool italic);
    // The face of the chain that draws `cp`, or -1 when no installed font has it.
    int FaceFor(FontChain& chain, char32_t cp);
    bool FaceHas(int face, char32_t cp) const;
    // An open font of one face at a pixel size; bold or italic is thickened or slanted by
    // SDL_ttf when the face itself is not bold or italic.
    TTF_Font* Open(int face, int pixelSize, bool bold, bool italic);
    const FontFile& FileOf(int face) const;

private:
    struct Face;
    int AddFace(void* pattern);  // an FcPattern* that fontconfig matched
    int FaceOfPattern(const std::string& pattern);

    bool ready_ = false;
    void* config_ = nullptr;  // the process's FcConfig*, not owned
    std::vector<std::unique_ptr<Face>> faces_;
    std::map<std::string, int> patterns_;  // pattern -> face, or -1
    std::map<std::tuple<std::string, std::string, bool, bool>, FontChain> chains_;
    std::map<std::tuple<int, int, bool, bool>, TTF_Font*> fonts_;
};

}  // namespace engine::sdl
