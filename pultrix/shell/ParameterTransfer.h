#pragma once
// The import and export's host over the program's parameter data: the request lists, tables and
// descriptions of the shown source, the decoding of imported blocks into the connected unit's
// table, and the parameter window's status text and gauge.

#include <functional>

#include "pultrix/comm/ImportExportHost.h"
#include "pultrix/comm/Sequencer.h"
#include "pultrix/description/RecordTables.h"
#include "pultrix/parameters/ParameterBlockDecoder.h"
#include "pultrix/parameters/ParameterData.h"
#include "pultrix/parameters/TransferView.h"

namespace pultrix {

class ParameterTransfer : public comm::ImportExportHost {
  public:
    // `sequencer` gives channel 1's unit and panel; `trips` its trip texts.
    ParameterTransfer(ParameterData& data, const TripTable& trips, const comm::Sequencer& sequencer,
                      TransferView& view, ParameterBlockHost& blockHost)
        : data_(data), trips_(trips), sequencer_(sequencer), view_(view), blockHost_(blockHost) {}

    // "Include guru settings in export": off, the export passes the registers of factory
    // parameters over.
    std::function<bool()> IncludeFactoryRows = [] { return false; };
    // "SendBlock" of the parameter window's "Internal Data" view: the export walks the
    // block-write list.
    std::function<bool()> SendInBlocks = [] { return true; };

    int ListRows(char direction) const override;
    int ImportEndRow() const override;
    std::string NothingToExport() const override;
    std::optional<comm::TransferStep> NextRequest(char direction, std::int16_t& row,
                                                  char& setLetter,
                                                  std::int32_t increment) const override;
    std::vector<std::string> StoreImportedBlock(std::span<const std::int32_t> registers, int row,
                                                char setLetter) override;
    comm::ExportText ExportDataText(const comm::TransferStep& request, char setLetter,
                                    std::int32_t setOffset) override;
    void SingleWriteFailureTexts(std::int32_t registerNumber, char setLetter,
                                 std::uint16_t sentValue, std::string& menu, std::string& value,
                                 std::string& unit) const override;
    void ShowProgress(int percent) override { view_.ShowTransferProgress(percent); }
    void ShowStatusText(const std::string& text) override { view_.ShowTransferStatus(text); }

  private:
    const ParameterSourceData& Shown() const;
    const std::vector<std::string>& List(char direction) const;

    ParameterData& data_;
    const TripTable& trips_;
    const comm::Sequencer& sequencer_;
    TransferView& view_;
    ParameterBlockHost& blockHost_;
};

}  // namespace pultrix
