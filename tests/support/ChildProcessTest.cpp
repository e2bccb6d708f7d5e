/*
 * Checks RunInChildWithin from both sides. One test keeps a mutex locked in a second thread and
 * expects a refusal that names the two threads, not a timeout. The other expects a one-thread
 * process to be forked and the child's words returned unchanged.
 */
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

TEST(RunInChildWithin, RefusesToForkBesideAThreadAndNamesTheThreads) {
    std::mutex held;
    std::mutex released;
    std::condition_variable letGo;
    bool holding = false;
    bool done = false;
    // The holder locks `held` and keeps it until `done`, so a forked child's lock_guard could
    // never take it.
    std::thread holder([&] {
        std::unique_lock<std::mutex> own(held);
        std::unique_lock<std::mutex> state(released);
        holding = true;
        letGo.notify_all();
        letGo.wait(state, [&] { return done; });
    });
    {
        std::unique_lock<std::mutex> state(released);
        // Waits until the holder owns `held`, so two threads surely run at the call.
        letGo.wait(state, [&] { return holding; });
    }

    const std::string said =
        test_support::RunInChildWithin(std::chrono::seconds(60), "the held mutex", [&] {
            const std::lock_guard<std::mutex> waits(held);
            return std::string("the child took the mutex");
        });

    {
        // Setting `done` under `released` lets the holder's wait predicate see it.
        const std::lock_guard<std::mutex> state(released);
        done = true;
    }
    letGo.notify_all();
    holder.join();
    EXPECT_NE(said.find("not forked: the test process runs 2 threads"), std::string::npos) << said;
    // Refusal comes before any fork, so the 60 s bound is never reached.
    EXPECT_EQ(said.find("did not end within"), std::string::npos) << said;
}

TEST(RunInChildWithin, ForksAOneThreadProcessAndHandsBackWhatTheChildSaid) {
    EXPECT_EQ(test_support::RunInChildWithin(std::chrono::seconds(60), "nothing",
                                             [] { return std::string("said in the child"); }),
              "said in the child");
}

}  // namespace
