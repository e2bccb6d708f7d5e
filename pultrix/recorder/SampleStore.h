#pragma once
// The shown recording in memory: one list of samples per source (units 1 to 4, then power
// modules 1 to 15), each sample the fields of its data line (field 1 the time text, field 2 the
// source tag, field r + 2 the value of row r; field 0 unused). All lists of the sources present in
// the loaded file advance together, one sample per line group.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "pultrix/description/RecordTables.h"

namespace pultrix {

inline constexpr int kSampleSources = kUnitCount + kPowerModuleCount;

class SampleStore {
  public:
    using Sample = std::vector<std::string>;

    // Replaces the contents with the recording at `path`. `fieldCounts` is the number of fields
    // a line of each source carries at least (its row count + 2): missing fields read as " ";
    // a line with more fields is kept whole. False, with the store empty, when the file cannot
    // be opened.
    bool LoadRecordingToLists(const std::string& path,
                              const std::array<int, kSampleSources>& fieldCounts);
    // The samples of source 0 (unit 1) to 18 (module 15).
    const std::vector<Sample>& Source(int index) const {
        return sources_.at(static_cast<std::size_t>(index));
    }
    // The number of samples the last load found: the lines read divided by the lines of one
    // sample.
    int LoadedSampleCount() const { return loadedCount_; }

    // The index of a data line's source tag ("1" to "4", "PEBB1" to "PEBB15"); -1 for none.
    static int SourceIndex(const std::string& tag);

  private:
    std::array<std::vector<Sample>, kSampleSources> sources_;
    int loadedCount_ = 0;
};

// The sample count the view uses as the recording's length, from the header's presence and the
// data lines: (N - 2) / L with N the data lines read plus the read that finds the end (none when
// a comment section ends them). Empty when the file cannot be opened; 0 when no source is present.
std::optional<int> CountRecordedSamples(const std::string& path);

}  // namespace pultrix
