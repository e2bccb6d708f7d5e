#include "ErrorGuard.h"

#include <exception>
#include <iostream>

namespace rt {

namespace {
ErrorReporter g_reporter;

void Report(const std::string& message) {
    if (g_reporter)
        g_reporter(message);
    else
        std::cerr << message << '\n';
}
}  // namespace

void SetErrorReporter(ErrorReporter reporter) { g_reporter = std::move(reporter); }

bool Guarded(const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const std::exception& e) {
        Report(e.what());
    } catch (...) {
        Report("Unknown exception");
    }
    return false;
}

}  // namespace rt
