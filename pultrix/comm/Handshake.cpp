/*
 * Runs the three-step connect handshake of channels 1 to 4 as one sequencer command family: the
 * device code, then the software version, then the rated current and the size code. Each request
 * looks up a register reference in general.csv or the device file through Lookup and sends one
 * input-register read. Each reply stores what it learned in the channel's UnitIdentity, sets
 * PendingCommand to the next code and re-arms the sequencer. Step 3 runs twice while the rated
 * current is still "0". Channel 1's last reply builds the parameter grid and may start an import;
 * the other channels show their type and load their records.
 */
#include "pultrix/comm/Handshake.h"

#include "platform/text/Paths.h"
#include "pultrix/comm/HandshakeTexts.h"
#include "pultrix/comm/Sequencer.h"
#include "pultrix/description/DeviceLookup.h"
#include "pultrix/description/GeneralLookup.h"
#include "pultrix/description/NumberFromText.h"
#include "pultrix/description/RecordDefinitions.h"

namespace comm {

// The lookups of the description files see the sequencer's command and the device files the
// handshake found; everything else comes from the hosts.
class Handshake::Lookup : public pultrix::LookupContext {
  public:
    Lookup(Sequencer& sequencer, ConnectHost& host) : s_(sequencer), host_(host) {}

    std::string ProgramDirectory() const override { return host_.ProgramDirectory(); }
    std::string MessageText(int index) const override { return s_.Host().MessageText(index); }
    void ShowMessage(const std::string& text) override { s_.Host().ShowMessage(text); }
    int PendingCommand() const override { return s_.State().PendingCommand; }
    std::string BrandKey() const override { return host_.BrandKey(); }
    pultrix::DeviceFileSelection Selection(int channel) const override {
        return host_.Selection(channel);
    }
    // Reads the sequencer's unit, so a path stored by SetDeviceFile is seen at once by later
    // lookups.
    std::string DeviceFile(int channel) const override { return Unit(channel).DeviceFile; }
    void SetDeviceFile(int channel, const std::string& path) override {
        s_.SetDeviceFile(channel, path);
        host_.ShowDeviceFile(channel, path);
    }
    std::string FirstManualDeviceFile(int channel) const override {
        const auto files = host_.ManualDeviceFiles(channel);
        // Empty when the channel has no manual device files.
        return files.empty() ? std::string() : files.front();
    }
    std::vector<std::string> ManualDeviceFiles(int channel) const override {
        return host_.ManualDeviceFiles(channel);
    }
    std::string ListLanguage() const override { return host_.ListLanguage(); }
    std::string ParameterFileDeviceFile() const override { return host_.ParameterFileDeviceFile(); }
    void StopSendTimer() override { s_.StopSendTimer(); }
    void ResetChannel(char channel) override { s_.Host().ResetChannel(channel); }
    void ResetChannelAfterFailure(char channel) override {
        s_.Host().ResetChannelAfterFailure(channel);
    }

