#pragma once
// Runs part of a test with a small, empty disk of its own mounted on a folder, so that a save can
// meet a full disk as a technician's does. The part runs in a child process with a mount
// namespace of its own (and, without root rights, a user namespace in which it is root), so the
// disk is seen by nothing else and goes away with the child.

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "tests/support/ChildProcess.h"

namespace test_support {

namespace small_disk {

inline bool WriteText(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return ::close(fd) == 0 && written;
}

// Makes this (single-threaded) process the owner of a mount namespace of its own.
inline bool OwnMountNamespace() {
    if (::geteuid() == 0)
        return ::unshare(CLONE_NEWNS) == 0;
    const std::string uid = std::to_string(::geteuid());
    const std::string gid = std::to_string(::getegid());
    return ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 &&
           WriteText("/proc/self/setgroups", "deny") &&
           WriteText("/proc/self/uid_map", uid + " " + uid + " 1") &&
           WriteText("/proc/self/gid_map", gid + " " + gid + " 1");
}

}  // namespace small_disk

// What `part` says went wrong (empty for success) run with a disk of `kilobytes` mounted on the
// existing folder `folder`; nothing when the system allows no such disk.
inline std::optional<std::string> RunOnSmallDisk(const std::filesystem::path& folder, int kilobytes,
                                                 const std::function<std::string()>& part) {
    const std::string size = "size=" + std::to_string(kilobytes) + "k";
    return RunInChildSaying(
        [&] {
            return small_disk::OwnMountNamespace() &&
                   ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   ::mount("tmpfs", folder.c_str(), "tmpfs", 0, size.c_str()) == 0;
        },
        part);
}

}  // namespace test_support
