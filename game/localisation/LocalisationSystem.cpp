// Language names and codes, the tables built from the table file, and key look-ups.
#include "game/localisation/LocalisationSystem.h"

#include "engine/core/Debug.h"
#include "game/localisation/CSVLoader.h"

using Language = LocalisationSystem::Language;

// Keeps the current language and one text table per language as shared static state. The first
// GetLocalisedValue call runs Init, which loads the table file and fills each table by its column
// code; later look-ups go straight to the table that TableOf picks. SetLocalisedLanguage only
// changes which table is read, so it may run before or after Init, but texts already handed out
// stay as they were.
Language LocalisationSystem::language = Language::English;
LocalisationSystem::Table LocalisationSystem::localisedEN;
LocalisationSystem::Table LocalisationSystem::localisedFR;
LocalisationSystem::Table LocalisationSystem::localisedSP;
LocalisationSystem::Table LocalisationSystem::localisedGM;
LocalisationSystem::Table LocalisationSystem::localisedDU;
LocalisationSystem::Table LocalisationSystem::localisedRU;
LocalisationSystem::Table LocalisationSystem::localisedTH;
LocalisationSystem::Table LocalisationSystem::localisedJP;
LocalisationSystem::Table LocalisationSystem::localisedPO;
LocalisationSystem::Table LocalisationSystem::localisedCN;
LocalisationSystem::Table LocalisationSystem::localisedIT;
LocalisationSystem::Table LocalisationSystem::localisedIN;
LocalisationSystem::Table LocalisationSystem::localisedTK;
LocalisationSystem::Table LocalisationSystem::localisedKO;
bool LocalisationSystem::isInit = false;

namespace {

struct LanguageRow {
    const char* name;
    const char* code;
};

// In enumerator order.
constexpr LanguageRow kRows[LocalisationSystem::kLanguageCount] = {
    {"English", "en"},     {"French", "fr"},  {"Spanish", "sp"}, {"German", "gm"},
    {"Dutch", "du"},       {"Russian", "ru"}, {"Thai", "th"},    {"Japan", "jp"},
    {"Portueguese", "po"}, {"Chinese", "cn"}, {"Italian", "it"}, {"Indonesian", "in"},
    {"Turkish", "tk"},     {"Korean", "ko"},
};

// The enumerator's value is the row index: Language::Japan is 7 and gives {"Japan", "jp"}.
// Reordering the enum or the rows alone would pair languages with the wrong names and columns, and
// the value must lie in 0 to 13.
const LanguageRow& RowOf(Language l) {
    return kRows[static_cast<int>(l)];
}

}  // namespace

const std::array<Language, LocalisationSystem::kLanguageCount>& LocalisationSystem::All() {
    // Built once, on first use, by casting 0 to 13, so the enumerators must stay contiguous from
    // zero.
    static const std::array<Language, kLanguageCount> all = [] {
        std::array<Language, kLanguageCount> a{};
        for (int i = 0; i < kLanguageCount; ++i) a[i] = static_cast<Language>(i);
        return a;
    }();
    return all;
}

const char* LocalisationSystem::NameOf(Language l) {
    return RowOf(l).name;
}

const char* LocalisationSystem::CodeOf(Language l) {
    return RowOf(l).code;
}

std::optional<Language> LocalisationSystem::FromName(std::string_view name) {
    // The comparison is exact, case included: "Japan" matches, while "japan" and "Japanese" give
    // nullopt.
    for (Language l : All())
        if (name == NameOf(l)) return l;
    return std::nullopt;
}

LocalisationSystem::Table& LocalisationSystem::TableOf(Language l) {
    switch (l) {
        case Language::English:
            return localisedEN;
        case Language::French:
            return localisedFR;
        case Language::Spanish:
            return localisedSP;
        case Language::German:
            return localisedGM;
        case Language::Dutch:
            return localisedDU;
        case Language::Russian:
            return localisedRU;
        case Language::Thai:
            return localisedTH;
        case Language::Japan:
            return localisedJP;
        case Language::Portueguese:
            return localisedPO;
        case Language::Chinese:
            return localisedCN;
        case Language::Italian:
            return localisedIT;
        case Language::Indonesian:
            return localisedIN;
        case Language::Turkish:
            return localisedTK;
        case Language::Korean:
            return localisedKO;
    }
    // Reached only by a value outside the enumerators; a reference must still be returned.
    return localisedEN;
}

void LocalisationSystem::SetLocalisedLanguage(const std::string& languageName) {
    if (auto l = FromName(languageName)) language = *l;
}

void LocalisationSystem::Init() {
    CSVLoader loader;
    loader.LoadCSV();
    for (Language l : All()) TableOf(l) = loader.GetDictionaryValues(CodeOf(l));
    // Set whatever the loader found, so a table that came back empty is not loaded again at the
    // next look-up.
    isInit = true;
}

std::string LocalisationSystem::GetLocalisedValue(const std::string& key) {
    if (!isInit) Init();
    const Table& table = TableOf(language);
    auto it = table.find(key);
    if (it != table.end()) return it->second;
    // Logged on every miss, not once per key.
    engine::Debug::LogWarning("Localisation: no " + std::string(NameOf(language)) +
                              " text for the key \"" + key + "\"; add it to localisation.csv");
    return key;
}

void LocalisationSystem::Reset() {
    language = Language::English;
    for (Language l : All()) TableOf(l).clear();
    // Makes the next look-up run Init again; without it the cleared tables would stay empty.
    isInit = false;
}
