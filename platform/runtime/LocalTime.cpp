#include "LocalTime.h"

#include <ctime>

namespace rt {

LocalDateTime ToLocalDateTime(Millis msSinceEpoch) {
    // Floor division, so moments before the epoch keep a millisecond part in 0..999.
    Millis seconds = msSinceEpoch / 1000;
    Millis millis = msSinceEpoch % 1000;
    if (millis < 0) {
        millis += 1000;
        --seconds;
    }
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    LocalDateTime result;
    if (!localtime_r(&t, &local))
        return result;
    result.year = local.tm_year + 1900;
    result.month = local.tm_mon + 1;
    result.day = local.tm_mday;
    result.hour = local.tm_hour;
    result.minute = local.tm_min;
    result.second = local.tm_sec;
    result.millisecond = static_cast<int>(millis);
    result.dayOfWeek = local.tm_wday;
    return result;
}

LocalDateTime Now() {
    return ToLocalDateTime(Application().WallClockMs());
}

}  // namespace rt
