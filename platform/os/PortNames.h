#pragma once
// Serial port names "Com1" to "Com99" and the device paths they stand for. The table of paths
// is the registry key kPortTableKey under HKEY_LOCAL_MACHINE, one string value per port
// ("Com3" = "/dev/ttyUSB2"); ports it does not name take the defaults:
// Com1-Com4 -> /dev/ttyS0-3, Com5-Com12 -> /dev/ttyUSB0-7, Com13-Com20 -> /dev/ttyACM0-7.

#include <functional>
#include <optional>
#include <string>

namespace os {

constexpr const char* kPortTableKey = "\\Software\\Valdrex\\Ports";

// The port number of a name "ComN" (any case, N from 1 to 99, no leading zero), also behind
// the device-namespace prefix "\\.\"; nothing for any other name.
std::optional<int> PortNumber(const std::string& name);

// The default device path of port `number`; nothing for ports without a default.
std::optional<std::string> DefaultPortDevicePath(int number);

// Looks a port number up in a table; nothing when the table does not name it.
using PortTable = std::function<std::optional<std::string>(int number)>;

// The device path of a port name: the table's entry, else the default.
std::optional<std::string> PortDevicePath(const std::string& name, const PortTable& table);

// The same with the registry's port table. A table that cannot be read counts as empty.
std::optional<std::string> PortDevicePath(const std::string& name);

}  // namespace os
