/*
 * Keeps the log lines in memory. Each line's number is the count of lines before it, so numbering
 * restarts at 0 after Clear.
 */
#include "pultrix/comm/CommLog.h"

namespace comm {

CommLog::CommLog(std::function<rt::LocalDateTime()> now, rt::DateTimeFormat format)
    : now_(std::move(now)), format_(std::move(format)) {}

void CommLog::Add(const std::string& message) {
    lines_.push_back(std::to_string(lines_.size()) + kGap + rt::DateTimeText(now_(), format_) +
                     kGap + message);
}

void CommLog::ClearWhenFull(const std::string& fullMessage) {
    if (lines_.size() <= kFullLineCount)
        return;
    Clear();
    Add(fullMessage);
}

void CommLog::SelectLast() {
    selected_ = static_cast<int>(lines_.size()) - 1;
}

void CommLog::Clear() {
    lines_.clear();
    selected_ = -1;
}

}  // namespace comm
