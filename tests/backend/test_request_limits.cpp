// Malformed bodies, oversize bodies and every field limit answer with one full error report.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

#include "BackendTestSupport.h"
#include "backend/ApiError.h"
#include "backend/Limits.h"
#include "backend/RequestFields.h"

namespace backend {
namespace {

using testing::Call;
using testing::CallRaw;
using testing::Reply;

// Sends requests at and just past each limit and compares the whole error report. Most tests build
// a table of Case rows and hand it to Check, which posts each body as raw text, so that even
// broken JSON reaches the service, and compares the status, the code and the exact set of reported
// fields. The helpers before it build bodies of an exact size or nesting depth. Some tests then
// read the store to show that refused requests left nothing behind.
class RequestLimitsTest : public testing::StorageTest {};
TG_STORAGE_SUITE(RequestLimitsTest);

// A JSON object of exactly `size` bytes: the members, then spaces before the closing brace.
std::string PaddedObject(const nlohmann::json& members, std::size_t size) {
    // Takes the closing brace off, fills up with spaces and puts the brace back. {"deviceId":"d1"}
    // has 17 bytes, so for size 20 the 16 left get 3 spaces and the brace. The size must not be
    // below the length of the plain text, or the unsigned subtraction wraps round.
    std::string text = members.dump();
    text.pop_back();
    text += std::string(size - text.size() - 1, ' ') + "}";
    return text;
}

// The object around the arrays is a level of its own, so n arrays nest n + 1 deep: kMaxJsonDepth -
// 1 arrays just reach the limit and kMaxJsonDepth go over it. The deviceId is valid, so the
// accepted case is a real login.
std::string Nested(int arrays) {
    return "{\"deviceId\":\"d1\",\"x\":" + std::string(static_cast<std::size_t>(arrays), '[') +
           std::string(static_cast<std::size_t>(arrays), ']') + "}";
}

// A null code marks a request that should succeed, for which only the status is compared.
struct Case {
    const char* what;
    const char* path;
    std::string body;
    int status;
    const char* code;
    std::map<std::string, std::string> details;  // field -> field code; exactly these
};

// Rows run in order against one service, so what an accepted row stores is there for the rows
// after it. An ASSERT that fails in here ends the table, but not the calling test.
void Check(Service& service, const std::string& token, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const Reply reply = CallRaw(service, "POST", c.path, c.body, token);
        EXPECT_EQ(reply.status, c.status) << c.what << ": " << reply.body.dump();
        if (c.code == nullptr) continue;
        ASSERT_TRUE(reply.body.contains("error")) << c.what << ": " << reply.body.dump();
        const auto& error = reply.body["error"];
        EXPECT_EQ(error["code"], c.code) << c.what;
        EXPECT_FALSE(error["message"].get<std::string>().empty()) << c.what;
        // Collects what was reported and compares it as a whole map, so a field reported without
        // cause fails the row just as a missing one does. Errors that concern no single field must
        // give an empty map.
        std::map<std::string, std::string> got;
        for (const auto& [field, detail] : error["details"].items()) {
            got[field] = detail["code"];
            EXPECT_FALSE(detail["message"].get<std::string>().empty()) << c.what << " " << field;
        }
        EXPECT_EQ(got, c.details) << c.what << ": " << reply.body.dump();
    }
}

TEST_P(RequestLimitsTest, BodiesThatAreNotAJsonObjectWithinTheLimits) {
    auto service = NewService();
    const char* login = "/v1/login/device";
    // Text that does not parse is malformed JSON, while an array or a string parses well and is an
    // invalid request. Both size and depth are tried on each side of their limit, so a limit that
    // is off by one in either direction fails a row. The login path needs no session, hence the
    // empty token.
    Check(*service, "",
          {
              {"broken JSON", login, "{\"deviceId\":", 400, codes::kMalformedJson, {}},
              {"an empty body", login, "", 400, codes::kMalformedJson, {}},
              {"an array", login, "[1,2]", 400, codes::kInvalidRequest, {}},
              {"a string", login, "\"d1\"", 400, codes::kInvalidRequest, {}},
              {"invalid UTF-8", login, "{\"deviceId\":\"d\xff\"}", 400, codes::kMalformedJson, {}},
              {"one byte over the cap",
               login,
               PaddedObject({{"deviceId", "d1"}}, kMaxBodyBytes + 1),
               413,
               codes::kBodyTooLarge,
               {}},
              {"exactly the cap",
               login,
               PaddedObject({{"deviceId", "d1"}}, kMaxBodyBytes),
               200,
               nullptr,
               {}},
              {"nesting one level too deep",
               login,
               Nested(kMaxJsonDepth),
               400,
               codes::kMalformedJson,
               {}},
              {"nesting at the limit", login, Nested(kMaxJsonDepth - 1), 200, nullptr, {}},
              {"thousands of brackets",
               login,
               std::string(50000, '['),
               400,
               codes::kMalformedJson,
               {}},
          });
}

TEST_P(RequestLimitsTest, DeviceIdLimits) {
    auto service = NewService();
    const char* login = "/v1/login/device";
    // Takes a JSON value, not a string, so that a row can send a number as the id.
    const auto body = [](const nlohmann::json& id) {
        return nlohmann::json{{"deviceId", id}}.dump();
    };
    // The report names the field DeviceId although the request's member is deviceId. The two 200
    // rows create players, which does no harm since nothing here counts them.
    Check(
        *service, "",
        {
            {"missing", login, "{}", 400, codes::kInvalidRequest, {{"DeviceId", codes::kRequired}}},
            {"a number",
             login,
             body(12),
             400,
             codes::kInvalidRequest,
             {{"DeviceId", codes::kWrongType}}},
            {"empty",
             login,
             body(""),
             400,
             codes::kInvalidRequest,
             {{"DeviceId", codes::kTooShort}}},
            {"over the cap",
             login,
             body(std::string(kMaxDeviceIdBytes + 1, 'a')),
             400,
             codes::kInvalidRequest,
             {{"DeviceId", codes::kTooLong}}},
            {"at the cap", login, body(std::string(kMaxDeviceIdBytes, 'a')), 200, nullptr, {}},
            {"a slash",
             login,
             body("ab/cd"),
             400,
             codes::kInvalidRequest,
             {{"DeviceId", codes::kBadCharacters}}},
            {"typical forms", login, body("3f2a-91bc_0.A:1"), 200, nullptr, {}},
        });
}

TEST_P(RequestLimitsTest, EmailLoginFieldLimits) {
    auto service = NewService();
    const char* login = "/v1/login/email";
    // Plain strings are enough here, as no row of this test sends a wrong type.
    const auto body = [](const std::string& email, const std::string& password) {
        return nlohmann::json{{"email", email}, {"password", password}}.dump();
    };
    // 64 + 1 + 186 + 4 makes 255 bytes, one over the cap, which the assertion below holds fast
    // should the constant change. The part before the @ keeps to 64 letters, because 65 are
    // refused for their own sake in the EmailShape test.
    const std::string longEmail = std::string(64, 'a') + "@" + std::string(186, 'b') + ".com";
    ASSERT_EQ(longEmail.size(), kMaxEmailBytes + 1);
    // No account exists in this test. Each row must be refused for its fields alone, before any
    // password is compared, so the status is 400 and not the 401 of a failed login.
    Check(*service, "",
          {
              {"both missing",
               login,
               "{}",
               400,
               codes::kInvalidRequest,
               {{"Email", codes::kRequired}, {"Password", codes::kRequired}}},
              {"e-mail over the cap",
               login,
               body(longEmail, "password1"),
               400,
               codes::kInvalidRequest,
               {{"Email", codes::kTooLong}}},
              {"no @ and an empty password",
               login,
               body("player.example.com", ""),
               400,
               codes::kInvalidRequest,
               {{"Email", codes::kInvalidFormat}, {"Password", codes::kTooShort}}},
              {"password over the cap",
               login,
               body("a@example.com", std::string(kMaxPasswordBytes + 1, 'p')),
               400,
               codes::kInvalidRequest,
               {{"Password", codes::kTooLong}}},
          });
}

// Calls CheckEmail directly and needs no storage, so it is a plain TEST and does not run once per
// storage kind.
TEST(EmailShape, AcceptsOrdinaryAddressesOnly) {
    // Apart from the ordinary addresses, each row breaks one rule: a dot missing in the domain, an
    // empty part, a second @, a space, a dot at the start or doubled, a hyphen at the start of the
    // domain, a letter outside ASCII, or 65 characters before the @.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"player@example.com", true},
        {"first.last+tag@mail.example.co", true},
        {"a@b.c", true},
        {"player@example", false},
        {"@example.com", false},
        {"player@@example.com", false},
        {"play er@example.com", false},
        {".player@example.com", false},
        {"pla..yer@example.com", false},
        {"player@-example.com", false},
        {"player@example..com", false},
        {"plâyer@example.com", false},
        {std::string(65, 'a') + "@example.com", false},
    };
    for (const auto& [email, good] : cases) {
        // CheckEmail returns an error or nothing, so an empty result means the address is good.
        EXPECT_EQ(!CheckEmail(email).has_value(), good) << email;
    }
}

