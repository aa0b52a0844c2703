// Boost.Beast glue: connections are read and written by asynchronous operations on a few event
// threads, each phase under a deadline. Each event thread runs a loop of its own, and a
// connection stays on the loop it was accepted onto, so its handlers never need a lock or a
// strand. A request whose header and body are in runs on its event thread when the service can
// answer it without waiting (reads of a local file, writes it queues), else on a worker thread;
// its answer is written back on the connection's loop.
#include "backend/HttpServer.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <condition_variable>
#include <iomanip>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <unordered_map>

#include "backend/ApiError.h"
#include "backend/Limits.h"
#include "backend/Protocol.h"
#include "backend/ThreadName.h"

namespace backend {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

constexpr std::size_t kMaxHeaderBytes = 16 * 1024;
// After an answer that ends the connection (a 413, a broken request), what the client still
// sends is read and dropped for this long, so that closing does not reset the connection before
// the client has read the answer.
constexpr auto kLingerTime = std::chrono::seconds(2);

std::string ErrorBody(const ApiError& error) {
    return error.ToJson().dump();
}

// The address pattern a path belongs to, for the metrics: never the path itself, whose player
// ids would make a series per player.
std::string_view RouteOf(std::string_view path) {
    path = path.substr(0, path.find('?'));
    const auto split = [](std::string_view text) {
        std::vector<std::string_view> parts;
        while (!text.empty()) {
            if (text.front() == '/') {
                text.remove_prefix(1);
                continue;
            }
            const std::size_t end = std::min(text.find('/'), text.size());
            parts.push_back(text.substr(0, end));
            text.remove_prefix(end);
        }
        return parts;
    };
    const std::vector<std::string_view> parts = split(path);
    for (const char* pattern :
         {protocol::kHealthPath, protocol::kHealthLivePath, protocol::kHealthReadyPath,
          protocol::kMetricsPath, protocol::kLoginDevicePath, protocol::kLoginEmailPath,
          protocol::kCredentialsPath, protocol::kDevicesPath, protocol::kUserDataPath,
          protocol::kStatisticsPath, protocol::kFunctionPath}) {
        const std::vector<std::string_view> expected = split(pattern);
        if (expected.size() != parts.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < parts.size() && same; ++i) {
            same = expected[i].front() == '{' || expected[i] == parts[i];
        }
        if (same) return pattern;
    }
    return "other";
}

// The path for a log line: printable, without its query, and short whatever the caller sent.
std::string LoggablePath(std::string_view path) {
    std::string shown(path.substr(0, std::min(path.find('?'), std::size_t{200})));
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
    }
    return shown;
}

std::string Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return std::string(text);
}

}  // namespace

// ---- the server's shared state ----

class ConnectionBase {
public:
    virtual ~ConnectionBase() = default;
    // On the connection's strand: closes it now if it waits for a request, else marks it to
    // close after its answer.
    virtual void CloseForStop() = 0;
};

struct HttpServer::Impl {
    Service& service;
    HttpOptions options;
    std::set<asio::ip::address> trustedProxies;

    // Connections register here; declared before the event loop so that connections which the
    // loop still holds at its destruction find it alive.
    mutable std::mutex connectionsMutex;
    std::unordered_map<ConnectionBase*, std::weak_ptr<ConnectionBase>> connections;
    bool stopping = false;               // under connectionsMutex
    std::atomic<bool> loopEnded{false};  // set under answersMutex
    std::mutex answersMutex;
    // Requests handed to the service and not yet answered, under answersMutex: an answer may
    // come from a thread of the service's own (a commit, a password check), which must be done
    // with this server before it goes.
    std::int64_t answersPending = 0;
    std::condition_variable allAnswered;

    std::optional<asio::ssl::context> tls;  // before the loops: their streams use it to the end
    // The first loop also accepts and stops; it is run by the thread that calls Run, each
    // further one by a thread of its own.
    asio::io_context io{1};
    std::vector<std::unique_ptr<asio::io_context>> moreLoops;
    std::size_t nextLoop = 0;  // on serverStrand: the loop the next connection goes to
    asio::strand<asio::io_context::executor_type> serverStrand{asio::make_strand(io)};
    tcp::acceptor acceptor{serverStrand};
    asio::steady_timer drainTimer{serverStrand};
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> keepRunning;
    asio::thread_pool workers;

