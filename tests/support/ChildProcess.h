#pragma once
// Runs part of a test in a child process that first sets itself up in a way the test process
// must not be changed (another user, a mount namespace of its own), and hands back its result.

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <optional>

namespace test_support {

// The result of `part` (0 for success, another number below 125 saying what failed) run in a
// child process after `prepare`; nothing when `prepare` fails or no child can be made, -1 when
// the child does not end normally.
inline std::optional<int> RunInChild(const std::function<bool()>& prepare,
                                     const std::function<int()>& part) {
    constexpr int kNotPrepared = 125;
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
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    if (WEXITSTATUS(status) == kNotPrepared)
        return std::nullopt;
    return WEXITSTATUS(status);
}

}  // namespace test_support