TEST_P(RequestLimitsTest, CredentialFieldLimitsAreReportedTogether) {
    auto service = NewService();
    // Credentials are set for the player of a session, so the rows need a valid token to get as
    // far as the field checks.
    const auto login = testing::DeviceLogin(*service, "device-limits");
    const char* path = "/v1/account/credentials";
    // All three are JSON values so that one row can send a number, a flag and an array in their
    // place.
    const auto body = [](const nlohmann::json& username, const nlohmann::json& email,
                         const nlohmann::json& password) {
        return nlohmann::json{{"username", username}, {"email", email}, {"password", password}}
            .dump();
    };
    // Used wherever another field is under test, so that the e-mail adds nothing to the expected
    // details.
    const std::string good = "good@example.com";
    // Values at their limit stand beside one broken field: the row shows that they are not
    // reported, and the request is still refused, so no row sets credentials. The name none is
    // refused in capitals too. A name holding TGusernameTG is refused because the game-data string
    // uses that text to mark where the name starts and ends.
    Check(
        *service, login.token,
        {
            {"all three broken at once",
             path,
             body("ab", "nope", "short"),
             400,
             codes::kInvalidRequest,
             {{"Username", codes::kTooShort},
              {"Email", codes::kInvalidFormat},
              {"Password", codes::kTooShort}}},
            {"wrong types",
             path,
             body(5, true, nlohmann::json::array()),
             400,
             codes::kInvalidRequest,
             {{"Username", codes::kWrongType},
              {"Email", codes::kWrongType},
              {"Password", codes::kWrongType}}},
            {"name over the cap, longest password",
             path,
             body(std::string(kMaxUsernameChars + 1, 'n'), good,
                  std::string(kMaxPasswordBytes, 'p')),
             400,
             codes::kInvalidRequest,
             {{"Username", codes::kTooLong}}},
            {"longest name, shortest password, bad e-mail",
             path,
             body(std::string(kMaxUsernameChars, 'n'), "x@y", std::string(kMinPasswordBytes, 'p')),
             400,
             codes::kInvalidRequest,
             {{"Email", codes::kInvalidFormat}}},
            {"a space in the name",
             path,
             body("a b c", good, "password1"),
             400,
             codes::kInvalidRequest,
             {{"Username", codes::kBadCharacters}}},
            {"the name none",
             path,
             body("None", good, "password1"),
             400,
             codes::kInvalidRequest,
             {{"Username", codes::kReserved}}},
            {"the name marker",
             path,
             body("aTGusernameTGb", good, "password1"),
             400,
             codes::kInvalidRequest,
             {{"Username", codes::kReserved}}},
            {"password over the cap",
             path,
             body("player", good, std::string(kMaxPasswordBytes + 1, 'p')),
             400,
             codes::kInvalidRequest,
             {{"Password", codes::kTooLong}}},
            {"password with a newline",
             path,
             body("player", good, "pass\nword1"),
             400,
             codes::kInvalidRequest,
             {{"Password", codes::kBadCharacters}}},
        });
    // None of the refused set-ups left anything behind.
    EXPECT_FALSE(service->GetStore().FindCredentials(login.playerId).has_value());
}

