// The game-data string's writer and its whole-string reader with the check of every field.
#include "game/profile/GameDataString.h"

#include <algorithm>
#include <climits>
#include <cstddef>

#include "game/profile/PlayerData.h"

namespace {

// The lengths the string's lists must have are the player record's.
constexpr RecordListLength kBlocksLength = RecordFieldOf(&PlayerRecord::blocksUnlocked).length;
constexpr RecordListLength kResultsLength = RecordFieldOf(&PlayerRecord::all_level_results).length;
constexpr RecordListLength kSecretsLength =
    RecordFieldOf(&PlayerRecord::blockSecretsUnlocked).length;
constexpr int kExtraLevels =
    RecordFieldOf(&PlayerRecord::extra_level_block_1_results).length.entries;
constexpr int kThemes = RecordFieldOf(&PlayerRecord::themes).length.entries;
// A secret list: the found flags of secrets 1-4, then the level each was found in.
constexpr int kSecretFlags = 4;
// Eight entries less the four flags leaves 4; SecretList's message spells that 4 out, so it must
// change along.
constexpr int kSecretLevels = kSecretsLength.innerEntries - kSecretFlags;
// INT_MAX, 2147483647, has ten digits. The cap also keeps ParseCount's 64-bit sum from
// overflowing.
constexpr std::size_t kMaxNumberDigits = 10;
constexpr std::size_t kMaxNameLength = 20;

// Field layout: 0-7 numbers, 8 the tutorial digits, 9 the blocks, 10-30 the results lists,
// 31-50 the secret lists, 51 the extra block flag, 52 the extra block's results.
constexpr int kTutorialField = 8;
constexpr int kBlocksField = 9;
constexpr int kFirstResultsField = 10;
// With 21 results lists and 20 secret lists this is 10 + 21 = 31, then come 31 + 20 = 51 and 52,
// which makes 53 fields. A changed total of lists in the record stops the build at the
// static_assert below.
constexpr int kFirstSecretsField = kFirstResultsField + kResultsLength.entries;
constexpr int kExtraUnlockedField = kFirstSecretsField + kSecretsLength.entries;
constexpr int kExtraResultsField = kExtraUnlockedField + 1;
static_assert(kExtraResultsField + 1 == kGameDataFieldCount,
              "the string's fields follow the record's list lengths");

std::string Field(int number) {
    return "field " + std::to_string(number);
}

// The separator follows the last field too, so 53 fields give 53 separators, the number the reader
// counts.
std::string Join(const std::vector<std::string>& fields) {
    std::string out;
    for (const std::string& f : fields) {
        out += f;
        out += kGameDataSeparator;
    }
    return out;
}

bool AllDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A whole number that fits a 32-bit int, or nullopt.
std::optional<int> ParseCount(std::string_view s) {
    if (s.empty() || s.size() > kMaxNumberDigits || !AllDigits(s)) return std::nullopt;
    long long v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    // Ten digits can still be too large: "2147483648" is refused here.
    if (v > INT_MAX) return std::nullopt;
    return static_cast<int>(v);
}

// An x is allowed, since fields are split only in the part before the marker. The plain ranges do
// not depend on the locale.
bool ValidNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

// Checks single fields and keeps the reason for a failure. A failed check returns false after
// writing it, so a caller that stops at the first false leaves the first bad field in the error.
// The error pointer may be null and is not owned.
class Reader {
public:
    explicit Reader(std::string* error) : error_(error) {}

    bool Fail(const std::string& where, const std::string& why) {
        if (error_) *error_ = where + " " + why;
        return false;
    }
    bool FailWhole(const std::string& why) {
        if (error_) *error_ = why;
        return false;
    }

    bool Number(const std::string& field, std::string_view s, int& out) {
        std::optional<int> v = ParseCount(s);
        if (!v)
            return Fail(field, "is \"" + Shown(s) + "\", not a whole number of the game's size");
        out = *v;
        return true;
    }

