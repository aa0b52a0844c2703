// backend_load: the players' mix (device login, upload, game-data read, statistics read over 256
// players) against tollgrove-backend on SQLite (durable) and PostgreSQL, at 8 and 64
// connections, side by side in one run: requests/s, requests per second of service CPU, p50/p99.
#include <httplib.h>
#include <malloc.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <latch>
#include <memory>
#include <nlohmann/json.hpp>
#include <pqxx/pqxx>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "apps/common/Flags.h"
#include "backend/Clock.h"
#include "backend/Database.h"
#include "backend/HttpServer.h"
#include "backend/Protocol.h"
#include "backend/Service.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace wire = backend::protocol;

// Every connection draws from this one pool, so two connections can act for the same player at the
// same moment.
constexpr int kPlayers = 256;
// The goal the service is held to on SQLite with every acknowledged write durable.
constexpr double kGoalPerCore = 6000;
// Judged over all four kinds of request together, and only on the SQLite rows.
constexpr double kGoalP99Ms = 10;

// A well-formed game-data string of a player some way into the game.
std::string GameData(long coins, long seconds) {
    // GameData(5, 15) begins "5x0x5x0x0x0x0x15x110x". Only these numbers vary between calls, so
    // uploads differ in length by a few digits at most.
    std::string text = std::to_string(coins);
    text.append("x0x").append(std::to_string(coins)).append("x0x0x0x0x");
    text.append(std::to_string(seconds)).append("x110x");
    text.append("1").append(20, '0').append("x");
    // Lists 0 to 3 get ten digits, the other seventeen get twenty.
    for (int list = 0; list < 21; ++list) text.append(list < 4 ? 10 : 20, '1').append("x");
    for (int list = 0; list < 20; ++list) text.append("1100v3v7v0v0x");
    text.append("1x").append(20, '1').append("x");
    return text.append("TGusernameTGnoneTGusernameTG2").append(19, '1');
}

// The round feeds both the game data and the statistics, so the two agree: round 2 gives 2 coins
// and 6 seconds in each. Round 0 is the upload made before the clock starts.
std::string Upload(long round) {
    return nlohmann::json{{wire::kGameDataKey, GameData(round, round * 3)},
                          {"Coins_Earned", round},
                          {"Coins_Spent", 0},
                          {"Coins_Total", round},
                          {"Flowers", 1},
                          {"Free_Coins", 2},
                          {"Hints_Used", 3},
                          {"Puzzles_Solved", round},
                          {"Time_Played", round * 3},
                          {"Wheel_Spins", 4},
                          {"Themes_Owned", 1}}
        .dump();
}

// Needs its input sorted ascending. The index is rounded down: the 50th percentile of 8 values is
// sorted[4]. The minimum keeps p = 100 on the last element, and an empty list gives 0.
double Percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    const std::size_t index =
        std::min(sorted.size() - 1, static_cast<std::size_t>(p / 100.0 * sorted.size()));
    return sorted[index];
}

