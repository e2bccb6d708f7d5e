#pragma once
// The setup window: the four channel rows (activation, link, unit address, port, baud rate,
// line format, IP address, device-file choice) and the advanced communication settings.
// Ticking "Activate" starts the connect of a channel; the port lists are rebuilt by a scan of
// the serial ports; the delay between messages paces the send timer.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/Form.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/ValueControls.h"
#include "pultrix/shell/ColumnHeadings.h"

namespace pultrix {

class TFormMain;
class PultrixHost;

class TFormSet : public ui::TForm {
  public:
    static constexpr int kChannels = 4;
    // The window heights (outer, with the frame) that hide the advanced settings and that show
    // them.
    static constexpr int kStandardHeight = 459;
    static constexpr int kAdvancedHeight = 659;

    // The controls of one channel's row (names as the setup window has them, with the irregular
    // numbering of its radio buttons and radio groups).
    struct ChannelRow {
        ChannelRow(ui::TControl* parent, int channel);
        ui::TGroupBox GroupBox;
        ui::TCheckBox Activate;
        ui::TRadioButton Serial;
        ui::TRadioButton TcpIp;
        ui::TSpinEdit UnitAddress;
        ui::TComboBox Port;
        ui::TComboBox BaudRate;
        ui::TComboBox LineFormat;
        ui::TLabel IpCaption;
        ui::TEdit IpAddress;
        ui::TStaticText TypeText;
        ui::TStaticText VersionText;
        ui::TStaticText DeviceName;
        ui::TButton DataFileButton;
        ui::TRadioGroup Selection;
        ui::TStaticText FileNameAuto;
        ui::TListBox FileNameMan;
        ui::TButton BTAdd;
        ui::TButton BTClear;
        // The device files the user chose by hand, in order.
        std::vector<std::string> ManualDeviceFiles;
        // The port as the settings file read last gave it (its 1-based place in the port list),
        // which a save writes back until the user changes the port: a stored port that no scan
        // found (an adapter unplugged at the start) is kept, not saved as none.
        std::optional<std::int32_t> StoredPort;

      private:
        void PlaceControls(int channel);
        // The Activate box, the unit address, the port and its line, and the IP address.
        void SetUpLinkFields(int channel);
        // The type and version texts, and the choice of the device files (hidden at first).
        void SetUpDataFileFields();
    };

    // The main window is the MDI parent and owns the sequencer, the serial port and the port
    // name list the window works with.
    TFormSet(TFormMain& main, PultrixHost& host);

    // Channel 1 to 4.
    ChannelRow& Channel(int channel) { return *rows_.at(static_cast<std::size_t>(channel - 1)); }
    const ChannelRow& Channel(int channel) const {
        return *rows_.at(static_cast<std::size_t>(channel - 1));
    }

    // The channel rows' fields lie in their rows' group boxes, apart from the headings over
    // them: each is labelled by its heading and named by its heading and channel ("Port channel
    // 2"), as the Activate ticks are ("Activate channel 1"), the IP address by its caption and
    // channel, and the list of device files chosen by hand by its choice ("Manual channel 1").
    // Again at every change of the headings' text, and when a language gives the choice its texts.
    void NameFieldsByHeadings();

    // Handlers of the channel rows (channel 1 to 4).
    void ActivateClick(int channel);
    void PortChange(int channel);
    void PortDropDown(int channel);
    void AddClick(int channel);
    void ClearClick(int channel);
    void SelectionClick(int channel);
    void SerialClick(int channel);
    void TcpIpClick(int channel);
    void DataFileSelectionClick(int channel);
    void EditTimerChange();
    void EditTimerKeyDown(int& key);
    // Rebuilds the port list of channel '1' to '4', or of all four for '0': with "Automatic Com
    // Port Scanning" the names whose device opens, otherwise "Com1" to "Com99". A serial link
    // that is open keeps its port: its name is listed without being opened again.
    void ScanPorts(char channel);
    // Moves the selection of the port name list to the port name of channel '1' to '4'; when no
    // entry of "Com1" to "Com99" matches, the selection stays on "Com99".
    void SelectMainPort(char channel);

    // The channel block of a reset that concerns this window: link choices free again, the shown
    // identity empty and, for channel 1, the data-file choice and its buttons enabled.
    void ResetChannelRow(int channel);
    // The headings over the channels' type fields (type and size, not the version beside them):
    // the heading of a list of type texts.
    std::string TypeFieldHeading() const;

