// The service's routes: logins, account set-up, device links, user data, server functions.
#include "backend/Service.h"

#include <algorithm>
#include <future>
#include <iostream>
#include <string_view>

#include "backend/ApiError.h"
#include "backend/GameDataFormat.h"
#include "backend/Limits.h"
#include "backend/Protocol.h"
#include "backend/RequestFields.h"
#include "backend/Tokens.h"

namespace backend {

namespace {

namespace wire = protocol;
using wire::kGameDataKey;
using wire::kUploadFunction;

// The statistics the upload records, in the order the game sends them.
constexpr const char* kUploadStatistics[] = {
    "Coins_Earned", "Coins_Spent",    "Coins_Total", "Flowers",     "Free_Coins",
    "Hints_Used",   "Puzzles_Solved", "Time_Played", "Wheel_Spins", "Themes_Owned",
};

// The body is serialised here, and dump() throws when a string in it is not valid UTF-8, so call
// this inside a Guarded step. "no-store" keeps caches from holding session tokens and player data.
Response JsonResponse(int status, const nlohmann::json& body) {
    Response response;
    response.status = status;
    response.headers = {{"Content-Type", "application/json; charset=utf-8"},
                        {"Cache-Control", "no-store"}};
    response.body = body.dump();
    return response;
}

// The error's own headers follow the two that JsonResponse sets, so an error can add a header but
// does not replace those.
Response ErrorResponse(const ApiError& error) {
    Response response = JsonResponse(error.status, error.ToJson());
    response.headers.insert(response.headers.end(), error.headers.begin(), error.headers.end());
    if (error.retryAfterSeconds) {
        response.headers.emplace_back("Retry-After", std::to_string(*error.retryAfterSeconds));
    }
    // A failed e-mail login is a 401 too, but carries kInvalidCredentials and so gets no Bearer
    // challenge; the header goes with a missing or stale session.
    if (error.status == 401 && error.code == codes::kUnauthorized) {
        response.headers.emplace_back("WWW-Authenticate", "Bearer");
    }
    return response;
}

// The path for a log line: printable, and short whatever the caller sent.
std::string LoggablePath(const std::string& path) {
    // Without a '?', find gives npos and the limit of 200 bytes decides. "/a?b=1" is logged as
    // "/a", so query values stay out of the log.
    std::string shown = path.substr(0, std::min(path.find('?'), std::size_t{200}));
    for (char& c : shown) {
        // The casts matter where char is signed: a byte of 0x80 or more would otherwise compare as
        // negative. Line breaks are replaced too, so one request cannot spread over several log
        // lines.
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
    }
    return shown;
}

// Only the key from the request is folded, so `name` must be given in lower case. The first match
// wins, and an absent header looks the same as an empty one.
std::string HeaderValue(const Request& request, std::string_view name) {
    for (const auto& [key, value] : request.headers) {
        if (FoldCase(key) == name) return value;
    }
    return {};
}

// The segments of an address; a pattern's "{...}" segments match any one segment.
std::vector<std::string_view> PathSegments(std::string_view path) {
    // The segments are views into the caller's string, which must outlive them. Without a '?',
    // npos makes substr keep the whole path.
    path = path.substr(0, path.find('?'));
    std::vector<std::string_view> segments;
    while (!path.empty()) {
        // Leading, doubled and trailing slashes produce no segment: "//a/b/" gives "a" and "b". No
        // segment is ever empty, and MatchesPattern relies on that when it calls front().
        if (path.front() == '/') {
            path.remove_prefix(1);
            continue;
        }
        // The last segment has no slash after it; min turns npos into the remaining length, so
        // remove_prefix stays within the view.
        const std::size_t end = std::min(path.find('/'), path.size());
        segments.push_back(path.substr(0, end));
        path.remove_prefix(end);
    }
    return segments;
}

// The segment counts must be equal and literal segments match by exact case. The pattern "/x/{y}"
// matches "/x/7" and "/x/7/", but neither "/x" nor "/x/7/z".
bool MatchesPattern(const std::vector<std::string_view>& path, std::string_view pattern) {
    const std::vector<std::string_view> expected = PathSegments(pattern);
    if (path.size() != expected.size()) return false;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (expected[i].front() != '{' && expected[i] != path[i]) return false;
    }
    return true;
}

[[noreturn]] void MethodNotAllowed(const char* allowed) {
    ApiError error{405, codes::kMethodNotAllowed,
                   std::string("This address answers only ") + allowed + "."};
    error.headers.emplace_back("Allow", allowed);
    throw error;
}

// The comparison is exact, so an address that expects GET refuses HEAD as well. Route calls this
// once the address has matched, which is why a wrong method gives 405 and not 404.
void Expect(const Request& request, const char* method) {
    if (request.method != method) MethodNotAllowed(method);
}

// Returns normally when nothing clashes, so callers simply go on. An account that already has
// credentials is reported first; otherwise a taken name and a taken e-mail address are reported
// together in one error.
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

// hasher_ is built from config_, not from the moved-from parameter. Members are initialised in the
// order the class declares them, so config_ must stay declared before hasher_.
Service::Service(std::unique_ptr<Database> database, const Clock& clock, ServiceConfig config)
    : clock_(clock),
      config_(std::move(config)),
      store_(std::move(database), clock),
      hasher_(config_.passwordCost, config_.maxParallelHashes, config_.hashQueue) {
    store_.SetHistoryLimits({config_.statisticHistoryKept, config_.eventsKept});
}

// Hashing jobs and storage callbacks log through here as well as the calling thread, so a function
// given as config_.log must cope with calls from several threads.
void Service::Log(const std::string& line) const {
    if (config_.log) {
        config_.log(line);
    } else {
        std::cerr << "tollgrove-backend: " << line << std::endl;
    }
}

// Runs a step and turns what it throws into an answer, so a request is answered even when it
// fails. A step must answer as its last act: an exception after that would send a second answer.
// The specific catches stand before std::exception, which would otherwise take any type derived
// from it.
void Service::Guarded(const Request& request, const Answer& answer,
                      const std::function<void()>& step) const {
    try {
        step();
    } catch (const ApiError& error) {
        answer(ErrorResponse(error));
    } catch (const StorageError& e) {
        // The storage's own message goes to the log alone; the client gets a general text.
        Log("storage failure on " + request.method + " " + LoggablePath(request.path) + ": " +
            e.what());
        answer(ErrorResponse({503, codes::kStorageUnavailable,
                              "The service cannot reach its storage now; try again later."}));
    } catch (const std::exception& e) {
        Log("fault on " + request.method + " " + LoggablePath(request.path) + ": " + e.what());
        answer(ErrorResponse({500, codes::kInternalError, "The service failed; try again later."}));
    }
}

// The wrapping goes by address alone, before the method or session is checked, so refusals at
// these two addresses pass through it as well. Both patterns must keep the player as their third
// segment, since path[2] is read here. The player is copied into a string because `path` only
// views the request, which ends with this call.
void Service::HandleAsync(Request request, Answer answer) {
    const std::vector<std::string_view> path = PathSegments(request.path);
    if (MatchesPattern(path, wire::kUserDataPath) || MatchesPattern(path, wire::kStatisticsPath)) {
        // A read of a player's data is answered only once every upload of the player that it
        // may have seen is on disk, so that no player is shown data a power cut could still
        // take back. (Every call that writes answers from a commit of its own, which comes
        // after the commits it saw.) The address names the player: a session of another one
        // gets a refusal, which shows nothing.
        answer = [this, origin = Origin(request), player = std::string(path[2]),
                  answer = std::move(answer)](Response response) {
            // The finished response waits inside the callback, which is mutable so that it can
            // move the response out.
            store_.AfterPlayerDataDurable(
                player, [this, origin, answer,
                         response = std::move(response)](std::exception_ptr error) mutable {
                    if (!error) return answer(std::move(response));
                    // On failure the response already read is dropped and the error is answered in
                    // its place. `answer` here is the caller's original one, not the wrapper, so
                    // the error does not wait for storage again.
                    Guarded(origin, answer, [&] { std::rethrow_exception(error); });
                });
        };
    }
    Guarded(request, answer, [&] { Route(request, answer); });
}

// Blocks until the answer comes, which keeps the promise on this stack alive for the callback. Do
// not call it from a hashing thread: it could wait for a job that this thread would have to run.
Response Service::Handle(const Request& request) {
    std::promise<Response> promise;
    std::future<Response> answered = promise.get_future();
    HandleAsync(request, [&promise](Response response) { promise.set_value(std::move(response)); });
    return answered.get();
}

// Route returns before the job runs, so its Guarded can no longer catch what `step` throws; the
// job therefore brings its own. A refused job throws on the calling thread instead, where the
// outer Guarded answers it.
void Service::OnHashPool(const Request& request, const Answer& answer, std::function<void()> step) {
    // The job owns copies: the caller's request and answer are gone by the time it runs.
    const bool queued = hasher_.Submit(
        [this, request, answer, step = std::move(step)] { Guarded(request, answer, step); });
    if (!queued) {
        ApiError busy{503, codes::kServiceBusy,
                      "Too many logins are waiting for a password check; try again shortly."};
        busy.retryAfterSeconds = 1;
        throw busy;
    }
}

// The address alone decides, whatever the method: a GET to the device address is counted as
// waiting, although Route refuses it at once.
bool Service::RunsWithoutWaiting(const Request& request) const {
    // Linking a device is the one call that still waits for its own commit.
    return store_.ReadsWithoutWaiting() &&
           !MatchesPattern(PathSegments(request.path), wire::kDevicesPath);
}

// Takes the first address that matches and answers before returning, throws, or hands `answer` to
// a later callback. The lambdas capture by reference, so they must not be passed to anything that
// outlives this call.
void Service::Route(const Request& request, const Answer& answer) {
    const std::vector<std::string_view> path = PathSegments(request.path);
    const auto is = [&](std::string_view pattern) { return MatchesPattern(path, pattern); };
    const auto reply = [&](const nlohmann::json& body) { answer(JsonResponse(200, body)); };

    if (is(wire::kHealthPath) || is(wire::kHealthReadyPath) || is(wire::kHealthLivePath)) {
        Expect(request, "GET");
        // The plain health address counts as readiness; only the liveness address skips the
        // database.
        const bool readiness = !is(wire::kHealthLivePath);
        const nlohmann::json body = Health(readiness);
        answer(JsonResponse(body["status"] == "ok" ? 200 : 503, body));
        return;
    }
    if (is(wire::kLoginDevicePath)) {
        Expect(request, "POST");
        return LoginWithDevice(request, answer);
    }
    if (is(wire::kLoginEmailPath)) {
        Expect(request, "POST");
        return LoginWithEmail(request, answer);
    }
    if (is(wire::kCredentialsPath)) {
        Expect(request, "POST");
        return AddCredentials(request, answer);
    }
    if (is(wire::kDevicesPath)) {
        Expect(request, "POST");
        return reply(LinkDevice(request));
    }
    if (is(wire::kUserDataPath) || is(wire::kStatisticsPath)) {
        Expect(request, "GET");
        const std::string playerId = Authenticate(request);
        // The address names a player only so that a client cannot mistake whose data it got;
        // the session decides, and another player's id is refused without saying if it exists.
        if (path[2] != playerId) {
            throw ApiError{403, codes::kForbidden, "A session may read only its own player."};
        }
        return reply(is(wire::kUserDataPath) ? ReadUserData(playerId) : ReadStatistics(playerId));
    }
    if (is(wire::kFunctionPath)) {
        Expect(request, "POST");
        // The name is copied out of the request because `path` holds views.
        return CallFunction(std::string(path[2]), request, answer);
    }
    throw ApiError{404, codes::kNotFound, "There is nothing at this address; see the API list."};
}

nlohmann::json Service::Health(bool readiness) {
    // Liveness says only that the process answers; readiness also asks the database, so a
    // balancer sends no players to an instance that cannot serve them.
    if (!readiness) return {{"status", "ok"}};
    // A storage failure becomes a health body here, which Route sends with 503, so a probe gets
    // the same format either way. Other exceptions still go to Guarded.
    try {
        store_.Ping();
        return {{"status", "ok"}, {"database", "ok"}};
    } catch (const StorageError& e) {
        Log(std::string("health: the database does not answer: ") + e.what());
        return {{"status", "unavailable"}, {"database", "unreachable"}};
    }
}

// Every refusal throws the same error, so a client cannot tell a malformed token from an unknown
// or expired one.
std::string Service::Authenticate(const Request& request) {
    const std::string header = HeaderValue(request, "authorization");
    constexpr std::string_view kScheme = "Bearer ";
    const ApiError refused{401, codes::kUnauthorized,
                           "The session is missing, unknown or expired; log in again."};
    // The length test comes first and also refuses a header with the scheme but no token. The
    // scheme is compared without regard to case, so "BEARER x" passes this step.
    if (header.size() <= kScheme.size() ||
        FoldCase(header.substr(0, kScheme.size())) != "bearer ") {
        throw refused;
    }
    const std::string token = header.substr(kScheme.size());
    // A token of the wrong shape is refused without a storage lookup. The lookup itself uses the
    // hash, so the plain token is not handed to the store.
    if (!LooksLikeSessionToken(token)) throw refused;
    auto playerId = store_.FindSessionPlayer(HashSessionToken(token));
    if (!playerId) throw refused;
    return *playerId;
}

// Nothing is saved here: the caller must store `stored` and send `token` only once that has
// succeeded. With the clock at 1000000 and a lifetime of 60000, the session expires at 1060000.
Service::IssuedSession Service::IssueSession() const {
    IssuedSession issued;
    issued.token = NewSessionToken();
    issued.stored.tokenHash = HashSessionToken(issued.token);
    issued.stored.expiresAtMs = clock_.NowMs() + config_.sessionLifetimeMs;
    return issued;
}

// With an interval of 60000 and a last sweep at 100000, a login at 159999 returns early and one at
// 160000 sweeps. The time is claimed before the sweep starts, so a failed sweep is tried again
// only after another interval.
void Service::MaybeSweep() {
    const std::int64_t now = clock_.NowMs();
    std::int64_t last = lastSweepMs_.load();
    if (now - last < config_.sweepIntervalMs) return;
    // Two logins may read the same `last`, but only the first exchange finds it unchanged. The
    // strong form does not fail spuriously, which would skip a due sweep.
    if (!lastSweepMs_.compare_exchange_strong(last, now)) return;  // another thread sweeps
    // The login that happens to sweep does not wait for it.
    const auto logFailure = [this](std::exception_ptr error) {
        if (!error) return;
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Log(std::string("sweep failed: ") + e.what());
        }
    };
    // A sweep can fail at once with a StorageError or later through the callback. Both end in the
    // same log line, and the login goes on.
    try {
        store_.SweepAsync(std::max(config_.accountLimit.windowMs, config_.addressLimit.windowMs),
                          logFailure);
    } catch (const StorageError&) {
        logFailure(std::current_exception());
    }
}