    std::atomic<bool> bound{false};
    std::atomic<bool> stopRequested{false};

    // Request ids: this instance's random prefix and a count.
    std::string idPrefix;
    std::atomic<std::uint64_t> nextRequestId{1};

    std::atomic<std::int64_t> refused{0};
    std::atomic<std::int64_t> timedOut{0};
    std::atomic<std::int64_t> requestsWaiting{0};  // handed to the workers, not yet started
    std::atomic<std::int64_t> requestsRunning{0};

    Impl(Service& s, HttpOptions o)
        : service(s),
          options(std::move(o)),
          workers(static_cast<std::size_t>(std::max(1, options.workers))) {
        for (int i = 1; i < options.ioThreads; ++i) {
            moreLoops.push_back(std::make_unique<asio::io_context>(1));
        }
        for (const std::string& text : options.trustedProxies) {
            boost::system::error_code ec;
            const auto address = asio::ip::make_address(text, ec);
            if (ec) throw std::runtime_error("trusted proxy '" + text + "' is not an IP address");
            trustedProxies.insert(address);
        }
        std::random_device random;
        std::ostringstream prefix;
        prefix << std::hex << std::setw(8) << std::setfill('0') << random();
        idPrefix = prefix.str();
        if (options.metrics != nullptr) AddReadings(*options.metrics);
    }

    void AddReadings(Metrics& metrics) {
        metrics.AddReading("tollgrove_http_connections_open", "Connections open now.", "gauge",
                           [this] { return static_cast<double>(OpenConnections()); });
        metrics.AddReading("tollgrove_http_connections_limit", "Connections served at most.",
                           "gauge", [this] { return static_cast<double>(options.maxConnections); });
        metrics.AddReading("tollgrove_http_connections_refused_total",
                           "Connections refused for being over the limit.", "counter",
                           [this] { return static_cast<double>(refused.load()); });
        metrics.AddReading("tollgrove_http_connections_timed_out_total",
                           "Connections closed for a late header, body or write.", "counter",
                           [this] { return static_cast<double>(timedOut.load()); });
        metrics.AddReading("tollgrove_http_workers", "Worker threads that run requests.", "gauge",
                           [this] { return static_cast<double>(options.workers); });
        metrics.AddReading("tollgrove_http_requests_running", "Requests on a worker now.", "gauge",
                           [this] { return static_cast<double>(requestsRunning.load()); });
        metrics.AddReading("tollgrove_http_requests_queued", "Requests waiting for a worker.",
                           "gauge", [this] { return static_cast<double>(requestsWaiting.load()); });
        const PasswordHasher& hasher = service.Hasher();
        metrics.AddReading("tollgrove_password_hash_threads", "Password hashing threads.", "gauge",
                           [&hasher] { return static_cast<double>(hasher.Threads()); });
        metrics.AddReading("tollgrove_password_hash_running", "Password hashes running now.",
                           "gauge", [&hasher] { return static_cast<double>(hasher.Running()); });
        metrics.AddReading("tollgrove_password_hash_queued", "Password checks waiting.", "gauge",
                           [&hasher] { return static_cast<double>(hasher.Queued()); });
        metrics.AddReading(
            "tollgrove_password_hash_queue_limit",
            "Password checks that may wait beyond the threads before logins get 503.", "gauge",
            [&hasher] { return static_cast<double>(hasher.QueueCapacity()); });
        metrics.AddReadings("How full the database's connections and write queue are now.",
                            [this] { return service.GetStore().Saturation(); });
        metrics.AddReading("tollgrove_login_lockouts_total",
                           "E-mail login locks started (accounts and addresses).", "counter",
                           [this] { return static_cast<double>(service.LockoutsStarted()); });
    }

    std::size_t OpenConnections() const {
        std::lock_guard lock(connectionsMutex);
        return connections.size();
    }

    std::string NewRequestId() {
        return idPrefix + "-" + std::to_string(nextRequestId.fetch_add(1));
    }

