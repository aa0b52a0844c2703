// The HTTP client: one libcurl multi handle driven by a worker thread.
#include "engine/net/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <deque>
#include <mutex>
#include <thread>

namespace engine {
namespace {

// Runs HTTP requests through libcurl, either on a worker thread or on the caller's own. Send wraps
// a request in a Transfer and hands it to the Worker, whose loop prepares it, drives it through
// the multi handle and posts the result to the main-thread queue. SendBlocking uses the same
// Prepare and Finish steps around a plain curl_easy_perform. Each Transfer must stay at one
// address while libcurl runs it, since the handle holds pointers into it. Both paths go through
// the one-time global initialisation here before they create a handle.
void EnsureCurlInitialised() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Lower(std::string text) {
    // The lambda takes unsigned char because tolower is undefined for negative char values, which
    // bytes above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Trim(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return std::string(text);
}

// One request with everything libcurl points into while it runs.
struct Transfer {
    // Must not change while the transfer runs: libcurl reads the body straight from this string.
    HttpRequest request;
    std::function<void(const HttpResponse&)> onDone;
    HttpResponse response;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // Set by OnBody so that Finish can tell the size limit from other write errors.
    bool tooLarge = false;

    Transfer() = default;
    // A copy would share the handle and free it twice, while libcurl kept pointing at the first
    // object.
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        // The handle goes first because it still refers to the header list.
        if (easy) curl_easy_cleanup(easy);
        if (headerList) curl_slist_free_all(headerList);
    }
};

// Receives the body in pieces, so the limit is checked against what has gathered so far plus the
// new piece, before anything is appended.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer->response.body.size() + bytes > HttpClient::kMaxBodyBytes) {
        transfer->tooLarge = true;
        return 0;  // makes libcurl stop with a write error
    }
    transfer->response.body.append(data, bytes);
    return bytes;
}

// Gets one header line per call and stores it under a lower-case name: "Content-Type: text/html"
// becomes "content-type" with "text/html". It returns the full byte count even for lines it skips,
// because any other value makes libcurl abort the transfer.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    const std::string_view line(data, bytes);
    if (line.starts_with("HTTP/")) {
        // A new status line: an interim (100 Continue) or redirect response is over, and
        // only the headers of the final one are kept.
        transfer->response.headers.clear();
        return bytes;
    }
    const size_t colon = line.find(':');
    // The blank line that ends the headers has no colon and lands here.
    if (colon == std::string_view::npos) return bytes;
    const std::string name = Lower(Trim(line.substr(0, colon)));
    if (name.empty()) return bytes;
    const std::string value = Trim(line.substr(colon + 1));
    auto [it, inserted] = transfer->response.headers.emplace(name, value);
    // Repeated headers are joined in order of arrival, so values "a" and "b" are stored as "a, b".
    if (!inserted) it->second += ", " + value;
    return bytes;
}

// Fills transfer.easy from transfer.request; false with the response's error set.
bool Prepare(Transfer& transfer) {
    EnsureCurlInitialised();
    transfer.easy = curl_easy_init();
    if (!transfer.easy) {
        transfer.response.error = "cannot start an HTTP request (libcurl is out of memory)";
        return false;
    }
    CURL* easy = transfer.easy;
    const HttpRequest& request = transfer.request;
    double timeout = request.timeoutSeconds;
    // Written as a negated comparison so that NaN is caught too, along with zero, negative and
    // infinite values; all of them become 10 seconds.
    if (!(timeout > 0) || !std::isfinite(timeout)) timeout = 10;
    // 2.5 seconds gives 2500. A tiny value such as 0.0001 rounds to 0, which libcurl takes as no
    // time limit, so the minimum is 1.
    const long timeoutMs = std::max(1L, static_cast<long>(std::lround(timeout * 1000)));

    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    // Keeps libcurl from using signals for timeouts, which does not work well with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects have their own scheme list, so a server cannot send the request on to another
    // protocol.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Tollgrove");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);

    for (const auto& [name, value] : request.headers) {
        // A header with a line break would smuggle further headers into the request.
        if (name.find_first_of("\r\n:") != std::string::npos ||
            value.find_first_of("\r\n") != std::string::npos) {
            transfer.response.error = "refused the request header \"" + name +
                                      "\": it holds a line break or a colon in its name";
            return false;
        }
        // libcurl reads "Name:" with nothing after it as an order to remove that header; "Name;"
        // is its form for sending one with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        // On failure the append returns null and leaves the old list alone, so headerList is
        // replaced only on success and the destructor can still free it.
        curl_slist* grown = curl_slist_append(transfer.headerList, line.c_str());
        if (!grown) {
            transfer.response.error = "cannot build the request headers (out of memory)";
            return false;
        }
        transfer.headerList = grown;
    }
    if (transfer.headerList) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headerList);

    const std::string method = request.method.empty() ? "GET" : request.method;
    // The size is given explicitly because the body may contain zero bytes. libcurl does not copy
    // the data, so it must point into transfer.request and not at a temporary.
    const auto sendBody = [&] {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
    };
    if (method == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        sendBody();
    } else {
        // This changes only the method word; setting the post fields is what makes a PUT or PATCH
        // carry a body. A body given with GET or HEAD is not sent.
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
        if (!request.body.empty()) sendBody();
    }
    return true;
}

