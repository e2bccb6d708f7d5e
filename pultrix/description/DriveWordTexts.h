#pragma once
// The texts of a drive's trip word and status word.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pultrix {

// The trip text lists a trip word can be read against, by source: 0 the parameter file's, 1 to 4
// those of units 1 to 4. Position i of a list is the text of trip index i. A null entry has no
// texts.
using TripTextLists = std::array<const std::vector<std::string>*, 5>;

// Bits 0-5 a first index, 6-10 a second index (trip index 32 + it when not 0), 11-13 a count c
// (" " and c + 1 appended when not 0), bit 14 "S " and bit 15 "A " in front. An index without a
// text, or a source outside 0 to 4, gives only the decorations.
std::string TripText(std::uint16_t word, std::int16_t source, const TripTextLists& lists);

// The status text lists by source: 0 the parameter file's, 1 the connected unit's.
struct StatusTextLists {
    const std::vector<std::string>* file = nullptr;
    const std::vector<std::string>* connectedUnit = nullptr;
};

// "letter/entry/entry" and a suffix: bits 0-1 the letter 'A' to 'D', bits 2-4 and 5-7 indexes into
// the source's list, bits 8-10 the suffix "/--", "/VL", "/SL", "/CL", "/TL" or none (5 to 7). An
// index beyond the list, or a source outside 0 and 1, reads as the empty text.
std::string StatusText(std::uint16_t word, std::int16_t source, const StatusTextLists& lists);

}  // namespace pultrix
