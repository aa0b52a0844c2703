// Font lookup through the fontconfig library, the per-label fallback chains, and the cache of
// open SDL_ttf fonts.
#include "engine/platform/sdl/FontLibrary.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/platform/sdl/FontconfigFonts.h"

namespace engine::sdl {

// Picks an installed font face for a character and opens it at a pixel size. Chain turns a label's
// font name, language and style into a list of face indices, FaceFor walks that list for one code
// point and falls back to a wider search, and Open turns the chosen index into an SDL_ttf font.
// Faces are shared by all chains and named by their index in `faces_`, which only grows until the
// destructor, so an index stays valid once handed out. Patterns, chains, fallback characters and
// open fonts are cached, failures included, so a failed lookup is neither repeated nor logged
// again.
char32_t NextCodePoint(const std::string& s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the number of continuation bytes; a stray continuation byte or
    // an invalid lead gives -1. The caller must pass `i` inside the string.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 extra bytes. For C3 A9,
    // C3 & 1F is 3, and (3 << 6) | 29 gives U+00E9.
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0) != 0x80) {
            // Steps over the lead byte only, so that the byte that broke the sequence is decoded
            // afresh as a possible start of its own.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (d & 0x3F);
    }
    i += extra + 1;
    return cp;
}

namespace {

bool IsLanguageFont(const std::string& family) {
    static const char* names[] = {"Default", "font_RU", "font_TH", "font_JP", "font_CN", "font_KO",
                                  "Russian", "Thai",    "Japan",   "Chinese", "Korean"};
    if (family.empty()) return true;
    for (const char* n : names)
        if (family == n) return true;
    return false;
}

FcConfig* Config(void* c) {
    return static_cast<FcConfig*>(c);
}

}  // namespace

struct FontLibrary::Face {
    FontFile file;
    FcCharSet* charset = nullptr;
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    ~Face() {
        // Gives back the reference AddFace took with FcCharSetCopy.
        if (charset) FcCharSetDestroy(charset);
    }
};

bool DrawsNothing(char32_t cp) {
    return cp < 0x20 || cp == 0x7F || (cp >= 0x200B && cp <= 0x200F) ||
           (cp >= 0x2028 && cp <= 0x202E) || (cp >= 0x2060 && cp <= 0x2064) || cp == 0xFEFF ||
           (cp >= 0xFE00 && cp <= 0xFE0F);
}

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
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp = NextCodePoint(utf8, i);
        if (cp >= 0x0E00 && cp <= 0x0E7F) return "th";
        if ((cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0x1100 && cp <= 0x11FF) ||
            (cp >= 0x3130 && cp <= 0x318F))
            return "ko";
        if (cp >= 0x3040 && cp <= 0x30FF) return "ja";
        // Han alone decides nothing yet: kana or hangul further on still settles the language, so
        // a Japanese text that opens with Han characters returns "ja".
        if ((cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0x3400 && cp <= 0x4DBF)) han = true;
    }
    const std::string own = FontLanguageOfGameLanguage(gameLanguage);
    // Han characters are shared by three languages; the setting says which glyph forms to use.
    if (han) return own == "ja" || own == "ko" ? own : "zh-cn";
    return own == "ru" ? "ru" : (own.empty() ? "" : own);
}

FontLibrary::FontLibrary() {
    // SDL_ttf counts its starts: each library holds one, so that another library going away
    // (a second renderer's) does not stop it under this one's fonts.
    ready_ = TTF_Init() == 0;
    // With `config_` left null, every pattern then resolves to -1, and Open returns null because
    // `ready_` is false.
    if (!ready_) {
        Debug::LogWarning(std::string("Text: SDL_ttf could not start: ") + TTF_GetError());
        return;
    }
    config_ = FontconfigConfig();
}

FontLibrary::~FontLibrary() {
    // Fonts must be closed before TTF_Quit, which shuts down the library they belong to. Failed
    // opens are stored as null and skipped.
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    faces_.clear();
    if (ready_) TTF_Quit();
}

