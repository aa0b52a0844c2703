// The back-end client: the settings, the HTTP, embedded and unreachable transports, the error
// report and the calls the game makes.
#include "game/common/BackendClient.h"

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "backend/Protocol.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Debug.h"
#include "engine/net/Http.h"
#include "engine/net/MainThreadQueue.h"
#include "engine/net/Reachability.h"

using engine::Debug;
using nlohmann::json;
namespace fs = std::filesystem;
namespace wire = backend::protocol;

namespace {

// A call in the game waits this long for its answer; the upload at quit less, since the
// player is waiting for the app to close.
constexpr double kCallTimeoutSeconds = 15;
constexpr double kQuitCallTimeoutSeconds = 5;
constexpr const char* kTitleHeader = "X-Tollgrove-Title";

// A string shorter than the prefix compares unequal, so no length check is needed.
bool StartsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// ---- HTTP ----

class HttpTransport final : public BackendTransport {
public:
    // The queue is handed to the HTTP client and must outlive this transport.
    HttpTransport(std::string address, engine::MainThreadQueue& queue)
        : address_(std::move(address)), http_(queue) {}

    void Send(BackendCall call, std::function<void(const BackendReply&)> done) override {
        http_.Send(ToHttp(call, kCallTimeoutSeconds),
                   [done = std::move(done)](const engine::HttpResponse& r) { done(FromHttp(r)); });
    }
    // Blocks the calling thread until the answer or the timeout, with the shorter limit meant for
    // quitting.
    BackendReply SendNow(const BackendCall& call) override {
        return FromHttp(engine::HttpClient::SendBlocking(ToHttp(call, kQuitCallTimeoutSeconds)));
    }
    std::string Describe() const override { return address_; }

private:
    engine::HttpRequest ToHttp(const BackendCall& call, double timeout) const {
        engine::HttpRequest request;
        request.method = call.method;
        // Address and path are joined as they stand, with no slash added between them.
        request.url = address_ + call.path;
        request.headers = BackendCallHeaders(call);
        request.body = call.body;
        request.timeoutSeconds = timeout;
        return request;
    }
    static BackendReply FromHttp(const engine::HttpResponse& r) {
        BackendReply reply;
        // Any transport error forces status 0, even if a status had arrived, because
        // BackendError::FromReply takes 0 to mean that no connection was made.
        reply.status = r.error.empty() ? r.status : 0;
        reply.body = r.body;
        reply.transportError = r.error;
        return reply;
    }

    std::string address_;
    engine::HttpClient http_;
};

// ---- embedded ----

class EmbeddedTransport final : public BackendTransport {
public:
    EmbeddedTransport(std::function<std::unique_ptr<EmbeddedBackend>()> make,
                      engine::MainThreadQueue& queue, std::string description)
        : make_(std::move(make)),
          queue_(queue),
          logFailure_(lifetime_.Guard([](const std::string& reason) { Debug::LogError(reason); })),
          description_(std::move(description)) {
        // Started in the constructor's body, when all the members that Work uses have been
        // initialised.
        worker_ = std::thread([this] { Work(); });
    }
    ~EmbeddedTransport() override {
        // The lifetime ends before the worker is stopped, so an answer posted during the shutdown
        // belongs to a guard that has already ended.
        lifetime_.End();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Set under the mutex, so the worker cannot miss it between testing its condition and
            // going to sleep.
            stopping_ = true;
        }
        wake_.notify_all();
        worker_.join();  // a call being served finishes; calls still waiting are dropped
    }

    void Send(BackendCall call, std::function<void(const BackendReply&)> done) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The callback is guarded here, on the caller's thread, before the worker can see the
            // job.
            jobs_.push_back({std::move(call), lifetime_.Guard(std::move(done))});
        }
        // The lock is already released, so the woken worker does not have to wait for it.
        wake_.notify_one();
    }
    // Runs on the calling thread and passes by the job queue, so it can overtake waiting calls and
    // overlap one the worker is serving. The service's Handle must therefore allow two threads at
    // once.
    BackendReply SendNow(const BackendCall& call) override { return Serve(call); }
    std::string Describe() const override { return description_; }

