// tollgrove-backend: the back-end service on an HTTP address, over SQLite or PostgreSQL.
#include <malloc.h>
#include <pthread.h>

#include <csignal>
#include <iostream>
#include <string>
#include <thread>

#include "apps/common/Flags.h"
#include "backend/Clock.h"
#include "backend/Database.h"
#include "backend/HttpServer.h"
#include "backend/Service.h"

namespace {

// Cuts at the last colon, so a bracketed IPv6 address keeps its inner ones: "[::1]:8470" gives
// host "::1" and port 8470. Text with no colon or nothing before it is refused, and so is a port
// outside 0 to 65535. Host and port are written before the port has been checked, so a caller may
// use them only after a true result.
bool SplitHostPort(const std::string& text, std::string& host, int& port) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    host = text.substr(0, colon);
    // A bare "[]" keeps its brackets, since stripping them would leave an empty host.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    return apps::Flags::ToInt(text.substr(colon + 1), port) && port >= 0 && port <= 65535;
}

}  // namespace

int main(int argc, char** argv) {
    std::string host = "127.0.0.1";
    int port = 8470;
    std::string databaseUrl = "sqlite:tollgrove-backend.db";
    int threads = 32;
    int poolSize = 8;
    double sessionHours = 24 * 7;
    bool cheapPasswords = false;
    bool sqliteFullSync = true;
    std::string postgresSchema;

    // The setters below write to the locals above by reference and return whether the value is
    // acceptable; Parse turns a false into an error and exit status 2.
    apps::Flags flags("tollgrove-backend",
                      "The Tollgrove back end: accounts, cloud game data and statistics over "
                      "HTTP + JSON.");
    flags.Value("--listen", "HOST:PORT", "address to serve (default 127.0.0.1:8470; port 0: any)",
                [&](const std::string& v) { return SplitHostPort(v, host, port); });
    flags.Value("--db", "URL",
                "sqlite:FILE (default sqlite:tollgrove-backend.db) or postgresql://...",
                [&](const std::string& v) {
                    databaseUrl = v;
                    return !v.empty();
                });
    flags.Value(
        "--threads", "N", "HTTP requests served at once (default 32)",
        [&](const std::string& v) { return apps::Flags::ToInt(v, threads) && threads > 0; });
    flags.Value("--pool", "N", "database connections (default 8)", [&](const std::string& v) {
        return apps::Flags::ToInt(v, poolSize) && poolSize > 0;
    });
    flags.Value("--session-hours", "H", "session lifetime in hours (default 168)",
                [&](const std::string& v) {
                    return apps::Flags::ToDouble(v, sessionHours) && sessionHours > 0;
                });
    flags.Value("--sqlite-sync", "MODE",
                "full: fsync each commit (default); normal: safe from crashes, not power loss",
                [&](const std::string& v) {
                    sqliteFullSync = v == "full";
                    return v == "full" || v == "normal";
                });
    flags.Value("--pg-schema", "NAME", "PostgreSQL schema to create and use (default: public)",
                [&](const std::string& v) {
                    postgresSchema = v;
                    return !v.empty();
                });
    flags.Switch("--cheap-passwords", "hash passwords at libsodium's minimum cost (tests only)",
                 &cheapPasswords);
    const std::vector<std::string> positional = flags.Parse(argc, argv);
    if (!positional.empty()) flags.Fail("unexpected argument '" + positional[0] + "' (see --help)");

    // SQLite frees a little memory after every statement; on worker threads glibc would hand it
    // back to the kernel each time (madvise and TLB flushes on every core), which costs more
    // than the statement. Keeping a few MiB per arena stops that churn.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);

    // Signals are taken by one thread with sigwait, so no handler runs inside a worker.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // New threads inherit this mask, so the signals must be blocked before the service and the
    // server can start any. A signal that arrives early then stays pending until sigwait collects
    // it.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // Clock, service and server are declared in this order so that they are destroyed in reverse,
    // each after the one that was built on it.
    backend::SystemClock clock;
    std::unique_ptr<backend::Service> service;
    try {
        backend::DatabaseOptions options;
        options.poolSize = poolSize;
        options.sqliteFullSync = sqliteFullSync;
        options.postgresSchema = postgresSchema;
        auto database = backend::OpenDatabase(databaseUrl, options);
        // Taken now because the database is moved into the service below, while the text is needed
        // for the start-up message.
        const std::string where = database->Describe();
        backend::ServiceConfig config;
        if (cheapPasswords) config.passwordCost = backend::PasswordCost::Minimum();
        // The product is formed in double and cast last, so fractions of an hour count: 0.5 gives
        // 1,800,000 ms. The default 168 hours gives 604,800,000. About 25 days would already
        // overflow 32 bits.
        config.sessionLifetimeMs = static_cast<std::int64_t>(sessionHours * 3600.0 * 1000.0);
        service = std::make_unique<backend::Service>(std::move(database), clock, config);

        backend::HttpServer server(*service, threads);
        // Port 0 asks for any free port, so the message prints the number returned here. Binding
        // also comes before the stopper exists: an exception at this point reaches the catch,
        // whereas unwinding past a joinable std::thread ends in std::terminate.
        const int bound = server.Bind(host, port);
        // Waits beside Run, which holds the main thread. A signal wakes sigwait, and Stop then
        // makes Run return.
        std::thread stopper([&] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            server.Stop();
        });
        std::cout << "tollgrove-backend: listening on " << host << ":" << bound << " (" << where
                  << ")" << std::endl;
        server.Run();
        // Run also returns when serving fails; the stopper is then still waiting for a signal.
        pthread_kill(stopper.native_handle(), SIGTERM);
        // The join has to happen before the thread object and the server it refers to go out of
        // scope.
        stopper.join();
        std::cout << "tollgrove-backend: stopped" << std::endl;
    } catch (const std::exception& e) {
        // Start-up failures that throw, such as a database that cannot be opened, end with status
        // 1; bad flags have already exited with 2.
        std::cerr << "tollgrove-backend: " << e.what() << std::endl;
        return 1;
    }
    return 0;
}