// Registers the pattern's file and face index, or returns the index of an equal face already held,
// so different patterns that lead to one font share an entry. The caller keeps ownership of the
// pattern; -1 means it names no file.
int FontLibrary::AddFace(void* p) {
    auto* pattern = static_cast<FcPattern*>(p);
    FcChar8* file = nullptr;
    if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch || !file) return -1;
    auto face = std::make_unique<Face>();
    // The string belongs to the pattern, which callers destroy straight after, so the path is
    // copied here.
    face->file.path = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(pattern, FC_INDEX, 0, &face->file.index);
    for (size_t i = 0; i < faces_.size(); ++i)
        if (faces_[i]->file == face->file) return static_cast<int>(i);
    FcPatternGetInteger(pattern, FC_WEIGHT, 0, &face->weight);
    FcPatternGetInteger(pattern, FC_SLANT, 0, &face->slant);
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(pattern, FC_CHARSET, 0, &charset) == FcResultMatch && charset)
        face->charset = FcCharSetCopy(charset);
    faces_.push_back(std::move(face));
    return static_cast<int>(faces_.size()) - 1;
}

int FontLibrary::FaceOfPattern(const std::string& text) {
    auto it = patterns_.find(text);
    if (it != patterns_.end()) return it->second;
    int face = -1;
    if (auto* match = config_ ? static_cast<FcPattern*>(FontconfigMatch(text)) : nullptr) {
        face = AddFace(match);
        FcPatternDestroy(match);
    }
    if (face < 0) Debug::LogWarning("Text: fontconfig found no font for '" + text + "'");
    // A miss is stored as -1 too, so the warning above appears once per pattern.
    patterns_[text] = face;
    return face;
}

const FontFile& FontLibrary::FileOf(int face) const {
    // The checked `at` throws for a bad index; -1 becomes a huge size_t and throws as well, so
    // callers test for a negative face first.
    return faces_.at(static_cast<size_t>(face))->file;
}

std::optional<FontFile> FontLibrary::Match(const std::string& pattern) {
    int face = FaceOfPattern(pattern);
    if (face < 0) return std::nullopt;
    return FileOf(face);
}

FontChain& FontLibrary::Chain(const std::string& family, const std::string& gameLanguage,
                              bool bold, bool italic) {
    auto key = std::make_tuple(family, gameLanguage, bold, italic);
    auto it = chains_.find(key);
    if (it != chains_.end()) return it->second;
    // References into a std::map survive later insertions, so the chain returned here stays valid
    // while other chains are added.
    FontChain& chain = chains_[key];
    chain.bold = bold;
    chain.italic = italic;
    const std::string style =
        std::string(bold ? ":weight=bold" : "") + (italic ? ":slant=italic" : "");
    const std::string own = FontLanguageOfGameLanguage(gameLanguage);
    auto add = [&](const std::string& pattern) {
        int face = FaceOfPattern(pattern + style);
        // Several patterns often lead to the same face; it is kept once, at its earliest and so
        // strongest place. For "Default" in bold under "Japan", the first pattern is
        // "sans-serif:lang=ja:weight=bold", and the later "ja" entry yields the same face and adds
        // nothing.
        if (face >= 0 && std::find(chain.faces.begin(), chain.faces.end(), face) == chain.faces.end())
            chain.faces.push_back(face);
    };
    // The label's own font first: a label without a localiser keeps its font for every
    // character that font has.
    add((IsLanguageFont(family) ? std::string("sans-serif") : family) +
        (own.empty() ? "" : ":lang=" + own));
    // Then one font for each script the game's fourteen languages write in. Han characters are
    // shared by three of them: the language's own forms come first.
    std::vector<std::string> languages = {"en", "ru", "th"};
    if (own == "ja") {
        languages.insert(languages.end(), {"ja", "zh-cn", "ko"});
    } else if (own == "ko") {
        languages.insert(languages.end(), {"ko", "ja", "zh-cn"});
    } else {
        languages.insert(languages.end(), {"zh-cn", "ja", "ko"});
    }
    for (const std::string& language : languages) add("sans-serif:lang=" + language);
    return chain;
}

