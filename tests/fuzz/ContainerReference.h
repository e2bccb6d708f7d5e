#pragma once
// Flash's encrypted container and key file, read from their layouts for the harnesses: the key
// file's two mask tables, and a container's payload after stage 1 (the byte mask) and stage 2
// (the word mask).

#include <cstdint>
#include <optional>
#include <vector>

#include "flash/files/Crypt.h"

namespace fuzz::container {

using Bytes = std::vector<std::uint8_t>;

// The little-endian 32-bit value at `at`.
std::uint32_t LongAt(const Bytes& bytes, std::size_t at);
void PutLong(Bytes& bytes, std::size_t at, std::uint32_t value);

// The tables of a key file: 32768 bytes of byte mask, then eight 32-bit little-endian word mask
// entries; nothing for a file of another size.
std::optional<flash::MaskTables> KeyTables(const Bytes& key);

// The payload after stage 1 (and stage 2 with `full`), or nothing when the container is refused:
// a header other than magic 6501 and type 1, a payload length other than `length` or more than
// the container or one image holds, or a payload whose byte sum is not the header's.
std::optional<Bytes> Decoded(const Bytes& container, std::uint32_t length, bool full,
                             const flash::MaskTables& tables);

}  // namespace fuzz::container
