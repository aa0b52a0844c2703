// The service on an HTTP address: requests go to Service::Handle on a pool of threads.
#pragma once

#include <memory>
#include <string>

#include "backend/Service.h"

namespace backend {

class HttpServer {
public:
    // The service must outlive the server. threads: requests handled at once (each open
    // keep-alive connection holds one while it waits).
    HttpServer(Service& service, int threads);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds host:port; port 0 takes a free one. Returns the port; throws std::runtime_error.
    int Bind(const std::string& host, int port);
    // Serves until Stop; returns at once if Bind was not called.
    void Run();
    // From any thread, also before Run has started. The thread that called Run must have
    // returned from it before the server is destroyed.
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace backend
