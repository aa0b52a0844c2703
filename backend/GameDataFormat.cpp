// Field-by-field rules of the game-data string: numbers, digit lists, secret lists, name, themes.
#include "backend/GameDataFormat.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "backend/Limits.h"

namespace backend {

namespace {

// Checks a game-data string and returns the first rule it breaks, or nullopt when it fits.
// CheckGameDataFormat tests the length, cuts the part before the marker into fields at each "x",
// passes each field with its index to FieldRule, and then checks the name and themes if there is a
// marker. The predicates keep no state and build on one another: a secret list is a short digit
// list followed by counts.
bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// A count the game keeps in a 32-bit integer.
bool IsCount(std::string_view text) {
    // The length test keeps stoll from overflowing, since ten digits fit in 64 bits. 2147483647
    // passes and 2147483648 does not; leading zeros count towards the ten.
    if (!AllDigits(text) || text.size() > 10) return false;
    return std::stoll(std::string(text)) <= kMaxStatisticValue;
}

// One character per entry; entries are 0, 1 or 2.
bool IsDigitList(std::string_view text) {
    if (text.empty() || text.size() > kMaxDigitListEntries) return false;
    for (char c : text) {
        if (c < '0' || c > '2') return false;
    }
    return true;
}

// Four flag digits, then four "v"-prefixed numbers: 1100v3v7v0v0.
bool IsSecretList(std::string_view text) {
    // Without the size test "11" would pass as a digit list, and substr(4) below would throw.
    if (text.size() < 4 || !IsDigitList(text.substr(0, 4))) return false;
    std::string_view rest = text.substr(4);
    for (int part = 0; part < 4; ++part) {
        if (rest.empty() || rest.front() != 'v') return false;
        rest.remove_prefix(1);
        // The last part has no "v" after it, so find gives npos and min turns that into the
        // remaining length. With "3v7" left, end is 1, the count is "3" and "v7" remains.
        const std::size_t end = std::min(rest.find('v'), rest.size());
        if (!IsCount(rest.substr(0, end))) return false;
        rest.remove_prefix(end);
    }
    // A fifth "v" part would still be here, so it is refused.
    return rest.empty();
}

bool IsTutorialDigits(std::string_view text) {
    return text.size() == 3 && (text[0] == '0' || text[0] == '1') &&
           (text[1] == '0' || text[1] == '1') && AllDigits(text.substr(2));
}

bool IsNameInString(std::string_view name) {
    if (name.empty() || name.size() > kMaxUsernameChars) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

// What field i must look like, as a phrase for the message.
const char* FieldRule(int i, std::string_view field) {
    // Returns nullptr when the field fits. The tests depend on their order: 9 to 30 and 52 are
    // digit lists, 31 to 50 secret lists, and only 51 reaches the last line.
    if (i <= 7) return IsCount(field) ? nullptr : "a whole number of at most 10 digits";
    if (i == 8) return IsTutorialDigits(field) ? nullptr : "three digits, the first two 0 or 1";
    if (i <= 30 || i == 52) return IsDigitList(field) ? nullptr : "a list of digits 0 to 2";
    if (i <= 50) return IsSecretList(field) ? nullptr : "four digits then four vN parts";
    return field == "0" || field == "1" ? nullptr : "0 or 1";
}

FieldError Bad(std::string message) {
    return {codes::kInvalidFormat, std::move(message)};
}

}  // namespace

std::optional<FieldError> CheckGameDataFormat(const std::string& text) {
    if (text.size() > kMaxGameDataBytes) {
        return FieldError{codes::kTooLong, "The game-data string may have at most " +
                                               std::to_string(kMaxGameDataBytes) + " bytes."};
    }
    const std::string_view marker = kUserNameMarker;
    const std::size_t markerAt = text.find(marker);
    // Without a marker markerAt is npos, and substr then takes the whole string.
    const std::string_view head = std::string_view(text).substr(0, markerAt);

    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t i = 0; i < head.size(); ++i) {
        if (head[i] == 'x') {
            fields.push_back(head.substr(start, i - start));
            start = i + 1;
        }
    }
    // start reaches the end only when the last field is closed: "1x2" leaves it at 2 of 3. An
    // empty head passes that test but fails the field count.
    if (start != head.size() || fields.size() != kGameDataFields) {
        return Bad("The game-data string must start with " + std::to_string(kGameDataFields) +
                   " fields, each followed by \"x\".");
    }
    for (int i = 0; i < kGameDataFields; ++i) {
        if (const char* rule = FieldRule(i, fields[static_cast<std::size_t>(i)])) {
            return Bad("Field " + std::to_string(i) + " of the game-data string must be " + rule +
                       ".");
        }
    }
    if (markerAt == std::string::npos) return std::nullopt;

    const std::string_view tail = std::string_view(text).substr(markerAt + marker.size());
    const std::size_t secondMarker = tail.find(marker);
    if (secondMarker == std::string_view::npos) {
        return Bad("The user name in the game-data string must be closed by a second marker.");
    }
    if (!IsNameInString(tail.substr(0, secondMarker))) {
        return Bad("The user name in the game-data string must be 1 to " +
                   std::to_string(kMaxUsernameChars) + " letters, digits or _ - .");
    }
    // An empty list is refused, so a closed name needs at least one themes digit after it; a third
    // marker fails here too.
    if (!IsDigitList(tail.substr(secondMarker + marker.size()))) {
        return Bad("The themes after the user name must be a list of digits 0 to 2.");
    }
    return std::nullopt;
}

}  // namespace backend
