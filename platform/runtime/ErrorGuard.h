#pragma once
// The guard around every event handler: an exception that no handler catches is reported (in a
// message box, once the user-interaction services are installed) and the program goes on.

#include <functional>
#include <string>

namespace rt {

using ErrorReporter = std::function<void(const std::string& message)>;

// Installs the reporter; an empty one restores the default, which writes to standard error.
void SetErrorReporter(ErrorReporter reporter);

// Runs `handler`; an escaping exception goes to the reporter. Returns false when one escaped.
bool Guarded(const std::function<void()>& handler);

}  // namespace rt
