// Reachability: the forced-offline switch, the interface check and a connect check.
#include "engine/net/Reachability.h"

#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

namespace engine {
namespace {

// Decides whether the network looks usable, from a process-wide offline switch, a replaceable
// probe and the system's interface list. InternetReachable asks the switch first, then the probe
// if one is set, and otherwise HasNetworkInterface. CanConnect obeys the same switch but passes
// over the probe and opens a real connection through libcurl. The switch is atomic and the probe
// sits behind a mutex, so both can be changed while another thread asks.
std::atomic<bool> gForcedOffline{false};

std::mutex& ProbeMutex() {
    static std::mutex mutex;
    return mutex;
}

Reachability::Probe& CurrentProbe() {
    static Reachability::Probe probe;
    return probe;
}

}  // namespace

void Reachability::ForceOffline(bool off) {
    gForcedOffline = off;
}
bool Reachability::IsForcedOffline() {
    return gForcedOffline;
}

void Reachability::SetProbe(Probe probe) {
    std::lock_guard lock(ProbeMutex());
    CurrentProbe() = std::move(probe);
}

bool Reachability::InternetReachable() {
    if (gForcedOffline) return false;
    Probe probe;
    {
        // The probe is copied under the lock and called after it is released. A slow probe then
        // holds up no one in SetProbe, and a probe that calls SetProbe itself does not deadlock.
        std::lock_guard lock(ProbeMutex());
        probe = CurrentProbe();
    }
    return probe ? probe() : HasNetworkInterface();
}

bool Reachability::HasNetworkInterface() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return false;
    bool found = false;
    for (const ifaddrs* entry = list; entry && !found; entry = entry->ifa_next) {
        if (!entry->ifa_addr) continue;
        const unsigned flags = entry->ifa_flags;
        if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) continue;
        const int family = entry->ifa_addr->sa_family;
        if (family == AF_INET) {
            found = true;
        } else if (family == AF_INET6) {
            // A link-local address alone (fe80::/10) reaches no further than the cable.
            const auto* address = reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr);
            found = !IN6_IS_ADDR_LINKLOCAL(&address->sin6_addr);
        }
    }
    ::freeifaddrs(list);
    return found;
}

bool Reachability::CanConnect(const std::string& url, double timeoutSeconds) {
    if (gForcedOffline) return false;
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* easy = curl_easy_init();
    if (!easy) return false;
    // Written as a negation so that NaN also falls back to 5 s, along with zero, negative and
    // infinite values.
    if (!(timeoutSeconds > 0) || !std::isfinite(timeoutSeconds)) timeoutSeconds = 5;
    // libcurl reads 0 ms as no limit of its own, so a tiny timeout such as 0.0002 s, which rounds
    // to 0, is raised to 1 ms.
    const long timeoutMs = std::max(1L, static_cast<long>(std::lround(timeoutSeconds * 1000)));
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // The transfer ends once the connection stands; no HTTP request is sent, so the server's
    // status plays no part in the answer.
    curl_easy_setopt(easy, CURLOPT_CONNECT_ONLY, 1L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    const CURLcode code = curl_easy_perform(easy);
    curl_easy_cleanup(easy);
    return code == CURLE_OK;
}

}  // namespace engine
