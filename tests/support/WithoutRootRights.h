#pragma once
// Runs part of a test as a user without root rights, so that file permissions hold for it as
// they hold for a technician. A test process without root rights runs the part itself; one with
// root rights (as in CI) runs it in a child process that has dropped to the user "nobody", after
// handing that user the folder the part works in.

#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "tests/support/ChildProcess.h"

namespace test_support {

// The result of `part` (0 for success, another number saying what failed) as the user without
// root rights gets it; nothing when no such user can be had. `folder` and everything in it are
// given to that user first.
inline std::optional<int> RunWithoutRootRights(const std::filesystem::path& folder,
                                               const std::function<int()>& part) {
    if (::geteuid() != 0)
        return part();
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody || nobody->pw_uid == 0)
        return std::nullopt;
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    if (::chown(folder.c_str(), uid, gid) != 0)
        return std::nullopt;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
        if (::lchown(entry.path().c_str(), uid, gid) != 0)
            return std::nullopt;
    return RunInChild(
        [uid, gid] {
            return ::setgroups(0, nullptr) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0 &&
                   ::geteuid() != 0;
        },
        part);
}

}  // namespace test_support
