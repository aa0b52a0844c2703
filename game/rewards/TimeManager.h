// The network time source: the current date and time from the "date" header of a web request,
// or from the device clock when the request fails; one shared instance for the whole run.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"

namespace engine {
class HttpClient;
struct HttpResponse;
}  // namespace engine

// A calendar date and time of day, without a zone.
struct LocalDateTime {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool operator==(const LocalDateTime&) const = default;
};

class TimeManager : public engine::Behaviour {
public:
    static TimeManager* sharedInstance;
    static constexpr double kRequestTimeoutSeconds = 5;

    std::string _timeData;     // "MM-dd-yyyy/HH:mm:ss"
    std::string _currentTime;  // "HH:mm:ss"
    std::string _currentDate;  // "MM-dd-yyyy"

    TimeManager();
    ~TimeManager() override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // A routine the caller starts and waits for; afterwards the fields hold what was fetched.
    engine::Routine getTime();
    // The date as a number of its month, day and four-digit year digits: 03-07-2021 gives
    // 3072021. 0 before the first fetch.
    int getCurrentDateNow() const;
    std::string getCurrentTimeNow() const { return _currentTime; }
    // Whether a request has been sent and its answer has not come back yet.
    bool requestInFlight() const { return inFlight_ > 0; }

    // ---- The time source's settings and the device clock ----
    // The address asked for the time: the running game's option, else the environment's
    // TOLLGROVE_TIME_SOURCE, else a well-known public site answering plain HTTP.
    static std::string SourceAddress();
    // The device's local time now: the machine's clock, or the one set here, which then runs on
    // with game time.
    static LocalDateTime DeviceNow();
    static void SetDeviceClock(const LocalDateTime& at);
    static void UseSystemClock();
    // Local time is universal time moved by the device's offset: the running game's option,
    // else the machine's zone.
    static LocalDateTime UtcToLocal(const LocalDateTime& utc);

    // "ddd, dd MMM yyyy HH:mm:ss 'GMT'" read exactly, the day name included; nothing when the
    // text does not match or names a date that does not exist.
    static std::optional<LocalDateTime> ParseHttpDate(const std::string& text);
    static std::string FormatTimeData(const LocalDateTime& t);  // "MM-dd-yyyy/HH:mm:ss"
    static int DateNumber(const std::string& date);             // "MM-dd-yyyy" as above

private:
    struct TimeAnswer;  // what a request brought back
    void SendRequest(std::shared_ptr<TimeAnswer> answer);
    void ApplyAnswer(const engine::HttpResponse& response);
    std::unique_ptr<engine::HttpClient> http_;
    int inFlight_ = 0;
};
