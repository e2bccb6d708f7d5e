// A raised priority is asked for, never required, and the thread gets its own back.
#include <gtest/gtest.h>

#include <thread>

#include "platform/os/ThreadPriority.h"

namespace {

TEST(RaisedThreadPriority, RaisesAsFarAsAllowedAndGivesThePreviousPriorityBack) {
    // On a thread of its own, so that the test's main thread keeps its priority whatever happens.
    std::thread([] {
        const int before = os::CurrentThreadNice();
        {
            os::RaisedThreadPriority raised;
            EXPECT_LE(os::CurrentThreadNice(), before);
        }
        EXPECT_EQ(os::CurrentThreadNice(), before);
    }).join();
}

}  // namespace
