#pragma once
// Runs part of a test in a child process that first sets itself up in a way the test process
// must not be changed (another user, a mount namespace of its own), and hands back its result.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

namespace child_process {

constexpr int kNotPrepared = 125;

// The exit status of `part` run in a child after `prepare` (kNotPrepared when `prepare` fails),
// -1 when the child does not end normally; nothing when no child can be made. `whileRunning`
// runs in the parent before it waits for the child.
inline std::optional<int> Run(const std::function<bool()>& prepare,
                              const std::function<int()>& part,
                              const std::function<void()>& whileRunning) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        if (!prepare())
            ::_exit(kNotPrepared);
        const int result = part();
        std::fflush(nullptr);
        ::_exit(result);
    }
    whileRunning();
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// The names of the process's threads ("comm" of each task), the calling one among them.
inline std::vector<std::string> ThreadNames() {
    std::vector<std::string> names;
    std::error_code failed;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", failed)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        names.push_back(name.empty() ? task.path().filename().string() : name);
    }
    return names;
}

// Why no child may be forked now (empty when it may): a child keeps only the forking thread, so
// a lock another thread holds at the fork stays locked in the child for ever, and the child's
// wait would be blamed on whatever it was meant to wait for.
inline std::string WhyNotForked() {
    const std::vector<std::string> names = ThreadNames();
    if (names.size() <= 1)
        return {};
    std::string listed;
    for (const std::string& name : names)
        listed += (listed.empty() ? "" : ", ") + name;
    return "not forked: the test process runs " + std::to_string(names.size()) + " threads (" +
           listed + "), and a lock one of them holds would never be let go in the child";
}

}  // namespace child_process

// The result of `part` (0 for success, another number below 125 saying what failed) run in a
// child process after `prepare`; nothing when `prepare` fails or no child can be made, -1 when
// the child does not end normally.
inline std::optional<int> RunInChild(const std::function<bool()>& prepare,
                                     const std::function<int()>& part) {
    const std::optional<int> status = child_process::Run(prepare, part, [] {});
    if (status == child_process::kNotPrepared)
        return std::nullopt;
    return status;
}

// What `part` says went wrong (empty for success), run in a child process after `prepare`, so
// that a failed check reads as words, not as a number; nothing when `prepare` fails or no child
// can be made.
inline std::optional<std::string> RunInChildSaying(const std::function<bool()>& prepare,
                                                   const std::function<std::string()>& part) {
    int ends[2];
    if (::pipe(ends) != 0)
        return std::nullopt;
    std::string said;
    const auto tell = [&] {
        ::close(ends[0]);
        const std::string text = part();
        for (std::size_t sent = 0; sent < text.size();) {
            const ssize_t n = ::write(ends[1], text.data() + sent, text.size() - sent);
            if (n <= 0)
                return 1;
            sent += static_cast<std::size_t>(n);
        }
        return 0;
    };
    const auto listen = [&] {
        ::close(ends[1]);
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(ends[0], buffer, sizeof buffer)) > 0)
            said.append(buffer, static_cast<std::size_t>(n));
        ::close(ends[0]);
    };
    const std::optional<int> status = child_process::Run(prepare, tell, listen);
    if (!status || status == child_process::kNotPrepared)
        return std::nullopt;
    if (*status != 0)
        said += "(the child process ended with status " + std::to_string(*status) + ")";
    return said;
}

// What `part` says went wrong (empty for success), run in a child process that must end within
// `bound`, so that a wait that never ends fails the test instead of hanging it. When the child
// has not ended by then, it is killed with every process it started, and the words say that it
// did not end and what it `waitedFor`, after what it had said by then. A process that runs more
// than one thread is not forked: the words name its threads, the cause of a hang the child would
// otherwise meet.
inline std::string RunInChildWithin(std::chrono::seconds bound, const std::string& waitedFor,
                                    const std::function<std::string()>& part) {
    if (const std::string refused = child_process::WhyNotForked(); !refused.empty())
        return refused;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return "no pipe to the child can be made";
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return "no child process can be made";
    if (child == 0) {
        // A group of its own: the processes it starts end with it at the bound.
        ::setpgid(0, 0);
        ::close(ends[0]);
        const std::string text = part();
        for (std::size_t sent = 0; sent < text.size();) {
            const ssize_t n = ::write(ends[1], text.data() + sent, text.size() - sent);
            if (n <= 0)
                break;
            sent += static_cast<std::size_t>(n);
        }
        std::fflush(nullptr);
        ::_exit(0);
    }
    ::setpgid(child, child);
    ::close(ends[1]);
    // The child's end is seen on a descriptor of the process; the words on the pipe, which a
    // process the child started may still hold open.
    const int ended = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
    ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
    std::string said;
    const auto take = [&] {
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(ends[0], buffer, sizeof buffer)) > 0)
            said.append(buffer, static_cast<std::size_t>(n));
    };
    const auto deadline = std::chrono::steady_clock::now() + bound;
    bool done = false;
    while (!done) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd watched[2] = {{ends[0], POLLIN, 0}, {ended, POLLIN, 0}};
        // Without a descriptor of the process, its end is asked for every 10 ms.
        const int timeout = ended >= 0 ? static_cast<int>(left.count()) : 10;
        ::poll(watched, ended >= 0 ? 2 : 1, timeout);
        take();
        int status = 0;
        done = ::waitpid(child, &status, WNOHANG) == child;
        if (done && (!WIFEXITED(status) || WEXITSTATUS(status) != 0))
            said += "(the child process did not end normally)";
    }
    if (!done) {
        ::kill(-child, SIGKILL);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        take();
        said += (said.empty() ? "" : "; ") + std::string("did not end within ") +
                std::to_string(bound.count()) + " s: it waited for " + waitedFor;
    }
    take();
    if (ended >= 0)
        ::close(ended);
    ::close(ends[0]);
    return said;
}

}  // namespace test_support
