#pragma once
// Runs part of a test in a child process that first sets itself up in a way the test process
// must not be changed (another user, a mount namespace of its own), and hands back its result.

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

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

}  // namespace test_support