bool FontLibrary::FaceHas(int face, char32_t cp) const {
    if (face < 0 || face >= static_cast<int>(faces_.size())) return false;
    const Face& f = *faces_[static_cast<size_t>(face)];
    // A face whose pattern carried no character set counts as having no characters.
    return f.charset && FcCharSetHasChar(f.charset, static_cast<FcChar32>(cp));
}

int FontLibrary::FaceFor(FontChain& chain, char32_t cp) {
    for (int face : chain.faces)
        if (FaceHas(face, cp)) return face;
    // Answers are kept per chain because the search below depends on the chain's bold and italic.
    auto it = chain.extra.find(cp);
    if (it != chain.extra.end()) return it->second;
    // None of the usual fonts has it: ask fontconfig for any installed font that covers it.
    int found = -1;
    if (config_) {
        FcPattern* pattern = FcPatternCreate();
        FcCharSet* wanted = FcCharSetCreate();
        FcCharSetAddChar(wanted, static_cast<FcChar32>(cp));
        FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
        if (chain.bold) FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
        if (chain.italic) FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ITALIC);
        // Both substitutions must come before the sort: the first applies the configuration's
        // rules, the second fills in the properties still unset.
        FcConfigSubstitute(Config(config_), pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcFontSet* set = FcFontSort(Config(config_), pattern, FcFalse, nullptr, &result)) {
            for (int i = 0; i < set->nfont && found < 0; ++i) {
                FcCharSet* cs = nullptr;
                // The sorted list is ordered by closeness to the whole pattern, so its front fonts
                // may lack the character; each font's own set is checked and the first that has it
                // wins.
                if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &cs) != FcResultMatch ||
                    !cs || !FcCharSetHasChar(cs, static_cast<FcChar32>(cp)))
                    continue;
                // Merges the request with the chosen font into a new pattern, which is destroyed
                // separately from the set.
                FcPattern* match = FcFontRenderPrepare(Config(config_), pattern, set->fonts[i]);
                if (match) {
                    found = AddFace(match);
                    FcPatternDestroy(match);
                }
            }
            FcFontSetDestroy(set);
        }
        FcCharSetDestroy(wanted);
        FcPatternDestroy(pattern);
    }
    // Remembers -1 as well, so a character no font covers costs one search per chain.
    chain.extra[cp] = found;
    return found;
}

TTF_Font* FontLibrary::Open(int face, int pixelSize, bool bold, bool italic) {
    if (!ready_ || face < 0 || face >= static_cast<int>(faces_.size())) return nullptr;
    // Clamped before the key is built, so sizes 400 and 500 share one open font, and zero or
    // negative sizes open at 1.
    pixelSize = std::max(1, std::min(pixelSize, 400));
    auto key = std::make_tuple(face, pixelSize, bold, italic);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    const Face& f = *faces_[static_cast<size_t>(face)];
    TTF_Font* font = TTF_OpenFontIndex(f.file.path.c_str(), pixelSize, f.file.index);
    if (!font) {
        Debug::LogWarning("Text: cannot open " + f.file.path + ": " + TTF_GetError());
    } else {
        // When fontconfig has no bold or italic face, SDL_ttf thickens or slants the plain one.
        int style = TTF_STYLE_NORMAL;
        // Judged by the face's real weight, not the pattern's wish: a face already demibold or
        // heavier is not thickened a second time.
        if (bold && f.weight < FC_WEIGHT_DEMIBOLD) style |= TTF_STYLE_BOLD;
        if (italic && f.slant == FC_SLANT_ROMAN) style |= TTF_STYLE_ITALIC;
        TTF_SetFontStyle(font, style);
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    }
    // A failed open is cached as null, so it is logged once and later calls return null at once.
    fonts_[key] = font;
    return font;
}

}  // namespace engine::sdl
