#pragma once
// The shown recording in memory: one list of samples per source (units 1 to 4, then power
// modules 1 to 15), each sample the fields of its data line (field 1 the time text, field 2 the
// source tag, field r + 2 the value of row r; field 0 unused). All lists of the sources present in
// the loaded file advance together, one sample per line group.
//
// The store holds the bytes of the recording's header and data lines once and, per source, where
// each of its data lines starts; a sample's fields are read from its line when asked for. So a
// loaded recording takes little more memory than its file.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/AvailableMemory.h"
#include "platform/os/LargeMemory.h"
#include "platform/text/Refusal.h"
#include "pultrix/description/RecordTables.h"
#include "pultrix/recorder/RecordingLoad.h"
#include "pultrix/recorder/RecordingText.h"
#include "pultrix/recorder/SampleList.h"

namespace pultrix {

inline constexpr int kSampleSources = kUnitCount + kPowerModuleCount;

// A recording read for the store: the bytes of its header and of the data lines taken, per
// source the starts of its data lines in file order, and what it says about itself.
// RecordingReader reads it in steps; Read reads it at once.
class RecordedSamples {
  public:
    // Reads the recording at `path` (RecordingReader), or refuses it, holding nothing, with the
    // reason the user reads: a file that cannot be opened; a file that is no recording, refused
    // by its header before the rest of it is read; a file that, with the starts of its lines,
    // would need more memory than `freeMemory` reports, or whose memory cannot be allocated.
    txt::Refusable<void> Read(const std::string& path, const FreeMemoryProbe& freeMemory = {});
    // The text of the header and the data lines taken.
    std::string_view Text() const { return {bytes_.Data(), size_}; }
    // What the recording says about itself.
    const RecordingIdentity& Identity() const { return identity_; }
    // The data lines taken divided by the lines of one sample.
    int LoadedSampleCount() const {
        return sources_ == 0 ? 0 : static_cast<int>(dataLines_ / sources_);
    }
    // The sample count the view uses as the recording's length: (N - 2) / L with N the data lines
    // taken plus the read that finds their end (none when a line that begins with '[' ends them),
    // never below 0; 0 when no source is present.
    int ViewSampleCount() const;
    // The damaged data line the data lines taken end before, counted from 1; 0 when they end at
    // the end of the file or at a line that begins with '['. Damage() names it and says why
    // ("line 12 holds NUL bytes, which no recording writes").
    int DamagedLine() const { return damagedLine_; }
    const std::string& Damage() const { return damage_; }
    // The damaged comment line the comment lines taken end before, counted from 1; 0 when the
    // comment is whole. CommentDamage() names it and says why ("line 30 is longer than 65536
    // bytes, more than a recording's comment line holds").
    int CommentDamagedLine() const { return commentDamagedLine_; }
    const std::string& CommentDamage() const { return commentDamage_; }

  private:
    friend class SampleStore;
    friend class RecordingReader;

    os::LargeBuffer bytes_;
    std::size_t size_ = 0;
    RecordingIdentity identity_;
    using LineStarts = std::vector<std::uint64_t, os::LargeAllocator<std::uint64_t>>;
    std::array<LineStarts, kSampleSources> lineStarts_;
    std::size_t dataLines_ = 0;
    bool dataEnded_ = false;
    int sources_ = 0;
    int damagedLine_ = 0;
    std::string damage_;
    int commentDamagedLine_ = 0;
    std::string commentDamage_;
};

class SampleStore {
  public:
    // A sample made in memory (tests and benchmarks build lists of them).
    using Sample = SampleTexts;

    // Replaces the contents with the recording at `path` (RecordedSamples::Read). `fieldCounts`
    // is the number of fields a line of each source carries at least (its row count + 2):
    // missing fields read as " "; a line with more fields is kept whole. A recording that is
    // refused leaves the store as it was.
    txt::Refusable<void> LoadRecordingToLists(const std::string& path,
                                              const std::array<int, kSampleSources>& fieldCounts);
    // Shows a recording read before, with the field counts as above.
    void Replace(RecordedSamples samples, const std::array<int, kSampleSources>& fieldCounts);

    // The samples of source 0 (unit 1) to 18 (module 15); valid until the next load.
    SampleList Source(int index) const;
    // The number of samples the last load found: the lines read divided by the lines of one
    // sample.
    int LoadedSampleCount() const { return samples_.LoadedSampleCount(); }

    // The memory a load may still take; the system's available memory unless set otherwise.
    FreeMemoryProbe FreeMemory = os::AvailableMemoryBytes;

    // The index of a data line's source tag ("1" to "4", "PEBB1" to "PEBB15"); -1 for none.
    static int SourceIndex(std::string_view tag);

  private:
    RecordedSamples samples_;
    std::array<int, kSampleSources> fieldCounts_{};
};

}  // namespace pultrix
