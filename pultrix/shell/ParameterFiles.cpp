/*
 * Handles the parameter window's file actions and serves as the host a file open calls back into.
 * The constructor binds the window's open, save, new, size and create callbacks to these members.
 * The new-file wizard runs as ChooseDescription, then SelectSize, then CreateNewFile, sharing the
 * description path, the listed sizes and the chosen size. Opening a file and finishing the wizard
 * both end in OfferFileSource. Open, the wizard's start and its "OK" are refused while a transfer
 * runs.
 */
#include "pultrix/shell/ParameterFiles.h"

#include <algorithm>

#include "platform/runtime/UserInteraction.h"
#include "platform/text/Refusal.h"
#include "pultrix/description/DeviceLookup.h"
#include "pultrix/parameters/LoadDataFile.h"
#include "pultrix/parameters/ShowSourceGrid.h"
#include "pultrix/shell/PultrixProgram.h"

namespace pultrix {

namespace {

constexpr const char* kParameterFileFilter = "Parameter Files (*.dat)|*.dat";
constexpr const char* kParameterFileExtension = ".DAT";
constexpr const char* kDescriptionFilter = "csv|*.csv";

std::string ValueOr(const LookupResult& result, const std::string& missing) {
    return result.HasValue() ? result.Value() : missing;
}

}  // namespace

ParameterFiles::ParameterFiles(PultrixProgram& program) : program_(program) {
    TFormPar& par = program_.FormPar;
    // Each callback captures this, so the window must not call them after this object is gone.
    par.OnOpenFile = [this] { Open(); };
    par.OnSaveFile = [this] { Save(); };
    par.OnNewFile = [this] { ChooseDescription(); };
    par.OnNewFileSize = [this](int row) { SelectSize(row); };
    par.OnCreateNewFile = [this] { CreateNewFile(); };
}

bool ParameterFiles::TransferRunning() {
    // Changing the file source under a running export would write another table's values.
    if (!program_.Transfers.Running())
        return false;
    program_.FormPar.ShowTransferStatus("Transfer running");
    return true;
}

void ParameterFiles::Open() {
    if (TransferRunning())
        return;
    rt::FileDialogOptions options;
    options.filter = kParameterFileFilter;
    options.defaultExt = kParameterFileExtension;
    options.fileMustExist = true;
    if (!rt::ExecuteOpenDialog(options))
        return;
    // The customer texts are edited in a copy and put back into the data window only when the file
    // opened fully.
    CustomerData customer = program_.FormData.Texts();
    const ParameterFileOpen result =
        OpenParameterFile(options.fileName, program_.Parameters, customer, *this);
    // Any result other than NotRead shows the file's identity and table; only Opened also takes
    // the customer texts and offers the file source.
    if (result == ParameterFileOpen::NotRead)
        return;
    ShowFileIdentity();
    program_.FormPar.ShowTable(ParameterSource::File, program_.Parameters.file.table);
    if (result == ParameterFileOpen::Opened) {
        program_.FormData.SetTexts(customer);
        OfferFileSource();
    }
}

std::optional<ParameterFileSource> ParameterFiles::CheckedSource() const {
    const SourceChoice choice = program_.FormPar.CheckedSource();
    if (choice == SourceChoice::None)
        return std::nullopt;
    ParameterFileSource source;
    if (choice == SourceChoice::File) {
        const FileIdentity& file = program_.Parameters.fileIdentity;
        source.deviceType = file.deviceType;
        source.softwareVersion = file.softwareVersion;
        source.dataFiles = file.dataFiles;
        source.table = &program_.Parameters.file.table;
        source.printSetCount = file.printSetCount;
        return source;
    }
    // The connected source describes unit 1 and channel 1's description files.
    const comm::UnitIdentity& unit = program_.FormMain.Sequencer.Units()[1];
    const PultrixHost& host = program_.Host;
    source.deviceType = unit.TypeText;
    source.softwareVersion = unit.VersionText;
    // With automatic selection the one device file is used; otherwise the manual list, which may
    // hold several files.
    source.automaticDataFile = host.Selection(1) == DeviceFileSelection::Automatic;
    source.dataFiles = source.automaticDataFile ? std::vector<std::string>{host.DeviceFile(1)}
                                                : host.ManualDeviceFiles(1);
    // The table pointer refers into the program's parameter data, not a copy.
    source.table = &program_.Parameters.connected.table;
    source.printSetCount = unit.PrintSets;
    return source;
}

void ParameterFiles::Save() {
    rt::FileDialogOptions options;
    options.filter = kParameterFileFilter;
    options.defaultExt = kParameterFileExtension;
    if (!rt::ExecuteSaveDialog(options))
        return;
    // The checked source, possibly none, and the current customer texts go to the saver; a
    // refusal's reason is shown in a message.
    if (const txt::Refusable<void> saved =
            SaveParameterFile(options.fileName, CheckedSource(), program_.FormData.Texts());
        !saved)
        rt::ShowMessage(saved.Why().reason);
}

void ParameterFiles::ChooseDescription() {
    if (TransferRunning())
        return;
    rt::FileDialogOptions options;
    options.filter = kDescriptionFilter;
    if (!rt::ExecuteOpenDialog(options))
        return;
    // A general description is left silently: no list is built and the open file stays as it was.
    if (IsGeneralDescription(options.fileName))
        return;
    descriptionPath_ = options.fileName;
    DriveSizeList found = ListDriveSizes(descriptionPath_, program_.FormMain.Company.BrandKey);
    sizes_ = std::move(found.sizes);
    // A new list clears the earlier choice, so "OK" stays off until a row of this list is
    // selected.
    chosenSize_.reset();

    TFormPar& par = program_.FormPar;
    // The panel fills the window less 10 by 40, e.g. an 800 by 600 window gives a 790 by 560
    // panel, a 774 by 490 grid and buttons at y 510.
    const int width = par.Width() - 10;
    const int height = par.Height() - 40;
    par.Panel_Type.SetBounds(1, 1, width, height);
    par.SGNew.SetBounds(8, 8, width - 16, height - 70);
    par.BTNew_OK.SetBounds(8, height - 50, 75, 25);
    par.BTNew_Cancel.SetBounds(96, height - 50, 75, 25);
    par.BTNew_OK.SetEnabled(false);

    ui::TStringGrid& list = par.SGNew;
    // The grid keeps one row below its heading; with no sizes that row stays empty.
    list.SetRowCount(std::max<int>(2, static_cast<int>(sizes_.size()) + 1));
    // The type texts stand under the setup window's type and size headings; the version there
    // has no column here.
    list.Cells[0][0] = program_.FormSet.TypeFieldHeading();
    list.Cells[1][0] = "Inom (A)";
    list.Cells[2][0] = "Pnom (W)";
    for (int row = 1; row < list.RowCount(); ++row) {
        const bool listed = row <= static_cast<int>(sizes_.size());
        // Rows past the listed sizes get an empty size and so show blank.
        const DriveSize& size = listed ? sizes_[static_cast<std::size_t>(row - 1)] : DriveSize{};
        list.Cells[0][row] = size.typeText;
        list.Cells[1][row] = size.ratedCurrent;
        list.Cells[2][row] = size.ratedPower;
    }
    par.Panel_Type.SetVisible(true);
    par.Panel_Type.BringToFront();
    // A rating that holds no number ends the list; the sizes before it are offered.
    if (!found.refusal.empty())
        rt::ShowMessage(found.refusal);
}

void ParameterFiles::SelectSize(int row) {
    // Row 1 is the first size; the heading row and a blank row are ignored and leave "OK" as it
    // was.
    if (row < 1 || row > static_cast<int>(sizes_.size()))
        return;
    chosenSize_ = sizes_[static_cast<std::size_t>(row - 1)];
    program_.FormPar.BTNew_OK.SetEnabled(true);
}

void ParameterFiles::CreateNewFile() {
    // The panel is hidden first, so "OK" always closes the wizard, even when nothing is created.
    program_.FormPar.Panel_Type.SetVisible(false);
    if (!chosenSize_ || TransferRunning())
        return;
    FileIdentity& identity = program_.Parameters.fileIdentity;
    const FileIdentity before = identity;
    // The identity is filled before the descriptions are loaded and is restored whole if loading
    // fails.
    identity.deviceType = chosenSize_->typeText;
    identity.ratedCurrent = chosenSize_->ratedCurrent;
    identity.ratedPower = chosenSize_->ratedPower;
    identity.softwareVersion = VersionFromDescriptionPath(descriptionPath_);
    identity.dataFiles = {descriptionPath_};
    if (!LoadFileDescriptions()) {
        // The descriptions of the file source are unchanged: so is the identity they belong to.
        identity = before;
        return;
    }
    // With the new descriptions loaded, the file table is built afresh.
    BuildFileTable(true);
    OfferFileSource();
}

void ParameterFiles::OfferFileSource() {
    TFormPar& par = program_.FormPar;
    TFormMain& main = program_.FormMain;
    ShowFileIdentity();
    par.PAR_RB_File.SetEnabled(true);
    par.PAR_RB_File.SetChecked(true);
    main.MenuSaveFile.SetEnabled(true);
    main.MenuPrintFile.SetEnabled(true);
    // Export is offered only once a connected unit's type is known; otherwise its item is left as
    // it was.
    if (!main.Sequencer.Units()[1].TypeText.empty())
        main.MenuExportFile.SetEnabled(true);
    ShowSourceGrid(par);
}

void ParameterFiles::ShowFileIdentity() {
    TFormPar& par = program_.FormPar;
    const FileIdentity& identity = program_.Parameters.fileIdentity;
    par.PAR_ST_File.SetCaption(identity.fileName);
    par.PAR_ST_DF.SetCaption(identity.deviceType);
    par.PAR_ST_SWF.SetCaption(identity.softwareVersion);
    par.PAR_LB_DF.SetItems(identity.dataFiles);
    // An empty list selects nothing (-1); otherwise the first data file.
    par.PAR_LB_DF.SetItemIndex(identity.dataFiles.empty() ? -1 : 0);
}

std::string ParameterFiles::ProgramDirectory() const {
    return program_.Host.ProgramDirectory();
}

void ParameterFiles::ShowMessage(const std::string& text) {
    rt::ShowMessage(text);
}

bool ParameterFiles::LoadFileDescriptions() {
    LanguageFallback fallback;
    if (!LoadDataFile(ParameterSource::File, program_.Host, program_.Parameters, program_.FileTrips,
                      &fallback))
        return false;
    // A language fallback met while loading is logged only when loading succeeded.
    program_.Host.LogLanguageFallback(fallback);
    return true;
}

void ParameterFiles::BuildFileTable(bool build) {
    program_.BuildParameterTable(ParameterSource::File, build);
}

void ParameterFiles::LookUpFileRatings() {
    FileIdentity& identity = program_.Parameters.fileIdentity;
    PultrixHost& host = program_.Host;
    // The [SIZES] rows name their type in field 2, or in field 5 under the brand "ZEMA", as
    // the new-file wizard lists them.
    const int typeField = host.BrandKey() == "ZEMA" ? 5 : 2;
    // A missing rated current or power becomes "0", a missing reference maximum "-".
    identity.ratedCurrent = ValueOr(
        DeviceValue(host, ParameterSource::File, '7', identity.deviceType, 2, typeField), "0");
    identity.ratedPower = ValueOr(
        DeviceValue(host, ParameterSource::File, '7', identity.deviceType, 3, typeField), "0");
    // The row holds the reference's register address, then its maximum; the connected unit's
    // panel map reads the maximum from the same field.
    identity.referenceMaximum =
        ValueOr(DeviceValue(host, ParameterSource::File, '8', "REF_ADDRESS_MAXVALUE", 2), "-");
}

FormContext ParameterFiles::FileFormContext() const {
    // The file form pairs panel 1's panel type with the file's own reference maximum.
    return {program_.FormMain.Sequencer.Panels()[1].PanelType,
            program_.Parameters.fileIdentity.referenceMaximum};
}

}  // namespace pultrix
