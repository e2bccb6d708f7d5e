// The update lock between programs: waiters wait in the system's queue of the lock and take it in
// turn as soon as it is freed, also two opens in one program; a save is refused only when one
// holder kept the lock for the whole wait, with the reason, and no save is lost meanwhile.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/text/FileLock.h"
#include "platform/text/TextFile.h"
#include "platform/text/WholeFile.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ProcessesAtOnce.h"

namespace {

namespace fs = std::filesystem;

class FileLockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("file-lock-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = dir_ / "settings.ini";
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    fs::path file_;
};

// The locks that the system lists for the file `file` in /proc/locks (the lines that name its
// inode): those held and the waiters queued for them.
struct ListedLocks {
    int held = 0;
    int queued = 0;
};

ListedLocks LocksOf(const fs::path& file) {
    ListedLocks listed;
    struct stat status {};
    std::ifstream locks("/proc/locks");
    if (::stat(file.c_str(), &status) != 0)
        return listed;
    const std::string inode = ":" + std::to_string(status.st_ino);
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string field;
        bool blocked = false;
        bool ours = false;
        while (fields >> field) {
            blocked = blocked || field == "->";
            ours = ours || (field.ends_with(inode) && field.find(':') != field.rfind(':'));
        }
        if (ours)
            ++(blocked ? listed.queued : listed.held);
    }
    return listed;
}

// Adds the line "`name`=`value`" to the file as one locked update.
txt::FileReplacement AddLine(const fs::path& file, const std::string& name, int value,
                             std::chrono::milliseconds wait = txt::kUpdateLockWait) {
    return txt::UpdateFile(
        file,
        [&](const std::optional<std::string>& old) -> std::optional<std::string> {
            return old.value_or("") + name + "=" + std::to_string(value) + "\r\n";
        },
        wait);
}

