// Which device object the factory hands out: the environment's choice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "qlt2082/Qlt2082ComWin2000.h"
#include "qlt2082/Qlt2082ComWin98.h"

namespace {

enum class Kind { None, DirectUart, KernelDriver };

// Returns Kind::None for a null object, since both casts of null give null.
Kind KindOf(CQlt2082Com* com) {
    if (dynamic_cast<CQlt2082ComWin98*>(com))
        return Kind::DirectUart;
    if (dynamic_cast<CQlt2082ComWin2000*>(com))
        return Kind::KernelDriver;
    return Kind::None;
}

TEST(Factory, HandsOutTheObjectTheEnvironmentChooses) {
    struct Case {
        const char* choice;  // nullptr: unset
        Kind kind;
    };
    // Unset and "uart" give the direct-UART object and only the exact "driver" gives the
    // kernel-driver one; "Driver", "5" and "" give null.
    const Case cases[] = {
        {nullptr, Kind::DirectUart}, {"uart", Kind::DirectUart}, {"driver", Kind::KernelDriver},
        {"Driver", Kind::None},      {"5", Kind::None},          {"", Kind::None}};
    for (const Case& c : cases) {
        if (c.choice)
            setenv("QLT2082_DEVICE_OBJECT", c.choice, 1);
        else
            unsetenv("QLT2082_DEVICE_OBJECT");
        CQlt2082Com* com = _GetQlt2082ComObject();
        EXPECT_EQ(KindOf(com), c.kind) << (c.choice ? c.choice : "unset");
        EXPECT_EQ(com == nullptr, c.kind == Kind::None);
        _DeleteQlt2082ComObject(com);
    }
    // Unset so later tests get the default object again.
    unsetenv("QLT2082_DEVICE_OBJECT");
}

}  // namespace
