#pragma once
// The 207x text protocol: commands sent as text over the communication thread, the drive's
// replies read back as soon as they are complete by the protocol's framing (ReplyEnd), within a
// bound on the clock, and the values and confirmations parsed from them. Every exchange that
// fails returns its status code (DriveStatus.h).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "korvane/drive/DriveStatus.h"
#include "korvane/drive/ReplyEnd.h"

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

    // The longest a reply takes to complete: far beyond a drive's answer at 9600 baud, and beyond
    // what a busy PC adds to it. A drive that has not completed its reply by then does not answer:
    // what came before the bound is its reply.
    static constexpr int kReplyBound = 1000;

    // The steps the command buffer and the address access build on.
    void Sleep(int ms);
    // Whether the receive text holds the whole reply (a ReplyEnd, or a rule of its own).
    using ReplyComplete = std::function<bool(std::string_view reply)>;
    // Sends `text` and reads at most `size` characters of the reply (AwaitReply). A send that
    // sent nothing has no reply to wait for: the reply is read at once.
    std::string Exchange(const std::string& text, const ReplyComplete& complete, int size,
                         int boundMs = kReplyBound);
    // At most `size` characters of the receive text, left in place.
    std::string Reply(int size);
    // After a send of `sent`: polls of `pollMs`, at most `polls`, for its echo followed by a
    // line of the drive's answer (one ended by CR). The text after the echo once that line came,
    // or when the polls ran out with the echo alone; nothing when the echo did not come. At most
    // `size` characters of the receive text are read.
    std::optional<std::string> AwaitAnswer(const std::string& sent, int polls, int pollMs,
                                           int size);

  private:
    // Looks at the receive text every millisecond on the clock until it is complete, at most
    // `boundMs` from now, and once more when the bound has passed: a reply whole by then is
    // taken, however late the thread ran; then at most `size` characters of it. A reply that is
    // still not whole is late, and the text as it stood is returned.
    std::string AwaitReply(const ReplyComplete& complete, int size, int boundMs);
    // Sends a command and reads the number after `marker` in the drive's reply.
    DriveStatus AskNumber(const std::string& command, char marker, DriveStatus noMarkerStatus,
                          int* value);
    // Sends `text` and reads the reply once the drive answered each of its lines with one line.
    std::string LineByLine(const std::string& text, int size);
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
