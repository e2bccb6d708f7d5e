#pragma once
// The write values of the Modbus test panel: the typed value list parsed into WriteValues, and
// the coil states packed for a multiple-coil write.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/Refusal.h"

namespace comm {

using WriteValueArray = std::array<std::uint16_t, 32>;

// Parses `text`, a list of `count` (1 to 32) values separated by ';', ':', '.' or blanks (blanks
// around the list are ignored, a run of blanks separates once, and so does one of ';', ':', '.'
// with blanks around it; one after the last value closes it), each a decimal integer from 0 to
// 65535: `values` with its first `count` entries replaced, or refused with the reason: an empty
// value between two separators (named by its number), fewer or more values than `count`.
txt::Refusable<WriteValueArray> ParseInputValues(std::string_view text, int count,
                                                 WriteValueArray values);

// The states of `count` (1 to 32) coils, coil i on when entry i is not 0, as the bytes of a
// 32-bit number, lowest first: (count + 7) / 8 of them are sent.
std::array<std::uint8_t, 4> PackCoilStates(const WriteValueArray& values, int count);

}  // namespace comm
