// The service on an HTTP address: connections wait on a few event threads and hold no worker,
// and requests whose header and body have arrived run on a pool of worker threads.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/Metrics.h"
#include "backend/Service.h"

namespace backend {

// Half the machine's cores, at least 1 and at most 4: the rest is for the database's writer and
// answering threads (and on a small machine, the kernel's share of every request).
int DefaultIoThreads();

struct HttpOptions {
    int workers = 32;  // requests that wait (on a database server) run at once here
    // Threads that read and write connections, each with a loop of its own; none of them
    // blocks, and on SQLite they run the requests that never wait themselves.
    int ioThreads = DefaultIoThreads();
    // Open connections beyond this get a 503 and are closed at once.
    std::size_t maxConnections = 10000;
    // A request's header must arrive within headerTimeout of the connection's first byte
    // being awaited, its body within bodyTimeout after; a kept-alive connection may wait
    // idleTimeout for its next request. Late ones are closed.
    std::chrono::milliseconds headerTimeout{10'000};
    std::chrono::milliseconds bodyTimeout{10'000};
    std::chrono::milliseconds idleTimeout{60'000};
    std::chrono::milliseconds writeTimeout{10'000};
    // How long a stop waits for requests in flight before it closes their connections.
    std::chrono::milliseconds drainTimeout{15'000};
    // Peers whose X-Forwarded-For names the client (a load balancer of ours); exact addresses.
    std::vector<std::string> trustedProxies{};
    // Both set: serve HTTPS with this PEM certificate chain and key.
    std::string tlsCertificateFile{};
    std::string tlsKeyFile{};
    // One line per answered request (request id, client, method, path, status, time);
    // nothing of a body, a token or a query. Empty: no access log.
    std::function<void(const std::string&)> accessLog{};
    // Counts requests and answers GET /metrics; may be null (then /metrics is not served).
    Metrics* metrics = nullptr;
};

class HttpServer {
public:
    // The service (and metrics) must outlive the server.
    HttpServer(Service& service, HttpOptions options);
    // threads: worker threads; every other option at its default.
    HttpServer(Service& service, int threads);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds host:port; port 0 takes a free one. Returns the port; throws std::runtime_error
    // (also for a certificate or key that cannot be read).
    int Bind(const std::string& host, int port);
    // Serves until Stop; returns at once if Bind was not called.
    void Run();
    // From any thread, also before Run has started: stops accepting, closes connections that
    // wait for a request at once, and lets requests in flight finish and be answered before
    // their connections close. The thread that called Run must have returned from it before
    // the server is destroyed.
    void Stop();

    // Open connections now, for tests and the metrics.
    std::size_t OpenConnections() const;

    struct Impl;  // the event loop and its connections; only HttpServer.cpp sees inside

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace backend
