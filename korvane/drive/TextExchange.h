#pragma once
// The 207x text protocol: commands sent as text over the communication thread, the drive's
// replies read back after fixed waits on the clock, and the values and confirmations parsed
// from them. Every exchange that fails returns its status code (DriveStatus.h).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "korvane/drive/DriveStatus.h"

namespace rt {
class EventLoop;
}

namespace korvane {

class CoreHost;
class TComThread;
struct TSystemSettings;

class TextExchange {
  public:
    // Talks through `thread` and waits on `clock` (either may be null: then nothing is sent
    // and nothing waited); an unknown mode command is reported to `host`.
    TextExchange(const TSystemSettings& settings, TComThread* thread, rt::EventLoop* clock,
                 CoreHost* host);

    DriveResult SendRaw(const char* bytes, int length);
    // Copies at most `size` characters of the receive text into `buffer` (size + 1 characters),
    // then empties it. Returns the length of the whole receive text.
    DriveResult FetchReceived(char* buffer, int size);
    void SetDriveBaud(int baudRate);
    DriveStatus QueryValue(const char* name, int* value);
    DriveStatus ReadWord(std::uint16_t address, int* value);
    DriveStatus ReadLong(std::uint16_t address, int* value);
    bool QueryAfterEquals(const char* text, int* value);
    bool QueryNumber(const char* text, int* value);
    DriveStatus SendModeCommand(const char* command);
    DriveStatus StoreVariables();
    // Writes a named parameter or a word. Verified, a value the drive already holds is only
    // read. `sent` (may be null) tells whether the value itself went out to the drive.
    DriveStatus SendValue(const char* name, int value, bool verify, bool* sent = nullptr);
    DriveStatus WriteMemoryWord(std::uint16_t address, int value, bool verify,
                                bool* sent = nullptr);
    // The largest magnitude a write sends: a value is sent as its magnitude and a sign.
    static constexpr int kLargestSentMagnitude = 32767;
    // Whether a write sends `value` (-32767 .. 32767): kOk, else kOutOfRange.
    static DriveStatus CheckSentValue(int value);
    bool ProbeLink();
    bool TestLink();
    bool ReadErrorState();
    bool CheckMemoryWritable();

    // The steps the command buffer and the address access build on.
    void Sleep(int ms);
    // Sends `text`, sleeps `waitMs` and reads at most `size` characters of the reply.
    std::string Exchange(const std::string& text, int waitMs, int size);
    // At most `size` characters of the receive text, left in place.
    std::string Reply(int size);
    // After a send of `sent`: polls of `pollMs`, at most `polls`, for its echo followed by a
    // line of the drive's answer (one ended by CR). The text after the echo once that line came,
    // or when the polls ran out with the echo alone; nothing when the echo did not come. At most
    // `size` characters of the receive text are read.
    std::optional<std::string> AwaitAnswer(const std::string& sent, int polls, int pollMs,
                                           int size);

  private:
    // Sends a command and reads the number after `marker` in the drive's reply.
    DriveStatus AskNumber(const std::string& command, char marker, DriveStatus noMarkerStatus,
                          int* value);
    DriveStatus SendEchoed(const std::string& text);
    DriveStatus SendConfirmed(const std::string& text, int value);
    // The steps both writes share: a value out of range is refused before anything is sent;
    // verified, the drive's current value is read first and a value already in place is not
    // sent again; otherwise `confirmedText` goes out and the drive's number after '=' must be
    // the value (verified), or `echoedText` goes out and must come back as its echo.
    DriveStatus WriteValue(int value, bool verify, bool* sent,
                           const std::function<DriveStatus(int*)>& readCurrent,
                           const std::string& confirmedText, const std::string& echoedText);

    const TSystemSettings& settings_;
    TComThread* thread_;
    rt::EventLoop* clock_;
    CoreHost* host_;
};

}  // namespace korvane
