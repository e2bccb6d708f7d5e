#include "ThreadPriority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace os {

namespace {

// A nice value as high as time-sharing goes without starving the rest of the machine as a
// real-time policy would.
constexpr int kRaisedNice = -10;

id_t ThreadId() {
    return static_cast<id_t>(syscall(SYS_gettid));
}

}  // namespace

int CurrentThreadNice() {
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, ThreadId());
    return errno == 0 ? nice : 0;
}

RaisedThreadPriority::RaisedThreadPriority() : previousNice_(CurrentThreadNice()) {
    if (previousNice_ > kRaisedNice)
        changed_ = setpriority(PRIO_PROCESS, ThreadId(), kRaisedNice) == 0;
}

RaisedThreadPriority::~RaisedThreadPriority() {
    if (changed_)
        setpriority(PRIO_PROCESS, ThreadId(), previousNice_);
}

}  // namespace os