    // The client's address: the peer's, or for a trusted proxy the nearest address in
    // X-Forwarded-For that is not itself a trusted proxy.
    std::string ClientAddress(const asio::ip::address& peer, std::string_view forwardedFor) const {
        if (forwardedFor.empty() || trustedProxies.count(peer) == 0) return peer.to_string();
        std::vector<std::string> hops;
        std::size_t start = 0;
        while (start <= forwardedFor.size()) {
            const std::size_t comma = std::min(forwardedFor.find(',', start), forwardedFor.size());
            hops.push_back(Trim(forwardedFor.substr(start, comma - start)));
            start = comma + 1;
        }
        for (auto hop = hops.rbegin(); hop != hops.rend(); ++hop) {
            boost::system::error_code ec;
            const auto address = asio::ip::make_address(*hop, ec);
            if (ec) return peer.to_string();  // a malformed list names nobody
            if (trustedProxies.count(address) == 0 || std::next(hop) == hops.rend()) {
                return address.to_string();
            }
        }
        return peer.to_string();
    }

    // Registers a new connection; false when the server is full or stopping.
    bool Register(const std::shared_ptr<ConnectionBase>& connection) {
        std::lock_guard lock(connectionsMutex);
        if (stopping || connections.size() >= options.maxConnections) return false;
        connections.emplace(connection.get(), connection);
        return true;
    }

    void Unregister(ConnectionBase* connection) {
        bool last = false;
        {
            std::lock_guard lock(connectionsMutex);
            connections.erase(connection);
            last = stopping && connections.empty();
        }
        if (last && !loopEnded) asio::post(serverStrand, [this] { FinishStop(); });
    }

    void StartAccept();
    void OnAccept(boost::system::error_code ec, tcp::socket socket);
    void Refuse(tcp::socket socket);

    void BeginStop() {  // on serverStrand
        boost::system::error_code ignored;
        acceptor.close(ignored);
        std::vector<std::shared_ptr<ConnectionBase>> open;
        {
            std::lock_guard lock(connectionsMutex);
            if (stopping) return;
            stopping = true;
            for (const auto& [raw, weak] : connections) {
                if (auto connection = weak.lock()) open.push_back(std::move(connection));
            }
        }
        for (const auto& connection : open) connection->CloseForStop();
        if (open.empty()) {
            FinishStop();
            return;
        }
        drainTimer.expires_after(options.drainTimeout);
        drainTimer.async_wait([this](boost::system::error_code ec) {
            if (ec) return;
            // Requests that outlived the drain: their connections just close.
            io.stop();
            for (const auto& loop : moreLoops) loop->stop();
        });
    }

    void FinishStop() {  // on serverStrand, once no connection is left
        drainTimer.cancel();
        keepRunning.clear();
    }
};

// ---- one connection ----

