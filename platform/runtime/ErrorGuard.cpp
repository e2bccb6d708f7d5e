#include "ErrorGuard.h"

#include <exception>
#include <iostream>

#include "EventLoop.h"
#include "UserInteraction.h"

namespace rt {

namespace {
ErrorReporter g_reporter;

void ShowReport(const std::string& message) {
    try {
        MessageBox(ErrorReportText(message), ApplicationTitle(), MB_OK | MB_ICONSTOP);
    } catch (const std::exception& e) {
        // The report itself failed: standard error is the last place left.
        std::cerr << message << " (" << e.what() << ")\n";
    }
}

void Report(const std::string& message, EventLoop* loop) {
    if (g_reporter) {
        g_reporter(message);
        return;
    }
    if (!loop && HasApplication())
        loop = &Application();
    // A box is only ever shown on the loop's thread; a worker thread's error is handed there.
    if (loop && !loop->OnLoopThread()) {
        loop->Post([message] { ShowReport(message); });
        return;
    }
    ShowReport(message);
}
}  // namespace

void SetErrorReporter(ErrorReporter reporter) {
    g_reporter = std::move(reporter);
}

std::string ErrorReportText(const std::string& message) {
    if (message.empty())
        return message;
    const char last = message.back();
    if (last == '.' || last == '!' || last == '?')
        return message;
    return message + ".";
}

bool Guarded(const std::function<void()>& handler, EventLoop* loop) {
    try {
        handler();
        return true;
    } catch (const std::exception& e) {
        Report(e.what(), loop);
    } catch (...) {
        Report("Unknown exception", loop);
    }
    return false;
}

}  // namespace rt
