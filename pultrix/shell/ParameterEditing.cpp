/*
 * Serves the parameter editors and the on-line write over the program. Ratings, set increment and
 * panel type come from the sequencer's unit and panel 1. An on-line write is refused while a
 * transfer runs; otherwise the committed write is copied field by field into a sequencer request
 * and started. Progress, read-back start, cell restore and the read-back comparison then come back
 * into the parameter window and the connected table.
 */
#include "pultrix/shell/ParameterEditing.h"

#include "platform/text/ConvertError.h"
#include "platform/text/NumberText.h"
#include "pultrix/description/RowCodec.h"
#include "pultrix/parameters/RowFormOf.h"
#include "pultrix/shell/PultrixProgram.h"
#include "pultrix/shell/SourceRatingsOf.h"

namespace pultrix {

ParameterData& ParameterEditing::Parameters() {
    return program_.Parameters;
}

SourceRatings ParameterEditing::Ratings(ParameterSource source) const {
    return SourceRatingsOf(source, program_.Parameters.fileIdentity, program_.FormMain.Sequencer);
}

std::int32_t ParameterEditing::SetIncrement() const {
    // A set increment that does not parse as an integer, including an empty one, reads as 0.
    return txt::TryStrToInt(program_.FormMain.Sequencer.Units()[1].SetIncrement).value_or(0);
}

std::string ParameterEditing::PanelType() const {
    return program_.FormMain.Sequencer.Panels()[1].PanelType;
}

bool ParameterEditing::OnlineWriteAllowed() {
    if (!program_.Transfers.Running())
        return true;
    program_.FormPar.ShowTransferStatus("Transfer running: on-line editing waits");
    return false;
}

void ParameterEditing::StartOnlineWrite(const CommittedWrite& write,
                                        std::optional<std::int32_t> gain) {
    comm::OnlineWriteRequest request;
    request.reference = write.reference;
    request.registers = write.registers;
    request.value = write.value;
    request.menu = write.menu;
    request.setColumn = write.setColumn;
    request.oldValue = write.oldValue;
    request.oldText = write.oldText;
    request.row = write.row;
    program_.OnlineWrites.Start(request, gain);
}

void ParameterEditing::ShowProgress(int percent) {
    program_.FormPar.ShowTransferProgress(percent);
}

void ParameterEditing::ReadBackStarted() {
    program_.FormPar.TimeCommitPending = false;
}

void ParameterEditing::RestoreCell(int row, int setColumn, const std::string& oldText,
                                   const std::string& oldValue) {
    ParameterTable& table = program_.Parameters.connected.table;
    if (row < 1 || row >= table.RowCount() || setColumn < 4 || setColumn > 7)
        return;
    // The raw value sits four columns right of its text, e.g. set column 5 keeps its value in
    // column 9; the connected table is then reshown.
    table.SetCell(setColumn + 4, row, oldValue);
    table.SetCell(setColumn, row, oldText);
    program_.FormPar.ShowTable(ParameterSource::Connected, table);
}

bool ParameterEditing::ReadsAsWritten(const comm::OnlineWriteRequest& request,
                                      const std::vector<std::uint16_t>& read) const {
    const std::optional<std::vector<std::uint16_t>> written =
        comm::OnlineRegisterValues(request.value, request.registers);
    if (!written || written->size() != read.size())
        return false;
    try {
        // Description row 2 * row - 1 holds the row's form, e.g. table row 3 uses description 5.
        // Both register sets are decoded with it and only their shown texts are compared. A form
        // or decoding that throws a conversion error counts as a mismatch.
        const RowForm form =
            RowFormOf(program_.Parameters.connected.descriptions, 2 * request.row - 1,
                      {PanelType(), Ratings(ParameterSource::Connected).referenceMaximum});
        return ReadRow(form, read).shown == ReadRow(form, *written).shown;
    } catch (const txt::EConvertError&) {
        return false;
    }
}

}  // namespace pultrix
