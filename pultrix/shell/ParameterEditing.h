#pragma once
// The parameter window's cell editors and the on-line write over the program: the parameter
// data, what the handshake learned of the connected unit, the sequencer's on-line write family
// and the parameter window's gauge, time-editor mark and tables.

#include "pultrix/comm/OnlineWrite.h"
#include "pultrix/parameters/ParameterEditorHost.h"

namespace pultrix {

class PultrixProgram;

class ParameterEditing : public ParameterEditorHost, public comm::OnlineWriteHost {
  public:
    explicit ParameterEditing(PultrixProgram& program) : program_(program) {}

    ParameterData& Parameters() override;
    SourceRatings Ratings(ParameterSource source) const override;
    std::int32_t SetIncrement() const override;
    std::string PanelType() const override;
    // Refused, with a hint in the status line, while an import or export runs: the write
    // would end the transfer.
    bool OnlineWriteAllowed() override;
    void StartOnlineWrite(const CommittedWrite& request, std::optional<std::int32_t> gain) override;

    void ShowProgress(int percent) override;
    void ReadBackStarted() override;
    void RestoreCell(int row, int setColumn, const std::string& oldText,
                     const std::string& oldValue) override;
    // By the row codec's reading of the written row's form in the connected unit's descriptions.
    bool ReadsAsWritten(const comm::OnlineWriteRequest& request,
                        const std::vector<std::uint16_t>& read) const override;

  private:
    PultrixProgram& program_;
};

}  // namespace pultrix
