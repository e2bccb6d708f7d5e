#pragma once
// The port names a device object accepts, with their device paths and UART base addresses.

#include <optional>
#include <string>

namespace qlt2082 {

struct AcceptedPort {
    const char* name;        // compared exactly: "COM1", not "com1"
    const char* devicePath;  // "\\.\COM1"
    int uartBase;
};

// The entry of `name` among the first `count` ports (COM1, COM2, COM3); nothing for any other.
std::optional<AcceptedPort> FindAcceptedPort(const char* name, int count);

}  // namespace qlt2082
