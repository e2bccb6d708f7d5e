/*
 * Turns a port name into a device path: PortNumber reads the number from the name, a lookup table
 * is asked first and the fixed default ranges answer when it has no entry; the one-argument form
 * supplies a table read from the registry on each lookup.
 */
#include "PortNames.h"

#include <cctype>

#include "Registry.h"

namespace os {

std::optional<int> PortNumber(const std::string& name) {
    std::string rest = name;
    const std::string prefix = "\\\\.\\";
    if (rest.compare(0, prefix.size(), prefix) == 0)
        rest.erase(0, prefix.size());
    // Four or five characters: "Com" plus one or two digits, e.g. "COM12" passes, "Com123" does
    // not.
    if (rest.size() < 4 || rest.size() > 5)
        return std::nullopt;
    for (int i = 0; i < 3; ++i) {
        if (std::tolower(static_cast<unsigned char>(rest[i])) != "com"[i])
            return std::nullopt;
    }
    // A leading zero is refused, so "Com0" and "Com07" give nothing.
    if (rest[3] == '0')
        return std::nullopt;
    int number = 0;
    for (std::size_t i = 3; i < rest.size(); ++i) {
        if (rest[i] < '0' || rest[i] > '9')
            return std::nullopt;
        number = number * 10 + (rest[i] - '0');
    }
    return number;
}

std::optional<std::string> DefaultPortDevicePath(int number) {
    if (number >= 1 && number <= 4)
        return "/dev/ttyS" + std::to_string(number - 1);
    if (number >= 5 && number <= 12)
        return "/dev/ttyUSB" + std::to_string(number - 5);
    if (number >= 13 && number <= 20)
        return "/dev/ttyACM" + std::to_string(number - 13);
    return std::nullopt;
}

std::optional<std::string> PortDevicePath(const std::string& name, const PortTable& table) {
    const auto number = PortNumber(name);
    if (!number)
        return std::nullopt;
    if (table) {
        // An entry that is present wins; a table answer of nothing falls through to the default.
        if (auto path = table(*number))
            return path;
    }
    return DefaultPortDevicePath(*number);
}

std::optional<std::string> PortDevicePath(const std::string& name) {
    const PortTable registryTable = [](int number) -> std::optional<std::string> {
        try {
            TRegistry registry(HKEY_LOCAL_MACHINE);
            if (!registry.OpenKeyReadOnly(kPortTableKey))
                return std::nullopt;
            auto path = registry.FindString("Com" + std::to_string(number));
            // An empty registry string counts as no entry, so the default path applies.
            if (path && path->empty())
                return std::nullopt;
            return path;
        } catch (const ERegistryException&) {
            return std::nullopt;
        }
    };
    return PortDevicePath(name, registryTable);
}

}  // namespace os
