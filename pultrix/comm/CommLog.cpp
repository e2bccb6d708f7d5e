#include "pultrix/comm/CommLog.h"

#include <cstdio>

namespace comm {

CommLog::CommLog(std::function<rt::LocalDateTime()> now) : now_(std::move(now)) {}

void CommLog::Add(const std::string& message) {
    lines_.push_back(std::to_string(lines_.size()) + kGap + LogTimeText(now_()) + kGap + message);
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

std::string LogTimeText(const rt::LocalDateTime& time) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d", time.day, time.month,
                  time.year, time.hour, time.minute, time.second);
    return text;
}

}  // namespace comm
