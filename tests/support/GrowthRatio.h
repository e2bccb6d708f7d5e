#pragma once
// How the work per item of a piece of work grows with its number of items, for tests that keep a
// linear algorithm from turning quadratic again. Sizes n times apart give a quadratic algorithm
// up to n times the work per item and a linear one about the same, so a bound of a few times
// tells them apart.
//
// The work is counted, not timed, so that a busy machine does not change it: the instructions
// the thread retires in user space (a perf event counter of its own), which every line read,
// look-up and comparison adds to and which neither the machine's load nor its caches change.
// Where the kernel gives no such counter (perf_event_paranoid above 2, a virtual machine without
// one), the thread's CPU time stands in: it leaves out the time the thread waits for a core,
// which is what a loaded machine adds. Each size is counted as the least of several runs.

#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace test_support {

// Prepares the work for `size` items (not counted) and returns it.
using SizedWork = std::function<std::function<void()>(int size)>;

// What the work is counted in.
enum class WorkMeasure { Instructions, CpuSeconds };

inline std::string MeasureName(WorkMeasure measure) {
    return measure == WorkMeasure::Instructions ? "instructions retired" : "thread CPU time";
}

// Counts the work of the calling thread.
class WorkCounter {
  public:
    WorkCounter() {
        perf_event_attr attr{};
        attr.size = sizeof attr;
        attr.type = PERF_TYPE_HARDWARE;
        attr.config = PERF_COUNT_HW_INSTRUCTIONS;
        attr.disabled = 1;
        attr.exclude_kernel = 1;
        attr.exclude_hv = 1;
        fd_ = static_cast<int>(
            ::syscall(SYS_perf_event_open, &attr, 0, -1, -1, PERF_FLAG_FD_CLOEXEC));
        // A counter the hardware does not run (a virtual machine that only pretends to have
        // one) counts nothing, and one that cannot be read counts without end: the CPU time
        // stands in then too.
        if (fd_ >= 0) {
            volatile int sum = 0;
            const double probe = Count([&sum] {
                for (int i = 0; i < 1000; ++i)
                    sum = sum + i;
            });
            if (!(probe > 0 && probe < std::numeric_limits<double>::infinity())) {
                ::close(fd_);
                fd_ = -1;
            }
        }
    }
    ~WorkCounter() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    WorkCounter(const WorkCounter&) = delete;
    WorkCounter& operator=(const WorkCounter&) = delete;

    WorkMeasure Measure() const {
        return fd_ >= 0 ? WorkMeasure::Instructions : WorkMeasure::CpuSeconds;
    }

    // The work `work` takes, in the counter's measure.
    double Count(const std::function<void()>& work) const {
        if (fd_ < 0) {
            const double start = ThreadCpuSeconds();
            work();
            return ThreadCpuSeconds() - start;
        }
        ::ioctl(fd_, PERF_EVENT_IOC_RESET, 0);
        ::ioctl(fd_, PERF_EVENT_IOC_ENABLE, 0);
        work();
        ::ioctl(fd_, PERF_EVENT_IOC_DISABLE, 0);
        std::uint64_t instructions = 0;
        if (::read(fd_, &instructions, sizeof instructions) != sizeof instructions)
            return std::numeric_limits<double>::infinity();
        return static_cast<double>(instructions);
    }

  private:
    static double ThreadCpuSeconds() {
        timespec now{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }

    int fd_ = -1;
};

// The least work per item of `tries` runs of the work for `size` items.
inline double LeastWorkPerItem(const WorkCounter& counter, int size, int tries,
                               const SizedWork& prepare) {
    double least = std::numeric_limits<double>::infinity();
    for (int run = 0; run < tries; ++run) {
        const std::function<void()> work = prepare(size);
        least = std::min(least, counter.Count(work) / size);
    }
    return least;
}

struct WorkGrowth {
    // The work per item at the large size over the work per item at the small size.
    double ratio;
    WorkMeasure measure;
};

// How the least work per item grows from `small` to `large` items.
inline WorkGrowth GrowthOfWorkPerItem(int small, int large, int tries, const SizedWork& prepare) {
    const WorkCounter counter;
    const double smallPerItem = LeastWorkPerItem(counter, small, tries, prepare);
    return {LeastWorkPerItem(counter, large, tries, prepare) / smallPerItem, counter.Measure()};
}

}  // namespace test_support
