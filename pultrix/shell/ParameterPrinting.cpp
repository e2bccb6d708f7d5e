/*
 * Builds the printout of the checked parameter source and hands it to the printer routine. The
 * header takes the data window's captions and texts; type, version and print set count come from
 * the file identity or from unit 1. The date, the table headings and the printout options are read
 * from the parameter window at the moment of printing. The printer is asked for last, and a
 * cancelled choice prints nothing.
 */
#include "pultrix/shell/ParameterPrinting.h"

#include "platform/runtime/LocalTime.h"
#include "platform/runtime/UserInteraction.h"
#include "platform/ui/Printers.h"
#include "pultrix/parameters/ParameterPrintout.h"
#include "pultrix/shell/BrandLogo.h"
#include "pultrix/shell/PultrixProgram.h"

namespace pultrix {

namespace {

// Each caption is copied with its value, so the printout labels its fields as the data window
// does.
ParameterPrintHeader HeaderTexts(const TFormData& data) {
    ParameterPrintHeader h;
    h.unitCaption = data.GroupBoxUnit.Caption();
    h.serialCaption = data.LabelSerialNumber.Caption();
    h.serialNumber = data.EditSerialNumber.Text();
    h.companyCaption = data.GroupBoxCompany.Caption();
    h.company = {data.EditCompanyName.Text(), data.EditAddressStreet.Text(),
                 data.EditAddressCity.Text(), data.EditCountry.Text(),
                 data.EditTelephone.Text(),   data.EditContactPerson.Text()};
    h.projectCaption = data.GroupBoxProject.Caption();
    h.projectName = data.EditProjektName.Text();
    h.applicationCaption = data.Label16.Caption();
    h.application = data.EditProjektApp.Text();
    h.commissionCaption = data.GroupBoxCommission.Caption();
    h.commissionedBy = data.EditComName.Text();
    return h;
}

}  // namespace

void PrintParameterSource(PultrixProgram& program) {
    TFormPar& window = program.FormPar;
    const SourceChoice choice = window.CheckedSource();
    // With no source checked this reads the connected data, but that case is refused below before
    // anything is used.
    const bool file = choice == SourceChoice::File;
    const ParameterSourceData& source =
        program.Parameters.For(file ? ParameterSource::File : ParameterSource::Connected);
    if (choice == SourceChoice::None || PrintableRowCount(source.table, source.descriptions) == 0) {
        rt::ShowMessage("There are no parameters to print.");
        return;
    }

    ParameterPrintout printout;
    printout.header = HeaderTexts(program.FormData);
    const comm::UnitIdentity& unit = program.FormMain.Sequencer.Units()[1];
    const FileIdentity& fileIdentity = program.Parameters.fileIdentity;
    printout.header.typeText = file ? fileIdentity.deviceType : unit.TypeText;
    printout.header.softwareVersion = file ? fileIdentity.softwareVersion : unit.VersionText;
    printout.header.date = rt::DateText(rt::Now(), rt::UserDateTimeFormat());
    printout.printSetCount = file ? fileIdentity.printSetCount : unit.PrintSets;
    // As many headings as the printout holds are taken from row 0 of PAR_SG2.
    for (int column = 0; column < static_cast<int>(printout.headings.size()); ++column)
        printout.headings[static_cast<std::size_t>(column)] = window.PAR_SG2.Cells[column][0];
    // Changes-only, read-only and factory values follow the window's three check boxes.
    printout.options = {.changesOnly = window.CBChangesOnly.Checked(),
                        .readOnlyValues = window.CBReadOuts.Checked(),
                        .factoryValues = window.CBGuru.Checked()};
    printout.logo = BrandLogo(program.FormMain, program.FormMain.Company.BrandKey);

    // Everything is gathered before the printer is chosen, so a cancelled choice leaves nothing to
    // undo.
    const auto printer = ui::ChoosePrinter();
    if (!printer)
        return;
    PrintParameterTable(*printer, source.table, source.descriptions, printout);
}

}  // namespace pultrix