template <class Stream>
class Connection final : public ConnectionBase,
                         public std::enable_shared_from_this<Connection<Stream>> {
public:
    static constexpr bool kTls = !std::is_same_v<Stream, beast::tcp_stream>;

    Connection(HttpServer::Impl& server, Stream stream, asio::ip::address peer)
        : server_(server), stream_(std::move(stream)), peer_(std::move(peer)) {}
    ~Connection() override {
        if (!refusing_) server_.Unregister(this);
    }

    // Over TLS a connection over the cap cannot be answered before its handshake: it gets one,
    // under a short deadline, then the same 503 as a plain one, and is closed. It is not
    // registered, so it does not count towards the cap.
    void StartRefusal() {
        if constexpr (kTls) {
            refusing_ = true;
            beast::get_lowest_layer(stream_).expires_after(kLingerTime);
            stream_.async_handshake(asio::ssl::stream_base::server,
                                    [self = this->shared_from_this()](beast::error_code ec) {
                                        if (ec) return self->Close();
                                        self->WriteBusy();
                                    });
        }
    }

    void Start() {
        if constexpr (kTls) {
            beast::get_lowest_layer(stream_).expires_after(server_.options.headerTimeout);
            stream_.async_handshake(asio::ssl::stream_base::server,
                                    [self = this->shared_from_this()](beast::error_code ec) {
                                        if (ec) return self->Close();
                                        self->ReadHeader();
                                    });
        } else {
            ReadHeader();
        }
    }

    void CloseForStop() override {
        asio::dispatch(beast::get_lowest_layer(stream_).get_executor(),
                       [self = this->shared_from_this()] {
                           self->stopping_ = true;
                           if (self->waitingForRequest_) self->Close();
                       });
    }

private:
    auto& Lowest() { return beast::get_lowest_layer(stream_); }

    void ReadHeader() {
        if (stopping_) return Close();
        waitingForRequest_ = true;
        parser_.emplace();
        parser_->header_limit(kMaxHeaderBytes);
        parser_->body_limit(kMaxBodyBytes);
        Lowest().expires_after(served_ == 0 ? server_.options.headerTimeout
                                            : server_.options.idleTimeout);
        http::async_read_header(stream_, buffer_, *parser_,
                                [self = this->shared_from_this()](
                                    beast::error_code ec, std::size_t) { self->OnHeader(ec); });
    }

    void OnHeader(beast::error_code ec) {
        waitingForRequest_ = false;
        if (ec) return Refused(ec, true);
        arrived_ = std::chrono::steady_clock::now();
        auto& header = parser_->get();
        if (beast::iequals(header[http::field::expect], "100-continue") && !parser_->is_done()) {
            continue_ = std::make_unique<http::response<http::empty_body>>(http::status::continue_,
                                                                           header.version());
            Lowest().expires_after(server_.options.writeTimeout);
            http::async_write(stream_, *continue_,
                              [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                                  if (ec) return self->Close();
                                  self->ReadBody();
                              });
            return;
        }
        ReadBody();
    }

    void ReadBody() {
        if (parser_->is_done()) return Dispatch();
        Lowest().expires_after(server_.options.bodyTimeout);
        http::async_read(stream_, buffer_, *parser_,
                         [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                             if (ec) return self->Refused(ec, false);
                             self->Dispatch();
                         });
    }

    // A request that cannot be served: too large, unreadable, late, or the peer went away.
    void Refused(beast::error_code ec, bool beforeHeader) {
        if (ec == beast::error::timeout) ++server_.timedOut;
        if (ec == http::error::end_of_stream || ec == asio::error::operation_aborted ||
            ec == beast::error::timeout || ec == asio::error::connection_reset ||
            ec == asio::error::eof || (beforeHeader && ec == http::error::partial_message)) {
            return Close();
        }
        if (!beforeHeader || arrived_ == std::chrono::steady_clock::time_point{}) {
            arrived_ = std::chrono::steady_clock::now();
        }
        if (ec == http::error::body_limit) {
            return WriteError(
                {413, codes::kBodyTooLarge,
                 "The body is larger than " + std::to_string(kMaxBodyBytes) + " bytes."});
        }
        if (ec == http::error::header_limit) {
            return WriteError({431, codes::kInvalidRequest, "The request's header is too large."});
        }
        WriteError({400, codes::kInvalidRequest, "The HTTP request could not be read."});
    }

    void WriteBusy() {
        const ApiError busy{503, codes::kServiceBusy,
                            "The service has as many connections as it serves; try again shortly."};
        Response response;
        response.status = busy.status;
        response.headers = {{"Content-Type", "application/json; charset=utf-8"},
                            {"Retry-After", "1"}};
        response.body = ErrorBody(busy);
        requestId_ = server_.NewRequestId();
        closeAfter_ = true;
        Write(std::move(response));
    }

    void WriteError(const ApiError& error) {
        Response response;
        response.status = error.status;
        response.headers = {{"Content-Type", "application/json; charset=utf-8"}};
        response.body = ErrorBody(error);
        method_ = parser_ ? std::string(parser_->get().method_string()) : "-";
        path_ = parser_ ? std::string(parser_->get().target()) : "-";
        requestId_ = server_.NewRequestId();
        closeAfter_ = true;  // the rest of what the client sent cannot be trusted to line up
        Write(std::move(response));
    }

    void Dispatch() {
        auto message = parser_->release();
        Request request;
        request.method = std::string(message.method_string());
        request.path = std::string(message.target());
        std::string forwardedFor, incomingId;
        for (const auto& field : message) {
            const std::string name(field.name_string());
            const std::string value(field.value());
            if (beast::iequals(name, "X-Forwarded-For")) {
                forwardedFor = forwardedFor.empty() ? value : forwardedFor + "," + value;
            }
            if (beast::iequals(name, "X-Request-Id")) incomingId = value;
            request.headers.emplace(name, value);
        }
        request.body = std::move(message.body());
        request.peer = server_.ClientAddress(peer_, forwardedFor);
        // A proxy of ours may have named the request already; then the log lines of both meet.
        const bool trusted = server_.trustedProxies.count(peer_) != 0;
        requestId_ = trusted && !incomingId.empty() && incomingId.size() <= 64
                         ? LoggablePath(incomingId)
                         : server_.NewRequestId();
        client_ = request.peer;
        method_ = request.method;
        path_ = request.path;
        keepAlive_ = message.keep_alive();
        version_ = message.version();

        if (server_.options.metrics != nullptr && request.method == "GET" &&
            RouteOf(request.path) == std::string_view(protocol::kMetricsPath)) {
            Response metrics;
            metrics.headers = {{"Content-Type", "text/plain; version=0.0.4; charset=utf-8"}};
            metrics.body = server_.options.metrics->Render();
            return Write(std::move(metrics));
        }

        {
            std::lock_guard lock(server_.answersMutex);
            ++server_.answersPending;
        }
        auto self = this->shared_from_this();
        // Wherever the answer comes from (this thread, a worker, a commit, a password check),
        // it is written on this connection's loop.
        Service::Answer answer = [self](Response response) {
            // An answer that comes after the loops have ended (a password check that outlived
            // the stop's drain) goes nowhere: the loop it would be posted to is gone.
            HttpServer::Impl& server = self->server_;
            std::lock_guard lock(server.answersMutex);
            if (--server.answersPending == 0) server.allAnswered.notify_all();
            if (server.loopEnded) return;
            asio::post(self->Lowest().get_executor(),
                       [self, response = std::move(response)]() mutable {
                           self->Write(std::move(response));
                       });
        };
        // Handing a request to a worker costs two thread switches, which is most of what a read
        // of a local file costs: what cannot wait runs here.
        if (server_.service.RunsWithoutWaiting(request)) {
            ++server_.requestsRunning;
            server_.service.HandleAsync(std::move(request), std::move(answer));
            --server_.requestsRunning;
            return;
        }
        ++server_.requestsWaiting;
        asio::post(server_.workers,
                   [self, request = std::move(request), answer = std::move(answer)]() mutable {
                       HttpServer::Impl& server = self->server_;
                       --server.requestsWaiting;
                       ++server.requestsRunning;
                       server.service.HandleAsync(std::move(request), std::move(answer));
                       --server.requestsRunning;
                   });
    }

    void Write(Response answer) {
        auto response = std::make_unique<http::response<http::string_body>>();
        response->version(version_ == 10 ? 10 : 11);
        response->result(static_cast<unsigned>(answer.status));
        std::string contentType = "application/json";
        for (const auto& [name, value] : answer.headers) {
            if (beast::iequals(name, "Content-Type")) {
                contentType = value;
            } else {
                response->insert(name, value);
            }
        }
        response->set(http::field::content_type, contentType);
        response->set("X-Request-Id", requestId_);
        status_ = answer.status;
        response->body() = std::move(answer.body);
        response->keep_alive(keepAlive_ && !closeAfter_ && !stopping_);
        response->prepare_payload();
        response_ = std::move(response);
        Lowest().expires_after(server_.options.writeTimeout);
        http::async_write(stream_, *response_,
                          [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                              self->OnWritten(ec);
                          });
    }

    void OnWritten(beast::error_code ec) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - arrived_).count();
        if (server_.options.metrics != nullptr && !refusing_) {
            server_.options.metrics->CountRequest(RouteOf(path_), status_, seconds);
        }
        if (server_.options.accessLog && !refusing_) {
            std::ostringstream line;
            line << requestId_ << " " << (client_.empty() ? peer_.to_string() : client_) << " \""
                 << LoggablePath(method_) << " " << LoggablePath(path_) << "\" " << status_ << " "
                 << std::fixed << std::setprecision(1) << seconds * 1000.0 << "ms";
            server_.options.accessLog(line.str());
        }
        const bool keepAlive = response_->keep_alive();
        response_.reset();
        if (ec == beast::error::timeout) ++server_.timedOut;
        if (ec) return Close();
        if (!keepAlive) return closeAfter_ ? Linger() : Close();
        ++served_;
        arrived_ = {};
        client_.clear();
        ReadHeader();
    }

    // Stops sending, then reads and drops what the client still sends until it closes or the
    // linger time is over.
    void Linger() {
        if constexpr (kTls) {
            Close();
        } else {
            beast::error_code ignored;
            stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
            Lowest().expires_after(kLingerTime);
            DrainSome();
        }
    }

    void DrainSome() {
        if constexpr (!kTls) {
            stream_.async_read_some(asio::buffer(drain_), [self = this->shared_from_this()](
                                                              beast::error_code ec, std::size_t) {
                if (ec) return self->Close();
                self->DrainSome();
            });
        }
    }

    void Close() {
        beast::error_code ignored;
        Lowest().socket().shutdown(tcp::socket::shutdown_both, ignored);
        Lowest().close();
    }

    HttpServer::Impl& server_;
    Stream stream_;
    asio::ip::address peer_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::unique_ptr<http::response<http::empty_body>> continue_;
    std::unique_ptr<http::response<http::string_body>> response_;
    std::array<char, 4096> drain_{};

    bool waitingForRequest_ = false;
    bool refusing_ = false;  // over the cap: answered 503 and closed, never registered
    bool stopping_ = false;
    bool closeAfter_ = false;
    bool keepAlive_ = true;
    unsigned version_ = 11;
    int served_ = 0;
    int status_ = 0;
    std::chrono::steady_clock::time_point arrived_{};
    std::string requestId_, client_, method_, path_;
};

