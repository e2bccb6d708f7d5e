/*
 * Serves the import and export over the program's parameter data. The view's checked source picks
 * which data is shown: the parameter file or the connected unit. Export reads the shown source's
 * lists and values. Import always walks the connected unit's request list and decodes each
 * returned block into the connected unit's table. Row and set letter move between the caller and
 * the parameter library through a TransferCursor. Every unit-dependent lookup uses index 1 of the
 * sequencer's panels and units, together with trips_.Unit(1).
 */
#include "pultrix/shell/ParameterTransfer.h"

#include "pultrix/description/TextFields.h"
#include "pultrix/parameters/TransferRequests.h"
#include "pultrix/shell/SourceRatingsOf.h"

namespace pultrix {

// Any checked source other than File falls to the connected unit's data.
const ParameterSourceData& ParameterTransfer::Shown() const {
    return view_.CheckedSource() == SourceChoice::File ? data_.file : data_.connected;
}

// Direction 'R' ignores the shown source and the block setting. Every other letter takes the shown
// source's block-write list while SendInBlocks returns true, and its request list otherwise.
const std::vector<std::string>& ParameterTransfer::List(char direction) const {
    if (direction == 'R')
        return data_.connected.requests.entries;
    return SendInBlocks() ? Shown().blockWrites.entries : Shown().requests.entries;
}

int ParameterTransfer::ListRows(char direction) const {
    return static_cast<int>(List(direction).size());
}

// Computed from the connected unit's requests only, matching the list that List('R') walks.
int ParameterTransfer::ImportEndRow() const {
    return pultrix::ImportEndRow(data_.connected.requests);
}

// An empty string means the export can go ahead. Otherwise the text gives the first reason found,
// with the description checked before the list. For example, a shown file with descriptions and an
// empty write list gives "the device description of the parameter file has no parameter to write".
std::string ParameterTransfer::NothingToExport() const {
    const std::string source =
        view_.CheckedSource() == SourceChoice::File ? "the parameter file" : "the connected unit";
    if (Shown().descriptions.lines.empty())
        return "no device description of " + source + " is loaded";
    // List('W') follows SendInBlocks, so the emptiness checked is that of the very list the export
    // will walk.
    if (List('W').empty())
        return "the device description of " + source + " has no parameter to write";
    return "";
}

std::optional<comm::TransferStep> ParameterTransfer::NextRequest(char direction, std::int16_t& row,
                                                                 char& setLetter,
                                                                 std::int32_t increment) const {
    // The caller's 16-bit row is widened into the cursor for the library's walk.
    TransferCursor cursor{row, setLetter};
    const std::optional<TransferRequest> request =
        pultrix::NextRequest(direction, List(direction), cursor, increment);
    // Copied back before the null check, so the caller's row and set letter also show where a
    // finished walk stopped.
    row = static_cast<std::int16_t>(cursor.row);
    setLetter = cursor.setLetter;
    if (!request)
        return std::nullopt;
    return comm::TransferStep{request->reference, request->registers, request->menu};
}

std::vector<std::string> ParameterTransfer::StoreImportedBlock(
    std::span<const std::int32_t> registers, int row, char setLetter) {
    ParameterSourceData& connected = data_.connected;
    const auto& entries = connected.requests.entries;
    // The row is 1-based: row 3 reads entries[2]. A row of 0 or past the list's end gives an empty
    // menu instead of an out-of-range read.
    const std::string menu = row >= 1 && row <= static_cast<int>(entries.size())
                                 ? CsvField(entries[static_cast<std::size_t>(row - 1)], 2)
                                 : std::string();
    // The decoder's unit context is channel 1's: its descriptions, trip texts, status texts, panel
    // type, reference maximum and version text.
    const ConnectedUnitData unit{connected.descriptions,
                                 trips_.Unit(1),
                                 connected.statusTexts,
                                 sequencer_.Panels()[1].PanelType,
                                 sequencer_.Panels()[1].ReferenceMaximum,
                                 sequencer_.Units()[1].VersionText};
    std::vector<std::string> refused = DecodeParameterBlock(
        registers, ParameterBlockRequest{menu, setLetter}, unit, connected.table, blockHost_);
    // The table is shown again after every block, including one whose values were partly refused.
    view_.ShowTable(ParameterSource::Connected, connected.table);
    return refused;
}

comm::ExportText ParameterTransfer::ExportDataText(const comm::TransferStep& request,
                                                   char setLetter, std::int32_t setOffset) {
    // The shown source's ratings: its values are held to the ranges its chains give.
    const SourceRatings ratings =
        SourceRatingsOf(view_.CheckedSource() == SourceChoice::File ? ParameterSource::File
                                                                    : ParameterSource::Connected,
                        data_.fileIdentity, sequencer_);
    // Pairs channel 1's panel type with the reference maximum of the shown source's ratings.
    const FormContext context{sequencer_.Panels()[1].PanelType, ratings.referenceMaximum};
    const ExportData data = pultrix::ExportDataText(
        Shown(), TransferRequest{request.reference, request.registers, request.menu}, setLetter,
        setOffset, context, ratings);
    // Only a complete export updates the window's status text.
    if (data.complete)
        view_.ShowTransferStatus(data.statusText);
    comm::ExportText text{data.complete, data.text, data.missingRegister, data.factory,
                          data.refused};
    // With factory rows included, every passed flag is cleared and the count of flags stays the
    // same.
    if (IncludeFactoryRows())
        text.passed.assign(text.passed.size(), false);
    return text;
}

void ParameterTransfer::SingleWriteFailureTexts(std::int32_t registerNumber, char setLetter,
                                                std::uint16_t sentValue, std::string& menu,
                                                std::string& value, std::string& unit) const {
    // Looked up in the shown source, the same data that ExportDataText wrote from.
    const SingleWriteTexts texts =
        pultrix::SingleWriteFailureTexts(Shown(), registerNumber, setLetter, sentValue);
    menu = texts.menu;
    value = texts.value;
    unit = texts.unit;
}

}  // namespace pultrix