private:
    struct Job {
        BackendCall call;
        std::function<void(const BackendReply&)> done;
    };

    // The service, made by the first call that needs it; nullptr once making it has failed.
    EmbeddedBackend* Service() {
        // Held while the service is made, so a second thread waits and then finds the finished
        // service instead of making another.
        std::lock_guard<std::mutex> lock(serviceMutex_);
        if (!made_) {
            // Set before the attempt, so a failed one is not repeated; later calls get the same
            // failure text.
            made_ = true;
            try {
                service_ = make_();
            } catch (const std::exception& e) {
                failure_ = e.what();
            }
            // Covers a maker that returns nothing without throwing, and an exception with an empty
            // text.
            if (!service_ && failure_.empty()) failure_ = "the embedded back end was not made";
            // This may be the worker thread, so the log call is posted to the main-thread queue.
            // It is inside the made_ test and so happens once.
            if (!failure_.empty())
                queue_.Post([log = logFailure_, reason = failure_] { log(reason); });
        }
        return service_.get();
    }

    // A service that could not be made is answered with status 0 and the reason, so callers see it
    // as a failed connection. failure_ does not change after Service has returned, so it can be
    // read without the lock.
    BackendReply Serve(const BackendCall& call) {
        EmbeddedBackend* service = Service();
        if (!service) return {0, {}, failure_};
        return service->Handle(call);
    }

    // The worker's loop serves queued calls one at a time in the order they were sent.
    void Work() {
        while (true) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                // The condition is also tested before sleeping, so a job queued before the worker
                // got here is not missed, and a wake-up without cause goes back to sleep.
                wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                // Stopping goes before waiting jobs: they are dropped and their callbacks are not
                // called.
                if (stopping_) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            // Served outside the lock, so Send does not block the game while a call is being
            // handled.
            BackendReply reply = Serve(job.call);
            // The callback is handed to the main-thread queue together with its answer and is not
            // run on the worker.
            queue_.Post([done = std::move(job.done), reply = std::move(reply)] { done(reply); });
        }
    }

    std::function<std::unique_ptr<EmbeddedBackend>()> make_;
    // Used from the worker too, so the queue must outlive this transport.
    engine::MainThreadQueue& queue_;
    // Every callback that crosses to the worker is guarded on the main thread before it goes,
    // so the worker only copies guards and never makes one.
    engine::Lifetime lifetime_;
    const std::function<void(const std::string&)> logFailure_;
    std::string description_;
    std::mutex serviceMutex_;  // held while the service is made
    // True once making has been tried, whether or not it succeeded.
    bool made_ = false;
    std::unique_ptr<EmbeddedBackend> service_;
    std::string failure_;  // why the service could not be made
    // Guards jobs_ and stopping_; the service has its own mutex, so queueing a call does not wait
    // for the service to be made.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::thread worker_;
};

// ---- unreachable ----

class UnreachableTransport final : public BackendTransport {
public:
    UnreachableTransport(std::string reason, engine::MainThreadQueue& queue)
        : reason_(std::move(reason)), queue_(queue) {}

    void Send(BackendCall, std::function<void(const BackendReply&)> done) override {
        // The refusal is posted and not delivered inside Send, so callers get their answer after
        // Send has returned, as with a queued call.
        queue_.Post(
            [done = lifetime_.Guard(std::move(done)), reply = Reply()]() mutable { done(reply); });
    }
    BackendReply SendNow(const BackendCall&) override { return Reply(); }
    std::string Describe() const override { return "off (" + reason_ + ")"; }

private:
    // Status 0 with a reason takes the same path as a lost connection.
    BackendReply Reply() const { return {0, {}, reason_}; }
    std::string reason_;
    engine::MainThreadQueue& queue_;
    engine::Lifetime lifetime_;
};

}  // namespace

// ---- settings ----

std::optional<BackendSettings> BackendSettings::ParseAddress(const std::string& address,
                                                             std::string* error) {
    BackendSettings s;
    // The two words are compared exactly, so capitals or spaces around them are not accepted.
    if (address == "embedded") {
        s.kind = Kind::kEmbedded;
        return s;
    }
    if (address == "off") {
        s.kind = Kind::kOff;
        return s;
    }
    if (StartsWith(address, "http://") || StartsWith(address, "https://")) {
        // Trailing slashes are removed because the call's path is appended directly to the
        // address.
        std::string base = address;
        while (!base.empty() && base.back() == '/') base.pop_back();
        if (base.find("://") + 3 < base.size()) {
            s.kind = Kind::kHttp;
            s.address = base;
            return s;
        }
    }
    // error may be null when the caller does not want the text.
    if (error)
        *error =
            "\"" + address + "\" is not a back-end address (http://HOST:PORT, embedded or off)";
    return std::nullopt;
}

