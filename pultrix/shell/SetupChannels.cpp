// The channel rows of the setup window: activation, link choice and device-file selection.

#include <filesystem>

#include "platform/runtime/EventLoop.h"
#include "platform/runtime/UserInteraction.h"
#include "platform/text/Windows1252.h"
#include "pultrix/comm/CommandCodes.h"
#include "pultrix/comm/SequencerHost.h"
#include "pultrix/shell/PultrixHost.h"
#include "pultrix/shell/Setup.h"
#include "pultrix/shell/UnitMain.h"

namespace pultrix {

namespace {

char ChannelChar(int channel) {
    return static_cast<char>('0' + channel);
}

bool FileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(txt::AnsiToUtf8(path), error);
}

}  // namespace

void TFormSet::ActivateClick(int channel) {
    ChannelRow& row = Channel(channel);
    if (!row.Activate.Checked()) {
        host_.ResetChannel(ChannelChar(channel));
        return;
    }
    row.Serial.SetEnabled(false);
    row.TcpIp.SetEnabled(false);
    rt::ProcessMessages();

    comm::JobStart connect{.command = comm::HandshakeCode(channel, 1)};
    if (channel == 1)
        connect.skippedCount = 0;
    main_.Sequencer.StartJob(connect, [&] {
        host_.EnableRecorderStart();
        // Activating one channel forgets the units of the inactive others without writing the
        // settings file each time.
        for (int other = 1; other <= kChannels; ++other) {
            if (other == channel)
                continue;
            main_.SettingsSaveMode = kSkipResetSave;
            if (!Channel(other).Activate.Checked())
                host_.ResetChannel(ChannelChar(other));
        }
        host_.ClearShownRecording();
    });
}

void TFormSet::SerialClick(int channel) {
    ChannelRow& row = Channel(channel);
    if (!row.Serial.Checked())
        return;
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{
             &row.UnitAddress, &row.Port, &row.BaudRate, &row.LineFormat})
        control->SetEnabled(true);
    row.IpAddress.SetEnabled(false);
}

void TFormSet::TcpIpClick(int channel) {
    ChannelRow& row = Channel(channel);
    if (!row.TcpIp.Checked())
        return;
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{
             &row.UnitAddress, &row.Port, &row.BaudRate, &row.LineFormat})
        control->SetEnabled(false);
    row.IpAddress.SetEnabled(true);
}

void TFormSet::SelectionClick(int channel) {
    ChannelRow& row = Channel(channel);
    const bool manual = row.Selection.ItemIndex() == 1;
    row.BTAdd.SetEnabled(manual);
    row.BTClear.SetEnabled(manual);
}

// The row and its data-file controls take turns: the row shows exactly when the data-file group
// was showing.
void TFormSet::DataFileSelectionClick(int channel) {
    ChannelRow& row = Channel(channel);
    const bool dataFilesShown = row.Selection.Visible();
    row.GroupBox.SetVisible(dataFilesShown);
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{
             &row.Selection, &row.FileNameAuto, &row.FileNameMan, &row.BTAdd, &row.BTClear})
        control->SetVisible(!dataFilesShown);
}

// A chosen file that is not there is refused with the program's "File not found" message, so a
// later connect does not fail on it.
void TFormSet::AddClick(int channel) {
    rt::FileDialogOptions options;
    options.filter = "csv|*.csv";
    options.fileMustExist = true;
    if (!rt::ExecuteOpenDialog(options))
        return;
    if (!FileExists(options.fileName)) {
        rt::ShowMessage(main_.Messages.Text(comm::kMsgFileNotFound) + " " + options.fileName);
        return;
    }
    ChannelRow& row = Channel(channel);
    row.ManualDeviceFiles.push_back(options.fileName);
    row.FileNameMan.AddItem(options.fileName);
}

void TFormSet::ClearClick(int channel) {
    ChannelRow& row = Channel(channel);
    row.ManualDeviceFiles.clear();
    row.FileNameMan.Clear();
}

void TFormSet::ResetChannelRow(int channel) {
    ChannelRow& row = Channel(channel);
    row.Serial.SetEnabled(true);
    row.TcpIp.SetEnabled(true);
    for (ui::TStaticText* shown :
         {&row.TypeText, &row.VersionText, &row.DeviceName, &row.FileNameAuto})
        shown->SetCaption("");
}

}  // namespace pultrix
