#pragma once
// What the connect handshake reaches beyond the shared host: where the description files are and
// how each channel's device file is chosen, the parameter editor's loaders, the recorder's record
// tables and the windows that show a unit's type and control-panel groups.

#include <string>
#include <vector>

#include "pultrix/comm/PanelMap.h"
#include "pultrix/description/LookupContext.h"
#include "pultrix/description/RecordDefinitions.h"
#include "pultrix/description/RecordTables.h"

namespace comm {

class ConnectHost {
  public:
    virtual ~ConnectHost() = default;

    // The description files.
    virtual std::string ProgramDirectory() const = 0;
    virtual std::string BrandKey() const = 0;
    virtual std::string ListLanguage() const = 0;
    // How channel 1 to 4 finds its device file.
    virtual pultrix::DeviceFileSelection Selection(int channel) const = 0;
    virtual std::vector<std::string> ManualDeviceFiles(int channel) const = 0;
    virtual std::string ParameterFileDeviceFile() const = 0;
    // Channel 1 to 4's device file was resolved: the setup window's automatic field shows it.
    virtual void ShowDeviceFile(int /*channel*/, const std::string& /*path*/) {}

    // Parameter editor: the "Import" button's state, the loaders and the grid.
    virtual bool ImportEnabled() const = 0;
    virtual void EnableImportExport() = 0;
    // Loads the connected unit's parameter descriptions; 1 when loaded, 0 when a device file
    // could not be opened (the loader has then shown its message and reset channel 1).
    virtual int LoadConnectedDataFile() = 0;
    virtual void BuildConnectedParameterGrid() = 0;
    virtual void ShowSourceGrid() = 0;
    virtual void ShowParameterWindow() = 0;
    // Enables and selects "Connected unit" with its type text and the connected-unit menu items.
    virtual void OfferConnectedUnit(const std::string& typeText) = 0;

    // Recorder and control panel.
    virtual pultrix::RecordTables& RecordTables() = 0;
    virtual pultrix::RecordDefinitionsHost& RecordDefinitionsHost() = 0;
    virtual void ApplySampleTime() = 0;
    // The unit's type text in the recorder's unit heading and its control-panel column.
    virtual void ShowUnitType(int unit, const std::string& typeText) = 0;
    virtual void ShowPanelGroups(int unit, const PanelMap& map) = 0;
};

}  // namespace comm
