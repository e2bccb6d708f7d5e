#pragma once
// The transfer plans of a parameter source, built from its descriptions.
//
// A request list entry is ten ';'-terminated fields, a read group and a write group:
//   1 address (as written in the description, plain or "C"-coded), 2 menu, 3 set flag ("Y" one
//   value for all sets), 4 registers the import reads, 5 registers of the value;
//   6 address, 7 menu, 8 set letter ("S" one value, "P" per set), 9 write order 1 to 9,
//   10 registers written.
// The two groups of one entry need not describe the same parameter. An entry with only a write
// group begins "0;0;0;0;0;"; one with only a read group ends after field 5.
//
// A block write entry is "0;0;0;0;0;" and the write group of a block of single registers at
// consecutive addresses (or of one multi-register entry), without a closing ';'.

#include <cstddef>
#include <string>
#include <vector>

#include "pultrix/parameters/ParameterDescriptions.h"

namespace pultrix {

struct RequestList {
    std::vector<std::string> entries;
};

struct BlockWriteList {
    std::vector<std::string> entries;
};

inline constexpr int kMaxBlockRegisters = 20;

// Read groups of the data lines whose read count is not "x", in order; write groups placed in
// the entries from the first on, pass by pass over the write orders 1 to 9. A write order that
// is neither blank nor a whole number, or a register count of a written line that is no whole
// number, raises txt::EConvertError naming the menu.
RequestList BuildRequestList(const ParameterDescriptions& descriptions);

// Merges the write groups of `requests` from the first entry on, up to the first entry without
// one, into blocks of at most 20 single registers of one set letter at consecutive addresses.
// A multi-register entry is a block by itself. Addresses are compared decoded; a block keeps the
// address text and menu of its first entry. A malformed address or count raises
// txt::EConvertError.
BlockWriteList BuildBlockWriteList(const RequestList& requests);

// The entries an import reads: those before the first entry that begins with "0".
std::size_t ImportEntryCount(const RequestList& requests);

}  // namespace pultrix
