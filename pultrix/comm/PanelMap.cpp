/*
 * Fills a unit's panel map from its device file, taking each field from one row key and value
 * position through the lookup. The reading is all or nothing, so the caller's map is never left
 * half filled.
 */
#include "pultrix/comm/PanelMap.h"

namespace comm {

bool ReadPanelMap(const PanelLookup& lookup, PanelMap& map) {
    struct Field {
        std::string PanelMap::*member;
        const char* key;
        int n;
    };
    static constexpr Field kFields[] = {
        {&PanelMap::ReferenceSourceAddress, "PANEL_REF_SOURCE_ADDRESS", 1},
        {&PanelMap::RunSourceAddress, "PANEL_RUN_SOURCE_ADDRESS", 1},
        {&PanelMap::RunSourceOffset, "PANEL_RUN_SOURCE_ADDRESS", 2},
        {&PanelMap::PanelType, "PANEL_TYPE", 1},
        {&PanelMap::ForwardAddress, "FWD_ADDRESS_DATA", 1},
        {&PanelMap::ForwardData, "FWD_ADDRESS_DATA", 2},
        {&PanelMap::ReverseAddress, "REV_ADDRESS_DATA", 1},
        {&PanelMap::ReverseData, "REV_ADDRESS_DATA", 2},
        {&PanelMap::StopAddress, "STP_ADDRESS_DATA", 1},
        {&PanelMap::StopData, "STP_ADDRESS_DATA", 2},
        {&PanelMap::ReferenceAddress, "REF_ADDRESS_MAXVALUE", 1},
        {&PanelMap::ReferenceMaximum, "REF_ADDRESS_MAXVALUE", 2},
    };
    // The copy keeps the file reference maximum, which no row sets, and the caller's map is
    // replaced only after every field was read.
    PanelMap read = map;
    for (const Field& field : kFields) {
        std::string value = lookup(field.key, field.n);
        // A file that cannot be read has been reported by the lookup; one report is enough.
        if (value.empty())
            return false;
        read.*field.member = std::move(value);
    }
    map = std::move(read);
    return true;
}

}  // namespace comm
