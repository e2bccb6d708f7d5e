#pragma once
// Local date and time, read through the window thread's clock: the Qt loop gives the real wall
// clock, the manual loop its virtual one, so time stamps in tests are reproducible.

#include "EventLoop.h"

namespace rt {

struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int dayOfWeek = 4;  // 0 Sunday to 6 Saturday
};

// The local date and time of a moment given in milliseconds since the Unix epoch.
LocalDateTime ToLocalDateTime(Millis msSinceEpoch);

// The local date and time now, from the window thread's loop.
LocalDateTime Now();

}  // namespace rt