// Two opens of one folder in one program exclude each other, and a waiter does not poll: it waits
// in the system's queue of the lock and gets it as soon as the holder lets go.
TEST_F(FileLockTest, WaitersQueueForTheLockAndEachTakesItInTurnWhenItIsFreed) {
    constexpr int kWaiters = 3;
    constexpr auto kLongWait = std::chrono::seconds(30);
    std::atomic<int> inside{0};
    std::atomic<int> together{0};
    std::atomic<int> held{0};
    std::vector<std::thread> waiters;
    {
        const txt::FileUpdateLock holder(file_);
        ASSERT_TRUE(holder);
        if (LocksOf(dir_).held != 1)
            GTEST_SKIP() << "the system does not list its locks (/proc/locks)";
        for (int w = 0; w < kWaiters; ++w)
            waiters.emplace_back([&] {
                const txt::FileUpdateLock waited(file_, kLongWait);
                if (!waited)
                    return;
                together = std::max(together.load(), ++inside);
                std::this_thread::yield();
                --inside;
                ++held;
            });
        // Event-driven: the waiters are seen in the system's queue, or the bound ends the watch.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int queued = 0;
        while ((queued = LocksOf(dir_).queued) < kWaiters &&
               std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(queued, kWaiters)
            << "waited 10 s for " << kWaiters
            << " waiters queued for the folder's lock in /proc/locks (a waiter that polls is "
               "never queued)";
        EXPECT_EQ(held, 0);
    }
    for (std::thread& waiter : waiters)
        waiter.join();
    EXPECT_EQ(held, kWaiters);
    EXPECT_EQ(together, 1);
}

// Several programs save one file at once, one key per save, while one of them stops in the
// middle of a save and stays stopped for longer than the wait. Every save that is refused is
// refused while that program is stopped, with the reason; no save is refused otherwise; and the
// file holds every key whose save went through, each once, and no other.
TEST_F(FileLockTest, ASaveIsRefusedOnlyWhileAHolderIsStoppedAndNoSaveIsLost) {
    constexpr int kWriters = 3;
    constexpr int kHolderKeys = 10;
    // A writer that was never refused stops here: the stop came too late to be seen.
    constexpr int kMostKeys = 20000;
    const std::string said = test_support::RunInChildWithin(
        std::chrono::seconds(60), "saves while one holder of the lock is stopped", [&] {
            std::fflush(nullptr);
            const pid_t holder = ::fork();
            if (holder == 0) {
                int failed = 0;
                for (int k = 0; k < kHolderKeys; ++k)
                    failed += AddLine(file_, "H" + std::to_string(k), k) ? 0 : 1;
                {
                    const txt::FileUpdateLock lock(file_);
                    failed += lock ? 0 : 1;
                    ::raise(SIGSTOP);
                }
                for (int k = kHolderKeys; k < 2 * kHolderKeys; ++k)
                    failed += AddLine(file_, "H" + std::to_string(k), k) ? 0 : 1;
                ::_exit(failed == 0 ? 0 : 1);
            }
            const std::string holderState = "/proc/" + std::to_string(holder) + "/stat";
            // The state letter of the holder's process ('T' while it is stopped).
            const auto holderStopped = [&holderState] {
                std::ifstream stat(holderState);
                std::string line;
                std::getline(stat, line);
                const std::size_t name = line.rfind(')');
                return name != std::string::npos && name + 2 < line.size() && line[name + 2] == 'T';
            };
            const std::vector<int> results =
                test_support::RunInProcessesAtOnce(kWriters, [&](int writer) {
                    for (int k = 0; k < kMostKeys; ++k) {
                        const txt::FileReplacement saved = AddLine(
                            file_, "W" + std::to_string(writer) + "-" + std::to_string(k), k);
                        if (saved)
                            continue;
                        if (!holderStopped())
                            return 1;
                        if (saved.failure != txt::FileReplacement::Failure::Busy ||
                            txt::SaveFailureText(saved.error) !=
                                "the settings file is in use by another program")
                            return 2;
                        return 0;
                    }
                    return 3;
                });
            std::string wrong;
            const char* meanings[] = {"", "refused while the holder was not stopped",
                                      "refused without the busy reason", "never refused"};
            for (int writer = 0; writer < kWriters; ++writer) {
                const int result = results[static_cast<std::size_t>(writer)];
                if (result != 0)
                    wrong += "writer " + std::to_string(writer) + ": " +
                             (result > 0 && result < 4 ? meanings[result] : "did not end") + "; ";
            }
            int status = 0;
            if (::waitpid(holder, &status, WUNTRACED) != holder || !WIFSTOPPED(status))
                return wrong + "the holder did not stop";
            ::kill(holder, SIGCONT);
            if (::waitpid(holder, &status, 0) != holder || !WIFEXITED(status) ||
                WEXITSTATUS(status) != 0)
                return wrong + "the holder's own saves failed";
            // Every key once: the holder's all, each writer's from 0 up to its refusal.
            std::vector<std::string> lines;
            if (txt::ReadSettingsLines(file_.string(), lines))
                return wrong + "the file cannot be read";
            std::map<std::string, int> seen;
            for (const std::string& line : lines)
                ++seen[line.substr(0, line.find('='))];
            for (int k = 0; k < 2 * kHolderKeys; ++k)
                if (seen["H" + std::to_string(k)] != 1)
                    wrong += "H" + std::to_string(k) + " is there " +
                             std::to_string(seen["H" + std::to_string(k)]) + " times; ";
            std::size_t expected = 2 * kHolderKeys;
            for (int writer = 0; writer < kWriters; ++writer) {
                int k = 0;
                const std::string prefix = "W" + std::to_string(writer) + "-";
                while (seen.contains(prefix + std::to_string(k)) &&
                       seen[prefix + std::to_string(k)] == 1)
                    ++k;
                expected += static_cast<std::size_t>(k);
            }
            if (lines.size() != expected)
                wrong += "the file holds " + std::to_string(lines.size()) + " lines, not the " +
                         std::to_string(expected) + " saves that went through; ";
            return wrong;
        });
    EXPECT_EQ(said, "");
}

}  // namespace
