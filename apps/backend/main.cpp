// tollgrove-backend: the back-end service on an HTTP address, over SQLite or PostgreSQL; and
// `tollgrove-backend backup`, a safe copy of a live SQLite database.
#include <malloc.h>
#include <pthread.h>

#include <cctype>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#include "apps/common/Flags.h"
#include "backend/Clock.h"
#include "backend/Database.h"
#include "backend/HttpServer.h"
#include "backend/Metrics.h"
#include "backend/Service.h"
#include "backend/SqliteBackup.h"

namespace {

// Starts the back-end server, or copies a live SQLite database when the first argument is
// `backup`. The server's settings sit in one table of setters that write into main's local
// variables; the configuration file, the environment and the command line run the same setters in
// that order, so the last writer wins. main then blocks the stop signals, opens the database,
// builds the service on it and the HTTP server on the service, and serves until a signal or a
// failure makes Run return. A bad line in the configuration file exits with 2.
bool SplitHostPort(const std::string& text, std::string& host, int& port) {
    // The last colon splits, so an IPv6 host may hold colons of its own: "[::1]:8470" gives the
    // host "[::1]" and the port 8470, and the brackets then come off to leave "::1".
    const std::size_t colon = text.rfind(':');
    // An empty host is refused as well as a missing colon: ":8470" does not stand for every
    // interface.
    if (colon == std::string::npos || colon == 0) return false;
    host = text.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    // Port 0 passes on purpose; main prints the port that Bind returns, not the one asked for.
    return apps::Flags::ToInt(text.substr(colon + 1), port) && port >= 0 && port <= 65535;
}

// Zero is refused too: this is for counts that need at least one, such as threads and connections.
bool Positive(const std::string& v, int& out) {
    return apps::Flags::ToInt(v, out) && out > 0;
}
// For settings where 0 has a meaning of its own, such as events-kept, where it keeps all.
bool NotNegative(const std::string& v, int& out) {
    return apps::Flags::ToInt(v, out) && out >= 0;
}
// Takes seconds with a fraction and cuts them to whole milliseconds: "2.5" gives 2500. A refused
// value leaves `out` as it was.
bool Milliseconds(const std::string& v, std::chrono::milliseconds& out) {
    double seconds = 0;
    if (!apps::Flags::ToDouble(v, seconds) || seconds <= 0) return false;
    out = std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0));
    return true;
}

// Every setting is a flag (--name VALUE), an environment variable (TOLLGROVE_BACKEND_NAME, in
// upper case with '_' for '-') and a line of the configuration file (name = value). A flag
// beats the environment, which beats the file, which beats the default.
struct Setting {
    // The name is bare, as "io-threads": main puts "--" before it for the flag, EnvironmentName
    // makes TOLLGROVE_BACKEND_IO_THREADS of it, and the file uses it as it stands.
    std::string name, valueName, help;
    // Checks and stores in one step; false refuses the value. It can run once for each source that
    // names the setting, so it must replace what an earlier call stored, not add to it.
    std::function<bool(const std::string&)> set;
};

std::string EnvironmentName(const std::string& name) {
    std::string env = "TOLLGROVE_BACKEND_";
    for (char c : name) env += c == '-' ? '_' : static_cast<char>(std::toupper(c));
    return env;
}

std::string Trim(const std::string& text) {
    // '\r' is in the set so that a file with Windows line ends reads the same.
    const std::size_t first = text.find_first_not_of(" \t\r");
    // Blank text has to leave here: `first` would be npos below, and the length is reckoned from
    // it. For " a b " first is 1 and the last is 3, so 3 characters are kept.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The file's settings; a line it cannot take names the file and the line and exits 2.
void ReadConfigFile(const std::string& path, const std::vector<Setting>& settings) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << "tollgrove-backend: cannot read the configuration file " << path << "\n";
        std::exit(2);
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Everything from the first '#' is dropped, so a value cannot hold one. Without a '#' find
        // gives npos and substr keeps the whole line.
        const std::string text = Trim(line.substr(0, line.find('#')));
        // continue still runs ++number, so blank and comment lines are counted and an error names
        // the line an editor shows.
        if (text.empty()) continue;
        // Only the first '=' splits, so "db = x?a=b" gives the value "x?a=b". Without any, the
        // whole text becomes the name.
        const std::size_t equals = text.find('=');
        const std::string name = Trim(text.substr(0, equals));
        const std::string value = equals == std::string::npos ? "" : Trim(text.substr(equals + 1));
        const Setting* found = nullptr;
        for (const Setting& setting : settings) {
            if (setting.name == name) found = &setting;
        }
        const std::string where = path + ":" + std::to_string(number) + ": ";
        // `config` is a flag only, so one file cannot pull in another.
        if (found == nullptr || name == "config") {
            std::cerr << "tollgrove-backend: " << where << "unknown setting '" << name << "'\n";
            std::exit(2);
        }
        // A line without '=' is refused before its setter runs. "db =" does reach the setter, with
        // an empty value, and is refused there.
        if (equals == std::string::npos || !found->set(value)) {
            std::cerr << "tollgrove-backend: " << where << "bad value for " << name << ": '"
                      << value << "'\n";
            std::exit(2);
        }
    }
}

