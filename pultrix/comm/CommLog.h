#pragma once
// The communication log at the bottom of the main window: numbered, time-stamped lines of
// failures and job summaries. The window shows Lines() and scrolls to SelectedLine().

#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/LocalTime.h"

namespace comm {

class CommLog {
  public:
    // A log that holds more than this many lines is cleared before the next failure line.
    static constexpr std::size_t kFullLineCount = 100;
    // The separator between the fields of a line.
    static constexpr const char* kGap = "     ";

    // `now` gives the time stamp of a new line, written in `format` (the system's short date and
    // long time).
    explicit CommLog(std::function<rt::LocalDateTime()> now = rt::Now,
                     rt::DateTimeFormat format = rt::UserDateTimeFormat());

    // Adds a line: the number of lines before it, the date and time and `message`.
    void Add(const std::string& message);
    // When the log holds more than kFullLineCount lines: clears it and restarts it with the line
    // numbered 0 that says `fullMessage`.
    void ClearWhenFull(const std::string& fullMessage);
    // Selects the last line, which scrolls it into view.
    void SelectLast();
    // The "Clear" button.
    void Clear();

    const std::vector<std::string>& Lines() const { return lines_; }
    // -1 when no line is selected.
    int SelectedLine() const { return selected_; }

  private:
    std::function<rt::LocalDateTime()> now_;
    rt::DateTimeFormat format_;
    std::vector<std::string> lines_;
    int selected_ = -1;
};

}  // namespace comm