// User and system CPU seconds a process or thread has used so far, from its stat file.
double CpuSeconds(const std::string& statFile) {
    std::ifstream stat(statFile);
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The name in the second field may itself hold spaces and brackets, so fields are counted from
    // the last closing bracket. A file that could not be read has none and gives 0.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    // Skips the bracket and the space after it, so the next word read is field 3, the state.
    std::istringstream fields(text.substr(close + 2));
    std::string skip;
    // Eleven words, fields 3 to 13, are dropped; fields 14 and 15 are the user and system times.
    for (int i = 3; i < 14; ++i) fields >> skip;  // state .. cmajflt
    double user = 0, system = 0;
    fields >> user >> system;
    // The kernel counts in clock ticks: at 100 ticks a second, 250 ticks are 2.5 s.
    return (user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

double ProcessCpuSeconds(pid_t pid) {
    return CpuSeconds("/proc/" + std::to_string(pid) + "/stat");
}

// The CPU seconds of the process's thread of that name (0 when it has none): the SQLite writer
// runs every write in turn, so its time per write bounds how many writes a second there can be.
double ThreadCpuSeconds(pid_t pid, const std::string& name) {
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    // With an error code the iterator does not throw when the folder cannot be opened; the loop
    // then has nothing to visit and the result is 0.
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream comm(task.path() / "comm");
        std::string threadName;
        // getline drops the newline that ends comm, which the exact comparison below relies on.
        // Linux keeps at most 15 characters of a thread name, so a longer name would never match.
        std::getline(comm, threadName);
        if (threadName == name) return CpuSeconds((task.path() / "stat").string());
    }
    return 0;
}

// The service in a child process of its own, so its CPU time is measured apart from the
// clients'. Returns the port, or -1.
struct ServiceProcess {
    // Stays -1 when the pipe or the fork fails, which the destructor tests before it sends a
    // signal.
    pid_t pid = -1;
    int port = -1;

    ServiceProcess(const std::string& url, const std::string& schema, int workers,
                   const std::vector<int>& cpus) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        // RunMix makes this object before its client threads and joins them before it ends, so
        // none of them is running at the fork, which would copy only the calling thread.
        pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            // Sent as it stands when the start fails, so the parent reads -1 as the port.
            int bound = -1;
            // Before any thread starts: every thread of the service inherits the set.
            if (!cpus.empty()) {
                cpu_set_t set;
                CPU_ZERO(&set);
                for (int cpu : cpus) CPU_SET(cpu, &set);
                if (::sched_setaffinity(0, sizeof set, &set) != 0) {
                    std::perror("backend_load service: sched_setaffinity");
                    (void)!::write(fds[1], &bound, sizeof bound);
                    ::_exit(1);
                }
            }
            mallopt(M_TRIM_THRESHOLD, 64 << 20);  // as tollgrove-backend does
            try {
                backend::SystemClock clock;
                backend::DatabaseOptions options;
                options.poolSize = workers;
                // The goal is set for durable writes, so turning this off would make the SQLite
                // figures incomparable with it.
                options.sqliteFullSync = true;
                options.postgresSchema = schema;
                backend::ServiceConfig config;
                config.deviceLoginLimit.maxFailures = 0;  // every player comes from 127.0.0.1
                config.log = [](const std::string& line) {
                    std::fprintf(stderr, "service: %s\n", line.c_str());
                };
                backend::Service service(backend::OpenDatabase(url, options), clock, config);
                backend::HttpOptions http;
                http.workers = workers;
                backend::HttpServer server(service, http);
                // Port 0 lets the system pick a free port, so a run cannot collide with another
                // server; the pipe then tells the parent which one it was.
                bound = server.Bind("127.0.0.1", 0);
                (void)!::write(fds[1], &bound, sizeof bound);
                // sigwait needs the signal blocked in the thread that calls it. The stopper
                // inherits the mask set here, so the blocking has to come before that thread is
                // made.
                sigset_t stop;
                sigemptyset(&stop);
                sigaddset(&stop, SIGTERM);
                pthread_sigmask(SIG_BLOCK, &stop, nullptr);
                std::thread stopper([&] {
                    int signal = 0;
                    sigwait(&stop, &signal);
                    server.Stop();
                });
                // Serves until the stopper calls Stop. The child then leaves through _exit, which
                // does not flush output buffers copied from the parent at the fork.
                server.Run();
                stopper.join();
                ::_exit(0);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "backend_load service: %s\n", e.what());
                (void)!::write(fds[1], &bound, sizeof bound);
                ::_exit(1);
            }
        }
        ::close(fds[1]);
        // Waits for the child's answer. The parent closed its own writing end just before, so a
        // child that dies without writing shows up as end of file, a short read, and not as an
        // endless wait.
        if (::read(fds[0], &port, sizeof port) != sizeof port) port = -1;
        ::close(fds[0]);
    }
    // A pid of -1 must not reach kill, where it would mean every process the user may signal.
    // Waiting for the child means the service has ended before main removes its database files or
    // schema.
    ~ServiceProcess() {
        if (pid <= 0) return;
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
};

// kOperations is the count: it sizes the names and the latency lists and bounds the random choice.
// A new kind of request goes before it and needs a name and a case in RunMix.
enum Operation { kLogin, kUpload, kReadData, kReadStatistics, kOperations };
const char* kNames[kOperations] = {"device login", "upload", "game-data read", "statistics read"};

// Serves both as one client's tally, where only latencies and errors are filled, and as the merged
// figures of a run.
struct Result {
    std::string storage;
    int connections = 0;
    double seconds = 0, serviceCpu = 0, writerCpu = 0;
    // Milliseconds, one list for each kind of request. Only requests answered with 200 are in
    // here, so Total leaves the failed ones out.
    std::array<std::vector<double>, kOperations> latencies;
    long errors = 0;
    long Total() const {
        long total = 0;
        for (const auto& l : latencies) total += static_cast<long>(l.size());
        return total;
    }
};

// Written only while the run is set up. The client threads just read it, which is why they share
// the players without a lock.
struct Player {
    std::string deviceId, playerId, token;
};

