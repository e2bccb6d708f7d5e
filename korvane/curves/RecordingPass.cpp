/*
 * Runs one timed pass. Optional hooks run before the first sample and before each sample's reads,
 * ReadCurve fills a sample in curve order, and Store receives complete samples. Each sample is due
 * intervalMs after the previous due time, not after the last read.
 */
#include "korvane/curves/RecordingPass.h"

#include <algorithm>

#include "platform/runtime/EventLoop.h"

namespace korvane {

PassEnd RunRecordingPass(rt::EventLoop& clock, int durationMs, std::uint32_t intervalMs,
                         int curveCount, const PassCalls& calls) {
    curveCount = std::clamp(curveCount, 0, kMaxCurves);
    const rt::Millis t0 = clock.Now();
    // A zero or negative duration sets end to t0, so no sample is taken, though BeforeFirstSample
    // has already run.
    const rt::Millis end = t0 + std::max(durationMs, 0);
    rt::Millis next = t0;
    if (calls.BeforeFirstSample)
        calls.BeforeFirstSample();
    auto stop = [&] { return calls.StopRequested && calls.StopRequested(); };
    while (clock.Now() < end) {
        if (stop())
            return PassEnd::Stopped;
        for (rt::Millis now = clock.Now(); now < next; now = clock.Now()) {
            clock.Sleep(std::min<rt::Millis>(next - now, kStopPollMs));
            if (stop())
                return PassEnd::Stopped;
        }
        const rt::Millis sampleStart = clock.Now();
        if (calls.BeforeSample)
            calls.BeforeSample();
        std::array<std::int32_t, kMaxCurves> values{};
        bool complete = true;
        for (int k = 0; k < curveCount; ++k)
            complete = calls.ReadCurve(k, &values[static_cast<std::size_t>(k)]) && complete;
        if (complete && calls.Store)
            calls.Store(static_cast<int>(clock.Now() - t0), values);
        next += intervalMs;
        // Reads that take no time at an interval of 0 would spin at the raised priority.
        if (clock.Now() == sampleStart && next <= sampleStart)
            clock.Sleep(1);
    }
    return PassEnd::Completed;
}

}  // namespace korvane
