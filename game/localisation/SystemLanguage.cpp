// ISO 639 language codes of locale names mapped to English language names.
#include "game/localisation/SystemLanguage.h"

#include <cctype>
#include <cstdlib>
#include <map>

namespace {

// The languages a phone reports by name, by their two-letter code (three for a few).
const std::map<std::string, std::string>& Names() {
    // Built on the first call and shared afterwards. Keys must be lower case, because FromLocale
    // lowers the code before the look-up. Several codes may share a name: "he" and "iw" both give
    // Hebrew. Chinese has no entry, since FromLocale handles "zh" itself.
    static const std::map<std::string, std::string> names = {
        {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},
        {"be", "Belarusian"},    {"bg", "Bulgarian"},     {"ca", "Catalan"},
        {"cs", "Czech"},         {"da", "Danish"},        {"nl", "Dutch"},
        {"en", "English"},       {"et", "Estonian"},      {"fo", "Faroese"},
        {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},
        {"el", "Greek"},         {"he", "Hebrew"},        {"iw", "Hebrew"},
        {"hu", "Hungarian"},     {"is", "Icelandic"},     {"id", "Indonesian"},
        {"in", "Indonesian"},    {"it", "Italian"},       {"ja", "Japanese"},
        {"ko", "Korean"},        {"lv", "Latvian"},       {"lt", "Lithuanian"},
        {"nb", "Norwegian"},     {"nn", "Norwegian"},     {"no", "Norwegian"},
        {"pl", "Polish"},        {"pt", "Portuguese"},    {"ro", "Romanian"},
        {"ru", "Russian"},       {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"},
        {"sh", "SerboCroatian"}, {"sk", "Slovak"},        {"sl", "Slovenian"},
        {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},
        {"tr", "Turkish"},       {"uk", "Ukrainian"},     {"vi", "Vietnamese"},
        {"hi", "Hindi"},         {"ms", "Malay"},         {"fa", "Persian"},
        {"ga", "Irish"},         {"cy", "Welsh"},         {"gl", "Galician"},
        {"sq", "Albanian"},      {"mk", "Macedonian"},    {"ka", "Georgian"},
        {"hy", "Armenian"},      {"bn", "Bengali"},       {"ta", "Tamil"},
        {"te", "Telugu"},        {"ur", "Urdu"},          {"sw", "Swahili"},
        {"fil", "Filipino"},     {"tl", "Filipino"},
    };
    return names;
}

std::string Lower(std::string s) {
    // std::tolower is undefined for negative values other than EOF, which a plain char can hold
    // for non-ASCII bytes; hence the cast to unsigned char.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// Cuts the suffixes off, splits the rest and looks up the language part. "pt_BR.UTF-8" loses
// ".UTF-8", splits into "pt" and "BR", and "pt" finds "Portuguese".
std::string SystemLanguage::FromLocale(const std::string& locale) {
    // language[_territory][.codeset][@modifier]
    std::string rest = locale;
    if (auto at = rest.find('@'); at != std::string::npos) rest.resize(at);
    if (auto dot = rest.find('.'); dot != std::string::npos) rest.resize(dot);
    std::string language = rest, territory;
    // A hyphen separates too, so "zh-TW" reads the same as "zh_TW". Without a separator the
    // territory stays empty.
    if (auto sep = rest.find_first_of("_-"); sep != std::string::npos) {
        language = rest.substr(0, sep);
        territory = rest.substr(sep + 1);
    }
    language = Lower(language);
    territory = Lower(territory);
    // Only Chinese depends on the territory, which may also be a script: "zh_HK" and "zh-Hant" are
    // both Traditional, and a bare "zh" is plain "Chinese".
    if (language == "zh") {
        if (territory == "tw" || territory == "hk" || territory == "mo" || territory == "hant")
            return "Chinese Traditional";
        if (territory == "cn" || territory == "sg" || territory == "hans")
            return "Chinese Simplified";
        return "Chinese";
    }
    auto it = Names().find(language);
    return it == Names().end() ? "Unknown" : it->second;
}

std::string SystemLanguage::FromEnvironment(const std::function<const char*(const char*)>& getEnv) {
    auto get = [&](const char* name) -> const char* {
        // A supplied getEnv replaces the process environment completely.
        return getEnv ? getEnv(name) : std::getenv(name);
    };
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = get(variable);
        // The first non-empty variable decides even when its language is unknown: LC_ALL=C gives
        // "Unknown" although LANG may be "de_DE.UTF-8".
        if (value && *value) return FromLocale(value);
    }
    return "Unknown";
}
