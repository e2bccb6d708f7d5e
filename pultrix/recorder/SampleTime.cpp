/*
 * Turns the typed sample time into the send timer's interval, and filters what may be typed into
 * the sample-time field.
 */
#include "pultrix/recorder/SampleTime.h"

#include "platform/text/NumberText.h"

namespace pultrix {

namespace {

constexpr int kMinimumPerBlockMs = 105;
constexpr int kTransactionMs = 80;

}  // namespace

std::optional<SampleTiming> ComputeSampleTiming(const std::string& text, int blocksTotal) {
    SampleTiming timing{text.empty() ? std::string("10") : text, 0};
    const int divisor = blocksTotal == 0 ? 1 : blocksTotal;
    auto sampleTime = txt::TryStrToInt(timing.text);
    if (!sampleTime)
        return std::nullopt;
    // Example with three blocks: "200" gives 66 per block, below 105, so the text becomes "315"
    // and the interval (315 - 240) / 3 = 25.
    if (*sampleTime / divisor < kMinimumPerBlockMs) {
        timing.text = std::to_string(blocksTotal * kMinimumPerBlockMs);
        sampleTime = blocksTotal * kMinimumPerBlockMs;
    }
    const int interval = (*sampleTime - kTransactionMs * blocksTotal) / divisor;
    timing.interval = interval > 0 ? interval : 0;
    return timing;
}

std::string FilterSampleTime(const std::string& text) {
    if (text.empty())
        return text;
    // The '-' is kept only when it leads, so "-1.2.3a" becomes "-1,23".
    std::string result = text[0] == '-' ? "-" : "";
    bool separator = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            result += c;
        } else if ((c == '.' || c == ',') && !separator) {
            result += ',';
            separator = true;
        }
    }
    return result;
}

}  // namespace pultrix
