// The desktop's language, from the locale settings, as the English name a phone would report.
#pragma once

#include <functional>
#include <string>

class SystemLanguage {
public:
    // The language of a locale value such as "pt_BR.UTF-8", "de_DE@euro" or "zh_TW":
    // "Portuguese", "German", "Chinese Traditional". "C", "POSIX", an empty value or an
    // unknown code give "Unknown".
    static std::string FromLocale(const std::string& locale);
    // The messages language the environment sets: LC_ALL, else LC_MESSAGES, else LANG, the
    // first that is set and not empty (the order the C library obeys).
    static std::string FromEnvironment(
        const std::function<const char*(const char*)>& getEnv = nullptr);
};
