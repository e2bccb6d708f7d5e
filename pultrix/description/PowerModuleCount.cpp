/*
 * Keeps the PEBB table and the recorder's read plan in step with the unit's module count.
 * SetPowerModuleCount marks modules present and clears plan rows past the count.
 * ForgetPowerModules empties the module state, and AnyPowerModulePresent tests it.
 */
#include "pultrix/description/PowerModuleCount.h"

#include <algorithm>
#include <string>

namespace pultrix {

void SetPowerModuleCount(RecordTables& tables, std::int32_t count) {
    PebbTable& pebb = tables.pebb;
    pebb.moduleCount = std::to_string(count);
    // Module k is present exactly when k <= count, so a count of 3 marks modules 1 to 3.
    for (int module = 1; module <= kPowerModuleCount; ++module)
        pebb.modules[static_cast<std::size_t>(module - 1)].present = module <= count;
    // Only rows the plan holds are cleared; a row it never had reads as empty already.
    TextGrid<RecordBlockTable::kColumnCount>& plan = tables.blocks.Grid();
    // The last stored row index, capped at kPowerModuleCount, so SetCell only touches rows the
    // plan holds.
    const int lastRow = std::min(kPowerModuleCount, plan.StoredRowCount() - 1);
    // A negative count clears from row 1. With a count of 3, rows 4 to lastRow lose their address
    // and length.
    for (int row = std::max(count, 0) + 1; row <= lastRow; ++row) {
        plan.SetCell(RecordBlockTable::kModuleAddressColumn, row, "");
        plan.SetCell(RecordBlockTable::kModuleLengthColumn, row, "");
    }
}

void ForgetPowerModules(PebbTable& pebb) {
    pebb.moduleCount = "0";
    for (PebbModule& module : pebb.modules) {
        module.present = false;
        module.typeText.clear();
        module.buildText.clear();
    }
}

bool AnyPowerModulePresent(const PebbTable& pebb) {
    return std::any_of(pebb.modules.begin(), pebb.modules.end(),
                       [](const PebbModule& module) { return module.present; });
}

}  // namespace pultrix