// Reads the settings file first and then lets the environment override each value by itself, so
// the address may come from one and the title id from the other. Problems are logged and lead to
// the defaults; none of them stops the start.
BackendSettings BackendSettings::FromConfiguration(const fs::path& settingsFolder) {
    BackendSettings settings;
    std::string address, titleId;
    if (!settingsFolder.empty()) {
        const fs::path file = settingsFolder / kSettingsFileName;
        std::error_code ec;
        // With the error code this form of exists reports a file system error as false instead of
        // throwing.
        if (fs::exists(file, ec)) {
            std::string error;
            std::optional<std::string> text = engine::ReadFileBytes(file, &error);
            // Parsing without exceptions gives a discarded value for broken text; that is not an
            // object, so it ends in the warning below.
            json parsed = text ? json::parse(*text, nullptr, false) : json();
            if (!text) {
                Debug::LogWarning("Back-end settings not read: " + error);
            } else if (!parsed.is_object()) {
                Debug::LogWarning("Back-end settings file \"" + file.string() +
                                  "\" is not a JSON object; using the embedded back end");
            } else {
                // The type is tested first because get would throw on a number or null; such a
                // value is ignored.
                if (parsed.contains("address") && parsed["address"].is_string())
                    address = parsed["address"].get<std::string>();
                if (parsed.contains("titleId") && parsed["titleId"].is_string())
                    titleId = parsed["titleId"].get<std::string>();
            }
        }
    }
    // An empty variable counts as unset. A set one replaces the file's address before parsing, so
    // if it is refused the file's address is not tried instead.
    if (const char* env = std::getenv(kEnvironmentAddress); env && *env) address = env;
    if (const char* env = std::getenv(kEnvironmentTitleId); env && *env) titleId = env;
    if (!address.empty()) {
        std::string error;
        if (std::optional<BackendSettings> parsed = ParseAddress(address, &error)) {
            settings = *parsed;
        } else {
            Debug::LogWarning("Back-end setting refused: " + error +
                              "; using the embedded back end");
        }
    }
    // Assigned last, because a parsed address replaces the whole settings object. The title id is
    // kept even when the address was refused.
    settings.titleId = titleId;
    return settings;
}

std::string BackendSettings::Describe() const {
    switch (kind) {
        case Kind::kEmbedded:
            return "embedded";
        case Kind::kOff:
            return "off";
        case Kind::kHttp:
            break;
    }
    return address;
}

// ---- transports ----

std::unique_ptr<BackendTransport> MakeHttpTransport(const std::string& address,
                                                    engine::MainThreadQueue& queue) {
    return std::make_unique<HttpTransport>(address, queue);
}

// The session header is left out while there is no token, as before the first login, and the title
// header while there is no title id.
std::vector<std::pair<std::string, std::string>> BackendCallHeaders(const BackendCall& call) {
    std::vector<std::pair<std::string, std::string>> headers = {
        {"Content-Type", "application/json"}, {"Accept", "application/json"}};
    if (!call.sessionToken.empty())
        headers.emplace_back("Authorization", "Bearer " + call.sessionToken);
    if (!call.titleId.empty()) headers.emplace_back(kTitleHeader, call.titleId);
    return headers;
}

std::unique_ptr<BackendTransport> MakeEmbeddedTransport(
    std::function<std::unique_ptr<EmbeddedBackend>()> make, engine::MainThreadQueue& queue,
    std::string description) {
    return std::make_unique<EmbeddedTransport>(std::move(make), queue, std::move(description));
}

std::unique_ptr<BackendTransport> MakeUnreachableTransport(std::string reason,
                                                           engine::MainThreadQueue& queue) {
    return std::make_unique<UnreachableTransport>(std::move(reason), queue);
}

// Gives back a transport in every case: switched off or without an embedded maker, it is one that
// answers each call with the reason.
std::unique_ptr<BackendTransport> MakeTransport(const BackendSettings& settings,
                                                const fs::path& dataFolder,
                                                engine::MainThreadQueue& queue,
                                                const EmbeddedBackendMaker& embedded) {
    switch (settings.kind) {
        case BackendSettings::Kind::kHttp:
            return MakeHttpTransport(settings.address, queue);
        case BackendSettings::Kind::kOff:
            return MakeUnreachableTransport("the back end is switched off", queue);
        case BackendSettings::Kind::kEmbedded:
            break;
    }
    if (!embedded)
        return MakeUnreachableTransport("this program has no embedded back end", queue);
    const fs::path file = dataFolder / BackendSettings::kEmbeddedDatabaseName;
    // The maker and the path are captured by value, because the service is made at the first call,
    // long after this function has returned.
    return MakeEmbeddedTransport(
        [embedded, file]() -> std::unique_ptr<EmbeddedBackend> {
            try {
                return embedded(file);
            } catch (const std::exception& e) {
                // Adds the file to the reason; this text ends up in the log and in the error that
                // callers receive.
                throw std::runtime_error("the embedded back end cannot open \"" + file.string() +
                                         "\": " + e.what());
            }
        },
        queue, "embedded (" + file.string() + ")");
}