Result RunMix(const std::string& storage, const std::string& url, const std::string& schema,
              int connections, double seconds, const std::vector<int>& serviceCpus) {
    // Starts a service, prepares the players, lets the clients loose for the given time and merges
    // their tallies. A failure during set-up returns early with errors set to 1 and no time
    // measured.
    Result result;
    result.storage = storage;
    result.connections = connections;
    // Gives 12 workers for 8 connections and 68 for 64. As a local object it is stopped on every
    // return from here on, early ones included.
    ServiceProcess service(url, schema, connections + 4, serviceCpus);
    std::fprintf(stderr, "backend_load: %s, %d connections: service process %d\n", storage.c_str(),
                 connections, static_cast<int>(service.pid));
    if (service.port <= 0) {
        std::fprintf(stderr, "backend_load: the service over %s did not start\n", storage.c_str());
        result.errors = 1;
        return result;
    }

    // The players exist and have uploaded once before the clock starts.
    std::vector<Player> players(kPlayers);
    {
        httplib::Client client("127.0.0.1", service.port);
        for (int i = 0; i < kPlayers; ++i) {
            Player& player = players[static_cast<std::size_t>(i)];
            player.deviceId = "load-device-" + std::to_string(i);
            auto login = client.Post(wire::kLoginDevicePath,
                                     nlohmann::json{{wire::kDeviceId, player.deviceId}}.dump(),
                                     "application/json");
            // An answer that never came tests false, so the status is looked at only when there is
            // one.
            if (!login || login->status != 200) {
                result.errors = 1;
                return result;
            }
            const auto body = nlohmann::json::parse(login->body);
            player.playerId = body[wire::kPlayerId];
            player.token = body[wire::kSessionToken];
            // Done once for each player, so the reads in the mix ask about players who have
            // already sent data.
            client.Post(wire::FunctionPath(wire::kUploadFunction).c_str(),
                        {{"Authorization", "Bearer " + player.token}}, Upload(0),
                        "application/json");
        }
    }

    // Each thread writes only its own element, and the elements are merged after the joins, so no
    // lock slows the clients. The vector must not grow while threads hold references into it.
    std::vector<Result> perClient(static_cast<std::size_t>(connections));
    // The clients and this thread: nobody sends until every client is set up and the measuring
    // thread has arrived too.
    std::latch ready(connections + 1);
    std::atomic<bool> running{true};
    std::vector<std::thread> threads;
    for (int c = 0; c < connections; ++c) {
        threads.emplace_back([&, c] {
            Result& mine = perClient[static_cast<std::size_t>(c)];
            httplib::Client client("127.0.0.1", service.port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            client.set_read_timeout(30, 0);
            // Fixed seeds, different for each client (1, 7920, 15839 and so on), so each run draws
            // the same sequence of players and requests; only how far a client gets along it
            // varies.
            std::mt19937 random(static_cast<unsigned>(c) * 7919u + 1u);
            ready.arrive_and_wait();
            // The flag is looked at between requests only, so one under way when time runs out is
            // finished and counted.
            for (long round = 1; running; ++round) {
                Player& player = players[random() % kPlayers];
                const auto op = static_cast<Operation>(random() % kOperations);
                const httplib::Headers auth = {{"Authorization", "Bearer " + player.token}};
                // A client sends its next request only after the last answer, so at most one per
                // connection is in flight. The body is built inside send, so making the JSON
                // counts in the latency.
                const auto begin = Clock::now();
                const auto send = [&]() -> httplib::Result {
                    switch (op) {
                        case kLogin:
                            return client.Post(
                                wire::kLoginDevicePath,
                                nlohmann::json{{wire::kDeviceId, player.deviceId}}.dump(),
                                "application/json");
                        case kUpload:
                            return client.Post(wire::FunctionPath(wire::kUploadFunction).c_str(),
                                               auth, Upload(round), "application/json");
                        case kReadData:
                            return client.Get(wire::UserDataPath(player.playerId).c_str(), auth);
                        // Takes the statistics read, and gives the lambda a return value on every
                        // path.
                        default:
                            return client.Get(wire::StatisticsPath(player.playerId).c_str(), auth);
                    }
                };
                const httplib::Result answer = send();
                const double ms =
                    std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
                if (!answer || answer->status != 200) {
                    ++mine.errors;
                } else {
                    mine.latencies[op].push_back(ms);
                }
            }
        });
    }
    // The last arrival opens the latch. The CPU readings follow it, so the logins and uploads of
    // the set-up are left out of the differences.
    ready.arrive_and_wait();
    const double cpuBefore = ProcessCpuSeconds(service.pid);
    // The name must match the service's writer thread exactly. Where no such thread exists both
    // readings are 0, and main prints a dash.
    const double writerBefore = ThreadCpuSeconds(service.pid, "tg-db-writer");
    const auto started = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<long>(seconds * 1000)));
    running = false;
    for (auto& thread : threads) thread.join();
    // Taken after the joins, so the requests finished late bring their time along with their
    // count. The CPU is also read now, while the service still has its entries under /proc.
    result.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    result.serviceCpu = ProcessCpuSeconds(service.pid) - cpuBefore;
    result.writerCpu = ThreadCpuSeconds(service.pid, "tg-db-writer") - writerBefore;
    // Appended client by client, so the merged lists are not in order; main sorts them before it
    // asks for percentiles.
    for (const Result& mine : perClient) {
        for (int op = 0; op < kOperations; ++op) {
            result.latencies[op].insert(result.latencies[op].end(), mine.latencies[op].begin(),
                                        mine.latencies[op].end());
        }
        result.errors += mine.errors;
    }
    return result;
}

