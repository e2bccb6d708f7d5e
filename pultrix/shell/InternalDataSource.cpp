/*
 * Collects what the Internal Data view shows. Each parameter source's stored lines and entries are
 * copied first. The device file, print sets and ratings come from unit 1's handshake identity for
 * the connected source, and from the file identity for the file source. The on-line write and
 * single-send states are turned into "name = value" lines, and the message table is copied entry
 * by entry.
 */
#include "pultrix/shell/InternalDataSource.h"

#include "pultrix/shell/PultrixProgram.h"

namespace pultrix {

namespace {

void FillSource(const ParameterSourceData& data, InternalData::Source& source) {
    source.descriptions = data.descriptions.lines;
    source.requests = data.requests.entries;
    source.blockWrites = data.blockWrites.entries;
    source.statusTexts = data.statusTexts.entries;
}

std::vector<std::string> OnlineWriteFields(const comm::OnlineWrite& write) {
    const comm::OnlineWriteRequest& r = write.Current();
    return {"LModBusAdr = " + std::to_string(r.reference),
            "LRegs = " + std::to_string(r.registers),
            "LValue = " + r.value,
            "LMenu = " + r.menu,
            "LParSet = " + std::to_string(r.setColumn),
            "LValueOld = " + r.oldValue,
            "LValueStrOld = " + r.oldText,
            "LRow = " + std::to_string(r.row),
            "LGain = " + std::to_string(write.Gain())};
}

std::vector<std::string> SingleSendFields(const comm::SingleSendState& single) {
    return {"Reference = " + std::to_string(single.reference),
            "Registers = " + std::to_string(single.registers), "Data = " + single.data,
            "Register in progress = " + std::to_string(single.index)};
}

}  // namespace

InternalData GatherInternalData(const PultrixProgram& program) {
    InternalData data;
    const comm::Sequencer& sequencer = program.FormMain.Sequencer;
    const FileIdentity& file = program.Parameters.fileIdentity;
    FillSource(program.Parameters.connected, data.connected);
    FillSource(program.Parameters.file, data.file);
    // Units() is indexed by channel number, so index 1 is unit 1; the loops below read indices 1
    // to 4.
    const comm::UnitIdentity& unit = sequencer.Units()[1];
    data.connected.deviceFile = unit.DeviceFile;
    data.connected.printSets = unit.PrintSets;
    data.connected.ratedCurrent = unit.RatedCurrent;
    data.connected.ratedPower = unit.RatedPower;
    // A file identity without data files gives an empty device file name instead of reading a
    // front element that is not there.
    data.file.deviceFile = file.dataFiles.empty() ? std::string() : file.dataFiles.front();
    data.file.printSets = file.printSetCount;
    data.file.ratedCurrent = file.ratedCurrent;
    data.file.ratedPower = file.ratedPower;
    data.programDirectory = program.Host.ProgramDirectory();
    data.addressIncrement = unit.SetIncrement;
    for (int channel = 1; channel <= 4; ++channel)
        data.deviceCodes[static_cast<std::size_t>(channel - 1)] =
            sequencer.Units()[channel].DeviceCode;
    // Unit 1's rating is already in the connected source, so only units 2 to 4 land here, at
    // offsets 0 to 2.
    for (int channel = 2; channel <= 4; ++channel)
        data.otherRatedCurrents[static_cast<std::size_t>(channel - 2)] =
            sequencer.Units()[channel].RatedCurrent;
    data.onlineWrite = OnlineWriteFields(program.OnlineWrites);
    data.singleSend = SingleSendFields(program.Transfers.Single);
    for (int entry = 0; entry < MessageTable::kCount; ++entry)
        data.messageTable.push_back(program.FormMain.Messages.Text(entry));
    return data;
}

}  // namespace pultrix
