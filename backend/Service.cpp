// The service's routes: logins, account set-up, device links, user data, server functions.
#include "backend/Service.h"

#include <algorithm>
#include <iostream>
#include <string_view>

#include "backend/ApiError.h"
#include "backend/GameDataFormat.h"
#include "backend/Limits.h"
#include "backend/RequestFields.h"
#include "backend/Tokens.h"

namespace backend {

namespace {

// Turns one request into one JSON response. Handle wraps Route, which matches the path, checks the
// method and calls one handler; the handler reads the body through RequestFields, calls the store
// and returns JSON. Refusals travel as thrown ApiErrors and become responses only in Handle. Apart
// from the health check and the two logins, every route calls Authenticate before it looks at the
// body, and acts on the player the session names. The logins also start the periodic clean-up,
// which concurrent requests coordinate through lastSweepMs_.
constexpr const char* kGameDataKey = "TG_GameData";
// Serves twice: as the only name CallFunction accepts, and as the label handed to the store with
// each upload's event.
constexpr const char* kUploadFunction = "UpdatePlayerGameDataAndStats";

// The statistics the upload records, in the order the game sends them.
constexpr const char* kUploadStatistics[] = {
    "Coins_Earned", "Coins_Spent",    "Coins_Total", "Flowers",     "Free_Coins",
    "Hints_Used",   "Puzzles_Solved", "Time_Played", "Wheel_Spins", "Themes_Owned",
};

// Answers can carry session tokens and player data, hence no-store. dump() throws on text that is
// not valid UTF-8; when a route's answer does so, Handle reports a 500.
Response JsonResponse(int status, const nlohmann::json& body) {
    Response response;
    response.status = status;
    response.headers = {{"Content-Type", "application/json; charset=utf-8"},
                        {"Cache-Control", "no-store"}};
    response.body = body.dump();
    return response;
}

// The 401 for a wrong password has a code of its own, so it goes out without the Bearer challenge,
// which belongs to session failures.
Response ErrorResponse(const ApiError& error) {
    Response response = JsonResponse(error.status, error.ToJson());
    response.headers.insert(response.headers.end(), error.headers.begin(), error.headers.end());
    if (error.retryAfterSeconds) {
        response.headers.emplace_back("Retry-After", std::to_string(*error.retryAfterSeconds));
    }
    if (error.status == 401 && error.code == codes::kUnauthorized) {
        response.headers.emplace_back("WWW-Authenticate", "Bearer");
    }
    return response;
}

// The path for a log line: printable, and short whatever the caller sent.
std::string LoggablePath(const std::string& path) {
    // Without a '?' find returns npos and the limit of 200 wins; with one at position 30, 30
    // characters are kept, so the query never reaches the log.
    std::string shown = path.substr(0, std::min(path.find('?'), std::size_t{200}));
    for (char& c : shown) {
        // A line break in the path would otherwise split the log entry. Each byte of a multi-byte
        // character becomes its own '?'.
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
    }
    return shown;
}

// Only the key is folded, so name must be passed in folded form already, as in "authorization". A
// missing header and an empty one both give an empty string.
std::string HeaderValue(const Request& request, std::string_view name) {
    for (const auto& [key, value] : request.headers) {
        if (FoldCase(key) == name) return value;
    }
    return {};
}

// The views point into the caller's string, which must outlive them. Empty segments vanish:
// "/v1//login/device/?x=1" gives v1, login, device. Nothing is percent-decoded.
std::vector<std::string_view> PathSegments(std::string_view path) {
    path = path.substr(0, path.find('?'));
    std::vector<std::string_view> segments;
    while (!path.empty()) {
        if (path.front() == '/') {
            path.remove_prefix(1);
            continue;
        }
        // The last segment has no slash after it; min turns npos into the remaining length.
        const std::size_t end = std::min(path.find('/'), path.size());
        segments.push_back(path.substr(0, end));
        path.remove_prefix(end);
    }
    return segments;
}

[[noreturn]] void MethodNotAllowed(const char* allowed) {
    ApiError error{405, codes::kMethodNotAllowed,
                   std::string("This address answers only ") + allowed + "."};
    error.headers.emplace_back("Allow", allowed);
    throw error;
}

// Route calls this after the path has matched, so a wrong method on a known address gets 405 and
// an unknown address gets 404. The comparison is exact, so HEAD is refused where GET is expected.
void Expect(const Request& request, const char* method) {
    if (request.method != method) MethodNotAllowed(method);
}

// Returns normally when nothing clashes. Credentials already set outrank the other clashes;
// otherwise both fields are checked before throwing, so a client learns of a taken name and a
// taken e-mail in one answer.
void ThrowClash(const CredentialsClash& clash) {
    if (clash.alreadySet) {
        throw ApiError{409, codes::kCredentialsAlreadySet,
                       "This account already has a user name, e-mail address and password."};
    }
    if (!clash.usernameTaken && !clash.emailTaken) return;
    ApiError error{409, codes::kCredentialsTaken,
                   "Another account already uses these; see details."};
    if (clash.usernameTaken) {
        error.details["Username"] = {codes::kTaken, "This user name is taken."};
    }
    if (clash.emailTaken) {
        error.details["Email"] = {codes::kTaken, "This e-mail address already has an account."};
    }
    throw error;
}

}  // namespace

// config has been moved from by the time hasher_ is built, so the hasher must read config_, which
// the class declares before it. The clock is kept by reference.
Service::Service(std::unique_ptr<Database> database, const Clock& clock, ServiceConfig config)
    : clock_(clock),
      config_(std::move(config)),
      store_(std::move(database), clock),
      hasher_(config_.passwordCost, config_.maxParallelHashes) {}

void Service::Log(const std::string& line) const {
    if (config_.log) {
        config_.log(line);
    } else {
        std::cerr << "tollgrove-backend: " << line << std::endl;
    }
}

// The clauses are tried in order, so the general std::exception one must stay last. Exception
// texts of storage failures and other faults go to the log only; the client gets a fixed sentence.
Response Service::Handle(const Request& request) {
    try {
        return Route(request);
    } catch (const ApiError& error) {
        return ErrorResponse(error);
    } catch (const StorageError& e) {
        Log("storage failure on " + request.method + " " + LoggablePath(request.path) + ": " +
            e.what());
        return ErrorResponse({503, codes::kStorageUnavailable,
                              "The service cannot reach its storage now; try again later."});
    } catch (const std::exception& e) {
        Log("fault on " + request.method + " " + LoggablePath(request.path) + ": " + e.what());
        return ErrorResponse({500, codes::kInternalError, "The service failed; try again later."});
    }
}

Response Service::Route(const Request& request) {
    const std::vector<std::string_view> path = PathSegments(request.path);
    // "*" stands for exactly one segment and the other parts match case-sensitively. The sizes are
    // compared first, which keeps path[i] in range; "/v1/players/7/data/x" therefore matches no
    // pattern.
    const auto is = [&](std::initializer_list<std::string_view> expected) {
        if (path.size() != expected.size()) return false;
        std::size_t i = 0;
        for (std::string_view part : expected) {
            if (part != "*" && part != path[i]) return false;
            ++i;
        }
        return true;
    };

    if (is({"v1", "health"})) {
        Expect(request, "GET");
        return JsonResponse(200, {{"status", "ok"}});
    }
    if (is({"v1", "login", "device"})) {
        Expect(request, "POST");
        return JsonResponse(200, LoginWithDevice(request));
    }
    if (is({"v1", "login", "email"})) {
        Expect(request, "POST");
        return JsonResponse(200, LoginWithEmail(request));
    }
    if (is({"v1", "account", "credentials"})) {
        Expect(request, "POST");
        return JsonResponse(200, AddCredentials(request));
    }
    if (is({"v1", "account", "devices"})) {
        Expect(request, "POST");
        return JsonResponse(200, LinkDevice(request));
    }
    // Both patterns have four segments, so path[2] and path[3] exist below; path[3] then picks
    // which of the two reads is run.
    if (is({"v1", "players", "*", "data"}) || is({"v1", "players", "*", "statistics"})) {
        Expect(request, "GET");
        const std::string playerId = Authenticate(request);
        // The address names a player only so that a client cannot mistake whose data it got;
        // the session decides, and another player's id is refused without saying if it exists.
        if (path[2] != playerId) {
            throw ApiError{403, codes::kForbidden, "A session may read only its own player."};
        }
        return JsonResponse(200,
                            path[3] == "data" ? ReadUserData(playerId) : ReadStatistics(playerId));
    }
    if (is({"v1", "functions", "*"})) {
        Expect(request, "POST");
        return JsonResponse(200, CallFunction(std::string(path[2]), request));
    }
    throw ApiError{404, codes::kNotFound, "There is nothing at this address; see the API list."};
}

// Returns the session's player or throws. A missing header, a malformed token and an unknown
// session all get the same refusal, so the answer does not tell them apart. The store is asked by
// the token's hash and never receives the token.
std::string Service::Authenticate(const Request& request) {
    const std::string header = HeaderValue(request, "authorization");
    constexpr std::string_view kScheme = "Bearer ";
    const ApiError refused{401, codes::kUnauthorized,
                           "The session is missing, unknown or expired; log in again."};
    // The scheme with its space is 7 characters, so a header of 7 or fewer has no token. The
    // scheme may be in any case: "bearer abc" yields the token "abc".
    if (header.size() <= kScheme.size() ||
        FoldCase(header.substr(0, kScheme.size())) != "bearer ") {
        throw refused;
    }
    const std::string token = header.substr(kScheme.size());
    // A token of the wrong shape is turned away before it costs a hash and a storage query.
    if (!LooksLikeSessionToken(token)) throw refused;
    auto playerId = store_.FindSessionPlayer(HashSessionToken(token));
    if (!playerId) throw refused;
    return *playerId;
}

// Only builds the session. It is not valid until the caller has passed the stored half to the
// store, so a handler must do that before it returns the token. With the default lifetime the
// expiry is 604,800,000 ms after now.
Service::IssuedSession Service::IssueSession() const {
    IssuedSession issued;
    issued.token = NewSessionToken();
    issued.stored.tokenHash = HashSessionToken(issued.token);
    issued.stored.expiresAtMs = clock_.NowMs() + config_.sessionLifetimeMs;
    return issued;
}

// Runs on the thread of a login request, at most once per sweepIntervalMs. The time is claimed
// before the work, so a sweep that fails is not tried again until a full interval has passed; its
// storage failure is logged and the login goes on.
void Service::MaybeSweep() {
    const std::int64_t now = clock_.NowMs();
    std::int64_t last = lastSweepMs_.load();
    if (now - last < config_.sweepIntervalMs) return;
    // Of several threads that loaded the same value, one swaps it and the rest leave. The weak
    // form could fail without a rival and skip a sweep.
    if (!lastSweepMs_.compare_exchange_strong(last, now)) return;  // another thread sweeps
    try {
        // One age serves both limits, so the longer window is used; the shorter could drop counts
        // that the other rule still needs.
        store_.Sweep(std::max(config_.accountLimit.windowMs, config_.addressLimit.windowMs));
    } catch (const StorageError& e) {
        Log(std::string("sweep failed: ") + e.what());
    }
}

// The session is made first so that player and session reach the store in one call. If that call
// throws, the token is never sent.
nlohmann::json Service::LoginWithDevice(const Request& request) {
    const nlohmann::json body = ParseBodyObject(request.body);
    RequestFields fields(body);
    const std::string deviceId = fields.Text("deviceId", "DeviceId", CheckDeviceId);
    fields.ThrowIfAny();

    MaybeSweep();
    const IssuedSession session = IssueSession();
    const DeviceLogin login = store_.LoginWithDevice(deviceId, session.stored);
    return {{"playerId", login.playerId},
            {"sessionToken", session.token},
            {"expiresAt", session.stored.expiresAtMs},
            {"newlyCreated", login.created}};
}

// The order matters: count the attempt, stop if locked, check the password, clear the count, and
// only then issue a session. A locked caller is stopped before any password hash is computed.
nlohmann::json Service::LoginWithEmail(const Request& request) {
    const nlohmann::json body = ParseBodyObject(request.body);
    RequestFields fields(body);
    const std::string email = fields.Text("email", "Email", CheckEmail);
    const std::string password = fields.Text("password", "Password", CheckLoginPassword);
    fields.ThrowIfAny();

    MaybeSweep();
    const std::string emailKey = FoldCase(email);
    // Counted before the password is checked, keyed by the address typed, whether an account
    // has it or not: a locked answer tells nothing about which addresses exist.
    const std::int64_t lockedUntil = store_.CountLoginAttempt(
        {{config_.accountLimit, emailKey}, {config_.addressLimit, request.peer}});
    if (lockedUntil != 0) {
        const std::int64_t waitMs = lockedUntil - clock_.NowMs();
        ApiError error{429, codes::kTooManyAttempts,
                       "Too many failed logins; wait before trying again."};
        // Rounds up to whole seconds so that the client does not return too early: 1500 ms gives
        // 2. If the lock ran out in the meantime, waitMs is zero or negative and the answer is
        // still 1.
        error.retryAfterSeconds =
            static_cast<int>(std::max<std::int64_t>(1, (waitMs + 999) / 1000));
        throw error;
    }

    const std::optional<EmailAccount> account = store_.FindEmailAccount(emailKey);
    bool accepted = false;
    if (account) {
        accepted = hasher_.Verify(account->passwordHash, password);
    } else {
        // The result is ignored and accepted stays false. The work is done so that an unknown
        // address does not answer noticeably sooner than a wrong password.
        hasher_.VerifyDummy(password);
    }
    if (!accepted) {
        throw ApiError{401, codes::kInvalidCredentials,
                       "The e-mail address or the password is wrong."};
    }

    // The attempt was counted before the password was known to be right. Scopes and keys must
    // match those given to CountLoginAttempt, or the success is credited to a different count.
    store_.RecordLoginSuccess({config_.accountLimit.scope, emailKey},
                              {config_.addressLimit.scope, request.peer});
    const IssuedSession session = IssueSession();
    store_.AddSession(account->playerId, session.stored);
    return {{"playerId", account->playerId},
            {"sessionToken", session.token},
            {"expiresAt", session.stored.expiresAtMs},
            {"username", account->username}};
}

// The user name is saved both as typed, for display, and folded, for comparison. The e-mail is
// saved only folded, and the answer returns that form, which may differ from what was sent.
nlohmann::json Service::AddCredentials(const Request& request) {
    const std::string playerId = Authenticate(request);
    const nlohmann::json body = ParseBodyObject(request.body);
    RequestFields fields(body);
    const std::string username = fields.Text("username", "Username", CheckUsername);
    const std::string email = fields.Text("email", "Email", CheckEmail);
    const std::string password = fields.Text("password", "Password", CheckNewPassword);
    fields.ThrowIfAny();

    const std::string usernameKey = FoldCase(username);
    const std::string emailKey = FoldCase(email);
    // Looked at before hashing, so a taken name costs no argon2 run; the save looks again.
    ThrowClash(store_.CheckCredentialsFree(playerId, usernameKey, emailKey));
    const std::string hash = hasher_.Hash(password);
    // Another request can take the name or e-mail while the hash is computed, so the result of the
    // save goes through the same check as the first look.
    ThrowClash(store_.SaveCredentials(playerId, username, usernameKey, emailKey, hash));
    return {{"playerId", playerId}, {"username", username}, {"email", emailKey}};
}

// Without force, a device that belongs to another account is answered with 409. The caller's
// address goes along for the audit.
nlohmann::json Service::LinkDevice(const Request& request) {
    const std::string playerId = Authenticate(request);
    const nlohmann::json body = ParseBodyObject(request.body);
    RequestFields fields(body);
    const std::string deviceId = fields.Text("deviceId", "DeviceId", CheckDeviceId);
    const bool force = fields.OptionalFlag("force", "Force", false);
    fields.ThrowIfAny();

    const LinkOutcome outcome = store_.LinkDevice(playerId, deviceId, force, request.peer);
    if (outcome == LinkOutcome::kLinkedElsewhere) {
        throw ApiError{409, codes::kDeviceLinkedElsewhere,
                       "This device belongs to another account; send \"force\": true to move it."};
    }
    // "moved" is true only when the device came from another account; any other successful outcome
    // gives false.
    return {
        {"playerId", playerId}, {"deviceId", deviceId}, {"moved", outcome == LinkOutcome::kMoved}};
}

// Starts from an empty object, so a player with no entries gets {} and not null.
nlohmann::json Service::ReadUserData(const std::string& playerId) {
    nlohmann::json data = nlohmann::json::object();
    for (const UserDataEntry& entry : store_.ReadUserData(playerId)) {
        data[entry.key] = {{"value", entry.value}, {"updatedAt", entry.updatedAtMs}};
    }
    return {{"playerId", playerId}, {"data", std::move(data)}};
}

nlohmann::json Service::ReadStatistics(const std::string& playerId) {
    nlohmann::json statistics = nlohmann::json::object();
    for (const Statistic& statistic : store_.ReadStatistics(playerId)) {
        statistics[statistic.name] = {{"value", statistic.value}, {"version", statistic.version}};
    }
    return {{"playerId", playerId}, {"statistics", std::move(statistics)}};
}

// The session is checked before the name, so a caller without one gets 401 whatever function it
// asks for. The player comes from the session, never from the arguments.
nlohmann::json Service::CallFunction(const std::string& name, const Request& request) {
    const std::string playerId = Authenticate(request);
    if (name != kUploadFunction) {
        throw ApiError{404, codes::kUnknownFunction, "There is no server function of this name."};
    }
    const nlohmann::json arguments = ParseBodyObject(request.body);
    return {{"functionName", name}, {"result", UpdatePlayerGameDataAndStats(playerId, arguments)}};
}

// Game data, statistics and the event go to the store in one call, made only after ThrowIfAny has
// passed, so a rejected field means that nothing is written.
nlohmann::json Service::UpdatePlayerGameDataAndStats(const std::string& playerId,
                                                     const nlohmann::json& arguments) {
    RequestFields fields(arguments);
    const std::string gameData = fields.Text(kGameDataKey, kGameDataKey, CheckGameDataFormat);
    std::vector<std::pair<std::string, std::int64_t>> statistics;
    nlohmann::json eventBody = nlohmann::json::object();
    for (const char* name : kUploadStatistics) {
        // The field name is also the name in storage and in the event. The accepted range is 0 to
        // kMaxStatisticValue.
        const std::int64_t value = fields.Integer(name, name, 0, kMaxStatisticValue);
        statistics.emplace_back(name, value);
        eventBody[name] = value;
    }
    fields.ThrowIfAny();

    // The event body holds the statistics alone; the game data is not copied into it.
    const auto versions = store_.SaveUserDataAndStatistics(
        playerId, kGameDataKey, gameData, statistics, kUploadFunction, eventBody.dump());
    return {{"statisticVersions", versions}};
}

}  // namespace backend