    // The delay the sequencer paces with: the field's number when it is a whole number of at least
    // 1 ms, otherwise the delay applied last.
    std::int32_t DelayForUse() const;

    // The headings over the channel rows' columns and over the identity boxes beside them.
    ColumnHeadings SET_L1{
        this,
        "SET_L1",
        {4, 52, 168, 232, 344, 456},
        585,
        8,
        "Channel     Activate     Unit            Port            Baudrate        Parity"};
    ColumnHeadings SET_L2{this, "SET_L2", {592, 656, 736},
                          817,  8,        "Type      Size               Version"};
    ui::TLabel SET_L3{this, "SET_L3", "Functions"};
    ui::TLabel SET_L4{this, "SET_L4", "Oscilloscope and Parameters"};
    ui::TLabel SET_L5{this, "SET_L5", "Oscilloscope"};
    ui::TLabel SET_L6{this, "SET_L6", "Oscilloscope"};
    ui::TLabel SET_L7{this, "SET_L7", "Oscilloscope"};

    ui::TCheckBox AdCBReadDefault{
        this, "AdCBReadDefault",
        "Import (download) parameters when connect. ATTENTION! Parameters "
        "must be imported to use the PEBB viewer window in service level."};

    ui::TGroupBox GroupBoxAdvanced{this, "GroupBoxAdvanced", " Advanced settings "};
    ui::TGroupBox GroupBoxFault{&GroupBoxAdvanced, "GroupBoxFault",
                                " Communication fault handling "};
    ui::TCheckBox AdCBIgnoreFault{&GroupBoxFault, "AdCBIgnoreFault",
                                  "Continue despite communication fault"};
    ui::TLabel LabelTimer{&GroupBoxFault, "LabelTimer", "Delay between messages (ms)"};
    ui::TEdit EditTimer{&GroupBoxFault, "EditTimer", "45"};
    ui::TLabel LabelAttempts{&GroupBoxFault, "LabelAttempts", "Number of retries"};
    ui::TSpinEdit AdNumberAttempts{&GroupBoxFault, "AdNumberAttempts"};
    ui::TLabel LabelRetry{&GroupBoxFault, "LabelRetry", "Retry"};
    ui::TStaticText AdLabelAttempt{&GroupBoxFault, "AdLabelAttempt", "0"};
    ui::TGroupBox GroupBoxComm{&GroupBoxAdvanced, "GroupBoxComm", " Communication settings "};
    ui::TCheckBox ExportGuru{&GroupBoxComm, "ExportGuru", "Include guru settings in export"};
    ui::TLabel GuruNote1{&GroupBoxComm, "GuruNote1", "This function is just supported in versions"};
    ui::TLabel GuruNote2{&GroupBoxComm, "GuruNote2", "up to 4.05. In versions 4.10 and higher,"};
    ui::TLabel GuruNote3{&GroupBoxComm, "GuruNote3", "export of guru settings is not possible."};
    ui::TCheckBox AdCBSaveSettings{&GroupBoxAdvanced, "AdCBSaveSettings",
                                   "Automatic save settings when closing"};
    ui::TCheckBox AdCBPortScan{&GroupBoxAdvanced, "AdCBPortScan", "Automatic Com Port Scanning"};
    ui::TCheckBox CBOpenPort{&GroupBoxAdvanced, "CBOpenPort", "Reopen ComPort at resendings"};

  private:
    void PlaceControls();
    // The advanced settings as they stand at the start.
    void SetUpAdvancedSettings();
    // Tries each name of the port name list on a port with the line settings of `channel`'s
    // row ('0': channel 1) and gives `found` the names that open, or whose device an open link
    // of an active channel holds (`heldDevices`).
    void ProbePortNames(char channel, const std::set<std::string>& heldDevices,
                        const std::function<void(const std::string& name)>& found);
    // The four channel rows, each wired to the window's handlers with its channel.
    void MakeChannelRows();
    // Gives the delay field back the delay applied last.
    void RestoreDelay();
    TFormMain& main_;
    PultrixHost& host_;
    std::array<std::unique_ptr<ChannelRow>, kChannels> rows_;
    std::string appliedDelay_ = "45";
};

}  // namespace pultrix
