#pragma once
// The shown recording in memory: one list of samples per source (units 1 to 4, then power
// modules 1 to 15), each sample the fields of its data line (field 1 the time text, field 2 the
// source tag, field r + 2 the value of row r; field 0 unused). All lists of the sources present in
// the loaded file advance together, one sample per line group.
//
// The store holds the recording file's bytes once and, per source, where each of its data lines
// starts; a sample's fields are read from its line when asked for. So a loaded recording takes
// little more memory than its file.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/AvailableMemory.h"
#include "platform/os/LargeMemory.h"
#include "pultrix/description/RecordTables.h"
#include "pultrix/recorder/RecordingText.h"
#include "pultrix/recorder/SampleList.h"

namespace pultrix {

inline constexpr int kSampleSources = kUnitCount + kPowerModuleCount;

// A recording read for the store: the file's bytes, and per source the starts of its data lines
// in file order. RecordingReader reads it in steps; Read reads it at once.
class RecordedSamples {
  public:
    enum class Status { Reading, Read, CannotOpen, NoRecording, OutOfMemory };

    // Reads the recording at `path` (RecordingReader). A file that is no recording is refused by
    // its header before the rest of it is read: NoRecording. A file that, with the starts of its
    // lines, would need more memory than `freeMemory` reports, or whose memory cannot be
    // allocated, is not read: OutOfMemory. On failure nothing is held.
    Status Read(const std::string& path, const FreeMemoryProbe& freeMemory = {});
    // The file's text.
    std::string_view Text() const { return {bytes_.Data(), size_}; }
    // Why the last Read could not open or read the file (CannotOpen).
    std::error_code Error() const { return error_; }
    // Where and why the file is no recording (NoRecording): the line, counted from 1, and the
    // words that name it ("line 3 is not the unit line of channel 2").
    int FaultLine() const { return faultLine_; }
    const std::string& Fault() const { return fault_; }
    // The lines read divided by the lines of one sample.
    int LoadedSampleCount() const { return loadedCount_; }

  private:
    friend class SampleStore;
    friend class RecordingReader;

    os::LargeBuffer bytes_;
    std::size_t size_ = 0;
    std::error_code error_;
    int faultLine_ = 0;
    std::string fault_;
    using LineStarts = std::vector<std::uint64_t, os::LargeAllocator<std::uint64_t>>;
    std::array<LineStarts, kSampleSources> lineStarts_;
    int loadedCount_ = 0;
};

class SampleStore {
  public:
    // A sample made in memory (tests and benchmarks build lists of them).
    using Sample = SampleTexts;

    // Replaces the contents with the recording at `path`. `fieldCounts` is the number of fields
    // a line of each source carries at least (its row count + 2): missing fields read as " ";
    // a line with more fields is kept whole. False when the file cannot be opened or is no
    // recording (the store is then empty) or does not fit in the free memory (the store keeps
    // what it held).
    bool LoadRecordingToLists(const std::string& path,
                              const std::array<int, kSampleSources>& fieldCounts);
    // Shows a recording read before, with the field counts as above.
    void Replace(RecordedSamples samples, const std::array<int, kSampleSources>& fieldCounts);

    // The samples of source 0 (unit 1) to 18 (module 15); valid until the next load.
    SampleList Source(int index) const;
    // The number of samples the last load found: the lines read divided by the lines of one
    // sample.
    int LoadedSampleCount() const { return samples_.loadedCount_; }

    // The memory a load may still take; the system's available memory unless set otherwise.
    FreeMemoryProbe FreeMemory = os::AvailableMemoryBytes;

    // The index of a data line's source tag ("1" to "4", "PEBB1" to "PEBB15"); -1 for none.
    static int SourceIndex(std::string_view tag);

  private:
    RecordedSamples samples_;
    std::array<int, kSampleSources> fieldCounts_{};
};

// The sample count the view uses as the recording's length, from the header's presence and the
// data lines: (N - 2) / L with N the data lines read plus the read that finds the end (none when
// a comment section ends them), never below 0. 0 when no source is present.
int RecordedSampleCount(std::string_view text);
// The same for the file at `path`; empty when it cannot be opened.
std::optional<int> CountRecordedSamples(const std::string& path);

}  // namespace pultrix
