// Prints the device path each port name on the command line stands for in the settings store
// (SUITE_REGISTRY_DIR), one line each, or "-" for a name without one: what a program that opens
// the port would open.
#include <cstdio>

#include "platform/os/PortNames.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const auto path = os::PortDevicePath(argv[i]);
        std::printf("%s\n", path ? path->c_str() : "-");
    }
    return 0;
}
