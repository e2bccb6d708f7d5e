/*
 * Reads a recording into RecordedSamples and lets SampleStore hand out each source's data lines as
 * a SampleList over the loaded bytes. A load reads into a local object first. It replaces the
 * store's contents only once that read succeeds, so a refused file leaves the shown recording in
 * place.
 */
#include "pultrix/recorder/SampleStore.h"

#include <algorithm>

#include "pultrix/recorder/RecordingFile.h"
#include "pultrix/recorder/RecordingReader.h"

namespace pultrix {

txt::Refusable<void> RecordedSamples::Read(const std::string& path,
                                           const FreeMemoryProbe& freeMemory) {
    RecordingReader reader(path, freeMemory);
    reader.ReadAll();
    txt::Refusable<RecordedSamples> read = reader.Take();
    // On refusal *this is not touched, and its earlier contents stay.
    if (!read)
        return read.Why();
    *this = std::move(read).Value();
    return {};
}

// Example with two sources, ten data lines and no closing '[' line: reads is 11, giving (11 - 2) /
// 2 = 4 samples.
int RecordedSamples::ViewSampleCount() const {
    if (sources_ == 0)
        return 0;
    // The read that finds the end of the data lines counts as well, unless a line ends them.
    const auto reads = static_cast<std::int64_t>(dataLines_) + (dataEnded_ ? 0 : 1);
    // A recording stopped before its first sample of one source gives -1: it has no sample.
    return static_cast<int>(std::max<std::int64_t>(0, (reads - 2) / sources_));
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
        // A leading zero is refused, so "PEBB05" gives -1, while "PEBB12" gives kUnitCount + 11.
        if (tag[4] != '0' && module >= 1 && module <= kPowerModuleCount)
            return kUnitCount + module - 1;
    }
    return -1;
}

txt::Refusable<void> SampleStore::LoadRecordingToLists(
    const std::string& path, const std::array<int, kSampleSources>& fieldCounts) {
    RecordedSamples samples;
    if (txt::Refusable<void> read = samples.Read(path, FreeMemory); !read)
        return read;
    Replace(std::move(samples), fieldCounts);
    return {};
}

void SampleStore::Replace(RecordedSamples samples,
                          const std::array<int, kSampleSources>& fieldCounts) {
    samples_ = std::move(samples);
    fieldCounts_ = fieldCounts;
}

SampleList SampleStore::Source(int index) const {
    const auto i = static_cast<std::size_t>(index);
    // at() throws std::out_of_range for an index outside the sources, and a negative index becomes
    // one after the cast.
    return SampleList(samples_.Text(), samples_.lineStarts_.at(i), fieldCounts_.at(i));
}

}  // namespace pultrix