// ---- accepting ----

void HttpServer::Impl::StartAccept() {
    // Connections take the loops in turn.
    asio::io_context& loop = nextLoop == 0 ? io : *moreLoops[nextLoop - 1];
    nextLoop = (nextLoop + 1) % (moreLoops.size() + 1);
    acceptor.async_accept(loop.get_executor(),
                          [this](boost::system::error_code ec, tcp::socket socket) {
                              OnAccept(ec, std::move(socket));
                          });
}

void HttpServer::Impl::OnAccept(boost::system::error_code ec, tcp::socket socket) {
    if (ec == asio::error::operation_aborted || !acceptor.is_open()) return;  // stopping
    if (!ec) {
        boost::system::error_code ignored;
        // Answers are small; without this, delayed acknowledgements add 40 ms to each one.
        socket.set_option(tcp::no_delay(true), ignored);
        const auto endpoint = socket.remote_endpoint(ignored);
        // The socket belongs to the loop it was accepted onto: its first operation starts
        // there too, so that no two threads ever touch one connection.
        const auto loop = socket.get_executor();
        if (OpenConnections() >= options.maxConnections) {
            if (tls) {
                ++refused;
                auto refusal = std::make_shared<Connection<beast::ssl_stream<beast::tcp_stream>>>(
                    *this, beast::ssl_stream<beast::tcp_stream>(std::move(socket), *tls),
                    endpoint.address());
                asio::post(loop, [refusal] { refusal->StartRefusal(); });
            } else {
                Refuse(std::move(socket));
            }
        } else if (tls) {
            auto connection = std::make_shared<Connection<beast::ssl_stream<beast::tcp_stream>>>(
                *this, beast::ssl_stream<beast::tcp_stream>(std::move(socket), *tls),
                endpoint.address());
            if (Register(connection)) asio::post(loop, [connection] { connection->Start(); });
        } else {
            auto connection = std::make_shared<Connection<beast::tcp_stream>>(
                *this, beast::tcp_stream(std::move(socket)), endpoint.address());
            if (Register(connection)) asio::post(loop, [connection] { connection->Start(); });
        }
    } else if (ec == asio::error::no_descriptors || ec == asio::error::no_buffer_space) {
        // Out of file descriptors: wait a moment instead of spinning on the same failure.
        auto retry = std::make_shared<asio::steady_timer>(serverStrand);
        retry->expires_after(std::chrono::milliseconds(50));
        retry->async_wait([this, retry](boost::system::error_code) {
            if (acceptor.is_open()) StartAccept();
        });
        return;
    }
    StartAccept();
}

