// The library's two exports. Which device object the factory hands out is chosen by the
// environment variable QLT2082_DEVICE_OBJECT: "uart" (or unset) for the object that drives the
// UART registers over the serial device, "driver" for the kernel-driver object. Any other value
// gets no object. Nothing else of the library is visible to a program that loads it.

#include <cstdlib>
#include <new>
#include <string>

#include "Qlt2082ComWin2000.h"
#include "Qlt2082ComWin98.h"

#define QLT2082_EXPORT __attribute__((visibility("default")))

extern "C" QLT2082_EXPORT CQlt2082Com* _GetQlt2082ComObject() {
    const char* choice = std::getenv("QLT2082_DEVICE_OBJECT");
    const std::string kind = choice ? choice : "uart";
    try {
        if (kind == "uart")
            return new CQlt2082ComWin98();
        if (kind == "driver")
            return new CQlt2082ComWin2000();
    } catch (const std::bad_alloc&) {
    }
    return nullptr;
}

extern "C" QLT2082_EXPORT void _DeleteQlt2082ComObject(CQlt2082Com* object) {
    delete object;
}