  private:
    const UnitIdentity& Unit(int channel) const {
        // The channel number indexes the units directly, and at() throws for an index past the
        // end.
        return s_.Units().at(static_cast<std::size_t>(channel));
    }
    Sequencer& s_;
    ConnectHost& host_;
};

namespace {

// Input-register references of the drive: 30001 to 30000 + 65536.
constexpr std::int32_t kFirstInput = 30001;
// That makes the upper bound 95536.
constexpr std::int32_t kLastInput = 30000 + 65536;

std::uint16_t Word(const ResultValues& values, std::size_t entry) {
    // Keeps the low 16 bits of a result value: 0x12345 gives 0x2345.
    return static_cast<std::uint16_t>(values[entry] & 0xFFFF);
}

}  // namespace

Handshake::Handshake(Sequencer& sequencer, ConnectHost& host)
    : s_(sequencer), host_(host), lookup_(std::make_unique<Lookup>(sequencer, host)) {}

Handshake::~Handshake() = default;

bool Handshake::Handles(int code) const {
    return HandshakeStep(code) != 0;
}

UnitIdentity& Handshake::Unit(int channel) {
    return s_.Units(StateKey{}).at(static_cast<std::size_t>(channel));
}

pultrix::LookupResult Handshake::General(char digit, int key, int n) {
    return pultrix::GeneralValue(*lookup_, digit, key, n);
}

pultrix::LookupResult Handshake::Device(char digit, std::string_view key, int n) {
    return pultrix::DeviceValue(*lookup_, pultrix::ParameterSource::Connected, digit, key, n);
}

void Handshake::Note(int channel, const std::string& message) {
    // Gives log lines such as "Channel 2: connect stopped, no answer to the size request".
    s_.AddAndSelectLogLine("Channel " + std::to_string(channel) + ": " + message);
}

void Handshake::Reopen(int channel) {
    // Tests channel 1's link and the global option, whatever channel is being reopened.
    if (s_.Host().Channel(1).Link == LinkKind::Serial && s_.Host().Options().ReopenPortAtResendings)
        s_.OpenChannelPort(static_cast<char>('0' + channel));
}

bool Handshake::ReadInput(int channel, const pultrix::LookupResult& referenceValue, int count,
                          const char* what) {
    // The reader of a file that could not be read has reported that and reset the channel.
    if (referenceValue.IsUnreadable())
        return false;
    // A missing reference becomes 0, which fails the range test below and stops the connect with a
    // note.
    const std::int32_t reference =
        referenceValue.HasValue() ? pultrix::NumberFromText(referenceValue.Value()) : 0;
    // The reference must be an input register, and the count must fit one Modbus read of 1 to 125
    // registers.
    if (reference < kFirstInput || reference > kLastInput || count < 1 || count > 125) {
        Note(channel, std::string("connect stopped, no register for the ") + what);
        return false;
    }
    s_.Master().ReadInputRegisters(reference, count);
    s_.MarkSent();
    return true;
}

bool Handshake::SendRequest(int code) {
    const int channel = HandshakeChannel(code);
    // Handles admits only steps 1 to 3, so the default branch is step 3.
    switch (HandshakeStep(code)) {
        case 1:
            return SendDeviceCodeRequest(channel);
        case 2:
            return SendVersionRequest(channel);
        default:
            return SendSizeRequest(channel);
    }
}

void Handshake::HandleReply(int code, const ResultValues& values) {
    const int channel = HandshakeChannel(code);
    switch (HandshakeStep(code)) {
        case 1:
            return DeviceCodeReply(channel, values);
        case 2:
            return VersionReply(channel, values);
        default:
            if (channel == 1)
                return SizeReplyChannel1(values);
            return SizeReplyOtherChannel(channel, values);
    }
}

// Step 1: the device code.

bool Handshake::SendDeviceCodeRequest(int channel) {
    // "0" marks the current as not yet read; step 3 tests it to read the current before the size.
    Unit(channel).RatedCurrent = "0";
    // The channel number becomes its digit: channel 2 opens port '2'.
    s_.OpenChannelPort(static_cast<char>('0' + channel));
    return ReadInput(channel, General('2', 1, 1), 1, "device code in general.csv");
}

void Handshake::DeviceCodeReply(int channel, const ResultValues& values) {
    // The first register of a reply is entry 0 of the master's values.
    const std::uint16_t code = Word(values, 0);
    UnitIdentity& unit = Unit(channel);
    unit.DeviceName = General('1', code, 1).Text();
    if (channel == 1)
        unit.SetIncrement = General('4', code, 1).Text();
    unit.DeviceCode = std::to_string(code);
    // The next code is step 2 of the same channel: 2 for channel 1, 22 for channel 2.
    s_.Steering(StateKey{}).PendingCommand = HandshakeCode(channel, 2);
    s_.Rearm();
}

// Step 2: the software version.

bool Handshake::SendVersionRequest(int channel) {
    const std::int32_t code = pultrix::NumberFromText(Unit(channel).DeviceCode);
    int count = 2;
    if (channel != 1) {
        const pultrix::LookupResult countValue = General('3', code, 2);
        // Channels 2 to 4 take the register count from column 2 of the version row, or 1 when it
        // is absent. Channel 1 always reads two.
        count = countValue.IsMissing() ? 1 : pultrix::NumberFromText(countValue.Value());
    }
    Reopen(channel);
    // Kept so that VersionReply knows whether entry 1 holds a second word.
    versionCount_[channel] = count;
    return ReadInput(
        channel, General('3', code, 1), count,
        ("version of device code " + Unit(channel).DeviceCode + " in general.csv").c_str());
}

void Handshake::VersionReply(int channel, const ResultValues& values) {
    UnitIdentity& unit = Unit(channel);
    const std::uint16_t w1 = Word(values, 0);
    const std::uint16_t w2 = versionCount_[channel] >= 2 ? Word(values, 1) : 0;
    if (channel == 1)
        unit.SetIncrement = General('4', pultrix::NumberFromText(unit.DeviceCode), 1).Text();
    unit.VersionText = VersionText(unit.DeviceName, w1, w2);
    // This path is the file wanted. A loader may store another file in DeviceFile, which
    // NoteTakenFile then reports.
    unit.DeviceFile = DeviceFilePath(host_.ProgramDirectory(), unit.DeviceName, unit.VersionText);
    if (channel != 1) {
        s_.Steering(StateKey{}).PendingCommand = HandshakeCode(channel, 3);
        s_.Rearm();
        return;
    }
    int loaded = 1;
    // Only a channel 1 connect while Import is disabled loads the data file; later connects keep
    // what is loaded.
    if (!host_.ImportEnabled()) {
        host_.EnableImportExport();
        // Copied before loading, because the load may replace unit.DeviceFile.
        const std::string wanted = unit.DeviceFile;
        loaded = host_.LoadConnectedDataFile();
        NoteTakenFile(1, wanted);
    }
    if (!loaded)
        return;  // the loader has shown its message and reset channel 1
    // Code 3 is channel 1's size step.
    s_.Steering(StateKey{}).PendingCommand = 3;
    s_.Rearm();
}

void Handshake::HandleFailure(int code) {
    switch (HandshakeStep(code)) {
        case 1:
            // Repeats the device-code request while CountAttempt allows, then gives the channel
            // up.
            if (s_.CountAttempt())
                s_.Rearm();
            else
                s_.GiveUp(code);
            return;
        case 2:
            return VersionFailed(code);
        default:
            return SizeFailed(code);
    }
}

void Handshake::VersionFailed(int code) {
    const int channel = HandshakeChannel(code);
    UnitIdentity& unit = Unit(channel);
    const std::int32_t deviceCode = pultrix::NumberFromText(unit.DeviceCode);
    // Example: code 2 becomes 5 and the version request is sent again. Since 5 is not below 4, a
    // second failure only logs the note below.
    if (deviceCode < 4) {
        // Older drives answer the version at the address of the code three higher.
        unit.DeviceCode = std::to_string(deviceCode + 3);
        s_.Rearm();
        return;
    }
    Note(channel, "connect stopped, no answer to the version request");
}

// Step 3: the rated current and the size code.

bool Handshake::SendSizeRequest(int channel) {
    UnitIdentity& unit = Unit(channel);
    // Channel 1 reopens before the lookups; the others reopen just before each read.
    if (channel == 1)
        Reopen(1);
    const std::string wanted = unit.DeviceFile;
    // Column 2 of row "1" in section '6' names the rated-current register; column 1 names the size
    // register.
    const pultrix::LookupResult currentRegister = Device('6', "1", 2);
    // For channels 2 to 4, the lookup above has just resolved the device file, so the note follows
    // it.
    if (channel != 1)
        NoteTakenFile(channel, wanted);
    if (currentRegister.IsUnreadable())
        return false;
    // First pass: read the current when the device file names its register. Otherwise mark it "-"
    // and go straight to the size.
    if (unit.RatedCurrent == "0") {
        if (currentRegister.HasValue()) {
            if (channel != 1)
                Reopen(channel);
            return ReadInput(channel, currentRegister, 1, "rated current in the device file");
        }
        unit.RatedCurrent = "-";
    }
    const pultrix::LookupResult sizeRegister = Device('6', "1", 1);
    if (sizeRegister.IsUnreadable())
        return false;
    if (channel != 1)
        Reopen(channel);
    return ReadInput(channel, sizeRegister, 1, "size code in the device file");
}

void Handshake::SizeFailed(int code) {
    Note(HandshakeChannel(code), "connect stopped, no answer to the size request");
}

void Handshake::ReadPanel(int channel) {
    PanelMap& map = s_.Panels(StateKey{}).at(static_cast<std::size_t>(channel));
    const bool read = ReadPanelMap(
        [this](std::string_view key, int n) { return Device('8', key, n).Text(); }, map);
    if (read)
        host_.ShowPanelGroups(channel, map);
}

bool Handshake::LoadRecords(int channel) {
    return pultrix::LoadRecordDefinitions(channel, *lookup_, host_.RecordDefinitionsHost(),
                                          host_.RecordTables());
}

void Handshake::SizeReplyChannel1(const ResultValues& values) {
    UnitIdentity& unit = Unit(1);
    ReadPanel(1);
    // A reply to the first pass is the current. Re-arming repeats step 3, which now reads the size
    // because RatedCurrent is no longer "0". ReadPanel runs on both passes.
    if (unit.RatedCurrent == "0") {
        unit.RatedCurrent = RatedCurrentText(Word(values, 0));
        s_.Rearm();
        return;
    }
    const std::uint16_t size = Word(values, 0);
    const std::string key = std::to_string(size);
    // Generic size codes skip the device file; their type text and power come from the size and
    // the rated current.
    const pultrix::LookupResult row =
        IsGenericSizeCode(size) ? pultrix::LookupResult::Missing() : Device('7', key, 1);
    if (row.IsUnreadable())
        return;  // the device file could not be read; its reader has reset the channel
    if (row.IsMissing()) {
        unit.TypeText = GenericTypeText(size, unit.RatedCurrent);
        const auto power = GenericRatedPower(size, unit.RatedCurrent);
        unit.RatedPower = power ? std::to_string(*power) : "-";
    } else {
        unit.TypeText = row.Value();
        unit.RatedCurrent = Device('7', key, 2).Text();
        unit.RatedPower = Device('7', key, 3).Text();
    }
    host_.ShowUnitType(1, unit.TypeText);
    const pultrix::LookupResult printSets = Device('9', "1", 1);
    // Uses four print sets when the device file names none.
    unit.PrintSets = printSets.HasValue() ? printSets.Value() : "4";
    host_.OfferConnectedUnit(unit.TypeText);
    // A failed record load ends channel 1's handshake before the grid is built.
    if (!LoadRecords(1))
        return;
    host_.BuildConnectedParameterGrid();
    host_.ShowSourceGrid();
    host_.ApplySampleTime();
    if (s_.Host().Options().ImportWhenConnect) {
        host_.ShowParameterWindow();
        // The import starts at request row 1 with no parameter-set letter.
        s_.StartJob({.command = kImport, .requestRow = 1, .parameterSetLetter = 0});
    }
}

void Handshake::SizeReplyOtherChannel(int channel, const ResultValues& values) {
    UnitIdentity& unit = Unit(channel);
    // After the current pass, the unit is shown and its records loaded with the type text it has
    // so far. The size pass then shows and loads it again.
    if (unit.RatedCurrent == "0") {
        unit.RatedCurrent = RatedCurrentText(Word(values, 0));
        s_.Rearm();
    } else {
        const std::uint16_t size = Word(values, 0);
        const pultrix::LookupResult row = IsGenericSizeCode(size)
                                              ? pultrix::LookupResult::Missing()
                                              : Device('7', std::to_string(size), 1);
        if (row.IsUnreadable())
            return;
        // Both a generic size code and a size without a row in the device file get the generic
        // type text.
        unit.TypeText = row.HasValue() ? row.Value() : GenericTypeText(size, unit.RatedCurrent);
    }
    ShowUnitAndLoadRecords(channel);
}

void Handshake::ShowUnitAndLoadRecords(int channel) {
    host_.ShowUnitType(channel, Unit(channel).TypeText);
    ReadPanel(channel);
    // Only channel 1's handshake ends on a failed load; the others retime the recorder anyway.
    LoadRecords(channel);
    host_.ApplySampleTime();
}

void Handshake::NoteTakenFile(int channel, const std::string& wanted) {
    const std::string& taken = Unit(channel).DeviceFile;
    // Only base names are compared, so a file found in another folder under the wanted name gives
    // no note.
    if (wanted.empty() || txt::BaseName(taken) == txt::BaseName(wanted))
        return;
    if (taken.empty()) {
        Note(channel, "device file " + txt::BaseName(wanted) + " not found");
        return;
    }
    // A description of a nearby version may name parameters differently: say which was taken.
    Note(channel,
         "device file " + txt::BaseName(wanted) + " not found, using " + txt::BaseName(taken));
}

}  // namespace comm
