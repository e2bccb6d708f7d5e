#pragma once
// The registers a parameter file's format value of a value of several registers stands for, read
// as the file's format gives them, written here from the description's fields and the format
// alone (not with the row codec): a format value is either the registers themselves as a list cut
// as the data text cuts it (in their order, or from the last to the first where ':' joins 6 or 12
// of them), or the text
// the import's decoder writes for them: each register's text by the row's gain, type, decimals
// and high-range mark, the parts after the first with a leading "0" when one character long
// (not in a dotted value), joined by the row's separator (hexadecimal texts run together).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fuzz {

// What the format says of the registers a format value of a row stands for.
struct ReferenceRegisters {
    // The format value is one the reference reads (a list of registers, or a decoder text
    // whose every part it reads as a number); otherwise it says nothing of it.
    bool decided = false;
    // The register lists the list notation gives.
    std::vector<std::vector<std::uint16_t>> lists;
    // For the decoder's text: for each register, the registers whose text shows its part's
    // number (the same number however written, zeros before or after the digits aside); for
    // hexadecimal texts that run together, each way of cutting them.
    std::vector<std::vector<std::vector<std::uint16_t>>> parts;
    // Every part is the decoder's text of a register as it writes it: the file as this program
    // writes it, which its reader takes.
    bool asDecoded = false;

    // True when `words` are registers the format value stands for.
    bool Allows(const std::vector<std::uint16_t>& words) const;
};

// The registers of format value `format` of the value row of data line `line`, in a read block
// whose first line is `blockLine`; nothing decided for a row that is not a value of two to six
// registers joined by a separator (a list, a time, a wide number, a text in place of a number).
ReferenceRegisters ReferenceRegistersOf(const std::string& line, const std::string& blockLine,
                                        const std::string& format);

}  // namespace fuzz
