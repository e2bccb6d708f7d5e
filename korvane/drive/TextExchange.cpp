// The 207x text protocol: the texts sent, the replies awaited and parsed.
#include "korvane/drive/TextExchange.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "korvane/drive/CoreHost.h"
#include "korvane/drive/ReceiveText.h"
#include "korvane/drive/ReplyNumbers.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TComThread.h"
#include "korvane/drive/WordNotation.h"
#include "platform/runtime/EventLoop.h"

namespace korvane {

namespace {

using namespace status;

// The pause after a new baud rate went to the drive, before the port takes it.
constexpr int kBaudSwitchWait = 100;
constexpr int kReplyPollMs = 1;
constexpr int kReplySize = 256;
constexpr int kShortReply = 20;
constexpr int kModePollMs = 500;
constexpr int kModePolls = 1001;
constexpr std::uint16_t kDriveTypeAddress = 0x8000;
constexpr const char* kSyntaxPrompt = ">Syntax ?\r";
constexpr const char* kVariablesStored = "> 1: Variablen ins EEPROM\r>EEPROM fertig\r";
// The fault display's line after "B2": "(E" and two digits, ended by ")".
constexpr char kFaultDisplayEnd = ')';

bool Holds(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// The word after the first `mark` of `reply`, up to the end of its line: 0, or `missing` without
// the mark, or -6 when no word of that form follows.
DriveStatus NumberAfter(const std::string& reply, char mark, DriveStatus missing, int* value) {
    const auto at = reply.find(mark);
    if (at == std::string::npos)
        return missing;
    const std::optional<int> word = ReplyWord(std::string_view(reply).substr(at + 1));
    if (!word)
        return kUnparsable;
    *value = *word;
    return kOk;
}

std::string Hex(const char* format, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The confirmation a mode command waits for; empty for a command that has none.
std::string ModeConfirmation(std::string_view command) {
    if (command == "B0")
        return "B0\r>0: digital\r";
    if (command == "U1")
        return "U1\r> 1: Variablen ins EEPROM\r>EEPROM fertig\r";
    if (!command.empty() && command[0] == 'A')
        return "A\r>Regelung aus\r";
    if (!command.empty() && command[0] == '\a')
        return "\a\r>Par.RAM -> EEPROM\r>EEPROM fertig\r";
    return {};
}

}  // namespace

TextExchange::TextExchange(const TSystemSettings& settings, TComThread* thread,
                           rt::EventLoop* clock, CoreHost* host)
    : settings_(settings), thread_(thread), clock_(clock), host_(host) {}

void TextExchange::Sleep(int ms) {
    if (clock_)
        clock_->Sleep(ms);
}

std::string TextExchange::Reply(int size) {
    std::string buffer(static_cast<std::size_t>(size) + 1, '\0');
    if (thread_)
        thread_->GetReceived(buffer.data(), size + 1);
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return buffer;
}

std::optional<std::string> TextExchange::AwaitAnswer(const std::string& sent, int polls, int pollMs,
                                                     int size) {
    std::optional<std::string> answer;
    for (int poll = 0; poll < polls; ++poll) {
        Sleep(pollMs);
        const std::string reply = Reply(size);
        const std::size_t echo = reply.find(sent);
        if (echo == std::string::npos)
            continue;
        answer = reply.substr(echo + sent.size());
        if (answer->find('\r') != std::string::npos)
            break;
    }
    return answer;
}

std::string TextExchange::Exchange(const std::string& text, const ReplyComplete& complete, int size,
                                   int boundMs) {
    if (SendRaw(text.data(), static_cast<int>(text.size())) <= 0)
        return Reply(size);
    return AwaitReply(complete, size, boundMs);
}

std::string TextExchange::AwaitReply(const ReplyComplete& complete, int size, int boundMs) {
    std::string reply = Reply(ReceiveText::kBufferSize);
    if (clock_) {
        const rt::Millis deadline = clock_->Now() + boundMs;
        // Each look follows a sleep, the last one too: a sleep that ended at or past the bound
        // (a window thread the system ran late) is followed by one look at what came meanwhile.
        while (!complete(reply) && clock_->Now() < deadline) {
            clock_->Sleep(std::min<rt::Millis>(kReplyPollMs, deadline - clock_->Now()));
            reply = Reply(ReceiveText::kBufferSize);
        }
    }
    reply.resize(std::min(reply.size(), static_cast<std::size_t>(std::max(size, 0))));
    return reply;
}

DriveResult TextExchange::SendRaw(const char* bytes, int length) {
    return thread_ ? thread_->Send(bytes, length) : kPortNotOpen;
}

DriveResult TextExchange::FetchReceived(char* buffer, int size) {
    if (!thread_)
        return 0;
    const int length = thread_->GetReceived(buffer, size + 1);
    thread_->ClearReceive();
    return length;
}

void TextExchange::SetDriveBaud(int baudRate) {
    if (settings_.Session.DriveFamily != 1)
        return;
    const std::string text = Hex("b[%X\r", static_cast<unsigned>(baudRate));
    SendRaw(text.data(), static_cast<int>(text.size()));
    Sleep(kBaudSwitchWait);
    if (thread_)
        thread_->SetBaud(baudRate);
}

DriveStatus TextExchange::QueryValue(const char* name, int* value) {
    return AskNumber(std::string(name) + "\r", '?', kNoQuestionMark, value);
}

DriveStatus TextExchange::ReadWord(std::uint16_t address, int* value) {
    return AskNumber(Hex("l[%hx\r", address), '=', kNoEquals, value);
}

DriveStatus TextExchange::AskNumber(const std::string& command, char marker,
                                    DriveStatus noMarkerStatus, int* value) {
    const std::string reply = Exchange(command, ReplyEnd::EchoAnd(command, 1), kReplySize);
    if (reply.empty())
        return kNoReply;
    int parsed = 0;
    const DriveStatus status = NumberAfter(reply, marker, noMarkerStatus, &parsed);
    if (status == 0)
        *value = parsed;
    return status;
}

DriveStatus TextExchange::ReadLong(std::uint16_t address, int* value) {
    int low = 0;
    int high = 0;
    DriveStatus status = ReadWord(address, &low);
    if (status != 0)
        return status;
    status = ReadWord(static_cast<std::uint16_t>(address + 2), &high);
    if (status == 0)
        *value = static_cast<int>((static_cast<std::uint32_t>(high) << 16) |
                                  (static_cast<std::uint32_t>(low) & 0xFFFF));
    return status;
}

bool TextExchange::QueryAfterEquals(const char* text, int* value) {
    const std::string command = std::string(text) + "\r";
    Exchange(command, ReplyEnd::EchoAnd(command, 1), 0);
    // Line 1, whole: ended by its CR (a line 2 follows) and within the buffer.
    char line[kReplySize + 1] = {};
    if (!thread_)
        return false;
    const int length = thread_->GetLine(line, sizeof line, 1);
    if (length < 0 || length > kReplySize || thread_->GetLine(nullptr, 0, 2) < 0)
        return false;
    const char* equals = std::strchr(line, '=');
    if (!equals)
        return false;
    const auto number = ReplyNumber(std::string(equals + 1) + "\r", '\r', INT32_MIN, INT32_MAX);
    if (number)
        *value = static_cast<int>(*number);
    return number.has_value();
}

bool TextExchange::QueryNumber(const char* text, int* value) {
    // "(l:", the number, ")".
    const std::string reply =
        Exchange(std::string(text) + "\r", ReplyEnd::ClosedBy(')'), kShortReply);
    const auto number =
        reply.size() > 3 ? ReplyNumber(std::string_view(reply).substr(3), ')', INT32_MIN, INT32_MAX)
                         : std::nullopt;
    if (number)
        *value = static_cast<int>(*number);
    return number.has_value();
}

DriveStatus TextExchange::SendModeCommand(const char* command) {
    const std::string expected = ModeConfirmation(command);
    SendRaw((std::string(command) + "\r").c_str(), static_cast<int>(std::strlen(command)) + 1);
    if (expected.empty()) {
        Sleep(kModePollMs);
        Report(host_,
               CoreMessage::Text(kErrorCaptionText, 900, 13122, rt::MB_OK | rt::MB_ICONSTOP));
        return kCommandUnknown;
    }
    for (int poll = 0; poll < kModePolls; ++poll) {
        Sleep(kModePollMs);
        if (Holds(Reply(kReplySize), expected))
            return kOk;
    }
    return kNotConfirmed;
}

DriveStatus TextExchange::StoreVariables() {
    // The echo, the start of the store and, after the store time, its end.
    const std::string reply = Exchange("U1\r", ReplyEnd::EchoAnd("U1\r", 2), kReplySize);
    if (reply.empty())
        return kNoReply;
    return Holds(reply, kVariablesStored) ? kOk : kStoreNotConfirmed;
}

// Sends `text` and takes the drive's echo of it as the confirmation.
DriveStatus TextExchange::SendEchoed(const std::string& text) {
    const std::string reply = Exchange(text, ReplyEnd::EchoAnd(text, 0), kReplySize);
    return reply.empty() ? kNoReply : reply == text ? kOk : kConfirmationDiffers;
}

// Sends a new value and compares it with the number the drive confirms after '='.
DriveStatus TextExchange::SendConfirmed(const std::string& text, int value) {
    const std::string reply = Exchange(text, ReplyEnd::EchoAnd(text, 1), kReplySize);
    if (reply.empty())
        return kNoReply;
    int confirmed = 0;
    const DriveStatus status = NumberAfter(reply, '=', kNoEquals, &confirmed);
    if (status == kNoEquals)
        return kNoEquals;
    return status == 0 && confirmed == value ? kOk : kConfirmationDiffers;
}

DriveStatus TextExchange::WriteValue(int value, bool verify, bool* sent,
                                     const std::function<DriveStatus(int*)>& readCurrent,
                                     const std::string& confirmedText,
                                     const std::string& echoedText) {
    if (sent)
        *sent = false;
    if (const DriveStatus status = CheckSentValue(value); status != kOk)
        return status;
    if (verify) {
        int current = 0;
        if (const DriveStatus status = readCurrent(&current); status != 0)
            return status;
        if (current == value)
            return kOk;
    }
    if (sent)
        *sent = true;
    return verify ? SendConfirmed(confirmedText, value) : SendEchoed(echoedText);
}

DriveStatus TextExchange::CheckSentValue(int value) {
    return value < -kLargestSentMagnitude || value > kLargestSentMagnitude ? kOutOfRange : kOk;
}

DriveStatus TextExchange::SendValue(const char* name, int value, bool verify, bool* sent) {
    return WriteValue(
        value, verify, sent, [&](int* current) { return QueryValue(name, current); },
        NotationText(value) + "\r", std::string(name) + "\r" + NotationText(value) + "\r");
}

DriveStatus TextExchange::WriteMemoryWord(std::uint16_t address, int value, bool verify,
                                          bool* sent) {
    const auto word = static_cast<std::uint16_t>(value);
    return WriteValue(
        value, verify, sent, [&](int* current) { return ReadWord(address, current); },
        Hex("m[%hx\r", word), Hex("L[%hx\r", address) + Hex("m[%hx\r", word));
}

// Each line sent is answered by one line: ">Syntax ?" for the empty line and ";", the mode's
// name for "B3", the text test's prompt.
std::string TextExchange::LineByLine(const std::string& text, int size) {
    return Exchange(
        text, ReplyEnd::EchoAnd(text, static_cast<int>(std::count(text.begin(), text.end(), '\r'))),
        size);
}

bool TextExchange::ProbeLink() {
    // In the fault display's mode the drive shows the display alone for each empty line.
    const auto answered = [](std::string_view reply) {
        return ReplyEnd::EchoAnd("\r\r", 2).CompleteIn(reply) ||
               std::count(reply.begin(), reply.end(), kFaultDisplayEnd) >= 2;
    };
    return Holds(Exchange("\r\r", answered, kShortReply), kSyntaxPrompt);
}

bool TextExchange::TestLink() {
    if (!Holds(LineByLine(";\rB3\r", kShortReply), kSyntaxPrompt))
        LineByLine(";\rB3\r", kShortReply);
    if (!Holds(LineByLine("\r", kShortReply), kSyntaxPrompt))
        return false;
    return LineByLine(";;;TEST;;;\r", kReplySize) == ";;;TEST;;;\r>Syntax ?\r";
}

bool TextExchange::ReadErrorState() {
    if (settings_.Session.DriveFamily == 0)
        return false;
    // "B2" shows the fault display behind its echo; in that mode the empty line shows it alone.
    const ReplyEnd display = ReplyEnd::ClosedBy(kFaultDisplayEnd, "B2\r");
    if (!Holds(Exchange("\rB2\r", display, kShortReply), "(E00)"))
        Exchange("B2\r", display, kShortReply);
    return Exchange("\r", ReplyEnd::ClosedBy(kFaultDisplayEnd), kShortReply) == "(E00)";
}

bool TextExchange::CheckMemoryWritable() {
    TestLink();
    int driveType = 0;
    ReadWord(kDriveTypeAddress, &driveType);
    const std::uint16_t testAddress = (driveType & 0xFF) == 0x2B ? 0x9FFF : 0x8FFE;
    int original = 0;
    ReadWord(testAddress, &original);
    const int v = original & 0xFF;
    const int inverted = ~v & 0xFF;
    WriteMemoryWord(testAddress, inverted, true);
    int readBack = ~inverted;  // a failed read must not pass for the written value
    ReadWord(testAddress, &readBack);
    if ((readBack & 0xFF) != inverted)
        return false;
    WriteMemoryWord(testAddress, v, true);
    return true;
}

}  // namespace korvane
