// The game-data string's shape as the upload checks it: a table of good and broken strings.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BackendTestSupport.h"
#include "backend/GameDataFormat.h"
#include "backend/Limits.h"

namespace backend {
namespace {

// Tests CheckGameDataFormat by building one valid string and damaging it one piece at a time.
// FreshFields supplies 53 fields, WithField swaps one of them, and Join puts an x after each and
// adds the tail with the user name and themes. The table expects each string to be accepted or
// refused with a given code. Two smaller tests compare the built string with the shared GameData
// helper and look for the field number in an error message.
const std::string kTail = "TGusernameTGnoneTGusernameTG20000000000000000000";

// Positions count from 0 and are what WithField takes: 0 to 8 are the short fields, 9 is the
// 21-digit list, 10 to 30 the plain digit lists, 31 to 50 the lists with v, 51 a single flag and
// 52 the last digit list.
std::vector<std::string> FreshFields() {
    std::vector<std::string> fields = {"0", "0", "0", "0", "0", "0", "0", "125", "000"};
    fields.push_back("1" + std::string(20, '0'));
    // The first four lists, fields 10 to 13, have 10 digits; the other seventeen, fields 14 to 30,
    // have 20.
    for (int list = 0; list < 21; ++list) fields.push_back(std::string(list < 4 ? 10 : 20, '0'));
    // Four flags come first, then four counts with a v before each. The table breaks this shape
    // with three counts, two flags and an empty count.
    for (int list = 0; list < 20; ++list) fields.push_back("0000v0v0v0v0");
    fields.push_back("0");
    fields.push_back(std::string(20, '0'));
    return fields;
}

// The last field gets its x too, so the tail always starts right after an x. With an empty tail
// the string ends in x, which the format also accepts.
std::string Join(const std::vector<std::string>& fields, const std::string& tail = kTail) {
    std::string text;
    for (const std::string& field : fields) text += field + "x";
    return text + tail;
}

// Uses the default tail, so the changed field is the one difference from an accepted string. An
// index outside 0 to 52 makes at() throw.
std::string WithField(int index, const std::string& value) {
    auto fields = FreshFields();
    fields.at(static_cast<std::size_t>(index)) = value;
    return Join(fields);
}

TEST(GameDataFormat, FreshRecordMatchesTheDocumentedExampleAndIsAccepted) {
    const std::string fresh = Join(FreshFields());
    // rfind with position 0 can match only at the very start, so this is a prefix test that does
    // not search the whole string.
    EXPECT_EQ(fresh.rfind("0x0x0x0x0x0x0x125x000x100000000000000000000x0000000000x", 0), 0u);
    const std::string end =
        "x0x00000000000000000000xTGusernameTGnoneTGusernameTG20000000000000000000";
    EXPECT_EQ(fresh.substr(fresh.size() - end.size()), end);
    // Ties the local builder to the helper that the upload tests use; if the two drifted apart,
    // this table would check another format than the one they send.
    EXPECT_EQ(fresh, testing::GameData(0, 125));
    EXPECT_FALSE(CheckGameDataFormat(fresh).has_value());
}

// The string is made by a function, so it is built only when its row runs, and the row's label is
// there to name it in a failure.
struct Case {
    const char* what;
    std::function<std::string()> make;
    const char* code;  // nullptr: accepted
};

TEST(GameDataFormat, TableOfStrings) {
    // The rows capture these vectors by reference, so the vectors must outlive the table. Only the
    // copies are changed: shorter has 52 fields and longer has 54.
    auto fields = FreshFields();
    auto shorter = fields;
    shorter.pop_back();
    auto longer = fields;
    longer.push_back("0");
    // Refused rows built with WithField differ from a good string in one field, so the expected
    // code can come only from that field. For example, 2147483648 is one more than a signed 32-bit
    // number can hold.
    const std::vector<Case> cases = {
        {"a string from before names and themes", [&] { return Join(fields, ""); }, nullptr},
        {"a user name holding x", [&] { return Join(fields, "TGusernameTGmax_xTGusernameTG1"); },
         nullptr},
        {"secret counts of several digits", [] { return WithField(31, "1101v12v7v0v300"); },
         nullptr},
        {"tutorials passed", [] { return WithField(8, "110"); }, nullptr},
        {"52 fields", [&] { return Join(shorter); }, codes::kInvalidFormat},
        {"54 fields", [&] { return Join(longer); }, codes::kInvalidFormat},
        {"empty", [] { return std::string(); }, codes::kInvalidFormat},
        {"letters in the coins", [] { return WithField(0, "12a"); }, codes::kInvalidFormat},
        {"an empty number field", [] { return WithField(7, ""); }, codes::kInvalidFormat},
        {"coins beyond 32 bits", [] { return WithField(2, "2147483648"); }, codes::kInvalidFormat},
        {"a negative number", [] { return WithField(6, "-1"); }, codes::kInvalidFormat},
        {"a tutorial digit of 2", [] { return WithField(8, "200"); }, codes::kInvalidFormat},
        {"tutorials of two digits", [] { return WithField(8, "10"); }, codes::kInvalidFormat},
        {"a level result of 3", [] { return WithField(12, "0000030000"); }, codes::kInvalidFormat},
        {"a digit list of 65 entries", [] { return WithField(9, std::string(65, '0')); },
         codes::kInvalidFormat},
        {"a secret list with three counts", [] { return WithField(40, "1100v3v7v0"); },
         codes::kInvalidFormat},
        {"a secret list with two flags", [] { return WithField(40, "11v3v7v0v0"); },
         codes::kInvalidFormat},
        {"a secret list with an empty count", [] { return WithField(40, "1100vv7v0v0"); },
         codes::kInvalidFormat},
        {"an extra-block flag of 2", [] { return WithField(51, "2"); }, codes::kInvalidFormat},
        {"a name with no closing marker",
         [&] { return Join(fields, "TGusernameTGnone20000000000000000000"); },
         codes::kInvalidFormat},
        {"an empty name", [&] { return Join(fields, "TGusernameTGTGusernameTG2000"); },
         codes::kInvalidFormat},
        {"a name with a space", [&] { return Join(fields, "TGusernameTGa bTGusernameTG2000"); },
         codes::kInvalidFormat},
        {"no themes", [&] { return Join(fields, "TGusernameTGnoneTGusernameTG"); },
         codes::kInvalidFormat},
        {"a theme status of 3", [&] { return Join(fields, "TGusernameTGnoneTGusernameTG3000"); },
         codes::kInvalidFormat},
        {"longer than the cap",
         [&] {
             // The theme digits alone fill the whole cap, so the fields before them push the
             // string over it. The code must then be the one for length, not the one for format.
             return Join(fields,
                         "TGusernameTGnoneTGusernameTG" + std::string(kMaxGameDataBytes, '0'));
         },
         codes::kTooLong},
    };
    for (const Case& c : cases) {
        const auto error = CheckGameDataFormat(c.make());
        if (c.code == nullptr) {
            // The text after << is evaluated only when the check fails, that is when error holds a
            // value, so an accepted string never dereferences an empty optional.
            EXPECT_FALSE(error.has_value()) << c.what << ": " << error->message;
        } else {
            // Must be an ASSERT, since the next lines dereference error. It also ends the table at
            // the first string wrongly accepted.
            ASSERT_TRUE(error.has_value()) << c.what << " was accepted";
            EXPECT_EQ(error->code, c.code) << c.what;
            EXPECT_FALSE(error->message.empty()) << c.what;
        }
    }
}

// Field 44 is one of the lists with v, and this value has three counts where four are needed. The
// message must use the same count from 0 as WithField.
TEST(GameDataFormat, MessageNamesTheBrokenField) {
    const auto error = CheckGameDataFormat(WithField(44, "1111v1v1v1"));
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->message.find("Field 44"), std::string::npos) << error->message;
}

}  // namespace
}  // namespace backend
