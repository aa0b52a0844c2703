// Fetching the time over HTTP, reading the "date" header, and the device clock it falls back to.
#include "game/rewards/TimeManager.h"

#include <cstdlib>
#include <ctime>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/SharedInstance.h"
#include "engine/core/Time.h"
#include "engine/net/Http.h"
#include "engine/net/Reachability.h"
#include "game/common/GameOptions.h"

using namespace engine;

// Fetches the current date and time with a web request and keeps them as text in the three string
// fields. getTime sends the request, waits until the callback marks the shared answer done, and
// hands it to ApplyAnswer, which parses the "date" header and shifts it to local time or else
// reads the device clock. Both ways end in a zone-free LocalDateTime that is formatted and split
// at the slash. A set clock and a game option can replace the machine's time and zone. Until a
// first getTime has finished the fields are empty and getCurrentDateNow gives 0.
TimeManager* TimeManager::sharedInstance = nullptr;

namespace {

// Any plain HTTP site with a standard "date" header serves; this one is kept for examples.
constexpr const char* kDefaultTimeSource = "http://example.com/";

// The index is the weekday number ParseHttpDate computes, with Sunday as 0, so the order must
// stay.
constexpr const char* kDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// While set is false the other two values are ignored and DeviceNow reads the machine's clock.
struct DeviceClockState {
    bool set = false;
    long long setAt = 0;       // the set time as seconds of a zone-free calendar
    double setAtGameTime = 0;  // game time when it was set
};
DeviceClockState& Clock() {
    static DeviceClockState state;
    return state;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
long long DaysFromCivil(int y, int m, int d) {
    // January and February count as the end of the year before, which puts the leap day last and
    // lets one formula cover the month lengths.
    y -= m <= 2;
    // Negative years are moved down first because integer division rounds toward zero and the era
    // must round down.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    // Days since 1 March: 1 March gives 0 and 1 January gives 1532 / 5 = 306.
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days. For 1970-01-01 the sum is 4 * 146097 + 135080 = 719468,
    // so the subtraction makes that day 0.
    return era * 146097 + doe - 719468;
}

long long ToSeconds(const LocalDateTime& t) {
    return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

LocalDateTime FromSeconds(long long s) {
    // Rounds down for times before 1970 so that rest stays within 0 to 86399: s = -1 gives day -1
    // and rest 86399, which is 23:59:59 on 1969-12-31.
    long long days = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
    long long rest = s - days * 86400;
    const long long z = days + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    // Takes the leap days passed so far out of the day count, so that dividing by 365 gives the
    // year within the era.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    LocalDateTime t;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts months from March as 0, so 9 is December and 10 becomes January, which the next
    // line moves into the following year.
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

// The month must be 1 to 12, since it indexes the table unchecked. 2000 is a leap year, 1900 is
// not.
int DaysInMonth(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// Takes exactly count digits, with no sign or space. On failure out may hold a partial value, so
// callers must drop it.
bool Digits(const std::string& s, size_t at, size_t count, int& out) {
    if (at + count > s.size()) return false;
    out = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

// Seconds to add to universal time. The option is one fixed offset, while the machine's zone is
// asked for the given instant, so daylight saving follows the date.
int ZoneOffsetAt(long long utcSeconds) {
    if (const std::optional<int> offset = GameOptions::Running().deviceZoneOffset) return *offset;
    std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<int>(local.tm_gmtoff);
}

}  // namespace

std::string TimeManager::SourceAddress() {
    const std::string& configured = GameOptions::Running().timeSourceAddress;
    if (!configured.empty()) return configured;
    const char* fromEnvironment = std::getenv("TOLLGROVE_TIME_SOURCE");
    // A variable that is present but empty counts as unset.
    return fromEnvironment && *fromEnvironment ? fromEnvironment : kDefaultTimeSource;
}

LocalDateTime TimeManager::DeviceNow() {
    const DeviceClockState& c = Clock();
    if (c.set) {
        // Fractions of a second are cut off: a clock set to 10:00:00 reads 10:00:02 after 2.9
        // seconds of game time.
        const double passed = Time::timeAsDouble() - c.setAtGameTime;
        return FromSeconds(c.setAt + static_cast<long long>(passed));
    }
    const long long now = static_cast<long long>(std::time(nullptr));
    return FromSeconds(now + ZoneOffsetAt(now));
}

// The time is taken as local already, so no zone offset is applied to it. Setting it again starts
// counting afresh from the new time.
void TimeManager::SetDeviceClock(const LocalDateTime& at) {
    Clock().set = true;
    Clock().setAt = ToSeconds(at);
    Clock().setAtGameTime = Time::timeAsDouble();
}

void TimeManager::UseSystemClock() {
    Clock().set = false;
}

LocalDateTime TimeManager::UtcToLocal(const LocalDateTime& utc) {
    const long long s = ToSeconds(utc);
    // Working in seconds carries over day, month and year: with an offset of 3600, 23:30 on 31
    // December becomes 00:30 on 1 January.
    return FromSeconds(s + ZoneOffsetAt(s));
}

std::optional<LocalDateTime> TimeManager::ParseHttpDate(const std::string& text) {
    // ddd, dd MMM yyyy HH:mm:ss GMT
    // 0123456789012345678901234567
    if (text.size() != 29) return std::nullopt;
    int dayName = -1, month = -1;
    for (int i = 0; i < 7; ++i)
        if (text.compare(0, 3, kDayNames[i]) == 0) dayName = i;
    for (int i = 0; i < 12; ++i)
        if (text.compare(8, 3, kMonthNames[i]) == 0) month = i + 1;
    LocalDateTime t;
    // The length check above keeps these fixed positions inside the text, as in "Sun, 07 Mar 2021
    // 10:15:00 GMT". Names and separators must match in case too.
    if (dayName < 0 || month < 0 || text.compare(3, 2, ", ") != 0 || text[7] != ' ' ||
        text[11] != ' ' || text[16] != ' ' || text[19] != ':' || text[22] != ':' ||
        text.compare(25, 4, " GMT") != 0 || !Digits(text, 5, 2, t.day) ||
        !Digits(text, 12, 4, t.year) || !Digits(text, 17, 2, t.hour) ||
        !Digits(text, 20, 2, t.minute) || !Digits(text, 23, 2, t.second))
        return std::nullopt;
    t.month = month;
    // Must come before the day count, which would turn 30 February into a day in March without
    // complaint. A leap second written as 60 is refused as well.
    if (t.day < 1 || t.day > DaysInMonth(t.year, t.month) || t.hour > 23 || t.minute > 59 ||
        t.second > 59)
        return std::nullopt;
    // The day name must be the date's own, as an exact read of the pattern demands.
    const long long days = DaysFromCivil(t.year, t.month, t.day);
    // The 11 is 4 for Thursday plus 7 to keep the sum positive before 1970: day 0 gives 4, and day
    // -1 gives 10 % 7 = 3, Wednesday.
    const int weekday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    if (weekday != dayName) return std::nullopt;
    return t;
}

std::string TimeManager::FormatTimeData(const LocalDateTime& t) {
    std::string year = FormatInt(t.year);
    while (year.size() < 4) year = "0" + year;
    return Pad2(t.month) + "-" + Pad2(t.day) + "-" + year + "/" + Pad2(t.hour) + ":" +
           Pad2(t.minute) + ":" + Pad2(t.second);
}

// Fit for telling whether two dates are equal, not which is later: 12-31-2020 gives 12312020, more
// than the 1012021 of the next day.
int TimeManager::DateNumber(const std::string& date) {
    std::string digits;
    for (char c : date) {
        if (c == '-') continue;
        if (c < '0' || c > '9') return 0;
        digits += c;
    }
    // Nine digits fit an int, while ten could make stoi throw.
    if (digits.empty() || digits.size() > 9) return 0;
    return std::stoi(digits);
}

// Constructor and destructor are defined here because the header only declares HttpClient, and
// unique_ptr needs the full type to delete it.
TimeManager::TimeManager() = default;
TimeManager::~TimeManager() = default;

void TimeManager::Awake() {
    ClaimSharedInstance(sharedInstance, this);
}

void TimeManager::Start() {
    if (sharedInstance == this) Debug::Log("TimeManager script is Ready.");
}

void TimeManager::OnDestroy() {
    ReleaseSharedInstance(sharedInstance, this);
    http_.reset();
}

int TimeManager::getCurrentDateNow() const {
    return DateNumber(_currentDate);
}

// Shared by the request's callback and the routine waiting for it.
struct TimeManager::TimeAnswer {
    // Set after response is filled, since the waiting routine reads the response as soon as this
    // is true.
    bool done = false;
    HttpResponse response;
};

void TimeManager::SendRequest(std::shared_ptr<TimeAnswer> answer) {
    // Answers at once with an error, so the waiter goes on to the device clock. No request is
    // counted as in flight.
    if (Reachability::IsForcedOffline()) {
        answer->response.error = "offline";
        answer->done = true;
        return;
    }
    if (!http_) http_ = std::make_unique<HttpClient>(Engine::Get().mainThread());
    HttpRequest request;
    request.url = SourceAddress();
    request.timeoutSeconds = kRequestTimeoutSeconds;
    // Counted before sending, so the callback's decrement has its match however soon it runs.
    ++inFlight_;
    http_->Send(request, lifetime().Guard([this, answer](const HttpResponse& r) {
        answer->response = r;
        answer->done = true;
        --inFlight_;
    }));
}

void TimeManager::ApplyAnswer(const HttpResponse& r) {
    LocalDateTime now;
    // Any HTTP status passes here, since an error page can carry a usable date header too.
    if (!r.error.empty() || r.status == 0) {
        Debug::Log("Error Connecting to Internet, Grabbing Local DateTime");
        now = DeviceNow();
    } else {
        Debug::Log("Got DateTime from the Internet");
        auto header = r.headers.find("date");
        std::optional<LocalDateTime> utc;
        if (header != r.headers.end()) utc = ParseHttpDate(header->second);
        if (utc) {
            now = UtcToLocal(*utc);
        } else {
            // An answer without a readable date cannot be trusted for the day: the device's
            // clock is the best there is, as with no answer at all.
            Debug::LogWarning(
                "The time source's date header could not be read (" +
                (header != r.headers.end() ? "\"" + header->second + "\"" : std::string("none")) +
                "), Grabbing Local DateTime");
            now = DeviceNow();
        }
    }
    _timeData = FormatTimeData(now);
    if (_timeData.empty()) return;
    const size_t slash = _timeData.find('/');
    const std::string date = _timeData.substr(0, slash);
    const std::string time = _timeData.substr(slash + 1);
    Debug::Log("The date is: " + date);
    Debug::Log("The time is: " + time);
    _currentDate = date;
    _currentTime = time;
}

// The routine belongs to whoever waits for it; the time source outlives every scene, so it is
// still there when the answer comes. The wait is a named local holding a plain pointer: this
// compiler may destroy a temporary awaitable twice, which a shared pointer inside would not
// survive.
Routine TimeManager::getTime() {
    Debug::Log("Connecting to Internet");
    std::shared_ptr<TimeAnswer> answer = std::make_shared<TimeAnswer>();
    SendRequest(answer);
    // The routine's own answer keeps the object alive for as long as this plain pointer is used.
    const TimeAnswer* arrived = answer.get();
    WaitUntil done([arrived] { return arrived->done; });
    co_await done;
    Handle<TimeManager> self(this);
    if (TimeManager* time = self.get()) time->ApplyAnswer(answer->response);
}
