#include "pultrix/recorder/SampleStore.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "pultrix/recorder/RecordingFile.h"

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

// The data lines of a text, from the walk's place up to the end or a line that begins with '['.
std::size_t CountDataLines(std::string_view text, std::size_t from) {
    LineWalk walk(text, from);
    std::size_t lines = 0;
    std::string_view line;
    while (walk.Next(line) && !IsCommentStart(line))
        ++lines;
    return lines;
}

bool Fits(const FreeMemoryProbe& freeMemory, std::uint64_t bytes) {
    if (!freeMemory)
        return true;
    const std::optional<std::uint64_t> free = freeMemory();
    return !free || bytes <= *free;
}

}  // namespace

RecordedSamples::Status RecordedSamples::Read(const std::string& path,
                                              const FreeMemoryProbe& freeMemory) {
    for (auto& starts : lineStarts_)
        starts = {};
    loadedCount_ = 0;
    switch (bytes_.Read(path, freeMemory)) {
        case FileBytes::Status::Read:
            break;
        case FileBytes::Status::CannotOpen:
            return Status::CannotOpen;
        case FileBytes::Status::OutOfMemory:
            return Status::OutOfMemory;
    }
    const std::string_view text = bytes_.Text();
    LineWalk walk(text);
    const HeaderShape shape = ReadHeader(walk);
    const std::size_t dataLines = CountDataLines(text, walk.Offset());
    // Each source present in the header gets one line per sample; room for them is taken at once.
    const std::size_t perSource =
        shape.sourcesPerSample == 0
            ? 0
            : dataLines / static_cast<std::size_t>(shape.sourcesPerSample) + 1;
    const std::uint64_t indexBytes =
        std::uint64_t{perSource} * shape.sourcesPerSample * sizeof(std::uint64_t);
    if (!Fits(freeMemory, indexBytes)) {
        bytes_ = {};
        return Status::OutOfMemory;
    }
    try {
        std::size_t lines = 0;
        std::string_view line;
        for (std::size_t start = walk.Offset(); walk.Next(line) && !IsCommentStart(line);
             start = walk.Offset()) {
            ++lines;
            const int index = SampleStore::SourceIndex(RecordFieldView(line, 2));
            if (index < 0)
                continue;
            LineStarts& starts = lineStarts_[static_cast<std::size_t>(index)];
            if (starts.capacity() == 0)
                starts.reserve(perSource);
            starts.push_back(start);
        }
        loadedCount_ =
            shape.sourcesPerSample == 0
                ? 0
                : static_cast<int>(lines / static_cast<std::size_t>(shape.sourcesPerSample));
    } catch (const std::bad_alloc&) {
        for (auto& starts : lineStarts_)
            starts = {};
        bytes_ = {};
        return Status::OutOfMemory;
    }
    return Status::Read;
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
            Replace(RecordedSamples{}, fieldCounts);
            return false;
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