void HttpServer::Impl::Refuse(tcp::socket socket) {
    ++refused;
    ApiError busy{503, codes::kServiceBusy,
                  "The service has as many connections as it serves; try again shortly."};
    const std::string body = ErrorBody(busy);
    const std::string answer =
        "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json; "
        "charset=utf-8\r\nRetry-After: 1\r\nConnection: close\r\nContent-Length: " +
        std::to_string(body.size()) + "\r\n\r\n" + body;
    // A fresh socket's send buffer takes this whole; the write does not block.
    boost::system::error_code ignored;
    asio::write(socket, asio::buffer(answer), ignored);
    socket.shutdown(tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
}

// ---- the server ----

int DefaultIoThreads() {
    // The cores this process may use (a container or taskset may give it fewer than the
    // machine has).
    cpu_set_t usable;
    const int cores = ::sched_getaffinity(0, sizeof usable, &usable) == 0
                          ? CPU_COUNT(&usable)
                          : static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores / 2, 1, 4);
}

HttpServer::HttpServer(Service& service, HttpOptions options)
    : impl_(std::make_unique<Impl>(service, std::move(options))) {}

HttpServer::HttpServer(Service& service, int threads)
    : HttpServer(service, [threads] {
          HttpOptions options;
          options.workers = threads;
          return options;
      }()) {}

