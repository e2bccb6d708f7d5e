/*
 * Looks port names up in a fixed three-entry table. The count limits the search to a prefix, so
 * count 2 accepts COM1 and COM2 only; 0 or less accepts none.
 */
#include "PortTable.h"

#include <cstring>

namespace qlt2082 {

namespace {

constexpr AcceptedPort kPorts[] = {
    {"COM1", "\\\\.\\COM1", 0x3F8},
    {"COM2", "\\\\.\\COM2", 0x2F8},
    {"COM3", "\\\\.\\COM3", 0x3E8},
};

}  // namespace

std::optional<AcceptedPort> FindAcceptedPort(const char* name, int count) {
    if (!name)
        return std::nullopt;
    // A count above three is capped at the table's size.
    for (int i = 0; i < count && i < static_cast<int>(std::size(kPorts)); ++i) {
        if (std::strcmp(name, kPorts[i].name) == 0)
            return kPorts[i];
    }
    return std::nullopt;
}

}  // namespace qlt2082
