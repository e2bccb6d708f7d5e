/*
 * Answers the communication, description and recorder interfaces by reading and writing
 * PultrixProgram's windows, sequencer, parameter data and record tables. Each channel-indexed call
 * first checks 1 to TFormSet::kChannels. Outside that range it returns a default value (Automatic,
 * an empty list or text, an inactive link) or does nothing. The sequencer's Units() is indexed by
 * the channel number itself, while the recording info arrays are indexed from 0. Most methods
 * simply forward to one window control or program member, and the setup options are read fresh
 * from the controls on every call.
 */
#include "pultrix/shell/PultrixHost.h"

#include "platform/runtime/UserInteraction.h"
#include "platform/text/Paths.h"
#include "pultrix/parameters/LoadDataFile.h"
#include "pultrix/parameters/ShowSourceGrid.h"
#include "pultrix/shell/PultrixProgram.h"

namespace pultrix {

namespace {

bool ValidChannel(int channel) {
    return channel >= 1 && channel <= TFormSet::kChannels;
}

}  // namespace

std::string PultrixHost::ProgramDirectory() const {
    return program_.FormMain.ProgramDirectory;
}

std::string PultrixHost::MessageText(int entry) const {
    return program_.FormMain.Messages.Text(entry);
}

void PultrixHost::ShowMessage(const std::string& text) {
    rt::ShowMessage(text);
}

std::string PultrixHost::BrandKey() const {
    return program_.FormMain.Company.BrandKey;
}

std::string PultrixHost::ListLanguage() const {
    return program_.Unit.ListLanguage;
}

DeviceFileSelection PultrixHost::Selection(int channel) const {
    if (!ValidChannel(channel))
        return DeviceFileSelection::Automatic;
    // Only item 1 of the choice means Manual; every other index gives Automatic.
    return program_.FormSet.Channel(channel).Selection.ItemIndex() == 1
               ? DeviceFileSelection::Manual
               : DeviceFileSelection::Automatic;
}

std::vector<std::string> PultrixHost::ManualDeviceFiles(int channel) const {
    if (!ValidChannel(channel))
        return {};
    return program_.FormSet.Channel(channel).ManualDeviceFiles;
}

std::string PultrixHost::ParameterFileDeviceFile() const {
    const auto& files = program_.Parameters.fileIdentity.dataFiles;
    // The loaded parameter file's first data file, or an empty text when it lists none.
    return files.empty() ? std::string() : files.front();
}

comm::ChannelLink PultrixHost::Channel(int channel) const {
    comm::ChannelLink link;
    // Out of range, the link keeps all its defaults.
    if (!ValidChannel(channel))
        return link;
    const TFormSet::ChannelRow& row = program_.FormSet.Channel(channel);
    link.Active = row.Activate.Checked();
    // Any row without TcpIp ticked is treated as serial.
    link.Link = row.TcpIp.Checked() ? comm::LinkKind::TcpIp : comm::LinkKind::Serial;
    link.UnitAddress = row.UnitAddress.Value();
    link.PortName = row.Port.Text();
    link.BaudRate = row.BaudRate.Text();
    link.LineFormat = row.LineFormat.Text();
    link.IpAddress = row.IpAddress.Text();
    return link;
}

comm::CommOptions PultrixHost::Options() const {
    const TFormSet& set = program_.FormSet;
    comm::CommOptions options;
    options.ContinueDespiteFault = set.AdCBIgnoreFault.Checked();
    // Taken from DelayForUse() rather than from a control directly.
    options.DelayMs = set.DelayForUse();
    options.NumberOfRetries = set.AdNumberAttempts.Value();
    options.ReopenPortAtResendings = set.CBOpenPort.Checked();
    options.ImportWhenConnect = set.AdCBReadDefault.Checked();
    return options;
}

void PultrixHost::ShowRetryCount(int count) {
    program_.FormSet.AdLabelAttempt.SetCaption(std::to_string(count));
}

bool PultrixHost::ImportEnabled() const {
    return program_.FormPar.PAR_BT_Import.Enabled();
}

void PultrixHost::EnableImportExport() {
    program_.FormPar.PAR_BT_Import.SetEnabled(true);
    program_.FormPar.PAR_BT_Export.SetEnabled(true);
}

int PultrixHost::LoadConnectedDataFile() {
    LanguageFallback fallback;
    // Returns 1 on success and 0 on failure. A language fallback is logged only after a successful
    // load.
    if (!LoadDataFile(ParameterSource::Connected, *this, program_.Parameters,
                      program_.Records.trips, &fallback))
        return 0;
    LogLanguageFallback(fallback);
    return 1;
}

void PultrixHost::LogLanguageFallback(const LanguageFallback& fallback) {
    const std::string line = LanguageFallbackLogLine(fallback);
    // An empty log line means no fallback happened, so nothing is written.
    if (!line.empty())
        program_.FormMain.Sequencer.AddLogLine(line);
}

void PultrixHost::BuildConnectedParameterGrid() {
    program_.BuildParameterTable(ParameterSource::Connected, true);
}

void PultrixHost::SelectLinkPort(const std::string& portName) {
    TFormMain& main = program_.FormMain;
    // The port list shows the link's name (among "Com1" to "Com99").
    const int entry = main.FormTest.TestPort.IndexOf(portName);
    // Only the first 99 entries, "Com1" to "Com99", can be selected. An unknown name leaves the
    // list's selection as it was.
    if (entry >= 0 && entry < 99)
        main.FormTest.TestPort.SetItemIndex(entry);
}

void PultrixHost::LinkOpened() {
    const int channel = program_.FormMain.Sequencer.OpenChannel();
    // Settings are shown only for a valid open channel, but the window is told of the open link in
    // every case.
    if (ValidChannel(channel))
        program_.FormTest.ShowLinkSettings(Channel(channel));
    program_.FormTest.LinkChanged(true);
}

void PultrixHost::LinkClosed() {
    program_.FormTest.LinkChanged(false);
}

std::string PultrixHost::OutputFormat() const {
    return program_.FormTest.OutputFormatText();
}

void PultrixHost::ShowSourceGrid() {
    pultrix::ShowSourceGrid(program_.FormPar);
}

void PultrixHost::ShowParameterWindow() {
    program_.FormMain.MenuParClick();
}

void PultrixHost::OfferConnectedUnit(const std::string& typeText) {
    TFormPar& par = program_.FormPar;
    // The caption and version belong to channel 1, whose version is at index 1 of Units().
    // Checking the connected choice makes the connected unit the shown source.
    par.PAR_ST_Conn.SetCaption(typeText);
    par.PAR_ST_SWC.SetCaption(program_.FormMain.Sequencer.Units()[1].VersionText);
    par.PAR_RB_Conn.SetEnabled(true);
    par.PAR_RB_Conn.SetChecked(true);
    TFormMain& main = program_.FormMain;
    for (ui::TMenuItem* item :
         {&main.MenuSaveConn, &main.MenuExportConn, &main.MenuPrintConn, &main.MenuImport})
        item->SetEnabled(true);
    // A channel 1 reset disabled "Export Parameter File" too; it comes back while a parameter
    // file is loaded, which opening one shows by enabling "Save Parameter File...".
    if (main.MenuSaveFile.Enabled())
        main.MenuExportFile.SetEnabled(true);
}

::pultrix::RecordTables& PultrixHost::RecordTables() {
    return program_.Records;
}

void PultrixHost::ApplySampleTime() {
    program_.FormOsc.ApplySampleTime();
}

void PultrixHost::ShowUnitType(int unit, const std::string& typeText) {
    if (!ValidChannel(unit))
        return;
    program_.FormSet.Channel(unit).TypeText.SetCaption(typeText);
    // The version is read from the unit's own sequencer entry, indexed by the unit number.
    program_.FormSet.Channel(unit).VersionText.SetCaption(
        program_.FormMain.Sequencer.Units()[static_cast<std::size_t>(unit)].VersionText);
    // The control panel's label reads, for example, "2:" followed by the type text, and it is made
    // visible.
    ui::TPanel& label = program_.FormPanel.Unit(unit).Panel;
    label.SetCaption(std::to_string(unit) + ":" + typeText);
    label.SetVisible(true);
}

void PultrixHost::ShowPanelGroups(int unit, const comm::PanelMap& map) {
    if (ValidChannel(unit))
        program_.FormPanel.ShowGroups(unit, map);
}

int PultrixHost::PendingCommand() const {
    return program_.FormMain.Sequencer.State().PendingCommand;
}

std::string PultrixHost::DeviceFile(int channel) const {
    if (!ValidChannel(channel))
        return {};
    // Indexed by the channel number itself: channel 2 reads Units()[2].
    return program_.FormMain.Sequencer.Units()[static_cast<std::size_t>(channel)].DeviceFile;
}

void PultrixHost::SetDeviceFile(int channel, const std::string& path) {
    if (!ValidChannel(channel))
        return;
    // The sequencer's copy is stored first, then the Setup window's caption shows the same path.
    program_.FormMain.Sequencer.SetDeviceFile(channel, path);
    ShowDeviceFile(channel, path);
}

void PultrixHost::ShowDeviceFile(int channel, const std::string& path) {
    if (ValidChannel(channel))
        program_.FormSet.Channel(channel).FileNameAuto.SetCaption(path);
}

std::string PultrixHost::FirstManualDeviceFile(int channel) const {
    // The first manual file, or an empty text for an out-of-range channel or an empty list.
    const auto files = ManualDeviceFiles(channel);
    return files.empty() ? std::string() : files.front();
}

void PultrixHost::StopSendTimer() {
    program_.FormMain.Sequencer.StopSendTimer();
}

RecordedUnitFiles PultrixHost::RecordedUnit(int unit) const {
    if (!ValidChannel(unit))
        return {};
    const RecordingInfo& info = program_.FormOsc.Info;
    // Unit 1 reads entry 0 of each recording info array.
    const auto i = static_cast<std::size_t>(unit - 1);
    // The recording may come from anywhere: its data file is a name in the program directory.
    std::string file = txt::BaseName(info.dataFiles[i]);
    if (file == "." || file == "..")
        file = " ";
    return {info.deviceNames[i], info.versions[i], file};
}

void PultrixHost::ResetChannelForRecording(char channel) {
    // For example, '3' gives channel 3; a character outside '1' to '4' returns without a reset.
    const int k = channel - '0';
    if (!ValidChannel(k))
        return;
    // A value table of one row or fewer sets the skip mode before ResetChannel reads it.
    if (program_.Records.Values(k).RowCount() <= 1)
        program_.FormMain.SettingsSaveMode = kSkipResetSave;
    ResetChannel(channel);
}

bool PultrixHost::LoadRecordedUnitDefinitions(int unit) {
    // The recorded unit's definitions load under number 10 + unit (unit 2 gives 12), with this
    // object serving as both hosts.
    return LoadRecordDefinitions(10 + unit, *this, *this, program_.Records);
}

void PultrixHost::ShowPowerModules(PowerModuleSource source) {
    program_.FormPEB.ShowModuleGroups(source);
}

std::string PultrixHost::OpenedSettingsPath() const {
    return program_.FormMain.OpenedSettingsPath;
}

void PultrixHost::PaintChannelMarkers() {
    // The channel tables are shown before the markers are painted on them.
    program_.FormOsc.ShowChannelTables();
    program_.FormOsc.PaintChannelMarkers();
}

}  // namespace pultrix
