// The font service as the game sees it: which installed font file is the best one for a family,
// a pattern or a language. The platform answers through the system's font configuration.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// One face of an installed font file, as the font configuration chose it.
struct FontMatch {
    std::string file;
    int index = 0;                      // the face inside a collection (.ttc)
    std::vector<std::string> families;  // the face's family names, its own name first
    // Whether `family` is one of the face's names: the configuration always answers with some
    // font, and only an answer that names the family asked for means that family is installed.
    bool Names(const std::string& family) const;
};

class FontService {
public:
    virtual ~FontService();
    // The best face for a font pattern such as "sans-serif:lang=ja:weight=bold"; nothing when
    // no font is installed or the pattern cannot be read.
    virtual std::optional<FontMatch> Match(const std::string& pattern) = 0;
};

// Where the game finds the service, installed by the program (not owned). With none installed
// there is no font to be found.
class Fonts {
public:
    static void Use(FontService* service);
    static FontService* Current();
    // How many times a service has been installed: a cache of answers is kept while it stays.
    static int Installs();

    // The best face for a family name (the name is escaped, so it is only ever a family).
    static std::optional<FontMatch> ForFamily(const std::string& family);
    // The best sans-serif face for a language ("ja", "zh-cn", "th", ...).
    static std::optional<FontMatch> ForLanguage(const std::string& language);
    // The pattern that names `family` alone, its special characters escaped.
    static std::string FamilyPattern(const std::string& family);
};

// Answers from a table, for tests: a pattern it holds gets its face, any other the fallback.
class ScriptedFonts : public FontService {
public:
    std::map<std::string, FontMatch> faces;  // by pattern
    std::optional<FontMatch> fallback;
    std::vector<std::string> asked;  // every pattern, in order

    // Puts a face of `family` (a made-up file named after it) under the family's own pattern.
    void Install(const std::string& family);
    std::optional<FontMatch> Match(const std::string& pattern) override;
};

}  // namespace engine
