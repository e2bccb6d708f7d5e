#pragma once
// The fake sequencer host with the import and export over the program's own parameter loader,
// table builder and transfer host.

#include <string>

#include "../description/FakeLookupContext.h"
#include "FakeSequencerHost.h"
#include "FakeTransfer.h"
#include "pultrix/parameters/BuildParameterGrid.h"
#include "pultrix/parameters/LoadDataFile.h"

// The fake host, whose parameter loader and table builder are the program's own.
class TransferHost : public FakeSequencerHost {
  public:
    FakeTransfer* transfer = nullptr;
    pultrix::testing::FakeLookupContext context;

    int LoadConnectedDataFile() override {
        if (!FakeSequencerHost::LoadConnectedDataFile())
            return 0;
        context.programDirectory = programDirectory;
        context.deviceFile[1] = sequencer->Units()[1].DeviceFile;
        return pultrix::LoadDataFile(pultrix::ParameterSource::Connected, context, transfer->data,
                                     transfer->trips)
                   ? 1
                   : 0;
    }
    void BuildConnectedParameterGrid() override {
        pultrix::GridBuildInputs inputs;
        inputs.panelType = "INV";
        pultrix::BuildParameterGrid(transfer->data.connected, pultrix::ParameterSource::Connected,
                                    true, inputs);
    }
    std::string MessageText(int entry) const override {
        switch (entry) {
            case 7:
                return "Error write menu: ";
            case 8:
                return "Data: ";
            case 10:
                return "Import finished, ";
            case 11:
                return "Export finished, ";
            case 12:
                return " errors";
            default:
                return FakeSequencerHost::MessageText(entry);
        }
    }
};