// Keeps just what Guarded logs. Callbacks that run later hold this copy, so the body and headers,
// with their device ids and session tokens, are not kept along with them.
Request Service::Origin(const Request& request) {
    Request origin;
    origin.method = request.method;
    origin.path = request.path;
    return origin;
}

void Service::LoginWithDevice(const Request& request, const Answer& answer) {
    const nlohmann::json body = ParseBodyObject(request.body);
    RequestFields fields(body);
    const std::string deviceId = fields.Text(wire::kDeviceId, "DeviceId", CheckDeviceId);
    // Field errors are raised here, so no value read above may be used before this call.
    fields.ThrowIfAny();

    MaybeSweep();
    // Made before the store call, so that the login and its session can be stored together; the
    // token is sent only if that succeeds.
    const IssuedSession session = IssueSession();
    // A limit of 0 or less turns pacing off, and the store is then given a null rule.
    const bool paced = config_.deviceLoginLimit.maxFailures > 0;
    // Answered from the commit, wherever it runs: no thread waits for it.
    store_.LoginWithDeviceAsync(
        deviceId, session.stored, paced ? &config_.deviceLoginLimit : nullptr, request.peer,
        [this, origin = Origin(request), answer, session](DeviceLogin login,
                                                          std::exception_ptr error) {
            // The callback can run after the request's own Guarded has returned, so it needs one
            // of its own.
            Guarded(origin, answer, [&] {
                // The error is looked at first, because `login` describes a real outcome only
                // without one.
                if (error) std::rethrow_exception(error);
                if (login.lockedUntil != 0) {
                    ThrowLocked(login.lockedUntil,
                                "Too many device logins from this address; wait before trying "
                                "again.");
                }
                answer(JsonResponse(200, {{wire::kPlayerId, login.playerId},
                                          {wire::kSessionToken, session.token},
                                          {wire::kExpiresAt, session.stored.expiresAtMs},
                                          {wire::kNewlyCreated, login.created}}));
            });
        });
}