HttpServer::~HttpServer() {
    Stop();
}

std::size_t HttpServer::OpenConnections() const {
    return impl_->OpenConnections();
}

int HttpServer::Bind(const std::string& host, int port) {
    Impl& impl = *impl_;
    const HttpOptions& options = impl.options;
    if (!options.tlsCertificateFile.empty() || !options.tlsKeyFile.empty()) {
        if (options.tlsCertificateFile.empty() || options.tlsKeyFile.empty()) {
            throw std::runtime_error("TLS needs both a certificate and a key file");
        }
        impl.tls.emplace(asio::ssl::context::tls_server);
        impl.tls->set_options(asio::ssl::context::default_workarounds |
                              asio::ssl::context::no_sslv2 | asio::ssl::context::no_sslv3 |
                              asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1 |
                              asio::ssl::context::single_dh_use);
        boost::system::error_code ec;
        impl.tls->use_certificate_chain_file(options.tlsCertificateFile, ec);
        if (ec) {
            throw std::runtime_error("cannot read the TLS certificate " +
                                     options.tlsCertificateFile + ": " + ec.message());
        }
        impl.tls->use_private_key_file(options.tlsKeyFile, asio::ssl::context::pem, ec);
        if (ec) {
            throw std::runtime_error("cannot read the TLS key " + options.tlsKeyFile + ": " +
                                     ec.message());
        }
    }
    boost::system::error_code ec;
    const auto address = asio::ip::make_address(host == "localhost" ? "127.0.0.1" : host, ec);
    if (ec) throw std::runtime_error("cannot listen on " + host + ": not an IP address");
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    const std::string where = host + ":" + std::to_string(port);
    impl.acceptor.open(endpoint.protocol(), ec);
    if (!ec) impl.acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) impl.acceptor.bind(endpoint, ec);
    if (!ec) impl.acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        boost::system::error_code ignored;
        impl.acceptor.close(ignored);
        throw std::runtime_error("cannot listen on " + where +
                                 " (in use, or not an address of this machine): " + ec.message());
    }
    impl.bound = true;
    return impl.acceptor.local_endpoint().port();
}

void HttpServer::Run() {
    Impl& impl = *impl_;
    if (!impl.bound || impl.stopRequested) return;
    impl.keepRunning.push_back(asio::make_work_guard(impl.io));
    for (const auto& loop : impl.moreLoops)
        impl.keepRunning.push_back(asio::make_work_guard(*loop));
    asio::dispatch(impl.serverStrand, [&impl] { impl.StartAccept(); });
    std::vector<std::thread> more;
    for (std::size_t i = 0; i < impl.moreLoops.size(); ++i) {
        more.emplace_back([&impl, i] {
            NameThisThread("tg-http-" + std::to_string(i + 1));
            impl.moreLoops[i]->run();
        });
    }
    impl.io.run();
    for (std::thread& thread : more) thread.join();
    // Requests still on a worker finish before Run returns; their answers go nowhere.
    {
        std::lock_guard lock(impl.answersMutex);
        impl.loopEnded = true;
    }
    impl.workers.join();
    std::unique_lock lock(impl.answersMutex);
    impl.allAnswered.wait(lock, [&impl] { return impl.answersPending == 0; });
}

void HttpServer::Stop() {
    Impl& impl = *impl_;
    if (impl.stopRequested.exchange(true)) return;
    // Posted work waits for the loop: a stop before Run is seen by Run's own check.
    asio::post(impl.serverStrand, [&impl] { impl.BeginStop(); });
}

}  // namespace backend