    // The length is tested first, then the characters, so out is filled only from a sound list.
    // With 3 entries and highest '2', "102" gives 1, 0, 2, while "103" fails and names the 3.
    bool DigitList(const std::string& field, std::string_view s, std::size_t entries, char highest,
                   std::vector<int>& out) {
        if (s.size() != entries)
            return Fail(field, "has " + std::to_string(s.size()) +
                                   " entries where the game keeps " + std::to_string(entries));
        for (char c : s)
            if (c < '0' || c > highest)
                return Fail(field, "holds '" + std::string(1, c) + "', not a digit 0 to " +
                                       std::string(1, highest));
        out = ParsedStringIntoIntList(s);
        return true;
    }

    // Splits at each v and checks the parts, then lets ParsedSecretStringIntoIntList read the
    // whole field again for the result. "1100v3v7v0v0" splits into "1100", "3", "7", "0" and "0".
    bool SecretList(const std::string& field, std::string_view s, std::vector<int>& out) {
        std::vector<std::string_view> parts;
        std::size_t start = 0;
        while (true) {
            std::size_t v = s.find('v', start);
            parts.push_back(s.substr(start, v == std::string_view::npos ? v : v - start));
            if (v == std::string_view::npos) break;
            start = v + 1;
        }
        // A trailing v adds an empty part, so it is caught here by the count.
        if (parts.size() != 1 + kSecretLevels)
            return Fail(field, "has " + std::to_string(parts.size() - 1) +
                                   " level parts where a secret list has 4");
        std::vector<int> flags;
        if (!DigitList(field, parts[0], kSecretFlags, '2', flags)) return false;
        for (std::size_t i = 1; i < parts.size(); ++i) {
            int level = 0;
            if (!Number(field, parts[i], level)) return false;
        }
        out = ParsedSecretStringIntoIntList(s);
        return true;
    }

    static std::string Shown(std::string_view s) {
        constexpr std::size_t kMaxShown = 24;
        return s.size() <= kMaxShown ? std::string(s) : std::string(s.substr(0, kMaxShown)) + "...";
    }

private:
    std::string* error_;
};

}  // namespace

// No separator goes between entries, so a list survives the round trip only while each entry is
// one digit: 1 and 12 give "112", which reads back as three entries.
std::string GameDataListToString(const std::vector<int>& list) {
    std::string out;
    for (int v : list) out += std::to_string(v);
    return out;
}

std::string GameDataFlowerListToString(const std::vector<int>& secrets) {
    std::string out;
    for (std::size_t i = 0; i < secrets.size() && i < kSecretFlags; ++i)
        out += std::to_string(secrets[i]);
    for (std::size_t i = kSecretFlags; i < secrets.size(); ++i)
        out += "v" + std::to_string(secrets[i]);
    return out;
}

std::string GameDataExtraBlockUnlockedToString(bool unlocked) {
    return unlocked ? "1" : "0";
}

std::vector<int> ParsedStringIntoIntList(std::string_view digits) {
    std::vector<int> out;
    out.reserve(digits.size());
    // Other characters become 0 rather than being skipped, so the list keeps one entry per
    // character.
    for (char c : digits) out.push_back(c >= '0' && c <= '9' ? c - '0' : 0);
    return out;
}

std::vector<int> ParsedSecretStringIntoIntList(std::string_view field) {
    std::vector<int> out;
    const std::size_t v = field.find('v');
    const std::string_view flags = field.substr(0, v);
    for (char c : flags) out.push_back(c >= '0' && c <= '9' ? c - '0' : 0);
    std::size_t start = v;
    while (start != std::string_view::npos) {
        // start sits on a v and next on the one after. In "1100v3v7" start is 4 and next 6, so the
        // part is one character from 5, "3"; the next round finds no v and takes the rest, "7".
        const std::size_t next = field.find('v', start + 1);
        const std::string_view part =
            field.substr(start + 1, next == std::string_view::npos ? next : next - start - 1);
        out.push_back(ParseCount(part).value_or(0));
        start = next;
    }
    return out;
}

