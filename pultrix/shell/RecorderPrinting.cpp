/*
 * Gathers the oscilloscope window's state and the record tables into a curve or value printout and
 * sends it to the printer the user picks. Both printouts share one page header built from the
 * current time, the brand logo, and the window's recording captions, path and date. Each function
 * fills its printout before asking for a printer, so cancelling the choice prints nothing and
 * shows no message.
 */
#include "pultrix/shell/RecorderPrinting.h"

#include <algorithm>

#include "platform/runtime/LocalTime.h"
#include "platform/runtime/UserInteraction.h"
#include "platform/ui/Printers.h"
#include "pultrix/recorder/CurvePrintout.h"
#include "pultrix/recorder/ValuePrintout.h"
#include "pultrix/shell/BrandLogo.h"
#include "pultrix/shell/PultrixProgram.h"

namespace pultrix {

namespace {

RecordingPageHeader PageHeader(PultrixProgram& program) {
    const TFormOsc& window = program.FormOsc;
    RecordingPageHeader header;
    header.printDate = rt::DateText(rt::Now(), rt::UserDateTimeFormat());
    header.logo = BrandLogo(program.FormMain, program.FormMain.Company.BrandKey);
    header.unitCaption = window.LabelUnit.Caption();
    header.fileNameCaption = window.LabelComplFName.Caption();
    header.dateCaption = window.LabelDate.Caption();
    header.path = window.Info.path;
    header.recordingDate = window.Info.date;
    return header;
}

// Unit numbers start at 1 and the arrays at 0: unit 1 gives 0, and unit 4 gives 3.
std::size_t Index(int unit) {
    return static_cast<std::size_t>(unit - 1);
}

}  // namespace

void PrintRecordedCurves(PultrixProgram& program, const ShownRecording& shown) {
    const TFormOsc& window = program.FormOsc;
    CurvePrintout printout;
    printout.header = PageHeader(program);
    printout.brandKey = program.FormMain.Company.BrandKey;
    for (int unit = 1; unit <= kUnitCount; ++unit) {
        CurvePrintout::Unit& u = printout.units[Index(unit)];
        u.deviceName = window.Info.deviceNames[Index(unit)];
        u.type = window.Info.types[Index(unit)];
        u.channels = CurveChannelsFromTable(program.Records.Values(unit));
        if (shown.store)
            u.samples = shown.store->Source(unit - 1);
        const TripTexts& trips = program.Records.trips.Unit(unit);
        // The first trip text serves as the text for no trip; a unit without trip texts gets an
        // empty one.
        u.noTripText = trips.empty() ? std::string() : trips.front();
    }
    printout.firstShown = shown.firstShown;
    // Without a store no samples were copied above, so the count is 0 whatever the view says.
    printout.sampleCount = shown.store ? shown.sampleCount : 0;
    printout.zoom = shown.zoom;
    // Only two line widths exist: an index of -1 reads as 0, and anything above 1 reads as 1.
    printout.lineWidthChoice = std::clamp(window.GBLineWidth.ItemIndex(), 0, 1);

    const auto printer = ui::ChoosePrinter();
    if (!printer)
        return;
    // A false result means values that are not numbers were skipped; the user learns this only
    // after the page is printed.
    if (!PrintCurves(*printer, printout))
        rt::ShowMessage(
            "Some recorded values or channel settings are not numbers; they were left out of "
            "the printout.");
}

void PrintRecordedValues(PultrixProgram& program, int shownUnit) {
    const TFormOsc& window = program.FormOsc;
    ValuePrintout printout;
    printout.header = PageHeader(program);
    for (int unit = 1; unit <= kUnitCount; ++unit)
        printout.units[Index(unit)] = {window.Info.deviceNames[Index(unit)],
                                       window.Info.types[Index(unit)]};
    printout.shownUnit = shownUnit;
    printout.unit1IdentityType = program.FormMain.Sequencer.Units()[1].TypeText;
    printout.brandKey = program.FormMain.Company.BrandKey;
    const RecordValueTable& unit1 = program.Records.Values(1);
    // Row 0 is left out; rows 1 onward give the description, value and unit of unit 1's channels.
    for (int row = 1; row < unit1.RowCount(); ++row)
        printout.values.push_back({unit1.Cell(kRecDescription, row), unit1.Cell(kRecValue, row),
                                   unit1.Cell(kRecUnit, row)});
    const PebbTable& pebb = program.Records.pebb;
    for (int m = 0; m < kPowerModuleCount; ++m) {
        const PebbModule& source = pebb.modules[static_cast<std::size_t>(m)];
        ValuePrintout::Module& module = printout.modules[static_cast<std::size_t>(m)];
        module.type = source.typeText;
        module.build = source.buildText;
        // Register rows 1 to kRegisterRows fill entries 0 onward. Their descriptions stay empty,
        // since the captions are copied once for all modules below.
        for (int z = 1; z <= ValuePrintout::kRegisterRows; ++z)
            module.registers[static_cast<std::size_t>(z - 1)] = {"", source.rows.Cell(kRecValue, z),
                                                                 source.rows.Cell(kRecUnit, z)};
    }
    // At most kRegisterRows captions are copied; with fewer, the remaining entries keep what the
    // printout started with.
    const std::size_t captions =
        std::min(pebb.rowCaptions.size(), static_cast<std::size_t>(ValuePrintout::kRegisterRows));
    std::copy_n(pebb.rowCaptions.begin(), captions, printout.rowCaptions.begin());

    const auto printer = ui::ChoosePrinter();
    if (!printer)
        return;
    PrintValues(*printer, printout);
}

}  // namespace pultrix