// Rounds the wait up to whole seconds, so a client does not return too early: 1500 ms gives 2499 /
// 1000 = 2, and exactly 2000 ms gives 2. A lock that has just run out gives 0 or less, which is
// raised to 1.
void Service::ThrowLocked(std::int64_t lockedUntil, const char* message) const {
    const std::int64_t waitMs = lockedUntil - clock_.NowMs();
    ApiError error{429, codes::kTooManyAttempts, message};
    error.retryAfterSeconds = static_cast<int>(std::max<std::int64_t>(1, (waitMs + 999) / 1000));
    throw error;
}

void Service::LoginWithEmail(const Request& request, const Answer& answer) {
    const nlohmann::json body = ParseBodyObject(request.body);
    RequestFields fields(body);
    const std::string email = fields.Text(wire::kEmail, "Email", CheckEmail);
    const std::string password = fields.Text(wire::kPassword, "Password", CheckLoginPassword);
    fields.ThrowIfAny();

    MaybeSweep();
    const std::string emailKey = FoldCase(email);
    // Keyed by the address typed, whether an account has it or not: a locked answer tells
    // nothing about which addresses exist. Only failures count, so players who log in right
    // never lock themselves or their neighbours out.
    const std::vector<std::pair<ThrottleRule, std::string>> subjects = {
        {config_.accountLimit, emailKey}, {config_.addressLimit, request.peer}};
    // Asked before the account lookup and the hashing, so a locked login costs neither.
    const std::int64_t lockedUntil = store_.LockedUntil(subjects);
    if (lockedUntil != 0)
        ThrowLocked(lockedUntil, "Too many failed logins; wait before trying again.");

    std::optional<EmailAccount> account = store_.FindEmailAccount(emailKey);
    OnHashPool(request, answer,
               [this, answer, subjects, emailKey, password, account = std::move(account)] {
                   // For an unknown address a dummy check runs, so the time taken does not show
                   // that no account exists; the comma then yields false. `accepted` therefore
                   // implies that `account` is set, and the code below dereferences it on that
                   // ground.
                   const bool accepted = account ? hasher_.Verify(account->passwordHash, password)
                                                 : (hasher_.VerifyDummy(password), false);
                   if (!accepted) {
                       // The failure is recorded against both the account and the address before
                       // the refusal is thrown. A result other than 0 counts as a lockout.
                       if (store_.RecordLoginFailure(subjects) != 0) ++lockouts_;
                       throw ApiError{401, codes::kInvalidCredentials,
                                      "The e-mail address or the password is wrong."};
                   }
                   // Still on a hashing thread: a hash at the current cost is made here.
                   std::optional<std::string> rehashed;
                   // A login is the moment when the plain password is at hand, so an outdated hash
                   // is renewed here. When none is needed `rehashed` stays empty.
                   if (hasher_.NeedsRehash(account->passwordHash)) {
                       rehashed = hasher_.Hash(password);
                   }
                   const IssuedSession session = IssueSession();
                   // Only the account's throttle subject is passed, not the address's, so one good
                   // login does not hand over the count shared by all logins from that address.
                   // The answer follows this call, so a storage failure sends no token.
                   store_.FinishEmailLogin({config_.accountLimit.scope, emailKey},
                                           account->playerId, session.stored, rehashed);
                   answer(JsonResponse(200, {{wire::kPlayerId, account->playerId},
                                             {wire::kSessionToken, session.token},
                                             {wire::kExpiresAt, session.stored.expiresAtMs},
                                             {wire::kUsername, account->username}}));
               });
}

