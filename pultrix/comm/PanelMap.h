#pragma once
// The control-panel register map of one unit, read from the "[CONTROL PANEL]" section of the
// unit's device file.

#include <functional>
#include <string>
#include <string_view>

namespace comm {

struct PanelMap {
    std::string ReferenceSourceAddress = "0";
    std::string RunSourceAddress = "0";
    std::string RunSourceOffset = "-";
    std::string PanelType = "-";
    std::string ForwardAddress = "-";
    std::string ForwardData = "-";
    std::string ReverseAddress = "-";
    std::string ReverseData = "-";
    std::string StopAddress = "-";
    std::string StopData = "-";
    std::string ReferenceAddress = "-";
    std::string ReferenceMaximum = "-";
    // Unit 1 only: written when a parameter file is opened, not by the handshake.
    std::string FileReferenceMaximum = "-";

    // The control groups the panel window shows for this map.
    bool ShowsReferenceSource() const { return ReferenceSourceAddress != " "; }
    bool ShowsRunSource() const { return RunSourceAddress != " "; }
    bool ShowsInverterGroup() const { return PanelType == "INV"; }
    bool ShowsStartStopGroup() const { return PanelType == "SLQ"; }
};

// Value `n` of the row `key` of the "[CONTROL PANEL]" section; "" when the file cannot be read.
using PanelLookup = std::function<std::string(std::string_view key, int n)>;

// Reads every field of the map but the file reference maximum. False, with the map unchanged,
// when the device file cannot be read.
bool ReadPanelMap(const PanelLookup& lookup, PanelMap& map);

}  // namespace comm
