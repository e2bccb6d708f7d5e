#pragma once
// How the renderers, the overview strip, the module curves and the curve printout read the
// samples of one source: a list of samples by number (0 the list's head, the recording's first
// sample), each sample its fields by number (field 0 unused, 1 the time text, 2 the source tag,
// r + 2 the value of row r). The samples are read where they lie: in the bytes of the loaded
// recording, one data line each, or in lists of field texts made in memory.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pultrix {

// A sample made in memory: its field texts by number, field 0 unused.
using SampleTexts = std::vector<std::string>;

// One sample's fields. A data line's empty field reads " ", and so does a field it lacks up to
// the field count the store was given; fields beyond read "".
class SampleFields {
  public:
    explicit SampleFields(const SampleTexts& texts) : texts_(&texts) {}
    // `line` without its line end; at least `fieldCount` fields.
    SampleFields(std::string_view line, int fieldCount);

    // The fields including field 0.
    std::size_t size() const;
    std::string_view operator[](std::size_t field) const;

  private:
    // The ends of the first fields are found once; later fields are looked for when asked.
    static constexpr std::size_t kKnownFields = 30;

    const SampleTexts* texts_ = nullptr;
    std::string_view line_;
    std::size_t lineFields_ = 0;
    std::size_t fieldCount_ = 0;
    // ends_[f] is where field f ends (its ';' or the line's end), for f = 1 to kKnownFields - 1.
    std::array<std::size_t, kKnownFields> ends_{};
};

// One source's samples.
class SampleList {
  public:
    // No samples.
    SampleList() = default;
    // Samples made in memory, which must outlive the list; a null pointer: no samples.
    SampleList(const std::vector<SampleTexts>& samples) : texts_(&samples) {}  // NOLINT
    SampleList(const std::vector<SampleTexts>* samples) : texts_(samples) {}   // NOLINT
    SampleList(const std::vector<SampleTexts>&& samples) = delete;
    // The data lines of a recording's `text` that start at `lineStarts`, each read with at least
    // `fieldCount` fields.
    SampleList(std::string_view text, std::span<const std::uint64_t> lineStarts, int fieldCount)
        : text_(text), lineStarts_(lineStarts), fieldCount_(fieldCount) {}

    std::size_t size() const { return texts_ ? texts_->size() : lineStarts_.size(); }
    bool empty() const { return size() == 0; }
    SampleFields operator[](std::size_t index) const;
    SampleFields back() const { return (*this)[size() - 1]; }

  private:
    const std::vector<SampleTexts>* texts_ = nullptr;
    std::string_view text_;
    std::span<const std::uint64_t> lineStarts_;
    int fieldCount_ = 0;
};

}  // namespace pultrix