// Both members are reported together, so a wrong type in one does not hide bad characters in the
// other. The text yes is not read as a flag.
TEST_P(RequestLimitsTest, DeviceLinkFieldLimits) {
    auto service = NewService();
    const auto login = testing::DeviceLogin(*service, "device-link-limits");
    Check(*service, login.token,
          {
              {"bad id and a force that is not a flag",
               "/v1/account/devices",
               nlohmann::json{{"deviceId", "a b"}, {"force", "yes"}}.dump(),
               400,
               codes::kInvalidRequest,
               {{"DeviceId", codes::kBadCharacters}, {"Force", codes::kWrongType}}},
          });
}

TEST_P(RequestLimitsTest, UploadReportsEveryBrokenMemberAtOnce) {
    auto service = NewService();
    const auto login = testing::DeviceLogin(*service, "device-upload-limits");
    const char* path = "/v1/functions/UpdatePlayerGameDataAndStats";
    // Starts from an upload that would be accepted, so each reported field comes from a change
    // below. Members left alone, such as Themes_Owned, must not be in the report.
    nlohmann::json args = testing::UploadArguments(1);
    // Three fields where the format wants 53. The string is short, so the error is one of format
    // and not of length.
    args["TG_GameData"] = "1x2x3x";
    args["Coins_Earned"] = -1;
    args["Coins_Spent"] = "5";
    // A number, but not a whole one, so it counts as the wrong type and not as out of range.
    args["Flowers"] = 1.5;
    args.erase("Free_Coins");
    // One above the highest value; the row with the limits below sends that value itself and is
    // accepted.
    args["Hints_Used"] = kMaxStatisticValue + 1;
    // The largest unsigned 64-bit number does not fit a signed one and would turn into -1 there.
    // It must be reported as out of range, not as the wrong type.
    args["Time_Played"] = std::numeric_limits<std::uint64_t>::max();
    // A null is treated like a missing member, so it gets the same code as the erased Free_Coins.
    args["Wheel_Spins"] = nullptr;
    nlohmann::json capped = testing::UploadArguments(1);
    // One byte over the cap and also not in the right format. Only the length is reported, so that
    // check decides first.
    capped["TG_GameData"] = std::string(kMaxGameDataBytes + 1, '0');
    // Both ends of the range are allowed: 0 for one statistic and kMaxStatisticValue for the
    // other.
    nlohmann::json atLimits = testing::UploadArguments(1);
    atLimits["Coins_Earned"] = kMaxStatisticValue;
    atLimits["Coins_Spent"] = 0;
    // The first two rows are refused and the third is accepted, so exactly one event may be
    // counted afterwards.
    Check(*service, login.token,
          {
              {"every kind of broken member",
               path,
               args.dump(),
               400,
               codes::kInvalidRequest,
               {{"TG_GameData", codes::kInvalidFormat},
                {"Coins_Earned", codes::kOutOfRange},
                {"Coins_Spent", codes::kWrongType},
                {"Flowers", codes::kWrongType},
                {"Free_Coins", codes::kRequired},
                {"Hints_Used", codes::kOutOfRange},
                {"Time_Played", codes::kOutOfRange},
                {"Wheel_Spins", codes::kRequired}}},
              {"game data over the cap",
               path,
               capped.dump(),
               400,
               codes::kInvalidRequest,
               {{"TG_GameData", codes::kTooLong}}},
              {"statistics at their limits", path, atLimits.dump(), 200, nullptr, {}},
          });
    // Only the good upload was stored.
    EXPECT_EQ(service->GetStore().CountEvents(login.playerId, "UpdatePlayerGameDataAndStats"), 1);
}

