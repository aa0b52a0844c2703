// The per-language text tables, the current language and the look-up of a text by its key.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

class LocalisationSystem {
public:
    // Stored and compared by these values and by the names below, letter for letter.
    enum class Language : int {
        English,
        French,
        Spanish,
        German,
        Dutch,
        Russian,
        Thai,
        Japan,
        Portueguese,
        Chinese,
        Italian,
        Indonesian,
        Turkish,
        Korean
    };
    static constexpr int kLanguageCount = 14;

    using Table = std::unordered_map<std::string, std::string>;

    static Language language;
    static Table localisedEN, localisedFR, localisedSP, localisedGM, localisedDU, localisedRU,
        localisedTH, localisedJP, localisedPO, localisedCN, localisedIT, localisedIN, localisedTK,
        localisedKO;
    static bool isInit;

    // Sets `language` when the name is exactly one of the 14; any other name changes nothing.
    static void SetLocalisedLanguage(const std::string& languageName);
    // Reads the table file once and builds the 14 tables in language order.
    static void Init();
    // The text of `key` in the current language. A key the table lacks gives the key itself,
    // so a forgotten entry shows up on screen instead of emptying the label.
    static std::string GetLocalisedValue(const std::string& key);

    // The stored name ("Japan"), the table column code ("jp") and the table of a language.
    static const char* NameOf(Language l);
    static const char* CodeOf(Language l);
    static Table& TableOf(Language l);
    static std::optional<Language> FromName(std::string_view name);
    static const std::array<Language, kLanguageCount>& All();

    // Forgets the tables and the language, as a fresh start of the app would.
    static void Reset();
};
