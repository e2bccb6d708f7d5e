#pragma once
// Local date and time, read through the window thread's clock: the Qt loop gives the real wall
// clock, the manual loop its virtual one, so time stamps in tests are reproducible.

#include <string>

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

// How the system writes a date and a time: a short date and a long time format, each a strftime
// format ("%d.%m.%Y", "%H:%M:%S").
struct DateTimeFormat {
    std::string shortDate;
    std::string longTime;
};

// The formats of the user's locale, the time category of the environment (LC_ALL, LC_TIME,
// LANG), read without changing the program's own locale; the "C" locale's formats when the
// user's locale is not installed.
DateTimeFormat UserDateTimeFormat();

// `time` as its short date, a blank and its long time in `format`, as Windows-1252 text. Names
// that a format asks for (AM/PM, months) are the user's locale's.
std::string DateTimeText(const LocalDateTime& time, const DateTimeFormat& format);
// `time` as its short date alone.
std::string DateText(const LocalDateTime& time, const DateTimeFormat& format);

}  // namespace rt
