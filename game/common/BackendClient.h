// The game's client of the back end: accounts, user data and server functions, answered on the
// main thread, over HTTP to a running tollgrove-backend or in-process on a local SQLite file.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Connection.h"

namespace engine {
class MainThreadQueue;
}

// Which back end the game talks to. The address is a setting, looked up in this order:
//   1. the environment variable TOLLGROVE_BACKEND;
//   2. "address" in the file backend.json of the settings folder ($XDG_CONFIG_HOME/tollgrove,
//      or DIR/config with --data-dir DIR), e.g. {"address": "http://127.0.0.1:8470"};
//   3. none: the embedded back end.
// An address is "http://HOST:PORT" or "https://..." (a running tollgrove-backend), "embedded"
// (the same service code in this process, on the SQLite file cloud-backend.db in the data
// folder) or "off" (every call fails as if there were no network). The back end's title
// identifier is the setting "titleId" of the same file, or TOLLGROVE_TITLE_ID.
struct BackendSettings {
    enum class Kind { kEmbedded, kHttp, kOff };
    Kind kind = Kind::kEmbedded;
    std::string address;  // kHttp: the base address, without a trailing "/"
    std::string titleId;  // empty: none configured

    static constexpr const char* kEnvironmentAddress = "TOLLGROVE_BACKEND";
    static constexpr const char* kEnvironmentTitleId = "TOLLGROVE_TITLE_ID";
    static constexpr const char* kSettingsFileName = "backend.json";
    static constexpr const char* kEmbeddedDatabaseName = "cloud-backend.db";

    // "embedded", "off" or an http(s) address; nullopt and *error otherwise.
    static std::optional<BackendSettings> ParseAddress(const std::string& address,
                                                       std::string* error);
    // The settings as configured; a setting that cannot be used is logged and passed over.
    static BackendSettings FromConfiguration(const std::filesystem::path& settingsFolder);
    std::string Describe() const;
};

// One request as the service's API takes it, and what came back.
struct BackendCall {
    std::string method = "GET";
    std::string path;  // "/v1/login/device"
    std::string body{};
    std::string sessionToken{};
    std::string titleId{};
};
struct BackendReply {
    int status = 0;  // 0: no answer reached the game
    std::string body{};
    std::string transportError{};  // why no answer came
};

// Carries calls to a back end. Answers of Send arrive on the main thread through the queue, in
// a later frame; none arrives after the transport is destroyed.
class BackendTransport {
public:
    virtual ~BackendTransport() = default;
    virtual void Send(BackendCall call, std::function<void(const BackendReply&)> done) = 0;
    // The same call, answered on the calling thread: for the upload when the app quits, when no
    // later frame will come to deliver an answer.
    virtual BackendReply SendNow(const BackendCall& call) = 0;
    virtual std::string Describe() const = 0;
};

// Over HTTP, to a running tollgrove-backend.
std::unique_ptr<BackendTransport> MakeHttpTransport(const std::string& address,
                                                    engine::MainThreadQueue& queue);

// The back-end service run in this process. The game does not link the back end: the program
// (or a test) provides it through an EmbeddedBackendMaker. Handle runs on the embedded
// transport's worker thread, and on the caller's for SendNow.
class EmbeddedBackend {
public:
    virtual ~EmbeddedBackend() = default;
    virtual BackendReply Handle(const BackendCall& call) = 0;
};
// Makes the embedded service on its database file; throws when the file cannot be used.
using EmbeddedBackendMaker =
    std::function<std::unique_ptr<EmbeddedBackend>(const std::filesystem::path& databaseFile)>;
// The headers a call carries (content type, session, title), as the service reads them.
std::vector<std::pair<std::string, std::string>> BackendCallHeaders(const BackendCall& call);

// In this process, on a worker thread so that password hashing never holds up a frame. The
// service is made by `make` on the first call, not before: a run that never calls the back end
// (an offline one) pays nothing for it. A service that cannot be made (make throws) fails every
// call with the reason, which is logged once.
std::unique_ptr<BackendTransport> MakeEmbeddedTransport(
    std::function<std::unique_ptr<EmbeddedBackend>()> make, engine::MainThreadQueue& queue,
    std::string description = "embedded");
