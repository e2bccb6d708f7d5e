#include "pultrix/description/DeviceLookup.h"

#include <algorithm>

#include "platform/text/TextFile.h"
#include "pultrix/description/DescriptionFiles.h"
#include "pultrix/description/ResolveDeviceFile.h"
#include "pultrix/description/TextFields.h"

namespace pultrix {

namespace {

// The channel (2 to 4) whose handshake runs, 0 when none.
int HandshakeChannel(int pendingCommand) {
    switch (pendingCommand) {
        case 23:
            return 2;
        case 33:
            return 3;
        case 43:
            return 4;
        default:
            return 0;
    }
}

struct ChosenFile {
    std::string path;
    int channel;  // the channel to reset when the file does not open; 0 for none
    bool stopTimer;
    // When the search found no file: the file it passed over, and why, for the message.
    std::string refused = {};
    std::error_code reason = {};
};

// Reads which file answers for `source`; an automatic file resolved for a handshake is
// remembered for its channel.
ChosenFile ChooseFile(const LookupState& state, LookupEffects& effects, ParameterSource source) {
    if (const int channel = HandshakeChannel(state.PendingCommand())) {
        if (state.Selection(channel) == DeviceFileSelection::Manual)
            return {state.FirstManualDeviceFile(channel), channel, true};
        DeviceFileSearch search =
            SearchDeviceFile(state.DeviceFile(channel), state.ProgramDirectory());
        effects.SetDeviceFile(channel, search.found);
        return {std::move(search.found), channel, true, std::move(search.refused), search.reason};
    }
    if (source == ParameterSource::Connected) {
        if (state.Selection(1) == DeviceFileSelection::Manual)
            return {state.FirstManualDeviceFile(1), 1, false};
        return {state.DeviceFile(1), 1, false};
    }
    return {state.ParameterFileDeviceFile(), 0, false};
}

int TypeTextOffset(const std::string& row, const std::string& brandKey) {
    if (brandKey != "ZEMA")
        return 1;
    return CsvField(row, 1 + 4) == " " ? 1 : 4;
}

}  // namespace

LookupResult DeviceValue(LookupContext& context, ParameterSource source, char digit,
                         std::string_view key, int n, int keyField) {
    const ChosenFile file = ChooseFile(context, context, source);

    txt::TextFileReader reader(kDescriptionFiles, kDeviceLineLimit);
    if (file.path.empty() || !reader.Open(DeviceFilePath(file.path, context.ProgramDirectory()))) {
        if (file.stopTimer)
            context.StopSendTimer();
        const bool searched = file.path.empty();
        context.ShowMessage(context.MessageText(0) + " " + (searched ? file.refused : file.path) +
                            txt::ReasonNote(searched ? file.reason : reader.Error()));
        if (file.channel != 0)
            context.ResetChannelAfterFailure(static_cast<char>('0' + file.channel));
        return LookupResult::Unreadable();
    }

    const auto row = FindRowAfterSection(reader, DeviceSectionName(digit), key, keyField);
    reader.Close();
    // A key that is not found reads as a missing value, whatever the file's last line holds.
    if (!row)
        return LookupResult::Missing();
    const int offset = digit == '7' && n == 1 ? TypeTextOffset(*row, context.BrandKey()) : 1;
    std::string value = CsvField(*row, n + offset);
    std::replace(value.begin(), value.end(), '.', ',');
    return LookupResult::Found(std::move(value));
}

std::string DeviceLookup(LookupContext& context, ParameterSource source, char digit,
                         std::string_view key, int n, int keyField) {
    return DeviceValue(context, source, digit, key, n, keyField).Text();
}

}  // namespace pultrix
