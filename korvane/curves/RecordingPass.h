#pragma once
// One recording pass: samples every curve at a fixed interval for a fixed duration on the given
// clock. The pass waits for each sample time by sleeping in short steps (so the machine never
// freezes), looks for a stop request while it waits, and keeps no resynchronisation: after a
// late read the following samples are taken at once until the schedule is met again.

#include <array>
#include <cstdint>
#include <functional>

#include "korvane/curves/CurveData.h"

namespace rt {
class EventLoop;
}

namespace korvane {

struct PassCalls {
    // Reads the scaling words at the start of the pass.
    std::function<void()> BeforeFirstSample;
    // Reads curve k (0 to 5): true with its value when every read it needed succeeded.
    std::function<bool(int curve, std::int32_t* value)> ReadCurve;
    // True when the user asks the pass to stop (asked while waiting and once per sample).
    std::function<bool()> StopRequested;
    // Runs before the reads of every sample (the input/output status line).
    std::function<void()> BeforeSample;
    // Takes a complete sample: milliseconds since the start and the values in curve order.
    std::function<void(int elapsedMs, const std::array<std::int32_t, kMaxCurves>& values)> Store;
};

enum class PassEnd { Completed, Stopped };

// The longest single sleep while waiting for a sample time, so a stop is seen within it.
inline constexpr int kStopPollMs = 5;

// Runs one pass of `durationMs` with `curveCount` curves (at most six are read). A sample with a
// failed read is skipped; the pass goes on.
PassEnd RunRecordingPass(rt::EventLoop& clock, int durationMs, std::uint32_t intervalMs,
                         int curveCount, const PassCalls& calls);

}  // namespace korvane