// Every call fails with `reason`, as an unreachable back end would.
std::unique_ptr<BackendTransport> MakeUnreachableTransport(std::string reason,
                                                           engine::MainThreadQueue& queue);

// The back end's error report: a stable code, a message for people and the fields at fault.
struct BackendError {
    int status = 0;  // the HTTP status; 0 when no answer came
    std::string code;
    std::string message;
    std::vector<std::string> detailFields;  // "Username", "Email", "Password", ...
    std::map<std::string, std::string> detailMessages;

    static constexpr const char* kNoConnection = "NoConnection";
    static constexpr const char* kBadAnswer = "BadAnswer";

    // One line for the log: "InvalidRequest (400): Some fields ...; Email: The e-mail ...".
    std::string Report() const;
    static BackendError FromReply(const BackendReply& reply);
};

struct BackendLogin {
    std::string playerId;
    bool newlyCreated = false;
    std::string username;  // e-mail logins: the account's user name
};

// The calls the game makes. Each answer, success or failure, runs on the main thread in a later
// frame; none runs after the client is destroyed. A login keeps its session for the calls
// after it.
class BackendClient {
public:
    template <class T>
    using Done = std::function<void(const T&)>;
    using Failed = std::function<void(const BackendError&)>;

    // The queue delivers the answers the client makes up itself (when the game is offline).
    BackendClient(std::unique_ptr<BackendTransport> transport, engine::MainThreadQueue& queue);
    ~BackendClient();
    BackendClient(const BackendClient&) = delete;
    BackendClient& operator=(const BackendClient&) = delete;

    const std::string& titleId() const { return titleId_; }
    void SetTitleId(std::string titleId) { titleId_ = std::move(titleId); }
    bool HasSession() const { return !sessionToken_.empty(); }
    // Calls sent whose answer has not run yet.
    int InFlight() const { return inFlight_; }
    std::string Describe() const;

    // Finds the device's account or creates it.
    void LoginWithDevice(const std::string& deviceId, Done<BackendLogin> done, Failed failed);
    void LoginWithEmail(const std::string& email, const std::string& password,
                        Done<BackendLogin> done, Failed failed);
    // Adds a user name, e-mail and password to the logged-in account.
    void AddCredentials(const std::string& username, const std::string& email,
                        const std::string& password, Done<nlohmann::json> done, Failed failed);
    // Links a device to the logged-in account; with `force` it moves from another account.
    void LinkDevice(const std::string& deviceId, bool force, Done<nlohmann::json> done,
                    Failed failed);
    // Every key of the player's user data, with its value.
    void ReadUserData(const std::string& playerId, Done<std::map<std::string, std::string>> done,
                      Failed failed);
    // Calls a server function; the back end writes an event for every call. With `now` the
    // call is made and answered before this returns (see SendNow).
    void CallFunction(const std::string& name, const nlohmann::ordered_json& parameters,
                      Done<nlohmann::json> done, Failed failed, bool now = false);

private:
    void Send(BackendCall call, std::function<void(const nlohmann::json&)> done, Failed failed,
              bool now = false);
    void Answer(const BackendReply& reply, const std::function<void(const nlohmann::json&)>& done,
                const Failed& failed);
    void SendLogin(BackendCall call, Done<BackendLogin> done, Failed failed);

    std::unique_ptr<BackendTransport> transport_;
    engine::MainThreadQueue& queue_;
    std::string titleId_;
    std::string sessionToken_;
    int inFlight_ = 0;
    engine::Lifetime lifetime_;  // guards the answers, so none runs for a destroyed client
};

// The transport a controller uses in place of the one its settings make (tests make one).
using BackendTransportMaker =
    std::function<std::unique_ptr<BackendTransport>(engine::MainThreadQueue& queue)>;

// The transport the settings ask for. The embedded back end is the one `embedded` makes on the
// data folder's file; a program without one gets a transport whose calls all fail.
std::unique_ptr<BackendTransport> MakeTransport(const BackendSettings& settings,
                                                const std::filesystem::path& dataFolder,
                                                engine::MainThreadQueue& queue,
                                                const EmbeddedBackendMaker& embedded);
