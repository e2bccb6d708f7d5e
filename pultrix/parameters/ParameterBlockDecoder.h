#pragma once
// Turns the registers of one answered read request of the parameter import into the texts of the
// connected unit's parameter table: one block of consecutive registers, walked parameter by
// parameter along the device file's descriptions, for the parameter set being read.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pultrix/parameters/ParameterDescriptions.h"
#include "pultrix/parameters/ParameterTable.h"
#include "pultrix/parameters/StatusTexts.h"

namespace pultrix {

// What the decoder reaches beyond the parameter table: the windows, the power-module tables and
// channel 1's device file. The sequencer supplies the real one; tests record the calls.
class ParameterBlockHost {
  public:
    virtual ~ParameterBlockHost() = default;

    // The parameter window's status text: the menu number and name of the block's first parameter.
    virtual void ShowStatusText(const std::string& text) = 0;
    // The type text of the "[SIZES]" row keyed `sizeCode` in channel 1's device file.
    virtual std::string SizeTypeText(const std::string& sizeCode) = 0;
    // The type and build texts of module 1 to 15 of the power-module table.
    virtual void SetModuleTypeText(int module, const std::string& text) = 0;
    virtual void SetModuleBuildText(int module, const std::string& text) = 0;
    // The number of power modules the unit reports (a register value): the power-module table,
    // the recorder's read plan and the windows that show them.
    virtual void PresentPowerModules(std::int32_t count) = 0;
};

// What the decoder reads of the unit connected on channel 1.
struct ConnectedUnitData {
    const ParameterDescriptions& descriptions;
    const std::vector<std::string>& tripTexts;
    const StatusTexts& statusTexts;
    std::string panelType;         // "INV" or "SLQ"
    std::string referenceMaximum;  // the control panel's reference maximum, an integer text
    std::string versionText;
};

// The request the registers answer.
struct ParameterBlockRequest {
    std::string menu;    // field 2 of the request list row in progress
    char setLetter = 0;  // 'A' to 'D', or 0 for none (set A)
};

// `registers` holds one entry per register read, the first register of the request first. Rows
// whose registers lie beyond the reply are not written. A row whose description field no number
// can be read from (a gain "0,5") is refused alone: its cells of the set are emptied, the rows
// after it are decoded, and the result names it, one reason per refused row.
std::vector<std::string> DecodeParameterBlock(std::span<const std::int32_t> registers,
                                              const ParameterBlockRequest& request,
                                              const ConnectedUnitData& unit, ParameterTable& table,
                                              ParameterBlockHost& host);

}  // namespace pultrix