// ---- the error report ----

std::string BackendError::Report() const {
    // With code C, status 400, message "bad input" and the fields Email ("taken") and Name (no
    // message), the line reads: C (400): bad input; Email: taken; Name.
    std::string line = code + " (" + std::to_string(status) + "): " + message;
    for (const std::string& field : detailFields) {
        line += "; " + field;
        auto it = detailMessages.find(field);
        if (it != detailMessages.end() && !it->second.empty()) line += ": " + it->second;
    }
    return line;
}

// Sorts a failed reply into three kinds: status 0 is no connection, an answer without an error
// object is a bad answer, and otherwise the back end's own code and message are used.
BackendError BackendError::FromReply(const BackendReply& reply) {
    BackendError e;
    e.status = reply.status;
    if (reply.status == 0) {
        e.code = kNoConnection;
        e.message =
            reply.transportError.empty() ? "the back end did not answer" : reply.transportError;
        return e;
    }
    // A body that is not JSON, such as a proxy's HTML page, parses to a discarded value and so
    // counts as having no error report.
    const json body = json::parse(reply.body, nullptr, false);
    const json* error =
        body.is_object() && body.contains(wire::kError) && body[wire::kError].is_object()
            ? &body[wire::kError]
            : nullptr;
    if (!error) {
        e.code = kBadAnswer;
        e.message = "the back end answered HTTP " + std::to_string(reply.status) +
                    " without an error report";
        return e;
    }
    // A report without a code is still passed on, under the bad-answer code.
    e.code = error->value(wire::kCode, std::string(kBadAnswer));
    e.message = error->value(wire::kMessage, std::string());
    if (error->contains(wire::kDetails) && (*error)[wire::kDetails].is_object()) {
        for (const auto& [field, detail] : (*error)[wire::kDetails].items()) {
            // The field is listed even if its detail is not an object; its message is then empty
            // and Report prints the name alone.
            e.detailFields.push_back(field);
            e.detailMessages[field] =
                detail.is_object() ? detail.value(wire::kMessage, std::string()) : std::string();
        }
    }
    return e;
}

// ---- the client ----

BackendClient::BackendClient(std::unique_ptr<BackendTransport> transport,
                             engine::MainThreadQueue& queue)
    : transport_(std::move(transport)), queue_(queue) {}

BackendClient::~BackendClient() = default;

std::string BackendClient::Describe() const {
    return transport_->Describe();
}

// Calls done for a 2xx reply whose body is JSON and failed for the rest, and either callback may
// be empty. Status 200 with {} reaches done; status 200 with an empty body does not parse and
// becomes a bad answer that keeps status 200.
void BackendClient::Answer(const BackendReply& reply, const std::function<void(const json&)>& done,
                           const Failed& failed) {
    if (reply.status >= 200 && reply.status < 300) {
        json body = json::parse(reply.body, nullptr, false);
        if (!body.is_discarded()) {
            if (done) done(body);
            return;
        }
        BackendError e;
        e.status = reply.status;
        e.code = BackendError::kBadAnswer;
        e.message = "the back end's answer is not JSON";
        if (failed) failed(e);
        return;
    }
    if (failed) failed(BackendError::FromReply(reply));
}

// The one way out for the client's calls. It adds session and title, then either answers before
// returning (now) or counts the call as in flight and answers later.
void BackendClient::Send(BackendCall call, std::function<void(const json&)> done, Failed failed,
                         bool now) {
    // Taken at the moment of sending, so a login that finishes later does not change calls already
    // on their way.
    call.sessionToken = sessionToken_;
    call.titleId = titleId_;
    // Forced offline, the game reaches no back end, not even the one in its own process.
    const bool offline = engine::Reachability::IsForcedOffline();
    const BackendReply offlineReply{0, {}, "the game is offline"};
    if (now) {
        // The callbacks run inside this call and the in-flight count is not touched.
        Answer(offline ? offlineReply : transport_->SendNow(call), done, failed);
        return;
    }
    // Counted before the transport gets the call, so the decrement in the answer has its match.
    ++inFlight_;
    auto answer = lifetime_.Guard(
        [this, done = std::move(done), failed = std::move(failed)](const BackendReply& reply) {
            // Lowered before the callbacks run, so they see a count without their own call and the
            // member is not touched after the client may have gone.
            --inFlight_;
            Answer(reply, done, failed);  // may destroy this client; nothing of it is used after
        });
    if (offline) {
        // Posted and not called directly, so going offline does not make callbacks run inside
        // Send.
        queue_.Post([answer = std::move(answer), offlineReply]() mutable { answer(offlineReply); });
    } else {
        transport_->Send(std::move(call), std::move(answer));
    }
}

