#pragma once
// What the power-module tables know of the modules a drive has: the count the connected unit
// reports, which modules are present and which module blocks the recorder reads.

#include <cstdint>

#include "pultrix/description/RecordTables.h"

namespace pultrix {

// Takes `count` (a register value, 0 and up) as the connected unit's number of power modules:
// the count text, module k present exactly when k <= count, and the module blocks of the read
// plan beyond the count cleared, so that the recorder reads only the present modules. The type
// and build texts stay as they are.
void SetPowerModuleCount(RecordTables& tables, std::int32_t count);

// Forgets the modules of a unit that is no longer known: count "0", no module present, no type
// or build text. The register rows and the read plan stay.
void ForgetPowerModules(PebbTable& pebb);

// Whether any module is present.
bool AnyPowerModulePresent(const PebbTable& pebb);

}  // namespace pultrix
