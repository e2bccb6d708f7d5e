#pragma once
// The data text of an export request or an on-line write: the register values it carries as items
// that end at ';', ':', '.' or ' ', each a whole number from -32768 to 65535 (a negative one goes
// out in two's complement). A text that holds ':' for 6 or 12 registers carries them last first,
// as the format value of a list of several elements keeps them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pultrix {

// The item (from 0) that carries register `index` (from 0) of `registers` registers in a text
// whose items are joined by ':' (`colonJoined`) or not: the one rule of the last-first order,
// for the data text read and for the register words a format value keeps.
int ItemOfRegister(bool colonJoined, int registers, int index);

// The item of register `index` (from 0) of a data text for `registers` registers.
std::string DataTextItem(std::string_view data, int registers, int index);

// The `registers` register values of a data text; nothing when an item is no whole number from
// -32768 to 65535.
std::optional<std::vector<std::uint16_t>> DataTextWords(std::string_view data, int registers);

// The items of `text` as the data text cuts them: every ';', ':', '.' and ' ' ends one, so two in
// a row, one at the start and one at the end each leave an empty item. An empty text is one empty
// item.
std::vector<std::string_view> DataTextItems(std::string_view text);

// The registers of one value read as the data text reads it, one register per item, however many
// items it holds (in the last-first order of ItemOfRegister for its number of items); nothing when
// an item is no whole number from -32768 to 65535 (an empty one among them). What a value holds
// is counted so: a value of more or fewer items than its row's registers would shift the
// registers of the values after it in the data text.
std::optional<std::vector<std::uint16_t>> ValueWords(std::string_view value);

}  // namespace pultrix