// Both logins share this path. failed is copied into the lambda, not moved, because Send also
// needs it for replies that are failures from the start.
void BackendClient::SendLogin(BackendCall call, Done<BackendLogin> done, Failed failed) {
    Send(
        std::move(call),
        [this, done = std::move(done), failed](const json& body) {
            BackendLogin login;
            login.playerId = body.value(wire::kPlayerId, std::string());
            login.newlyCreated = body.value(wire::kNewlyCreated, false);
            // A player without a name may have this field missing or null; the username then stays
            // unset.
            if (body.contains(wire::kUsername) && body[wire::kUsername].is_string())
                login.username = body[wire::kUsername].get<std::string>();
            const std::string token = body.value(wire::kSessionToken, std::string());
            // Without either value later calls could not work, so the login is reported as failed
            // and the earlier session token stays in place.
            if (login.playerId.empty() || token.empty()) {
                BackendError e;
                e.status = 200;
                e.code = BackendError::kBadAnswer;
                e.message = "the login answer has no player id or session";
                if (failed) failed(e);
                return;
            }
            // Stored before done runs, so calls made from that callback already carry the new
            // session.
            sessionToken_ = token;
            if (done) done(login);
        },
        failed);
}

void BackendClient::LoginWithDevice(const std::string& deviceId, Done<BackendLogin> done,
                                    Failed failed) {
    // The three values are method, path and body; Send fills in session and title.
    SendLogin({"POST", wire::kLoginDevicePath, json{{wire::kDeviceId, deviceId}}.dump()},
              std::move(done), std::move(failed));
}

void BackendClient::LoginWithEmail(const std::string& email, const std::string& password,
                                   Done<BackendLogin> done, Failed failed) {
    SendLogin({"POST", wire::kLoginEmailPath,
               json{{wire::kEmail, email}, {wire::kPassword, password}}.dump()},
              std::move(done), std::move(failed));
}

void BackendClient::AddCredentials(const std::string& username, const std::string& email,
                                   const std::string& password, Done<json> done, Failed failed) {
    // The body names no player; the call carries the session token that Send adds, so a login has
    // to come first.
    Send({"POST", wire::kCredentialsPath,
          json{{wire::kUsername, username}, {wire::kEmail, email}, {wire::kPassword, password}}
              .dump()},
         std::move(done), std::move(failed));
}

void BackendClient::LinkDevice(const std::string& deviceId, bool force, Done<json> done,
                               Failed failed) {
    // Like the credentials call, this has no player id in its body and depends on the session.
    Send({"POST", wire::kDevicesPath,
          json{{wire::kDeviceId, deviceId}, {wire::kForce, force}}.dump()},
         std::move(done), std::move(failed));
}

// Turns the answer's data object into a plain map of key to text. An answer without that object
// gives done an empty map, not a failure.
void BackendClient::ReadUserData(const std::string& playerId,
                                 Done<std::map<std::string, std::string>> done, Failed failed) {
    Send(
        {"GET", wire::UserDataPath(playerId)},
        [done = std::move(done)](const json& body) {
            std::map<std::string, std::string> data;
            if (body.contains(wire::kData) && body[wire::kData].is_object()) {
                for (const auto& [key, entry] : body[wire::kData].items()) {
                    // An entry whose value is missing or not a string is left out of the map, so
                    // one odd entry does not spoil the rest.
                    if (entry.is_object() && entry.contains(wire::kValue) &&
                        entry[wire::kValue].is_string())
                        data[key] = entry[wire::kValue].get<std::string>();
                }
            }
            if (done) done(data);
        },
        std::move(failed));
}

// The ordered JSON type keeps the parameters in the order the caller added them. With now set, the
// answer arrives before this returns, on the calling thread.
void BackendClient::CallFunction(const std::string& name, const nlohmann::ordered_json& parameters,
                                 Done<json> done, Failed failed, bool now) {
    Send({"POST", wire::FunctionPath(name), parameters.dump()}, std::move(done), std::move(failed),
         now);
}
