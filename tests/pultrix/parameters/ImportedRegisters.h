#pragma once
// What the import shows for the registers of one parameter: the registers decoded alone in their
// block, as set A of the connected unit.

#include <map>
#include <string>
#include <vector>

#include "pultrix/parameters/ParameterBlockDecoder.h"
#include "pultrix/parameters/RowDescription.h"

namespace pultrix::testing {

struct ImportedValue {
    std::string text;    // the shown value
    std::string format;  // the format value
};

// `dataLine` reads as many registers as its value holds (logical field 5 equal to field 25), so
// its block is the parameter alone.
inline ImportedValue ImportRegisters(const std::string& dataLine,
                                     const std::vector<std::int32_t>& registers,
                                     const std::string& panelType = "INV",
                                     const std::string& referenceMaximum = "1000",
                                     const std::string& textLine = "*English;Value") {
    class NoWindows : public ParameterBlockHost {
        void ShowStatusText(const std::string&) override {}
        std::string SizeTypeText(const std::string&) override { return ""; }
        void SetModuleTypeText(int, const std::string&) override {}
        void SetModuleBuildText(int, const std::string&) override {}
        void PresentPowerModules(std::int32_t) override {}
    } windows;
    ParameterDescriptions descriptions;
    descriptions.lines = {"[PARAMETER SETS]", dataLine, textLine};
    ParameterTable table;
    table.SetRowCount(2);
    const std::vector<std::string> trips;
    const StatusTexts status = StatusTexts::ConnectedUnitDefault();
    const ConnectedUnitData unit{descriptions, trips, status, panelType, referenceMaximum, "V4.10"};
    DecodeParameterBlock(registers, {DescriptionField(dataLine, parameter_field::kMenu), 'A'}, unit,
                         table, windows);
    return {table.Cell(4, 1), table.Cell(8, 1)};
}

}  // namespace pultrix::testing