// "0-3", "0,2", "1,4-5": the CPUs named, each at most once.
bool ParseCpuList(const std::string& text, std::vector<int>& cpus) {
    // Given the flag twice, the second list replaces the first.
    cpus.clear();
    std::size_t start = 0;
    while (start <= text.size()) {
        // With no comma left this is the text's length, so the start set at the end of the round
        // lies beyond it and stops the loop.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string part = text.substr(start, comma - start);
        const std::size_t dash = part.find('-');
        int first = 0, last = 0;
        // Without a dash, substr takes the whole part and last is set equal to first; "4-5" gives
        // first 4 and last 5.
        if (!apps::Flags::ToInt(part.substr(0, dash), first)) return false;
        last = first;
        if (dash != std::string::npos && !apps::Flags::ToInt(part.substr(dash + 1), last)) {
            return false;
        }
        // Refuses a backward range such as 5-4, and any number that would not fit the cpu_set_t
        // filled in by the service process.
        if (first < 0 || last < first || last >= CPU_SETSIZE) return false;
        for (int cpu = first; cpu <= last; ++cpu) {
            // "0-2,1" therefore gives 0, 1 and 2, in the order first named.
            if (std::find(cpus.begin(), cpus.end(), cpu) == cpus.end()) cpus.push_back(cpu);
        }
        start = comma + 1;
    }
    return !cpus.empty();
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 10;
    std::string postgresUrl;
    // Read before the flags are parsed, so --postgres overrides the environment.
    if (const char* url = std::getenv("TG_TEST_POSTGRES_URL")) postgresUrl = url;
    std::string workDir = std::filesystem::temp_directory_path().string();

    apps::Flags flags("backend_load",
                      "The players' mix against tollgrove-backend on SQLite (fsync on every "
                      "commit) and PostgreSQL, at 8 and 64 connections, side by side.");
    flags.Value(
        "--seconds", "S", "measured time of each run (default 10)",
        [&](const std::string& v) { return apps::Flags::ToDouble(v, seconds) && seconds > 0; });
    flags.Value("--postgres", "URL",
                "a PostgreSQL server to use (default: TG_TEST_POSTGRES_URL; none: SQLite only)",
                [&](const std::string& v) {
                    postgresUrl = v;
                    return true;
                });
    flags.Value("--dir", "DIR", "where the SQLite files go (default: the temporary folder)",
                [&](const std::string& v) {
                    workDir = v;
                    return !v.empty();
                });
    std::vector<int> serviceCpus;
    flags.Value("--service-cpus", "LIST",
                "run the service on these CPUs only, e.g. 0-1 or 0,2 (default: any); its "
                "threads then share the cores a small server has",
                [&](const std::string& v) { return ParseCpuList(v, serviceCpus); });
    const auto positional = flags.Parse(argc, argv);
    if (!positional.empty()) flags.Fail("unexpected argument '" + positional[0] + "'");
    // Made before any run, so an unusable folder ends the program with 2 at once.
    std::error_code madeDir;
    std::filesystem::create_directories(workDir, madeDir);
    if (madeDir) {
        std::fprintf(stderr, "backend_load: cannot make the folder %s: %s\n", workDir.c_str(),
                     madeDir.message().c_str());
        return 2;
    }

    std::vector<Result> results;
    for (int connections : {8, 64}) {
        // The process id and the connection count give each run a new database of its own.
        const std::string file = workDir + "/backend_load_" + std::to_string(::getpid()) + "_" +
                                 std::to_string(connections) + ".db";
        results.push_back(
            RunMix("SQLite (full sync)", "sqlite:" + file, "", connections, seconds, serviceCpus));
        // SQLite's write-ahead log and shared-memory files sit beside the database. RunMix has
        // stopped the service by now, and removing a file that is not there is no error.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::remove(file + suffix);
        }
        if (!postgresUrl.empty()) {
            // A schema of its own keeps the run's tables apart from others on the server and lets
            // one statement drop them all.
            const std::string schema =
                "backend_load_" + std::to_string(::getpid()) + "_" + std::to_string(connections);
            results.push_back(
                RunMix("PostgreSQL", postgresUrl, schema, connections, seconds, serviceCpus));
            // A failed clean-up is only reported, so the figures already measured are still
            // printed.
            try {
                pqxx::connection link(postgresUrl);
                pqxx::work work(link);
                work.exec("DROP SCHEMA IF EXISTS " + schema + " CASCADE");
                work.commit();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "backend_load: could not drop %s: %s\n", schema.c_str(),
                             e.what());
            }
        }
    }

    std::printf("backend_load: %d players, mix of %s / %s / %s / %s in equal parts, %.0f s each\n",
                kPlayers, kNames[0], kNames[1], kNames[2], kNames[3], seconds);
    if (!serviceCpus.empty()) {
        std::printf("the service runs on CPUs");
        for (int cpu : serviceCpus) std::printf(" %d", cpu);
        std::printf(" only\n");
    }
    std::printf("%-20s %5s %10s %9s %11s %8s %8s %8s %7s %10s\n", "storage", "conns", "requests/s",
                "svc cores", "req/s/core", "p50 ms", "p99 ms", "upl p99", "errors", "writer us");
    bool goalMet = true;
    for (Result& r : results) {
        std::vector<double> all;
        // Sorted in place, which the second table below relies on when it takes percentiles of the
        // same lists.
        for (auto& l : r.latencies) {
            std::sort(l.begin(), l.end());
            all.insert(all.end(), l.begin(), l.end());
        }
        std::sort(all.begin(), all.end());
        // The small minimum keeps a run that never started, with 0 seconds, from dividing by zero.
        const double rate = static_cast<double>(r.Total()) / std::max(r.seconds, 1e-9);
        // 60000 requests in 10 s using 15 s of CPU are 6000 requests/s on 1.5 cores, so 4000 per
        // core.
        const double cores = r.serviceCpu / std::max(r.seconds, 1e-9);
        const double perCore = r.serviceCpu > 0 ? static_cast<double>(r.Total()) / r.serviceCpu : 0;
        // Logins and uploads are the writes.
        const auto writes =
            static_cast<double>(r.latencies[kLogin].size() + r.latencies[kUpload].size());
        std::printf("%-20s %5d %10.0f %9.2f %11.0f %8.2f %8.2f %8.2f %7ld", r.storage.c_str(),
                    r.connections, rate, cores, perCore, Percentile(all, 50), Percentile(all, 99),
                    Percentile(r.latencies[kUpload], 99), r.errors);
        // Half a CPU second over 20000 logins and uploads prints as 25.0 microseconds.
        if (r.writerCpu > 0 && writes > 0) {
            std::printf(" %10.1f\n", r.writerCpu * 1e6 / writes);
        } else {
            std::printf(" %10s\n", "-");
        }
        // Picks the rows by the label main passed to RunMix, so that label must go on starting
        // with "SQLite". One row that falls short, or has a single error, fails the goal for all.
        if (r.storage.rfind("SQLite", 0) == 0) {
            goalMet = goalMet && perCore >= kGoalPerCore && Percentile(all, 99) < kGoalP99Ms &&
                      r.errors == 0;
        }
    }
    // Where the time goes: each kind of request on its own.
    std::printf("%-20s %5s", "p50 / p99 ms", "conns");
    for (const char* name : kNames) std::printf(" %17s", name);
    std::printf("\n");
    for (const Result& r : results) {
        std::printf("%-20s %5d", r.storage.c_str(), r.connections);
        for (const auto& l : r.latencies) {
            std::printf("      %5.2f / %5.2f", Percentile(l, 50), Percentile(l, 99));
        }
        std::printf("\n");
    }
    std::printf("goal on SQLite: >= %.0f requests per service core and p99 < %.0f ms: %s\n",
                kGoalPerCore, kGoalP99Ms, goalMet ? "met" : "NOT met");
    std::printf(
        "(service CPU is the service process's own; PostgreSQL's server processes are "
        "not counted in it; writer us: the SQLite writer thread's CPU per login or upload)\n");
    // The exit code reflects failed requests and failed starts only; a missed goal is printed but
    // still ends with 0.
    bool failed = false;
    for (const Result& r : results) failed = failed || r.errors != 0;
    return failed ? 1 : 0;
}
