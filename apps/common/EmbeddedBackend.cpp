// The embedded back end: the game's calls handed to the service as requests, on a SQLite file.
#include "apps/common/EmbeddedBackend.h"

#include "backend/Clock.h"
#include "backend/Database.h"
#include "backend/Service.h"
#include "engine/core/Debug.h"

namespace apps {

namespace {

// Runs the back-end service inside the game's process, so that a call needs no network. Each
// BackendCall is copied into a backend::Request, handled by the service, and its status and body
// are handed back as a BackendReply. The adapter either borrows a service its caller keeps alive,
// or owns one on a SQLite file.
class ServiceBackend final : public EmbeddedBackend {
public:
    ServiceBackend(backend::Service& service, std::unique_ptr<backend::Service> owned = {})
        : owned_(std::move(owned)), service_(service) {}

    BackendReply Handle(const BackendCall& call) override {
        backend::Request request;
        request.method = call.method;
        request.path = call.path;
        for (const auto& [name, value] : BackendCallHeaders(call)) request.headers[name] = value;
        request.body = call.body;
        const backend::Response response = service_.Handle(request);
        return {response.status, response.body, {}};
    }

private:
    // Null when the service is borrowed; otherwise it owns the very service that service_ refers
    // to.
    std::unique_ptr<backend::Service> owned_;
    backend::Service& service_;
};

const backend::Clock& WallClock() {
    // Static, so the clock is still there for every service made with it.
    static const backend::SystemClock clock;
    return clock;
}

}  // namespace

std::unique_ptr<EmbeddedBackend> ServeWith(backend::Service& service) {
    return std::make_unique<ServiceBackend>(service);
}

EmbeddedBackendMaker EmbeddedSqliteBackend() {
    // Nothing is opened until the returned maker is called with a file.
    return [](const std::filesystem::path& databaseFile) -> std::unique_ptr<EmbeddedBackend> {
        backend::DatabaseOptions options;
        options.poolSize = 2;
        backend::ServiceConfig config;
        // One player on one machine: one hash at a time.
        config.maxParallelHashes = 1;
        config.log = [](const std::string& line) {
            engine::Debug::LogError("Embedded back end: " + line);
        };
        auto service = std::make_unique<backend::Service>(
            backend::OpenDatabase("sqlite:" + databaseFile.string(), options), WallClock(),
            std::move(config));
        // Moving the pointer does not move the service, so this reference stays good.
        backend::Service& borrowed = *service;
        return std::make_unique<ServiceBackend>(borrowed, std::move(service));
    };
}

std::unique_ptr<BackendTransport> MakeServiceTransport(backend::Service& service,
                                                       engine::MainThreadQueue& queue) {
    // The maker keeps a reference, so the service must outlive the transport.
    return MakeEmbeddedTransport([&service] { return ServeWith(service); }, queue);
}

}  // namespace apps