// Turns libcurl's result into status and error. A 404 still counts as CURLE_OK, so it leaves error
// empty and shows only in status; with no response at all, status is 0.
void Finish(Transfer& transfer, CURLcode code) {
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    transfer.response.status = static_cast<int>(status);
    if (code == CURLE_OK) return;
    // Tested first, since libcurl's own message would report just a failed write.
    if (transfer.tooLarge) {
        transfer.response.error =
            "the response is larger than " + std::to_string(HttpClient::kMaxBodyBytes) + " bytes";
    } else if (transfer.errorBuffer[0] != '\0') {
        transfer.response.error = transfer.errorBuffer;
    } else {
        transfer.response.error = curl_easy_strerror(code);
    }
}

}  // namespace

struct HttpClient::Worker {
    MainThreadQueue& queue;
    CURLM* multi = nullptr;
    std::mutex mutex;  // guards incoming and stop
    std::deque<std::unique_ptr<Transfer>> incoming;
    bool stop = false;
    std::vector<std::unique_ptr<Transfer>> running;  // worker thread only until joined
    std::thread thread;

    explicit Worker(MainThreadQueue& q) : queue(q) {
        EnsureCurlInitialised();
        multi = curl_multi_init();
        thread = std::thread([this] { Run(); });
    }

    ~Worker() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        // Without this the join could wait for the poll in Run to time out, up to a second.
        if (multi) curl_multi_wakeup(multi);
        if (thread.joinable()) thread.join();
        // The thread has ended, so running may be used here. Handles must leave the multi handle
        // before the Transfer destructors clean them up.
        for (auto& transfer : running) curl_multi_remove_handle(multi, transfer->easy);
        // Abandoned callbacks are destroyed here, on the thread that owned the client.
        running.clear();
        incoming.clear();
        if (multi) curl_multi_cleanup(multi);
    }

    void Add(std::unique_ptr<Transfer> transfer) {
        {
            std::lock_guard lock(mutex);
            incoming.push_back(std::move(transfer));
        }
        // Cuts the poll short so that a new request starts right away.
        if (multi) curl_multi_wakeup(multi);
    }

    void Deliver(std::unique_ptr<Transfer> transfer) {
        // The callback and the response travel to the main thread by value; the client
        // may be gone by the time the queue is drained, and then its guard drops the call.
        queue.Post(
            [onDone = std::move(transfer->onDone), response = std::move(transfer->response)] {
                if (onDone) onDone(response);
            });
    }

    // Each round takes new requests, lets libcurl make progress, collects what has finished and
    // then sleeps until there is activity, a wakeup or a timeout.
    void Run() {
        if (!multi) {
            FailAll("cannot start HTTP requests (libcurl is out of memory)");
            return;
        }
        while (true) {
            std::deque<std::unique_ptr<Transfer>> fresh;
            {
                std::lock_guard lock(mutex);
                if (stop) return;
                // Swapping empties the shared queue in one step, so Prepare runs without holding
                // the lock.
                fresh.swap(incoming);
            }
            for (auto& transfer : fresh) {
                if (!Prepare(*transfer) ||
                    curl_multi_add_handle(multi, transfer->easy) != CURLM_OK) {
                    // Prepare leaves its own message; only a failed curl_multi_add_handle gets
                    // here without one.
                    if (transfer->response.error.empty()) {
                        transfer->response.error = "cannot start the HTTP request";
                    }
                    Deliver(std::move(transfer));
                    continue;
                }
                running.push_back(std::move(transfer));
            }
            int stillRunning = 0;
            curl_multi_perform(multi, &stillRunning);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                CURL* easy = message->easy_handle;
                const CURLcode code = message->data.result;
                auto it = std::find_if(running.begin(), running.end(),
                                       [easy](const auto& t) { return t->easy == easy; });
                // Removing the handle invalidates message, which is why easy and code were copied
                // out above. It must also happen before done is destroyed.
                curl_multi_remove_handle(multi, easy);
                if (it == running.end()) continue;
                std::unique_ptr<Transfer> done = std::move(*it);
                running.erase(it);
                Finish(*done, code);
                Deliver(std::move(done));
            }
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }

    // Stands in for the normal loop when there is no multi handle. Nothing can wake it then, so it
    // looks for work every 10 milliseconds and answers each request with the error, until stop is
    // set.
    void FailAll(const std::string& error) {
        while (true) {
            std::unique_ptr<Transfer> transfer;
            {
                std::lock_guard lock(mutex);
                if (stop) return;
                if (!incoming.empty()) {
                    transfer = std::move(incoming.front());
                    incoming.pop_front();
                }
            }
            if (!transfer) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            transfer->response.error = error;
            Deliver(std::move(transfer));
        }
    }
};

HttpClient::HttpClient(MainThreadQueue& queue) : worker_(std::make_unique<Worker>(queue)) {}

HttpClient::~HttpClient() {
    lifetime_.End();
    worker_.reset();
}

void HttpClient::Send(HttpRequest request, std::function<void(const HttpResponse&)> onDone) {
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    if (onDone) transfer->onDone = lifetime_.Guard(std::move(onDone));
    worker_->Add(std::move(transfer));
}

void HttpClient::Get(std::string url, std::function<void(const HttpResponse&)> onDone) {
    HttpRequest request;
    request.url = std::move(url);
    Send(std::move(request), std::move(onDone));
}

// Blocks the calling thread until the transfer ends and uses neither the worker nor the queue.
// Failures come back in the response's error field.
HttpResponse HttpClient::SendBlocking(const HttpRequest& request) {
    Transfer transfer;
    transfer.request = request;
    if (!Prepare(transfer)) return transfer.response;
    const CURLcode code = curl_easy_perform(transfer.easy);
    Finish(transfer, code);
    return std::move(transfer.response);
}

}  // namespace engine
