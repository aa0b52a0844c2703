// What an operator scrapes: requests by route and status, their latencies, and how full the
// worker and hashing queues are, in the Prometheus text format.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace backend {

class Metrics {
public:
    // Upper bounds of the latency buckets, in seconds.
    static constexpr std::array<double, 12> kBuckets = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                        0.05,   0.1,   0.25,   0.5,   1.0,  2.5};

    // route: the address pattern ("/v1/players/{playerId}/data"), never the address itself.
    void CountRequest(std::string_view route, int status, double seconds);

    // A value read when the metrics are rendered: name, help text, "gauge" or "counter". What
    // read looks at must outlive every Render.
    void AddReading(std::string name, std::string help, std::string type,
                    std::function<double()> read);

    // Several gauges read at once (name, value), each rendered with the given help text.
    void AddReadings(std::string help,
                     std::function<std::vector<std::pair<std::string, double>>()> read);

    std::string Render() const;

private:
    struct Route {
        std::map<int, std::uint64_t> statuses;
        std::array<std::uint64_t, kBuckets.size()> buckets{};
        std::uint64_t count = 0;
        double sum = 0;
    };
    struct Reading {
        std::string name, help, type;
        std::function<double()> read;
    };
    mutable std::mutex mutex_;
    std::map<std::string, Route, std::less<>> routes_;
    std::vector<Reading> readings_;
    struct Group {
        std::string help;
        std::function<std::vector<std::pair<std::string, double>>()> read;
    };
    std::vector<Group> groups_;
};

}  // namespace backend