int Backup(int argc, char** argv) {
    std::string databaseUrl, destination;
    apps::Flags flags("tollgrove-backend backup",
                      "Copies a live SQLite database of the back end safely (the service may go "
                      "on running).");
    flags.Value("--db", "sqlite:FILE", "the database to copy", [&](const std::string& v) {
        databaseUrl = v;
        // "sqlite:" is 7 characters, so a longer text has a file name after it; substr(7) below
        // cuts off the same prefix.
        return v.rfind("sqlite:", 0) == 0 && v.size() > 7;
    });
    flags.Value("--to", "FILE", "where the copy goes (replaced whole when done)",
                [&](const std::string& v) {
                    destination = v;
                    return !v.empty();
                });
    // Shifted by one so that "backup" stands where the program's name would and is not taken for a
    // stray argument.
    const std::vector<std::string> positional = flags.Parse(argc - 1, argv + 1);
    if (!positional.empty()) flags.Fail("unexpected argument '" + positional[0] + "'");
    // The setter of a flag that was left out never ran, so an empty string here means the flag is
    // missing.
    if (databaseUrl.empty() || destination.empty())
        flags.Fail("needs --db sqlite:FILE and --to FILE");
    try {
        backend::BackupSqliteDatabase(databaseUrl.substr(7), destination);
    } catch (const std::exception& e) {
        std::cerr << "tollgrove-backend backup: " << e.what() << std::endl;
        return 1;
    }
    std::cout << "tollgrove-backend backup: " << destination << " written" << std::endl;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Has to come before the server's own flags: the subcommand has a different set, and the
    // server refuses positional words.
    if (argc >= 2 && std::string(argv[1]) == "backup") return Backup(argc, argv);

    std::string host = "127.0.0.1";
    int port = 8470;
    std::string databaseUrl = "sqlite:tollgrove-backend.db";
    int poolSize = 8;
    double sessionHours = 24 * 7;
    bool cheapPasswords = false;
    bool sqliteFullSync = true;
    bool metricsOn = true;
    std::string postgresSchema, accessLogPath;
    backend::HttpOptions http;
    backend::ServiceConfig config;

    // The setters hold references to the locals above, so those must be declared first and stay
    // alive as long as the table is used.
    const std::vector<Setting> settings = {
        {"listen", "HOST:PORT", "address to serve (default 127.0.0.1:8470; port 0: any)",
         [&](const std::string& v) { return SplitHostPort(v, host, port); }},
        {"db", "URL", "sqlite:FILE (default sqlite:tollgrove-backend.db) or postgresql://...",
         [&](const std::string& v) {
             databaseUrl = v;
             return !v.empty();
         }},
        {"threads", "N", "worker threads: requests run at once (default 32)",
         [&](const std::string& v) { return Positive(v, http.workers); }},
        {"io-threads", "N",
         "threads that read and write connections (default: half the cores, 1 to 4)",
         [&](const std::string& v) { return Positive(v, http.ioThreads); }},
        {"max-connections", "N", "open connections served at most; more get 503 (default 10000)",
         [&](const std::string& v) {
             int n = 0;
             // Read into a separate int because maxConnections is a size_t; a refused value leaves
             // the earlier limit in place.
             if (!Positive(v, n)) return false;
             http.maxConnections = static_cast<std::size_t>(n);
             return true;
         }},
        {"header-timeout", "SECONDS", "a request's header must arrive within this (default 10)",
         [&](const std::string& v) { return Milliseconds(v, http.headerTimeout); }},
        {"body-timeout", "SECONDS", "its body within this after (default 10)",
         [&](const std::string& v) { return Milliseconds(v, http.bodyTimeout); }},
        {"idle-timeout", "SECONDS", "a kept-alive connection waits this long (default 60)",
         [&](const std::string& v) { return Milliseconds(v, http.idleTimeout); }},
        {"trusted-proxy", "ADDRESS[,ADDRESS]",
         "peers whose X-Forwarded-For names the client (default: none)",
         [&](const std::string& v) {
             // A later source replaces the whole list: proxies from the file are dropped when the
             // environment or a flag names others.
             http.trustedProxies.clear();
             std::size_t start = 0;
             while (start <= v.size()) {
                 // When no comma is left, the end of the text stands in for it, and start then
                 // becomes size + 1, which ends the loop. "a, b" gives "a" and "b"; "a,,b" gives
                 // the same two, since empty pieces are skipped.
                 const std::size_t comma = std::min(v.find(',', start), v.size());
                 const std::string one = Trim(v.substr(start, comma - start));
                 if (!one.empty()) http.trustedProxies.push_back(one);
                 start = comma + 1;
             }
             return true;
         }},
        {"tls-cert", "FILE", "PEM certificate chain: serve HTTPS (with --tls-key)",
         [&](const std::string& v) {
             http.tlsCertificateFile = v;
             return !v.empty();
         }},
        {"tls-key", "FILE", "PEM private key of the certificate",
         [&](const std::string& v) {
             http.tlsKeyFile = v;
             return !v.empty();
         }},
        {"access-log", "FILE|-", "one line per request to FILE, or - for standard output",
         [&](const std::string& v) {
             accessLogPath = v;
             return !v.empty();
         }},
        {"metrics", "on|off", "serve GET /metrics (default on)",
         [&](const std::string& v) {
             metricsOn = v == "on";
             return v == "on" || v == "off";
         }},
        {"pool", "N", "database connections (default 8)",
         [&](const std::string& v) { return Positive(v, poolSize); }},
        {"hash-threads", "N", "password hashes at once (default 4; 12 MiB each)",
         [&](const std::string& v) { return Positive(v, config.maxParallelHashes); }},
        {"hash-queue", "N", "password checks that may wait before logins get 503 (default 64)",
         [&](const std::string& v) { return NotNegative(v, config.hashQueue); }},
        {"session-hours", "H", "session lifetime in hours (default 168)",
         [&](const std::string& v) {
             return apps::Flags::ToDouble(v, sessionHours) && sessionHours > 0;
         }},
        {"device-logins-per-minute", "N",
         "device logins one address may make a minute, then 5 minutes' wait (default 120; 0: off)",
         [&](const std::string& v) { return NotNegative(v, config.deviceLoginLimit.maxFailures); }},
        {"history-kept", "N", "versions of each statistic kept per player (default 100; 0: all)",
         [&](const std::string& v) { return NotNegative(v, config.statisticHistoryKept); }},
        {"events-kept", "N", "events kept per player (default 100; 0: all)",
         [&](const std::string& v) { return NotNegative(v, config.eventsKept); }},
        {"sqlite-sync", "MODE",
         "full: fsync each commit (default); normal: safe from crashes, not power loss",
         [&](const std::string& v) {
             sqliteFullSync = v == "full";
             return v == "full" || v == "normal";
         }},
        {"pg-schema", "NAME", "PostgreSQL schema to create and use (default: public)",
         [&](const std::string& v) {
             postgresSchema = v;
             return !v.empty();
         }},
    };

    apps::Flags flags("tollgrove-backend",
                      "The Tollgrove back end: accounts, cloud game data and statistics over "
                      "HTTP + JSON. Every setting is also TOLLGROVE_BACKEND_NAME in the "
                      "environment and 'name = value' in the --config file.\n"
                      "  tollgrove-backend backup --db sqlite:FILE --to FILE   copies a live "
                      "database");
    // Registered so that Parse knows the flag, but the setter only checks the value: the file has
    // been read by the time Parse runs.
    flags.Value("--config", "FILE", "read settings from FILE first", [](const std::string& v) {
        return !v.empty();  // read before the other flags, below
    });
    for (const Setting& setting : settings) {
        flags.Value("--" + setting.name, setting.valueName, setting.help, setting.set);
    }
    // Not in the settings table, so neither the file nor the environment can turn it on.
    flags.Switch("--cheap-passwords", "hash passwords at libsodium's minimum cost (tests only)",
                 &cheapPasswords);

    // The file, then the environment; the flags then overwrite both.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Both spellings are looked for, "--config FILE" and "--config=FILE". With several files
        // the later one wins setting by setting. A "--config" with nothing after it is left for
        // Parse to deal with.
        if (arg == "--config" && i + 1 < argc) ReadConfigFile(argv[i + 1], settings);
        if (arg.rfind("--config=", 0) == 0) ReadConfigFile(arg.substr(9), settings);
    }
    for (const Setting& setting : settings) {
        const std::string env = EnvironmentName(setting.name);
        // A null pointer means the variable is unset. One that is set but empty still goes to its
        // setter, which may refuse it, as `db` does.
        if (const char* value = std::getenv(env.c_str()); value != nullptr) {
            if (!setting.set(value)) flags.Fail("bad value in " + env + ": '" + value + "'");
        }
    }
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
    // Must run before any thread is started, since a new thread inherits the mask of the one that
    // makes it. A thread with these signals unblocked could be the one to receive SIGINT, and its
    // default action ends the process without a Stop.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // The log function below keeps a pointer to this stream and a reference to the mutex, so both
    // are declared outside the try block and outlive the server in it.
    std::ofstream accessLogFile;
    std::mutex accessLogMutex;
    if (!accessLogPath.empty()) {
        std::ostream* out = &std::cout;
        if (accessLogPath != "-") {
            // Opened to append, so a restart keeps the lines already in the file.
            accessLogFile.open(accessLogPath, std::ios::app);
            if (!accessLogFile) {
                std::cerr << "tollgrove-backend: cannot open the access log " << accessLogPath
                          << std::endl;
                return 1;
            }
            out = &accessLogFile;
        }
        // `out` is captured by value because the variable ends with this block; the stream it
        // points to does not.
        http.accessLog = [out, &accessLogMutex](const std::string& line) {
            // Keeps a line and its newline together when several threads log at once.
            std::lock_guard lock(accessLogMutex);
            *out << line << '\n';
            // Each line is flushed, so it can be read in the file at once and is not held in a
            // buffer until the service stops.
            out->flush();
        };
    }

    // Locals are destroyed in reverse order, so the clock and the metrics outlive the service
    // declared after them.
    backend::SystemClock clock;
    backend::Metrics metrics;
    // Declared outside the try block so that the service outlives the server, which is built on it
    // inside.
    std::unique_ptr<backend::Service> service;
    try {
        backend::DatabaseOptions options;
        options.poolSize = poolSize;
        options.sqliteFullSync = sqliteFullSync;
        options.postgresSchema = postgresSchema;
        auto database = backend::OpenDatabase(databaseUrl, options);
        // Taken now because the database is moved into the service below and `database` is null
        // afterwards.
        const std::string where = database->Describe();
        if (cheapPasswords) config.passwordCost = backend::PasswordCost::Minimum();
        // The default of 168 hours gives 168 * 3600 * 1000 = 604,800,000 ms. A fraction of an hour
        // works too: 0.5 gives 1,800,000.
        config.sessionLifetimeMs = static_cast<std::int64_t>(sessionHours * 3600.0 * 1000.0);
        service = std::make_unique<backend::Service>(std::move(database), clock, config);

        // Has to be set before the server is built from `http`; left alone when metrics are off.
        if (metricsOn) http.metrics = &metrics;
        const bool tls = !http.tlsCertificateFile.empty();
        backend::HttpServer server(*service, http);
        const int bound = server.Bind(host, port);
        // sigwait takes a signal that is pending for the process or for this thread, which is why
        // the mask above must already block both.
        std::thread stopper([&] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            server.Stop();
        });
        std::cout << "tollgrove-backend: listening on " << host << ":" << bound << " (" << where
                  << (tls ? ", TLS" : "") << ")" << std::endl;
        server.Run();
        // Run also returns when serving fails; the stopper is then still waiting for a signal.
        pthread_kill(stopper.native_handle(), SIGTERM);
        // The thread refers to `server`, so it must end before this block does. On either way out
        // it calls Stop before it ends; when Run came back by itself, that Stop comes after Run
        // has returned.
        stopper.join();
        std::cout << "tollgrove-backend: stopped" << std::endl;
    } catch (const std::exception& e) {
        std::cerr << "tollgrove-backend: " << e.what() << std::endl;
        return 1;
    }
    return 0;
}
