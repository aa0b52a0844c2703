// cpp-httplib glue: every method and path reaches the service, and the library's own refusals
// (oversize body, unreadable request) are rewritten as the service's error report.
#include "backend/HttpServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "backend/ApiError.h"
#include "backend/Limits.h"

namespace backend {

struct HttpServer::Impl {
    Service& service;
    httplib::Server server;
    std::atomic<bool> bound{false};
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> runEntered{false};
    std::atomic<bool> runExited{false};
    int listenSocket = -1;

    explicit Impl(Service& s) : service(s) {}

    void Serve(const httplib::Request& in, httplib::Response& out) {
        Request request;
        request.method = in.method;
        request.path = in.path;
        for (const auto& [name, value] : in.headers) request.headers.emplace(name, value);
        request.body = in.body;
        request.peer = in.remote_addr;
        const Response response = service.Handle(request);
        out.status = response.status;
        std::string contentType = "application/json";
        for (const auto& [name, value] : response.headers) {
            if (name == "Content-Type") {
                contentType = value;
            } else {
                out.set_header(name, value);
            }
        }
        out.set_content(response.body, contentType.c_str());
    }
};

HttpServer::HttpServer(Service& service, int threads) : impl_(std::make_unique<Impl>(service)) {
    const std::size_t workers = static_cast<std::size_t>(std::max(1, threads));
    httplib::Server& server = impl_->server;
    server.new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
    server.set_payload_max_length(kMaxBodyBytes);
    // Answers are small; without this, delayed acknowledgements add 40 ms to each one.
    server.set_tcp_nodelay(true);
    server.set_keep_alive_max_count(10000);
    server.set_keep_alive_timeout(5);
    server.set_read_timeout(5, 0);
    server.set_write_timeout(5, 0);

    // The library listens with a backlog of 5: a burst of new connections would have SYNs
    // dropped and wait a second for the retransmit. Its socket is kept so Bind can widen it.
    Impl* impl = impl_.get();
    server.set_socket_options([impl](socket_t socket) {
        int yes = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        impl->listenSocket = socket;
    });

    const auto serve = [this](const httplib::Request& in, httplib::Response& out) {
        impl_->Serve(in, out);
    };
    server.Get(".*", serve);
    server.Post(".*", serve);
    server.Put(".*", serve);
    server.Patch(".*", serve);
    server.Delete(".*", serve);
    server.Options(".*", serve);

    server.set_error_handler([](const httplib::Request&, httplib::Response& out) {
        if (!out.body.empty()) return;  // the service's own report
        ApiError error{
            out.status, codes::kInvalidRequest,
            "The HTTP request could not be read (status " + std::to_string(out.status) + ")."};
        if (out.status == 413) {
            error.code = codes::kBodyTooLarge;
            error.message = "The body is larger than " + std::to_string(kMaxBodyBytes) + " bytes.";
        } else if (out.status == 404) {
            error.code = codes::kNotFound;
            error.message = "There is nothing at this address; see the API list.";
        } else if (out.status == 405) {
            error.code = codes::kMethodNotAllowed;
            error.message = "This method is not served.";
        }
        out.set_content(error.ToJson().dump(), "application/json; charset=utf-8");
    });
}

HttpServer::~HttpServer() {
    Stop();
}

int HttpServer::Bind(const std::string& host, int port) {
    int bound = port;
    if (port == 0) {
        bound = impl_->server.bind_to_any_port(host);
        if (bound < 0) throw std::runtime_error("cannot listen on " + host + ":0");
    } else if (!impl_->server.bind_to_port(host, port)) {
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port) +
                                 " (in use, or not an address of this machine)");
    }
    if (impl_->listenSocket >= 0) ::listen(impl_->listenSocket, SOMAXCONN);
    impl_->bound = true;
    return bound;
}

void HttpServer::Run() {
    impl_->runEntered = true;
    if (impl_->bound && !impl_->stopRequested) impl_->server.listen_after_bind();
    impl_->runExited = true;
}

void HttpServer::Stop() {
    impl_->stopRequested = true;
    // The library ignores a stop that comes before its loop is running, so a stop that races
    // with Run waits for the loop to start (Run looks at stopRequested first, so either it
    // returns at once or this sees runEntered).
    if (impl_->runEntered) {
        while (!impl_->runExited && !impl_->server.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    impl_->server.stop();
}

}  // namespace backend
