// Filling numbers and dates into the table's texts.
#include "game/localisation/LocalisedText.h"

#include "game/localisation/LocalisationSystem.h"

namespace {

// Fills values into looked-up texts and writes dates from a pattern. LocalisedFormat and
// LocalisedDate only fetch the text or pattern of a key and hand it to FillPlaceholder and
// FormatDate, which work on plain strings and keep no state. A key missing from the table arrives
// there as the key itself.
constexpr const char* kPlaceholder = "{0}";
constexpr const char* kDateFormatKey = "bonusMenu_dateFormat";

// Pads with zeros but never shortens: 7 at width 2 gives "07", 2026 at width 2 stays "2026". A
// minus sign is dropped.
std::string Digits(int value, size_t width) {
    std::string s = std::to_string(value < 0 ? -value : value);
    if (s.size() < width) s.insert(0, width - s.size(), '0');
    return s;
}

}  // namespace

std::string FillPlaceholder(const std::string& text, const std::string& value) {
    std::string out;
    const std::string placeholder = kPlaceholder;
    size_t from = 0;
    while (true) {
        const size_t at = text.find(placeholder, from);
        if (at == std::string::npos) break;
        out.append(text, from, at - from);
        out += value;
        // The search goes on in the original text behind the placeholder, so a value that itself
        // contains "{0}" is not filled again.
        from = at + placeholder.size();
    }
    out.append(text, from, std::string::npos);
    return out;
}

std::string LocalisedFormat(const std::string& key, const std::string& value) {
    return FillPlaceholder(LocalisationSystem::GetLocalisedValue(key), value);
}

std::string FormatDate(const std::string& pattern, int month, int day, int year) {
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        auto run = [&](char c) {
            size_t n = 0;
            while (i + n < pattern.size() && pattern[i + n] == c) ++n;
            return n;
        };
        const char c = pattern[i];
        // A lone 'y' falls through and is copied, "yyy" gives two digits, and "MMM" in March gives
        // "03".
        const size_t n = (c == 'y' || c == 'M' || c == 'd') ? run(c) : 0;
        if (c == 'y' && n >= 4) {
            out += Digits(year, 4);
        } else if (c == 'y' && n >= 2) {
            out += Digits(year % 100, 2);
        } else if ((c == 'M' || c == 'd') && n >= 1) {
            out += Digits(c == 'M' ? month : day, n >= 2 ? 2 : 1);
        } else {
            out += c;
            ++i;
            continue;
        }
        i += n;
    }
    return out;
}

std::string LocalisedDate(int month, int day, int year) {
    return FormatDate(LocalisationSystem::GetLocalisedValue(kDateFormatKey), month, day, year);
}