bool ParsedStringToBool(std::string_view field) {
    return field == "1";
}

// The order of the pushes is the field numbering the reader indexes by, so both must change
// together. The record must hold its full number of lists, since a missing one would shift the
// fields after it and the reader would refuse the string.
std::string WriteGameDataString(const GameDataValues& d) {
    std::vector<std::string> f;
    f.reserve(kGameDataFieldCount);
    f.push_back(std::to_string(d.coinsEarned));
    f.push_back(std::to_string(d.coinsSpent));
    f.push_back(std::to_string(d.coinsTotal));
    // These hold fields 3 to 5, so that the puzzles stay field 6 and the time field 7.
    f.insert(f.end(), 3, "0");  // reserved
    f.push_back(std::to_string(d.profile_puzzlesSolved));
    f.push_back(std::to_string(d.timePlayed));
    // Flags 1 and 0 give "100"; the reader accepts any third digit and drops it.
    f.push_back(std::to_string(d.mainMenuTutorial) + std::to_string(d.firstTutorialComplete) + "0");
    f.push_back(GameDataListToString(d.blocksUnlocked));
    for (const auto& results : d.all_level_results) f.push_back(GameDataListToString(results));
    for (const auto& secrets : d.blockSecretsUnlocked)
        f.push_back(GameDataFlowerListToString(secrets));
    f.push_back(GameDataExtraBlockUnlockedToString(d.extraBlock1Unlocked));
    f.push_back(GameDataListToString(d.extra_level_block_1_results));
    std::string out = Join(f);
    // The themes come last with no separator after them; the reader takes all that follows the
    // second marker as themes.
    if (d.hasUserName)
        out += kUserNameMarker + d.userName + kUserNameMarker + GameDataListToString(d.themes);
    return out;
}

std::vector<std::string> GameDataFields(std::string_view text) {
    const std::size_t marker = text.find(kUserNameMarker);
    const std::string_view head = text.substr(0, marker);
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (start < head.size()) {
        std::size_t x = head.find(kGameDataSeparator, start);
        // Text without a closing separator still gives its last piece; start then passes the end
        // and the loop stops. "5xx7x" gives "5", an empty field and "7".
        if (x == std::string_view::npos) x = head.size();
        fields.emplace_back(head.substr(start, x - start));
        start = x + 1;
    }
    return fields;
}