TEST_P(RequestLimitsTest, AddressesMethodsAndFunctionNames) {
    auto service = NewService();
    const auto login = testing::DeviceLogin(*service, "device-routes");
    // The session and the arguments are good, so the unknown name is the only reason left for the
    // refusal.
    Reply reply = Call(*service, "POST", "/v1/functions/DeleteEverything",
                       testing::UploadArguments(1), login.token);
    EXPECT_EQ(reply.status, 404);
    EXPECT_EQ(reply.body["error"]["code"], codes::kUnknownFunction);
    // A stranger learns nothing about which functions exist.
    reply = Call(*service, "POST", "/v1/functions/DeleteEverything", testing::UploadArguments(1));
    EXPECT_EQ(reply.status, 401);

    // The path exists but answers another method, so the code is 405 and Allow names the one that
    // works. A path that leads nowhere gets 404 instead.
    reply = Call(*service, "GET", "/v1/login/device");
    EXPECT_EQ(reply.status, 405);
    EXPECT_EQ(reply.body["error"]["code"], codes::kMethodNotAllowed);
    EXPECT_EQ(reply.headers["Allow"], "POST");

    // The player paths need an id and a part after it; without them nothing matches, and the
    // general code for not found is used, not the one for unknown functions.
    reply = Call(*service, "GET", "/v1/players");
    EXPECT_EQ(reply.status, 404);
    EXPECT_EQ(reply.body["error"]["code"], codes::kNotFound);
}

}  // namespace
}  // namespace backend
