// HTTP requests through libcurl on a worker thread, with results handed to the main thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/net/MainThreadQueue.h"

namespace engine {

struct HttpResponse {
    int status = 0;                              // 0 when no response arrived
    std::map<std::string, std::string> headers;  // keys lower-case; repeated headers joined by ", "
    std::string body{};
    std::string error;  // what went wrong on the way (no connection, timeout); empty otherwise
    bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers{};
    std::string body{};
    double timeoutSeconds = 10;  // the whole request; a value <= 0 means the default 10 s
};

// Requests run concurrently on one worker thread; each result is posted to the queue and
// its callback runs when the main thread drains it. Only http and https are spoken, also on
// redirects (at most 5 are followed); the headers are those of the final response.
// The queue must outlive the client.
class HttpClient {
public:
    explicit HttpClient(MainThreadQueue& queue);
    // Stops at once: requests in flight are abandoned, and results already posted but not yet
    // drained are dropped when their turn comes, so no callback runs after the client is gone.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void Send(HttpRequest request, std::function<void(const HttpResponse&)> onDone);
    void Get(std::string url, std::function<void(const HttpResponse&)> onDone);

    // The same request on the calling thread, for tools and the back end's own tests.
    static HttpResponse SendBlocking(const HttpRequest& request);

    // Largest body accepted; a longer one fails the request instead of filling the memory.
    static constexpr std::size_t kMaxBodyBytes = 64u << 20;

private:
    struct Worker;
    Lifetime lifetime_;  // guards every callback handed to the worker
    std::unique_ptr<Worker> worker_;
};

}  // namespace engine