// Fills a local result and returns it only after the last check, so a caller never gets a
// half-read string.
std::optional<GameDataValues> ReadGameDataString(std::string_view text, std::string* error) {
    Reader r(error);
    GameDataValues d;
    if (text.empty()) return r.FailWhole("the string is empty"), std::nullopt;

    const std::string_view marker = kUserNameMarker;
    const std::size_t markerAt = text.find(marker);
    const std::string_view head = text.substr(0, markerAt);
    // With the last field closed by x, the separator count equals the field count, which the next
    // check relies on.
    if (head.empty() || head.back() != kGameDataSeparator)
        return r.FailWhole("the fields do not end with \"x\" before the user name"), std::nullopt;
    const std::size_t separators =
        static_cast<std::size_t>(std::count(head.begin(), head.end(), kGameDataSeparator));
    // Once this holds, the fixed indexes into f, 0 to 52, are in range, since GameDataFields keeps
    // empty fields as well.
    if (separators != kGameDataFieldCount)
        return r.FailWhole("the string has " + std::to_string(separators) + " fields where " +
                           std::to_string(kGameDataFieldCount) + " are needed"),
               std::nullopt;
    const std::vector<std::string> f = GameDataFields(head);

    int ignored = 0;
    // The chain stops at the first failure, so the error names the lowest bad field. Fields 3 to 5
    // must be numbers too, though their values are dropped.
    if (!r.Number(Field(0), f[0], d.coinsEarned) || !r.Number(Field(1), f[1], d.coinsSpent) ||
        !r.Number(Field(2), f[2], d.coinsTotal) || !r.Number(Field(3), f[3], ignored) ||
        !r.Number(Field(4), f[4], ignored) || !r.Number(Field(5), f[5], ignored) ||
        !r.Number(Field(6), f[6], d.profile_puzzlesSolved) ||
        !r.Number(Field(kTimePlayedField), f[7], d.timePlayed))
        return std::nullopt;

    const std::string& tutorial = f[kTutorialField];
    if (tutorial.size() != 3 || !AllDigits(tutorial) || tutorial[0] > '1' || tutorial[1] > '1')
        return r.Fail(Field(kTutorialField), "is \"" + Reader::Shown(tutorial) +
                                                 "\", not two digits 0 or 1 and a third digit"),
               std::nullopt;
    d.mainMenuTutorial = tutorial[0] - '0';
    d.firstTutorialComplete = tutorial[1] - '0';

    if (!r.DigitList(Field(kBlocksField), f[kBlocksField],
                     static_cast<std::size_t>(kBlocksLength.entries), '2', d.blocksUnlocked))
        return std::nullopt;
    // Sized first, because DigitList fills the elements in place. The length wanted differs from
    // list to list, hence InnerEntries.
    d.all_level_results.resize(kResultsLength.entries);
    for (int b = 0; b < kResultsLength.entries; ++b) {
        const int field = kFirstResultsField + b;
        if (!r.DigitList(Field(field), f[static_cast<std::size_t>(field)],
                         static_cast<std::size_t>(kResultsLength.InnerEntries(std::size_t(b))), '2',
                         d.all_level_results[static_cast<std::size_t>(b)]))
            return std::nullopt;
    }
    d.blockSecretsUnlocked.resize(kSecretsLength.entries);
    for (int s = 0; s < kSecretsLength.entries; ++s) {
        const int field = kFirstSecretsField + s;
        if (!r.SecretList(Field(field), f[static_cast<std::size_t>(field)],
                          d.blockSecretsUnlocked[static_cast<std::size_t>(s)]))
            return std::nullopt;
    }
    const std::string& extra = f[kExtraUnlockedField];
    if (extra != "0" && extra != "1")
        return r.Fail(Field(kExtraUnlockedField),
                      "is \"" + Reader::Shown(extra) + "\", not 0 or 1"),
               std::nullopt;
    d.extraBlock1Unlocked = ParsedStringToBool(extra);
    if (!r.DigitList(Field(kExtraResultsField), f[kExtraResultsField], kExtraLevels, '2',
                     d.extra_level_block_1_results))
        return std::nullopt;

    // A string without the tail is valid. hasUserName is false and the themes stay at their
    // defaults, so the caller must test it before using them, as LoadStringIntoGameData does.
    if (markerAt == std::string_view::npos) {
        d.hasUserName = false;
        d.userName.clear();
        return d;
    }
    const std::string_view tail = text.substr(markerAt + marker.size());
    const std::size_t secondMarker = tail.find(marker);
    if (secondMarker == std::string_view::npos)
        return r.FailWhole("the user name has no closing marker"), std::nullopt;
    const std::string_view name = tail.substr(0, secondMarker);
    if (name.empty() || name.size() > kMaxNameLength ||
        !std::all_of(name.begin(), name.end(), ValidNameCharacter))
        return r.FailWhole("the user name \"" + Reader::Shown(name) +
                           "\" is not 1 to 20 letters, digits or _ - ."),
               std::nullopt;
    d.userName = std::string(name);
    const std::string_view themes = tail.substr(secondMarker + marker.size());
    if (!r.DigitList("the themes", themes, kThemes, '2', d.themes)) return std::nullopt;
    // Each theme is 0, 1 or 2 by now, and exactly one must be 2, so a list of zeros is refused.
    if (std::count(d.themes.begin(), d.themes.end(), 2) != 1)
        return r.FailWhole("the themes do not have exactly one theme equipped"), std::nullopt;
    return d;
}
