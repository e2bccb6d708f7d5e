// The parameter tables of the two sources and the "Import" and "Export" buttons.

#include "platform/runtime/EventLoop.h"
#include "platform/runtime/MessageBoxStyle.h"
#include "platform/runtime/UserInteraction.h"
#include "pultrix/parameters/BuildParameterGrid.h"
#include "pultrix/parameters/ShowSourceGrid.h"
#include "pultrix/shell/InternalDataSource.h"
#include "pultrix/shell/PultrixProgram.h"

namespace pultrix {

namespace {

// The one hint that both transfer buttons show when refused.
constexpr const char* kTransferRunning = "Transfer running";

}  // namespace

// Registers the transfer and on-line write families with the sequencer and binds the window's
// buttons. The factory-row and block-sending settings are read through callbacks when the transfer
// asks, so a later change of either box takes effect. Every callback captures this.
void PultrixProgram::ConnectTransfers() {
    FormMain.Sequencer.AddFamily(Transfers);
    FormMain.Sequencer.AddFamily(OnlineWrites);
    Transfer.IncludeFactoryRows = [this] { return FormSet.ExportGuru.Checked(); };
    Transfer.SendInBlocks = [this] { return FormPar.SendInBlocks(); };
    FormPar.OnReadInternalData = [this] { return GatherInternalData(*this); };
    FormPar.OnImport = [this] { ImportParameters(); };
    FormPar.OnExport = [this] { ExportParameters(); };
}

void PultrixProgram::BuildParameterTable(ParameterSource source, bool build) {
    const bool connected = source == ParameterSource::Connected;
    const FileIdentity& file = Parameters.fileIdentity;
    GridBuildInputs inputs;
    // User level 0 builds the grid for the standard level.
    inputs.standardLevel = FormPas.UserLevel == 0;
    const SourceRatings ratings = Editing.Ratings(source);
    inputs.ratedCurrent = ratings.ratedCurrent;
    inputs.ratedPower = ratings.ratedPower;
    inputs.panelType = FormMain.Sequencer.Panels()[1].PanelType;
    inputs.referenceMaximum = ratings.referenceMaximum;
    inputs.fileDeviceType = file.deviceType;
    inputs.fileSoftwareVersion = file.softwareVersion;
    // The connected grid uses unit 1's trip texts, the file grid the file's trips.
    inputs.tripTexts = connected ? &Records.trips.Unit(1) : &FileTrips.file;
    // Each source is given the other source's status texts.
    inputs.otherStatusTexts = connected ? &Parameters.file.statusTexts.entries
                                        : &Parameters.connected.statusTexts.entries;
    ParameterSourceData& data = Parameters.For(source);
    // Defaults the registers cannot hold, and descriptions no number can be read from, are named
    // in the communication log; their values stay empty.
    for (const std::string& refusal : BuildParameterGrid(data, source, build, inputs))
        FormMain.Sequencer.AddLogLine(refusal);
    // The table is shown after every refusal has been logged.
    FormPar.ShowTable(source, data.table);
}

void PultrixProgram::ImportParameters() {
    if (Transfers.Running()) {
        FormPar.ShowTransferStatus(kTransferRunning);
        return;
    }
    // With the file source in view, the window switches to the connected source and handles
    // pending messages, so the connected grid is shown before the import starts.
    if (FormPar.PAR_RB_File.Checked()) {
        FormPar.PAR_RB_Conn.SetChecked(true);
        ShowSourceGrid(FormPar);
        rt::ProcessMessages();
    }
    Transfers.StartImport();
}

void PultrixProgram::ExportParameters() {
    if (Transfers.Running()) {
        FormPar.ShowTransferStatus(kTransferRunning);
        return;
    }
    // Only an export from the file source is checked; the connected source exports without asking.
    if (FormPar.PAR_RB_File.Checked()) {
        // Writing another device's register map into a drive would scramble its parameters.
        const comm::UnitIdentity& unit = FormMain.Sequencer.Units()[1];
        const FileIdentity& file = Parameters.fileIdentity;
        // Only the first three characters of type and device name must match, e.g. "ABC123" and
        // "ABC900" match, while the software version must be equal; a shorter name compares all it
        // has.
        const bool sameDevice = file.deviceType.substr(0, 3) == unit.DeviceName.substr(0, 3) &&
                                file.softwareVersion == unit.VersionText;
        // On a mismatch the export goes on only after the user answers Yes.
        if (!sameDevice &&
            rt::MessageBox("The file is for " + file.deviceType + " " + file.softwareVersion +
                               ", the drive is " + unit.DeviceName + " " + unit.VersionText +
                               ". Export anyway?",
                           rt::ApplicationTitle(), rt::MB_YESNO) != rt::IDYES)
            return;
    }
    Transfers.StartExport();
}

}  // namespace pultrix
