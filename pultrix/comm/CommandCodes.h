#pragma once
// The codes of PendingCommand and what the sequencer derives from them: the channel a code
// belongs to, the handshake step it stands for, and the order in which the send timer's tick
// tests them.

#include <cstdint>

namespace comm {

using CommandCode = std::int16_t;

inline constexpr CommandCode kImport = 4;
inline constexpr CommandCode kExport = 5;
inline constexpr CommandCode kExportSingle = 51;
inline constexpr CommandCode kRecord = 6;
inline constexpr CommandCode kOnlineWrite = 500;
inline constexpr CommandCode kOnlineReadBack = 501;

// The handshake code of channel 1 to 4 for step 1 (device code), 2 (version) or 3 (size):
// 1, 2, 3 for channel 1 and 10 * k + step for channels 2 to 4.
constexpr CommandCode HandshakeCode(int channel, int step) {
    return static_cast<CommandCode>(channel == 1 ? step : 10 * channel + step);
}

// The handshake step (1 to 3) of a code, 0 for any other code.
constexpr int HandshakeStep(int code) {
    if (code >= 1 && code <= 3)
        return code;
    for (int channel = 2; channel <= 4; ++channel)
        if (code > 10 * channel && code <= 10 * channel + 3)
            return code - 10 * channel;
    return 0;
}

// The channel (1 to 4) of a handshake code, 0 for any other code.
constexpr int HandshakeChannel(int code) {
    if (code >= 1 && code <= 3)
        return 1;
    return HandshakeStep(code) ? code / 10 : 0;
}

// The control-panel codes: 7 to 13 for unit 1, 200 and 207 to 213 for unit 2, 300 and 307 to 313
// for unit 3, 400 and 407 to 413 for unit 4.
constexpr bool IsPanelCode(int code) {
    if (code >= 7 && code <= 13)
        return true;
    for (int unit = 2; unit <= 4; ++unit) {
        const int base = 100 * unit;
        if (code == base || (code >= base + 7 && code <= base + 13))
            return true;
    }
    return false;
}

// The unit (1 to 4) of a control-panel code, 0 for any other code.
constexpr int PanelUnit(int code) {
    if (!IsPanelCode(code))
        return 0;
    return code < 100 ? 1 : code / 100;
}

// The channel whose "Activate" must be ticked for the tick to send `code`: 1 to 4, -1 for the
// recorder (any channel), 0 when the code is sent whatever the channels.
constexpr int TickChannel(int code) {
    if (code == kImport || code == kExport || code == kExportSingle)
        return 1;
    if (const int channel = HandshakeChannel(code))
        return channel;
    if (code == kRecord)
        return -1;
    return 0;
}

// The channel (as '1' to '4') that gives up when a request of `code` finds no answer; '0' for
// the recorder, which resets all four; 0 for a code that never gives up.
constexpr char GiveUpChannel(int code) {
    if (code >= 1 && code <= 5)
        return '1';
    if (const int channel = HandshakeChannel(code))
        return static_cast<char>('0' + channel);
    if (code == kRecord)
        return '0';
    return 0;
}

}  // namespace comm
