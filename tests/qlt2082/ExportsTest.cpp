// The library as a program loads it at run time: both exports by name, with C linkage.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "qlt2082/Qlt2082Com.h"

namespace {

TEST(Exports, LoadByNameHandOutAnObjectAndTakeItBack) {
    unsetenv("QLT2082_DEVICE_OBJECT");
    void* library = dlopen(QLT2082_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    using Get = CQlt2082Com* (*)();
    using Delete = void (*)(CQlt2082Com*);
    const auto get = reinterpret_cast<Get>(dlsym(library, "_GetQlt2082ComObject"));
    const auto give = reinterpret_cast<Delete>(dlsym(library, "_DeleteQlt2082ComObject"));
    ASSERT_NE(get, nullptr);
    ASSERT_NE(give, nullptr);

    CQlt2082Com* com = get();
    ASSERT_NE(com, nullptr);
    // Through the virtual operations only, as a program does.
    EXPECT_EQ(com->Open("com1", 9600), 1);
    char text[64] = {};
    EXPECT_EQ(com->GetLastErrorText(text, sizeof text), 1);
    EXPECT_STREQ(text, "COM Port wird nicht unterst\xFCtzter");
    int value = -1;
    EXPECT_EQ(com->ReadValueOnce(0xB610, &value), 6);
    EXPECT_EQ(com->GetLastErrorText(text, sizeof text), 6);
    EXPECT_STREQ(text,
                 "Schnittstelle zum QLT2082 nicht g\xF6"
                 "ffnet");
    EXPECT_EQ(com->Close(), 0);
    give(com);
    give(nullptr);
    dlclose(library);
}

}  // namespace
