#pragma once
// What the parameter import and export reach beyond the shared host: the request lists, the
// descriptions and tables of the parameter window's shown source, the store of the imported
// registers, and the window's status text and progress gauge. The program implements it over its
// parameter data; tests implement it with plain fields.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pultrix/description/RefusedValue.h"

namespace comm {

// One request of a transfer: the first register (set offset included), the count, the menu.
struct TransferStep {
    std::int32_t reference = 0;
    std::int32_t registers = 0;
    std::string menu;
};

// A parameter whose value holds no register value: the export passes over its registers.
using pultrix::RefusedValue;

// What an export request writes (see ExportDataText); `complete` false when a register has no
// description line or table row (`missingRegister`). `passed` tells, register by register,
// which registers the export passes over: those of factory parameters while "Include guru
// settings in export" is off. `refused` names the values that hold no register value.
struct ExportText {
    bool complete = false;
    std::string data;
    std::int32_t missingRegister = 0;
    std::vector<bool> passed;
    std::vector<RefusedValue> refused;
};

class ImportExportHost {
  public:
    virtual ~ImportExportHost() = default;

    // The rows of the list the import ('R': the connected unit's request list) or the export
    // ('W': the shown source's block-write list, or its request list when blocks are off) walks.
    virtual int ListRows(char direction) const = 0;
    // The last row the import reads.
    virtual int ImportEndRow() const = 0;
    // Why an export would write nothing at all (the shown source has no description loaded, or
    // its description no parameter to write); empty when it has rows to walk.
    virtual std::string NothingToExport() const = 0;
    // The request of row `row` in set `setLetter` (either may advance); nothing past the list.
    // A malformed reference raises txt::EConvertError.
    virtual std::optional<TransferStep> NextRequest(char direction, std::int16_t& row,
                                                    char& setLetter,
                                                    std::int32_t increment) const = 0;
    // Decodes an answered import request into the connected unit's table (row and set of the
    // request). The result names each parameter of the block that was refused alone (a
    // description field no number can be read from); the others are stored.
    virtual std::vector<std::string> StoreImportedBlock(std::span<const std::int32_t> registers,
                                                        int row, char setLetter) = 0;
    // The data text of an export request; it shows the parameter being written.
    virtual ExportText ExportDataText(const TransferStep& request, char setLetter,
                                      std::int32_t setOffset) = 0;
    // The menu, shown value and unit text of a register a one-at-a-time write gave up.
    virtual void SingleWriteFailureTexts(std::int32_t registerNumber, char setLetter,
                                         std::uint16_t sentValue, std::string& menu,
                                         std::string& value, std::string& unit) const = 0;

    // The parameter window's progress gauge (0 to 100) and status text.
    virtual void ShowProgress(int percent) = 0;
    virtual void ShowStatusText(const std::string& text) = 0;
};

}  // namespace comm