void Service::AddCredentials(const Request& request, const Answer& answer) {
    const std::string playerId = Authenticate(request);
    const nlohmann::json body = ParseBodyObject(request.body);
    RequestFields fields(body);
    const std::string username = fields.Text(wire::kUsername, "Username", CheckUsername);
    const std::string email = fields.Text(wire::kEmail, "Email", CheckEmail);
    const std::string password = fields.Text(wire::kPassword, "Password", CheckNewPassword);
    fields.ThrowIfAny();

    // Uniqueness goes by the folded keys, so "Ann" and "ann" clash. The user name is also saved as
    // typed, while the e-mail address is kept and returned in its folded form only.
    const std::string usernameKey = FoldCase(username);
    const std::string emailKey = FoldCase(email);
    // Looked at before hashing, so a taken name costs no argon2 run; the save looks again.
    ThrowClash(store_.CheckCredentialsFree(playerId, usernameKey, emailKey));
    OnHashPool(
        request, answer, [this, answer, playerId, username, usernameKey, emailKey, password] {
            const std::string hash = hasher_.Hash(password);
            // Another request may have taken the name or address while the hash was being made, so
            // the result of the save decides, not the earlier check.
            ThrowClash(store_.SaveCredentials(playerId, username, usernameKey, emailKey, hash));
            answer(JsonResponse(200, {{wire::kPlayerId, playerId},
                                      {wire::kUsername, username},
                                      {wire::kEmail, emailKey}}));
        });
}

