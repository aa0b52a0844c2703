// The request counters and latency histograms, and their rendering as Prometheus text.
#include "backend/Metrics.h"

#include <cstdio>
#include <sstream>

namespace backend {

namespace {
// Seventeen significant digits are enough to read the same double back. The text also ends up in
// the le labels, where 0.1 becomes "0.10000000000000001", so another format would start new series
// for whoever scrapes them.
std::string Number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}
}  // namespace

void Metrics::CountRequest(std::string_view route, int status, double seconds) {
    std::lock_guard lock(mutex_);
    auto found = routes_.find(route);
    // The map's std::less<> lets find take the string_view as it is, so a string is built only for
    // a route's first request.
    if (found == routes_.end()) found = routes_.emplace(std::string(route), Route{}).first;
    Route& entry = found->second;
    ++entry.statuses[status];
    // Buckets are cumulative, as a Prometheus histogram wants them: 0.003 s raises the nine from
    // 0.005 up, and 3 s raises none and shows only in count.
    for (std::size_t i = 0; i < kBuckets.size(); ++i) {
        if (seconds <= kBuckets[i]) ++entry.buckets[i];
    }
    ++entry.count;
    entry.sum += seconds;
}

void Metrics::AddReading(std::string name, std::string help, std::string type,
                         std::function<double()> read) {
    std::lock_guard lock(mutex_);
    readings_.push_back({std::move(name), std::move(help), std::move(type), std::move(read)});
}

void Metrics::AddReadings(std::string help,
                          std::function<std::vector<std::pair<std::string, double>>()> read) {
    std::lock_guard lock(mutex_);
    groups_.push_back({std::move(help), std::move(read)});
}

// The mutex is held throughout, also while the read callbacks run. A callback that called back
// into this object would deadlock, and a slow one holds up CountRequest.
std::string Metrics::Render() const {
    std::ostringstream out;
    std::lock_guard lock(mutex_);
    out << "# HELP tollgrove_http_requests_total Requests answered, by route and status.\n"
           "# TYPE tollgrove_http_requests_total counter\n";
    for (const auto& [route, entry] : routes_) {
        for (const auto& [status, count] : entry.statuses) {
            out << "tollgrove_http_requests_total{route=\"" << route << "\",status=\"" << status
                << "\"} " << count << "\n";
        }
    }
    out << "# HELP tollgrove_http_request_duration_seconds Time from a request's arrival to its "
           "answer being written.\n"
           "# TYPE tollgrove_http_request_duration_seconds histogram\n";
    for (const auto& [route, entry] : routes_) {
        const std::string labels = "route=\"" + route + "\"";
        for (std::size_t i = 0; i < kBuckets.size(); ++i) {
            out << "tollgrove_http_request_duration_seconds_bucket{" << labels << ",le=\""
                << Number(kBuckets[i]) << "\"} " << entry.buckets[i] << "\n";
        }
        // The +Inf bucket has to equal the _count line, so both print entry.count, which includes
        // requests slower than the last bound.
        out << "tollgrove_http_request_duration_seconds_bucket{" << labels << ",le=\"+Inf\"} "
            << entry.count << "\n";
        out << "tollgrove_http_request_duration_seconds_sum{" << labels << "} " << Number(entry.sum)
            << "\n";
        out << "tollgrove_http_request_duration_seconds_count{" << labels << "} " << entry.count
            << "\n";
    }
    for (const Reading& reading : readings_) {
        out << "# HELP " << reading.name << " " << reading.help << "\n# TYPE " << reading.name
            << " " << reading.type << "\n"
            << reading.name << " " << Number(reading.read()) << "\n";
    }
    for (const Group& group : groups_) {
        // The callback runs once per rendering and supplies the names along with the values, so a
        // group's gauges may differ from one scrape to the next.
        for (const auto& [name, value] : group.read()) {
            out << "# HELP " << name << " " << group.help << "\n# TYPE " << name << " gauge\n"
                << name << " " << Number(value) << "\n";
        }
    }
    return out.str();
}

}  // namespace backend
