#pragma once
// The guard around every event handler: an exception that no handler catches is reported and the
// program goes on. The report is a message box with the application title as caption, a stop
// icon and an OK button, shown on the window thread; its text is the exception's message with a
// full stop added when it does not end in a punctuation mark.

#include <functional>
#include <string>

namespace rt {

class EventLoop;

using ErrorReporter = std::function<void(const std::string& message)>;

// Installs a reporter of the raw message instead of the message box; an empty one restores the
// message box report.
void SetErrorReporter(ErrorReporter reporter);

// Runs `handler`; an escaping exception goes to the reporter. Returns false when one escaped.
// A box is only shown on the thread of `loop`: an error on another thread is posted there. Without
// a loop the window thread's loop takes that part when one is set; otherwise the report is made
// where the error happened.
bool Guarded(const std::function<void()>& handler, EventLoop* loop = nullptr);

// The text the error report shows for an exception message.
std::string ErrorReportText(const std::string& message);

}  // namespace rt
