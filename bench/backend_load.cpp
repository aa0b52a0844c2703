// backend_load: N concurrent clients log in by device, upload and read back, against a back end
// on this machine; reports requests/s and p50/p95/p99 latency per operation.
#include <httplib.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <latch>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "apps/common/Flags.h"
#include "backend/Clock.h"
#include "backend/Database.h"
#include "backend/HttpServer.h"
#include "backend/Service.h"

namespace {

using Clock = std::chrono::steady_clock;

// Load goes only to this machine: a loopback address or a name for it.
bool IsLoopback(const std::string& host) {
    return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

// A well-formed game-data string of a player some way into the game.
std::string GameData(long coins, long seconds) {
    std::string text = std::to_string(coins);
    text.append("x0x").append(std::to_string(coins)).append("x0x0x0x0x");
    // With coins 5 and seconds 15 the text up to here reads 5x0x5x0x0x0x0x15x110x.
    text.append(std::to_string(seconds)).append("x110x");
    text.append("1").append(20, '0').append("x");
    // Lists 0 to 3 hold ten '1's and the other 17 hold twenty. Only the numbers at the front vary,
    // so uploads stay nearly the same size from round to round.
    for (int list = 0; list < 21; ++list) text.append(list < 4 ? 10 : 20, '1').append("x");
    for (int list = 0; list < 20; ++list) text.append("1100v3v7v0v0x");
    text.append("1x").append(20, '1').append("x");
    return text.append("TGusernameTGnoneTGusernameTG2").append(19, '1');
}

// Results of one operation for one client. Failed requests are only counted; their times are not
// kept.
struct Samples {
    std::vector<double> latenciesMs;
    long errors = 0;
};

// The values index both kNames and each client's sample array, and kOperations is their size, so a
// new operation goes before it and needs a name in the same place.
enum Operation { kLogin, kUpload, kRead, kOperations };
const char* kNames[kOperations] = {"device-login", "upload", "read-back"};

// Needs its input in ascending order, which row() sees to. The index is truncated and then capped
// at the last element: for 10 samples p50 takes index 5, the sixth smallest, and p99 takes index
// 9. No samples give 0.
double Percentile(std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    const std::size_t index =
        std::min(sorted.size() - 1, static_cast<std::size_t>(p / 100.0 * sorted.size()));
    return sorted[index];
}

// Sums user and system time over all threads of this process, so with --db the service's own work
// is counted together with that of the clients.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    std::string connect;
    std::string databaseUrl;
    int clients = 8;
    int rounds = 500;
    double maxSeconds = 60;
    bool fullSync = true;

    apps::Flags flags("backend_load",
                      "Load for tollgrove-backend on this machine: device login, then rounds of "
                      "upload + read back per client.");
    flags.Value("--connect", "HOST:PORT", "a running service on a loopback address",
                [&](const std::string& v) {
                    connect = v;
                    return v.find(':') != std::string::npos;
                });
    flags.Value("--db", "URL",
                "start the service here on 127.0.0.1 over sqlite:FILE or postgresql://...",
                [&](const std::string& v) {
                    databaseUrl = v;
                    return !v.empty();
                });
    flags.Value("--clients", "N", "concurrent clients (default 8)", [&](const std::string& v) {
        return apps::Flags::ToInt(v, clients) && clients > 0 && clients <= 256;
    });
    flags.Value("--rounds", "N", "upload + read-back rounds per client (default 500)",
                [&](const std::string& v) { return apps::Flags::ToInt(v, rounds) && rounds > 0; });
    flags.Value("--max-seconds", "S", "stop after this long whatever is left (default 60)",
                [&](const std::string& v) {
                    return apps::Flags::ToDouble(v, maxSeconds) && maxSeconds > 0;
                });
    flags.Value("--sqlite-sync", "MODE", "with --db sqlite: full (default) or normal",
                [&](const std::string& v) {
                    fullSync = v == "full";
                    return v == "full" || v == "normal";
                });
    const auto positional = flags.Parse(argc, argv);
    // As tollgrove-backend does, so that an in-process service is measured as it runs there.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    if (!positional.empty()) flags.Fail("unexpected argument '" + positional[0] + "'");
    // The two sides are equal when both options are given or neither is, so this one test covers
    // both mistakes.
    if (connect.empty() == databaseUrl.empty()) flags.Fail("give one of --connect or --db");

    std::string host = "127.0.0.1";
    int port = 0;
    // Locals are destroyed in reverse order, so the server goes before the service it was given,
    // and the service before its clock. Keep these declarations in this order.
    backend::SystemClock systemClock;
    std::unique_ptr<backend::Service> service;
    std::unique_ptr<backend::HttpServer> server;
    std::thread serverThread;
    std::string target;
    try {
        if (!databaseUrl.empty()) {
            backend::DatabaseOptions options;
            // Allows a connection for each client but never fewer than 4: 2 clients get a pool of
            // 4, 32 clients a pool of 32.
            options.poolSize = std::max(4, clients);
            options.sqliteFullSync = fullSync;
            auto database = backend::OpenDatabase(databaseUrl, options);
            // Describe() has to be called before the database is moved into the service below.
            target = database->Describe() + ", in-process";
            service = std::make_unique<backend::Service>(std::move(database), systemClock);
            server = std::make_unique<backend::HttpServer>(*service, clients + 2);
            // The clients connect to the port that Bind returns, so it must be stored before they
            // start.
            port = server->Bind(host, 0);
            // Started last in this branch: if an earlier step throws, the handler returns with no
            // running thread, whereas destroying a joinable std::thread would end the program.
            serverThread = std::thread([&] { server->Run(); });
        } else {
            // Splits at the last colon because an IPv6 host has colons of its own: ::1:8080 gives
            // host ::1 and port 8080.
            const std::size_t colon = connect.rfind(':');
            host = connect.substr(0, colon);
            if (!IsLoopback(host)) flags.Fail("--connect must name a loopback address");
            if (!apps::Flags::ToInt(connect.substr(colon + 1), port) || port <= 0) {
                flags.Fail("bad port in --connect " + connect);
            }
            target = "a running service";
        }
    } catch (const std::exception& e) {
        std::cerr << "backend_load: " << e.what() << "\n";
        return 1;
    }

    // Sized before the threads start and never resized while they run, so each client can keep a
    // reference to its own slot and write there without a lock.
    std::vector<std::array<Samples, kOperations>> perClient(static_cast<std::size_t>(clients));
    // Converted to whole milliseconds so that fractions of a second count: 0.5 becomes 500 ms.
    const auto deadline =
        Clock::now() + std::chrono::milliseconds(static_cast<long>(maxSeconds * 1000));
    // The count must equal the number of threads started below; with fewer arrivals they would all
    // wait forever.
    std::latch ready(clients);
    const double cpuBefore = CpuSeconds();
    // Taken before the threads exist, so the wall time, and with it each requests/s figure,
    // includes thread start and the logins.
    const auto started = Clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            auto& samples = perClient[static_cast<std::size_t>(c)];
            // Each thread has its own client and keeps its connection open, so later requests need
            // not pay for a new connection while the server holds it open.
            httplib::Client client(host, port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            client.set_read_timeout(10, 0);
            // Runs one request and files its time under the given operation. Anything but a 200,
            // including no response at all, counts as an error and leaves no latency, so quick
            // failures can't flatter the percentiles.
            const auto timed = [&](Operation op, auto&& send) -> httplib::Result {
                const auto begin = Clock::now();
                httplib::Result result = send();
                const double ms =
                    std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
                if (!result || result->status != 200) {
                    ++samples[op].errors;
                } else {
                    samples[op].latenciesMs.push_back(ms);
                }
                return result;
            };
            // Holds every client back until all have been set up, so that they begin their logins
            // together.
            ready.arrive_and_wait();
            // The process id and client number keep the clients apart: client 3 of process 4242 is
            // load-4242-3.
            const std::string device =
                "load-" + std::to_string(::getpid()) + "-" + std::to_string(c);
            auto login = timed(kLogin, [&] {
                return client.Post("/v1/login/device", nlohmann::json{{"deviceId", device}}.dump(),
                                   "application/json");
            });
            // Without a session there is nothing to send the rounds with, so this client ends
            // here. Its failed login is already counted, and its missing rounds show only as lower
            // counts.
            if (!login || login->status != 200) return;
            const auto session = nlohmann::json::parse(login->body);
            const httplib::Headers auth = {
                {"Authorization", "Bearer " + session["sessionToken"].get<std::string>()}};
            const std::string readPath =
                "/v1/players/" + session["playerId"].get<std::string>() + "/data";
            // The deadline is checked between rounds and does not interrupt a request, so a run
            // can last somewhat longer than --max-seconds.
            for (int r = 0; r < rounds && Clock::now() < deadline; ++r) {
                // The object is built outside the timed call, but turning it into text with dump()
                // happens inside and is part of the upload latency.
                const nlohmann::json upload = {{"TG_GameData", GameData(r, r * 3)},
                                               {"Coins_Earned", r},
                                               {"Coins_Spent", 0},
                                               {"Coins_Total", r},
                                               {"Flowers", 1},
                                               {"Free_Coins", 2},
                                               {"Hints_Used", 3},
                                               {"Puzzles_Solved", r},
                                               {"Time_Played", r * 3},
                                               {"Wheel_Spins", 4},
                                               {"Themes_Owned", 1}};
                timed(kUpload, [&] {
                    return client.Post("/v1/functions/UpdatePlayerGameDataAndStats", auth,
                                       upload.dump(), "application/json");
                });
                timed(kRead, [&] { return client.Get(readPath.c_str(), auth); });
            }
        });
    }
    // The samples are unlocked, so they may be read only after every client thread has been
    // joined.
    for (auto& thread : threads) thread.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    // Read before the server is stopped, which keeps shutdown work out of the figure.
    const double cpu = CpuSeconds() - cpuBefore;

    if (server) {
        // The join waits for Run() to return, so Stop() has to come first.
        server->Stop();
        serverThread.join();
    }

    std::printf("backend_load: %d clients x %d rounds against %s:%d (%s)\n", clients, rounds,
                host.c_str(), port, target.c_str());
    std::printf("%-14s %8s %8s %12s %9s %9s %9s\n", "operation", "count", "errors", "requests/s",
                "p50 ms", "p95 ms", "p99 ms");
    long total = 0, errors = 0;
    std::vector<double> all;
    // Sorts the caller's vector in place, as Percentile needs. The rate divides successful
    // requests by the wall time of the whole run, not by time spent in that operation: 4000
    // uploads in a 10 s run print as 400.0, and the operations' rates add up to that of the "all"
    // row.
    const auto row = [&](const char* name, std::vector<double>& latencies, long failed) {
        std::sort(latencies.begin(), latencies.end());
        std::printf("%-14s %8zu %8ld %12.1f %9.3f %9.3f %9.3f\n", name, latencies.size(), failed,
                    static_cast<double>(latencies.size()) / seconds, Percentile(latencies, 50),
                    Percentile(latencies, 95), Percentile(latencies, 99));
    };
    for (int op = 0; op < kOperations; ++op) {
        std::vector<double> latencies;
        long failed = 0;
        for (auto& samples : perClient) {
            latencies.insert(latencies.end(), samples[op].latenciesMs.begin(),
                             samples[op].latenciesMs.end());
            failed += samples[op].errors;
        }
        // Percentiles can't be combined from those of the separate operations, so the raw
        // latencies are gathered for the last row.
        all.insert(all.end(), latencies.begin(), latencies.end());
        total += static_cast<long>(latencies.size());
        errors += failed;
        row(kNames[op], latencies, failed);
    }
    row("all", all, errors);
    std::printf("%.2f s wall; this process used %.2f CPU-s (%s): %.0f requests per CPU-second\n",
                seconds, cpu, server ? "service and clients" : "clients only",
                cpu > 0 ? static_cast<double>(total) / cpu : 0.0);
    // A single failed request makes the exit status 1, so a script can tell a clean run from one
    // with errors.
    return errors == 0 ? 0 : 1;
}
