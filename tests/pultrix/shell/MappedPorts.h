#pragma once
// Serial port names mapped in the settings store's port table: the first names to
// pseudo-terminals, which open, and every other name of "Com1" to "Com99" to a device that does
// not exist, so that a port scan finds exactly the mapped names whatever the machine has.

#include <memory>
#include <string>
#include <vector>

#include "platform/os/PortNames.h"
#include "platform/os/Registry.h"
#include "tests/pultrix/comm/PtyPair.h"

namespace shelltest {

class MappedPorts {
  public:
    static constexpr int kNames = 99;

    // Maps "Com1" to "Com<count>" to new pseudo-terminals. The store must be set up already.
    explicit MappedPorts(int count) {
        for (int n = 1; n <= count; ++n)
            ptys_.push_back(std::make_unique<PtyPair>());
        os::TRegistry registry(os::HKEY_LOCAL_MACHINE);
        registry.OpenKey(os::kPortTableKey, true);
        for (int n = 1; n <= kNames; ++n)
            registry.WriteString(Name(n), n <= count
                                              ? ptys_[static_cast<std::size_t>(n - 1)]->DevicePath()
                                              : MissingDevice(n));
    }

    static std::string Name(int n) { return "Com" + std::to_string(n); }
    static std::string MissingDevice(int n) { return "/nonexistent/tty" + std::to_string(n); }

    // The pseudo-terminal of "Com<n>".
    PtyPair& Pty(int n) { return *ptys_.at(static_cast<std::size_t>(n - 1)); }

    // Points "Com<n>" at another device path.
    static void Remap(int n, const std::string& path) {
        os::TRegistry registry(os::HKEY_LOCAL_MACHINE);
        registry.OpenKey(os::kPortTableKey, true);
        registry.WriteString(Name(n), path);
    }

  private:
    std::vector<std::unique_ptr<PtyPair>> ptys_;
};

}  // namespace shelltest