// Returns its body instead of taking `answer`: the calling thread waits for the commit, which is
// why RunsWithoutWaiting singles out this address.
nlohmann::json Service::LinkDevice(const Request& request) {
    const std::string playerId = Authenticate(request);
    const nlohmann::json body = ParseBodyObject(request.body);
    RequestFields fields(body);
    const std::string deviceId = fields.Text(wire::kDeviceId, "DeviceId", CheckDeviceId);
    const bool force = fields.OptionalFlag(wire::kForce, "Force", false);
    fields.ThrowIfAny();

    const LinkOutcome outcome = store_.LinkDevice(playerId, deviceId, force, request.peer);
    if (outcome == LinkOutcome::kLinkedElsewhere) {
        throw ApiError{409, codes::kDeviceLinkedElsewhere,
                       "This device belongs to another account; send \"force\": true to move it."};
    }
    // Only a real move from another account reports true here; any other successful outcome
    // reports false.
    return {{wire::kPlayerId, playerId},
            {wire::kDeviceId, deviceId},
            {wire::kMoved, outcome == LinkOutcome::kMoved}};
}

nlohmann::json Service::ReadUserData(const std::string& playerId) {
    // Starts as an object because a default json value is null: a player without data gets {} and
    // not null.
    nlohmann::json data = nlohmann::json::object();
    for (const UserDataEntry& entry : store_.ReadUserData(playerId)) {
        data[entry.key] = {{wire::kValue, entry.value}, {wire::kUpdatedAt, entry.updatedAtMs}};
    }
    return {{wire::kPlayerId, playerId}, {wire::kData, std::move(data)}};
}

