#pragma once
// Curve files (".iwk"): readable text with the curve definitions, the diagrams, the time base
// and one line per sample.

#include <optional>
#include <string>
#include <vector>

#include "korvane/curves/CurveData.h"
#include "platform/runtime/LocalTime.h"

namespace korvane {

// The 24-character date of the file's first line: "Mon Dec 14 13:59:57 2026".
std::string CurveFileDate(const rt::LocalDateTime& time);

// The lines of a curve file for the diagrams, time base and samples of `setup`.
std::vector<std::string> CurveFileLines(const CurveSetup& setup,
                                        const std::vector<nPktStruct>& samples, bool series207x,
                                        const rt::LocalDateTime& recorded);

// A sample as read from a file: milliseconds since the start and the values in curve order.
struct FileSample {
    int ElapsedMs = 0;
    std::array<std::int32_t, kMaxCurves> Value{};
};

struct LoadedCurveFile {
    // The diagrams with their curves (formula data as the file gives it).
    std::vector<DiagramCurves> Diagrams;
    std::optional<float> Messdauer;
    std::optional<std::uint32_t> Messintervall;
    std::vector<FileSample> Samples;
};

// Reads a curve file; nothing when it cannot be opened. Fields are read between their "|"
// separators (blanks inside a field stay), values are the blank-separated numbers after the
// time, selected by the curve numbers the diagrams name. Every number is read in the form the
// file writes it, never as its leading part: a curve number, the interval and a 207x value whole
// digits (a value with a sign), the total time, a sample's time and a 208x value a decimal number
// with an optional point; a time is taken to the millisecond its text gives. A sample line whose
// time or values are not of that form is skipped, as is a curve line whose number is not; a
// diagram's reference to a curve the file lacks is left out.
std::optional<LoadedCurveFile> ReadCurveFile(const std::string& path, bool series207x);

}  // namespace korvane
