/*
 * Decodes trip and status words field by field into texts, looking each index up in a list the
 * caller supplies; a missing list or index gives an empty text.
 */
#include "pultrix/description/DriveWordTexts.h"

#include "platform/text/NumberText.h"

namespace pultrix {
namespace {

const std::string& EntryAt(const std::vector<std::string>* list, std::size_t index) {
    // Static so that the returned reference outlives the call.
    static const std::string kNone;
    if (list == nullptr || index >= list->size()) {
        return kNone;
    }
    return (*list)[index];
}

const char* StatusSuffix(int code) {
    static const char* const kSuffixes[] = {"/--", "/VL", "/SL", "/CL", "/TL", "", "", ""};
    // Masking with 7 keeps the index within the eight entries.
    return kSuffixes[code & 7];
}

}  // namespace

std::string TripText(std::uint16_t word, std::int16_t source, const TripTextLists& lists) {
    // For word 0x0845: first 5, second 1, count 1, so entry 33 is looked up and " 2" is appended.
    const int first = word & 63;
    const int second = (word >> 6) & 31;
    const int count = (word >> 11) & 7;

    // A negative source, or one of 5 or more, gives no list and only the decorations.
    const std::vector<std::string>* list =
        source >= 0 && source < static_cast<int>(lists.size()) ? lists[source] : nullptr;
    std::string text = EntryAt(list, second != 0 ? second + 32 : first);
    if (count != 0) {
        text += " " + txt::IntToStr(count + 1);
    }
    if ((word & 0x4000) != 0) {
        text = "S " + text;
    }
    // "A " is prefixed after "S ", so a word with both bits reads "A S ...".
    if ((word & 0x8000) != 0) {
        text = "A " + text;
    }
    return text;
}

std::string StatusText(std::uint16_t word, std::int16_t source, const StatusTextLists& lists) {
    const std::vector<std::string>* list = source == 0   ? lists.file
                                           : source == 1 ? lists.connectedUnit
                                                         : nullptr;
    // Bits 0-1 pick the letter: 0 gives 'A', 3 gives 'D'.
    const char letter = static_cast<char>('A' + (word & 3));
    return std::string(1, letter) + "/" + EntryAt(list, (word >> 2) & 7) + "/" +
           EntryAt(list, (word >> 5) & 7) + StatusSuffix((word >> 8) & 7);
}

}  // namespace pultrix