nlohmann::json Service::ReadStatistics(const std::string& playerId) {
    nlohmann::json statistics = nlohmann::json::object();
    for (const Statistic& statistic : store_.ReadStatistics(playerId)) {
        statistics[statistic.name] = {{wire::kValue, statistic.value},
                                      {wire::kVersion, statistic.version}};
    }
    return {{wire::kPlayerId, playerId}, {wire::kStatistics, std::move(statistics)}};
}

// The session is checked before the name, so a caller without one gets 401 whether or not the
// function exists. The body is parsed only for a known name.
void Service::CallFunction(const std::string& name, const Request& request, const Answer& answer) {
    const std::string playerId = Authenticate(request);
    if (name != kUploadFunction) {
        throw ApiError{404, codes::kUnknownFunction, "There is no server function of this name."};
    }
    const nlohmann::json arguments = ParseBodyObject(request.body);
    UpdatePlayerGameDataAndStats(playerId, arguments, request, answer);
}

void Service::UpdatePlayerGameDataAndStats(const std::string& playerId,
                                           const nlohmann::json& arguments, const Request& request,
                                           const Answer& answer) {
    RequestFields fields(arguments);
    const std::string gameData = fields.Text(kGameDataKey, kGameDataKey, CheckGameDataFormat);
    std::vector<std::pair<std::string, std::int64_t>> statistics;
    nlohmann::json eventBody = nlohmann::json::object();
    for (const char* name : kUploadStatistics) {
        // Each statistic must lie between 0 and kMaxStatisticValue. The value goes both into the
        // list to save and into the event's body, so the two agree.
        const std::int64_t value = fields.Integer(name, name, 0, kMaxStatisticValue);
        statistics.emplace_back(name, value);
        eventBody[name] = value;
    }
    fields.ThrowIfAny();

    // User data, statistics and the event go to the store in one call, and the client gets the new
    // statistic versions from its callback. ThrowIfAny has run by now, so an upload with one bad
    // field saves nothing.
    store_.SaveUserDataAndStatisticsAsync(
        playerId, kGameDataKey, gameData, statistics, kUploadFunction, eventBody.dump(),
        [this, origin = Origin(request), answer](std::map<std::string, std::int64_t> versions,
                                                 std::exception_ptr error) {
            Guarded(origin, answer, [&] {
                if (error) std::rethrow_exception(error);
                answer(JsonResponse(
                    200, {{wire::kFunctionName, kUploadFunction},
                          {wire::kResult, {{wire::kStatisticVersions, std::move(versions)}}}}));
            });
        });
}

}  // namespace backend
