/*
 * Reads a sample's fields by number, either from a ';'-separated data line scanned once when its
 * SampleFields is built, or from field texts held in memory. SampleList picks where each sample
 * lies and hands back a SampleFields over that sample.
 */
#include "pultrix/recorder/SampleList.h"

#include <algorithm>
#include <cstring>

#include "pultrix/recorder/RecordingText.h"

namespace pultrix {

namespace {

constexpr std::string_view kBlank = " ";

// Where the field that starts at `from` ends: its ';', or the end of the line.
std::size_t FieldEnd(std::string_view line, std::size_t from) {
    const void* separator = std::memchr(line.data() + from, ';', line.size() - from);
    return separator ? static_cast<std::size_t>(static_cast<const char*>(separator) - line.data())
                     : line.size();
}

}  // namespace

// A line's fields are the texts that end with ';', and the text after the last ';' when there
// is any.
SampleFields::SampleFields(std::string_view line, int fieldCount)
    : line_(line), fieldCount_(static_cast<std::size_t>(std::max(fieldCount, 0))) {
    // For "a;;b" this finds fields ending at 1, 2 and 4. A trailing ';' adds no empty field after
    // it, and an empty line has no fields.
    std::size_t from = 0;
    while (from < line_.size()) {
        const std::size_t end = FieldEnd(line_, from);
        ++lineFields_;
        if (lineFields_ < kKnownFields)
            ends_[lineFields_] = end;
        from = end + 1;
    }
}

std::size_t SampleFields::size() const {
    if (texts_)
        return texts_->size();
    // One more than the larger of the line's own fields and the field count, because field 0 is
    // counted too.
    return std::max(lineFields_, fieldCount_) + 1;
}

std::string_view SampleFields::operator[](std::size_t field) const {
    if (texts_)
        return field < texts_->size() ? std::string_view((*texts_)[field]) : std::string_view();
    if (field == 0 || field >= size())
        return {};
    if (field > lineFields_)
        return kBlank;
    const auto startOf = [this](std::size_t f) { return f == 1 ? 0 : ends_[f - 1] + 1; };
    // From field 30 on, the walk starts at field 30's start, ends_[29] + 1, and passes one ';' per
    // further field.
    std::size_t start = startOf(std::min(field, kKnownFields));
    for (std::size_t f = kKnownFields; f < field; ++f)
        start = FieldEnd(line_, start) + 1;
    const std::size_t end = field < kKnownFields ? ends_[field] : FieldEnd(line_, start);
    return end == start ? kBlank : line_.substr(start, end - start);
}

SampleFields SampleList::operator[](std::size_t index) const {
    if (texts_)
        return SampleFields((*texts_)[index]);
    return SampleFields(LineAt(text_, static_cast<std::size_t>(lineStarts_[index])), fieldCount_);
}

}  // namespace pultrix
