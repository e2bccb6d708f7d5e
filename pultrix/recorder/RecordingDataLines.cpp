/*
 * Checks a data line while it grows. Grow looks only at the bytes added since its last call: first
 * for a NUL byte, then, once the line is longer than one field can be, at its ';' separators. Each
 * field is bounded, and when the second field names a unit, the whole line is bounded by that
 * unit's row count. Begin must come before each line to reset the positions; after a failure every
 * Grow returns false until Begin clears the fault.
 */
#include "pultrix/recorder/RecordingDataLines.h"

#include <cstring>

#include "pultrix/recorder/RecordingHeaderCheck.h"

namespace pultrix {

namespace {

// The unit 1 to 4 a data line's tag names; 0 for another tag.
int UnitOfTag(std::string_view tag) {
    // Only a single digit from '1' to kUnitCount names a unit: "3" gives 3, while "12", "" or
    // "PEBB1" give 0.
    return tag.size() == 1 && tag[0] >= '1' && tag[0] <= '0' + kUnitCount ? tag[0] - '0' : 0;
}

}  // namespace

// Each field is at most kLongestHeaderLine bytes plus its ';'. With 3 rows that is (3 + 2) * 65537
// = 327685 bytes. The cast comes before the addition, so a large row count cannot overflow int.
std::uint64_t UnitLineLongest(int rows) {
    // The time, the tag and the values, each with its ';'.
    return (static_cast<std::uint64_t>(rows) + 2) * (kLongestHeaderLine + 1);
}

void DataLineCheck::Begin() {
    nulsLookedAt_ = fieldsLookedAt_ = fieldStart_ = 0;
    // Counting from 1 keeps field_ == 2 for the tag, the field that tells the unit.
    field_ = 1;
    unit_ = 0;
    fault_.clear();
}

bool DataLineCheck::Fail(std::string why) {
    fault_ = std::move(why);
    return false;
}

bool DataLineCheck::Grow(std::string_view soFar) {
    if (!fault_.empty())
        return false;
    // Only the bytes after nulsLookedAt_ are searched, so every byte is looked at once over all
    // calls.
    if (soFar.size() > nulsLookedAt_ &&
        std::memchr(soFar.data() + nulsLookedAt_, '\0', soFar.size() - nulsLookedAt_))
        return Fail(kNulBytes);
    nulsLookedAt_ = soFar.size();
    // A line no longer than a field holds no field too long, and no unit's line is that short.
    if (soFar.size() <= kLongestHeaderLine)
        return true;
    if (!TakeFields(soFar))
        return false;
    // unit_ stays 0 until the tag's ';' has come, and for a tag that names no unit; such a line is
    // bounded by its fields alone.
    if (unit_ != 0) {
        const std::uint64_t longest =
            UnitLineLongest(unitRows_[static_cast<std::size_t>(unit_ - 1)]);
        if (soFar.size() > longest)
            return Fail("is longer than " + std::to_string(longest) +
                        " bytes, more than a recording's data line of unit " +
                        std::to_string(unit_) + " holds");
    }
    return true;
}

bool DataLineCheck::TakeFields(std::string_view soFar) {
    const auto tooLong = [this] {
        return Fail("holds a field longer than " + std::to_string(kLongestHeaderLine) +
                    " bytes, more than a recording writes in one");
    };
    // fieldStart_ carries over from the last call, so a field that spans two calls is measured
    // whole.
    for (std::size_t at = fieldsLookedAt_; at < soFar.size();) {
        const void* found = std::memchr(soFar.data() + at, ';', soFar.size() - at);
        if (!found)
            break;
        const auto end = static_cast<std::size_t>(static_cast<const char*>(found) - soFar.data());
        // The field's length without its ';'.
        if (end - fieldStart_ > kLongestHeaderLine)
            return tooLong();
        if (field_ == 2)
            unit_ = UnitOfTag(soFar.substr(fieldStart_, end - fieldStart_));
        ++field_;
        fieldStart_ = at = end + 1;
    }
    fieldsLookedAt_ = soFar.size();
    // The field still open after the last ';' is bounded too; tooLong() yields the false.
    return soFar.size() - fieldStart_ <= kLongestHeaderLine || tooLong();
}

}  // namespace pultrix
