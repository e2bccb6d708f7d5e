#include "pultrix/recorder/SampleStore.h"

#include <algorithm>

#include "pultrix/recorder/RecordingFile.h"
#include "pultrix/recorder/RecordingReader.h"

namespace pultrix {

namespace {

constexpr int kHeaderLines = 9;
constexpr int kHeaderLinesWithModules = 24;
constexpr int kFirstModuleLine = 6;
constexpr int kLastModuleLine = 20;

// The header as readers see it: how many lines it has and how many sources each sample holds.
struct HeaderShape {
    int lines = kHeaderLines;
    int sourcesPerSample = 0;
};

// Reads the header from `walk`, which is left at the first data line.
HeaderShape ReadHeader(LineWalk& walk) {
    HeaderShape shape;
    bool modules = false;
    std::string_view line;
    int read = 0;
    while (read < shape.lines && walk.Next(line)) {
        ++read;
        if (read == kFirstModuleLine) {
            modules = RecordFieldView(line, 1) == "PEBB1";
            shape.lines = modules ? kHeaderLinesWithModules : kHeaderLines;
        }
        const bool unitLine = read >= 2 && read <= 1 + kUnitCount;
        const bool moduleLine = modules && read >= kFirstModuleLine && read <= kLastModuleLine;
        if ((unitLine || moduleLine) && !RecordFieldView(line, 2).empty() &&
            RecordFieldView(line, 2) != " ")
            ++shape.sourcesPerSample;
    }
    return shape;
}

bool IsCommentStart(std::string_view line) {
    return !line.empty() && line[0] == '[';
}

}  // namespace

RecordedSamples::Status RecordedSamples::Read(const std::string& path,
                                              const FreeMemoryProbe& freeMemory) {
    RecordingReader reader(path, freeMemory);
    const Status status = reader.ReadAll();
    *this = reader.Take();
    return status;
}

int SampleStore::SourceIndex(std::string_view tag) {
    if (tag.size() == 1 && tag[0] >= '1' && tag[0] <= '4')
        return tag[0] - '1';
    if (tag.starts_with("PEBB") && tag.size() > 4 && tag.size() <= 6) {
        int module = 0;
        for (std::size_t i = 4; i < tag.size(); ++i) {
            if (tag[i] < '0' || tag[i] > '9')
                return -1;
            module = 10 * module + (tag[i] - '0');
        }
        if (tag[4] != '0' && module >= 1 && module <= kPowerModuleCount)
            return kUnitCount + module - 1;
    }
    return -1;
}

bool SampleStore::LoadRecordingToLists(const std::string& path,
                                       const std::array<int, kSampleSources>& fieldCounts) {
    RecordedSamples samples;
    switch (samples.Read(path, FreeMemory)) {
        case RecordedSamples::Status::Read:
            Replace(std::move(samples), fieldCounts);
            return true;
        case RecordedSamples::Status::CannotOpen:
        case RecordedSamples::Status::NoRecording:
            Replace(RecordedSamples{}, fieldCounts);
            return false;
        case RecordedSamples::Status::Reading:
        case RecordedSamples::Status::OutOfMemory:
            break;
    }
    return false;
}

void SampleStore::Replace(RecordedSamples samples,
                          const std::array<int, kSampleSources>& fieldCounts) {
    samples_ = std::move(samples);
    fieldCounts_ = fieldCounts;
}

SampleList SampleStore::Source(int index) const {
    const auto i = static_cast<std::size_t>(index);
    return SampleList(samples_.Text(), samples_.lineStarts_.at(i), fieldCounts_.at(i));
}

int RecordedSampleCount(std::string_view text) {
    LineWalk walk(text);
    const HeaderShape shape = ReadHeader(walk);
    if (shape.sourcesPerSample == 0)
        return 0;
    std::string_view line;
    int reads = 0;
    bool comment = false;
    while (walk.Next(line)) {
        if (IsCommentStart(line)) {
            comment = true;
            break;
        }
        ++reads;
    }
    // The read that finds the end of the file counts as well.
    if (!comment)
        ++reads;
    // A recording stopped before its first sample of one source gives -1: it has no sample.
    return std::max(0, (reads - 2) / shape.sourcesPerSample);
}

std::optional<int> CountRecordedSamples(const std::string& path) {
    FileBytes bytes;
    if (bytes.Read(path) != FileBytes::Status::Read)
        return std::nullopt;
    return RecordedSampleCount(bytes.Text());
}

}  // namespace pultrix
