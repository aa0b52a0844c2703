// Whether the internet can be reached, and the switch that forces the game offline.
#pragma once

#include <functional>
#include <string>

namespace engine {

// InternetReachable is cheap enough to ask every frame: by default it asks the machine
// whether any network interface other than loopback is up with an address, as a phone's
// reachability does; it does not promise that a given server answers. A probe replaces that
// check (tests script it; a build may check a configured address off the main thread).
class Reachability {
public:
    static void ForceOffline(bool off);  // --offline, or the driver's network switch
    static bool IsForcedOffline();
    static bool InternetReachable();  // false when forced off, else the probe's answer

    using Probe = std::function<bool()>;
    static void SetProbe(Probe probe);  // nullptr restores the interface check

    static bool HasNetworkInterface();
    // Connects to the host of `url` (http or https) and closes again. Blocks for up to
    // timeoutSeconds, so it belongs off the main thread.
    static bool CanConnect(const std::string& url, double timeoutSeconds);
};

}  // namespace engine
