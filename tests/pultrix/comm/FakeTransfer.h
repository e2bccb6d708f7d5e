/*
 * Gives the sequencer a working import and export family: FakeTransfer builds the parameter data,
 * the trip table and a recording view, hands them to the program's ParameterTransfer, and
 * registers the ImportExport family with the sequencer as it is constructed.
 */
#pragma once
// The import and export family over the program's own host of parameter data, with the
// parameter window and the decoder's windows as plain fields.

#include <string>
#include <vector>

#include "pultrix/comm/ImportExport.h"
#include "pultrix/shell/ParameterTransfer.h"

class FakeTransferView : public pultrix::TransferView, public pultrix::ParameterBlockHost {
  public:
    pultrix::SourceChoice source = pultrix::SourceChoice::ConnectedUnit;
    std::vector<int> progress;
    std::string status;

    pultrix::SourceChoice CheckedSource() const override { return source; }
    // Both status calls write `status`, so it holds the last text from either one.
    void ShowTransferStatus(const std::string& text) override { status = text; }
    void ShowTransferProgress(int percent) override { progress.push_back(percent); }
    void ShowTable(pultrix::ParameterSource, const pultrix::ParameterTable&) override {}

    void ShowStatusText(const std::string& text) override { status = text; }
    std::string SizeTypeText(const std::string&) override { return ""; }
    void SetModuleTypeText(int, const std::string&) override {}
    void SetModuleBuildText(int, const std::string&) override {}
    void PresentPowerModules(std::int32_t) override {}
};

struct FakeTransfer {
    // Members are built in declaration order, so data, trips and view exist before host takes
    // them, and host exists before family; view is passed twice.
    explicit FakeTransfer(comm::Sequencer& sequencer)
        : host(data, trips, sequencer, view, view), family(sequencer, host) {
        sequencer.AddFamily(family);
    }
    pultrix::ParameterData data;
    pultrix::TripTable trips;
    FakeTransferView view;
    pultrix::ParameterTransfer host;
    comm::ImportExport family;
};
