/*
 * Converts epoch milliseconds to broken-down local time through localtime_r and formats such times
 * in the user's locale through strftime_l. UserTimeLocale opens a locale object for the time and
 * character-type categories on each use and frees it on destruction, so the process's global
 * locale is not touched. UserDateTimeFormat reads that locale's date and time formats;
 * DateTimeText and DateText rebuild a std::tm from a LocalDateTime, format it and convert UTF-8
 * output to Windows-1252.
 */
#include "LocalTime.h"

#include <langinfo.h>
#include <locale.h>

#include <ctime>
#include <initializer_list>

#include "platform/text/Windows1252.h"

namespace rt {

LocalDateTime ToLocalDateTime(Millis msSinceEpoch) {
    // Floor division, so moments before the epoch keep a millisecond part in 0..999.
    Millis seconds = msSinceEpoch / 1000;
    Millis millis = msSinceEpoch % 1000;
    // For -1500, truncation gives -1 s and -500 ms; the correction gives -2 s and 500 ms, which is
    // still 1.5 s before the epoch.
    if (millis < 0) {
        millis += 1000;
        --seconds;
    }
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    LocalDateTime result;
    // When localtime_r fails, the default LocalDateTime comes back, the start of the epoch.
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

namespace {

// The time category of the user's locale with the character set its texts are written in; the
// "C" locale's when it is not installed.
class UserTimeLocale {
  public:
    UserTimeLocale() {
        // An empty name takes the categories from the environment and fails when that locale is
        // not installed, which is when "C" is used instead.
        locale_ = newlocale(kCategories, "", static_cast<locale_t>(0));
        if (!locale_)
            locale_ = newlocale(kCategories, "C", static_cast<locale_t>(0));
    }
    ~UserTimeLocale() {
        if (locale_)
            freelocale(locale_);
    }
    UserTimeLocale(const UserTimeLocale&) = delete;
    UserTimeLocale& operator=(const UserTimeLocale&) = delete;

    std::string Info(nl_item item) const { return locale_ ? nl_langinfo_l(item, locale_) : ""; }
    bool IsUtf8() const { return Info(CODESET) == "UTF-8"; }

    std::string Format(const char* format, const std::tm& time) const {
        if (!locale_ || *format == '\0')
            return {};
        char text[256];
        // strftime_l returns 0 when the result does not fit in the 256 bytes, which gives an empty
        // text.
        const std::size_t length = strftime_l(text, sizeof text, format, &time, locale_);
        return std::string(text, length);
    }

  private:
    // LC_CTYPE is included so that CODESET reports the character set the time texts are written
    // in.
    static constexpr int kCategories = LC_TIME_MASK | LC_CTYPE_MASK;
    locale_t locale_ = static_cast<locale_t>(0);
};

}  // namespace

DateTimeFormat UserDateTimeFormat() {
    const UserTimeLocale user;
    return {user.Info(D_FMT), user.Info(T_FMT)};
}

namespace {
// `time` in each of the strftime formats, joined by blanks, as Windows-1252 text.
std::string FormattedText(const LocalDateTime& time,
                          std::initializer_list<const std::string*> formats) {
    std::tm tm{};
    tm.tm_year = time.year - 1900;
    tm.tm_mon = time.month - 1;
    tm.tm_mday = time.day;
    tm.tm_hour = time.hour;
    tm.tm_min = time.minute;
    tm.tm_sec = time.second;
    tm.tm_wday = time.dayOfWeek;
    const UserTimeLocale user;
    std::string text;
    bool first = true;
    for (const std::string* format : formats) {
        // An empty format gives an empty piece, yet the blank before a later piece is still added,
        // so an empty short date gives " 12:00:00".
        text += (first ? "" : " ") + user.Format(format->c_str(), tm);
        first = false;
    }
    // The joined text is converted once and only when the locale writes UTF-8; any other codeset
    // passes through unchanged.
    return user.IsUtf8() ? txt::Utf8ToAnsi(text) : text;
}
}  // namespace

std::string DateTimeText(const LocalDateTime& time, const DateTimeFormat& format) {
    return FormattedText(time, {&format.shortDate, &format.longTime});
}

std::string DateText(const LocalDateTime& time, const DateTimeFormat& format) {
    return FormattedText(time, {&format.shortDate});
}

}  // namespace rt
