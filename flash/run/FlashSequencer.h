#pragma once
// The run state of a flashing run and the fixed values of the drive protocol: the registers of
// the identification and the unlock write, the baud-rate ladder, the version texts and the
// guard values of the command registers.

#include <cstdint>
#include <string>

namespace flash {

inline constexpr int ProductIdRegister = 30052;
inline constexpr int SoftwareVersionRegister = 30017;
inline constexpr int DspVersionRegister = 31038;
inline constexpr int DowngradeOverrideRegister = 49992;
inline constexpr int MegaFlashCommandRegister = 49951;
inline constexpr int PlcFlashCommandRegister = 49950;
inline constexpr int EncryptedFlashCommandRegister = 49952;

// How a run ended; the unattended run's exit status follows from it.
enum class RunOutcome {
    None,        // no run has ended yet
    Flashed,     // "Flashed OK": the new software answered
    Unverified,  // "Flashed ok.": sent, but the new software did not answer as expected
    FlashError,  // "Flash error.": the transfer failed
    Refused,     // the drive or the checks refused, or the run stopped before the transfer
    Stopped,     // the program was closed during the run
};

// Sequencer states besides the transfer's.
namespace state {
inline constexpr std::int32_t Idle = 0;
inline constexpr std::int32_t Connect = 1;
inline constexpr std::int32_t ReadProductId = 20;
inline constexpr std::int32_t ProductIdReply = 21;
inline constexpr std::int32_t ReadVersion = 22;
inline constexpr std::int32_t VersionReply = 23;
inline constexpr std::int32_t ReadOverride = 24;
inline constexpr std::int32_t OverrideReply = 25;
inline constexpr std::int32_t NoConnection = 26;
inline constexpr std::int32_t Unlock = 27;
inline constexpr std::int32_t UnlockReply = 28;
inline constexpr std::int32_t ChooseBaud = 29;
inline constexpr std::int32_t FastTransfer = 30;
inline constexpr std::int32_t SlowTransfer = 31;
inline constexpr std::int32_t FlashError = 32;
inline constexpr std::int32_t Reopen = 33;
inline constexpr std::int32_t PollVersion = 34;
inline constexpr std::int32_t VersionPollReply = 35;
inline constexpr std::int32_t FlashedOk = 36;
}  // namespace state

struct FlashSequencer {
    std::int32_t SequencerState = 0;
    std::int32_t CommandRegister = 0;
    std::int32_t FlashLength = 0;
    std::int32_t BlockOffset = 0;
    std::int32_t DriveProductId = 0;
    std::int32_t DriveVersion = 0;
    std::uint8_t PlcByteOrder = 0;
    std::int32_t DowngradeOverride = 0;
    // Counts ticks; unsigned, so it wraps without harm.
    std::uint32_t TickCount = 0;
    std::string VersionText;
    std::int32_t TimeoutCount = 0;
    std::int32_t BaudAttempt = 0;
    std::int32_t FlashBaud = 0;
    std::string ModeText;
    // Replies of the identification that failed the master's check, in the present state.
    std::int32_t FailedReplies = 0;
    // Rungs of the ladder tried in this run without a first block acknowledged.
    std::int32_t RungsTried = 0;
    // The loop's time (ms) at which the acknowledgement wait of the last frame sent ends: an
    // acknowledgement may still come until then (the last block of a 256 KB image is not
    // awaited; a block sent twice is acknowledged twice), so the first version poll waits.
    std::int64_t AckWaitEnd = 0;
    RunOutcome Outcome = RunOutcome::None;
};

// An identification reply that fails the master's check this often ends the run.
inline constexpr std::int32_t kMaxFailedReplies = 3;
// One pass down the ladder: a first block that no rung acknowledges ends the run.
inline constexpr std::int32_t kLadderRungs = 7;

// Raises `attempt` and gives the baud rate of that rung: 115200, 115200, 57600, 38400, 38400,
// 19200, 9600, then again from the top (the attempt starts over at 0 after the last rung).
std::int32_t NextLadderBaud(std::int32_t& attempt);

// A version word (minor in bits 0-7, major in bits 8-13) as major * 100 + minor.
std::int32_t DriveVersionOf(std::uint16_t word);

// "Software: V4.04", with "  OPT 2.03" when the option word's major is above 0.
std::string VersionTextOf(std::uint16_t version, std::uint16_t option);

// The guard value for the command register: one for software 4.03 and older, one from 4.04.
std::uint16_t UnlockValue(std::int32_t driveVersion);

// The port mode text of a baud rate: "115200,N,8,2".
std::string ModeTextOf(std::int32_t baud);

// The detail line of the fast transfer: the block's offset, eight blanks, "@", the port mode
// and, after time-outs, ",  TO=" with their count.
std::string FastProgressText(std::int32_t offset, const std::string& modeText,
                             std::int32_t timeouts);

}  // namespace flash
