#pragma once
// The recorder's pacing: the sample time typed in milliseconds per sample becomes the interval
// of the send timer, one register block being read per tick. Every block is given at least
// 105 ms and each transaction is counted as 80 ms.

#include <optional>
#include <string>

namespace pultrix {

struct SampleTiming {
    // The sample time text after the correction (raised to 105 ms per block when below it).
    std::string text;
    // The send timer's interval in ms; 0 when none follows (no unit block and a sample time
    // below 105 ms), and the timer then keeps the interval it has.
    int interval = 0;
};

// ApplySampleTime's computation for `blocksTotal` unit blocks. An empty text is "10". Empty
// result when the text is no integer.
std::optional<SampleTiming> ComputeSampleTiming(const std::string& text, int blocksTotal);

// The sample-time field's filter: a leading '-', the digits, and the first '.' or ',' as ','.
std::string FilterSampleTime(const std::string& text);

}  // namespace pultrix
