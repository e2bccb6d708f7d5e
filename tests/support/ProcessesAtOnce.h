#pragma once
// Runs the same part of a test in several child processes that start at one signal, so that
// they work on shared files at the same time as separate programs do.

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <vector>

namespace test_support {

// The results of `part` (given the child's number from 0; 0 for success, another number below
// 125 saying what failed) in `count` child processes released together; -1 for a child that did
// not end normally.
inline std::vector<int> RunInProcessesAtOnce(int count, const std::function<int(int child)>& part) {
    int start[2];
    if (::pipe(start) != 0)
        return std::vector<int>(static_cast<std::size_t>(count), -1);
    std::fflush(nullptr);
    std::vector<pid_t> children;
    for (int child = 0; child < count; ++child) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            // Every child waits for the close of the pipe's writing end.
            ::close(start[1]);
            char ignored;
            [[maybe_unused]] const ssize_t released = ::read(start[0], &ignored, 1);
            const int result = part(child);
            std::fflush(nullptr);
            ::_exit(result);
        }
        children.push_back(pid);
    }
    ::close(start[0]);
    ::close(start[1]);
    std::vector<int> results;
    for (const pid_t pid : children) {
        int status = 0;
        const bool ended = pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status);
        results.push_back(ended ? WEXITSTATUS(status) : -1);
    }
    return results;
}

}  // namespace test_support
