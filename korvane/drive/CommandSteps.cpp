/*
 * Implements the steps that a command-file run and a command-buffer load share: guarding a drive
 * memory word, sending variable lines with echo checks, reading back writes the drive does not
 * confirm, storing to the EEPROM and reporting failures. Each step reports failure by throwing a
 * StepFailure, and TellingTheStores catches it to append what EepromStores recorded before
 * rethrowing. SendVariableLines keeps the order guard, lines, release, store. ReadForSending
 * parses and checks the file before anything reaches the drive, so a refused file changes nothing.
 */
#include "korvane/drive/CommandSteps.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "korvane/drive/CommandBufferState.h"
#include "korvane/drive/CoreHost.h"
#include "korvane/drive/DriveStatus.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TArrayString.h"
#include "korvane/drive/TQLT.h"
#include "korvane/drive/TSprache.h"
#include "korvane/drive/TextFormat.h"
#include "korvane/drive/VariableLineCheck.h"
#include "korvane/drive/VariablePartLines.h"
#include "korvane/drive/WordNotation.h"

namespace korvane {

namespace {

// The guard word is written 255 before the lines are sent and 0 after them.
constexpr std::uint16_t kGuardAddress = 0x008E;
// Passed to AwaitAnswer as its poll count and its two waits for the echo and the reply.
constexpr int kEchoPolls = 3;
constexpr int kEchoWait = 100;
constexpr int kEchoReply = 300;
// The drive's answer to an input it cannot interpret.
constexpr const char* kSyntax = ">Syntax ?";
// Formatted with the source line number, the line text and the drive's answer as shown.
constexpr int kNotTakenText = 13286;
// What a failure after a change of the drive says about its EEPROM.
constexpr int kNothingStoredText = 13292;
// The by-line texts name the last line that stored something; the plain texts are used once the
// run's own store succeeded.
constexpr int kVariablesStoredByLineText = 13293;
constexpr int kParametersStoredByLineText = 13294;
constexpr int kVariablesStoredText = 13295;
constexpr int kParametersStoredText = 13296;
constexpr int kRestUnstoredText = 13297;
constexpr int kBufferStoredByLineText = 13299;
constexpr int kBufferStoredText = 13305;

// The first write is unchecked, and only the status of the second decides; a nonzero status throws
// 946.
void SetGuard(TQLT& drive, ProgressSink* progress) {
    ShowProgress(progress, "[0xee]=255");
    drive.WriteMemoryWord(kGuardAddress, 255, false);
    if (const int status = drive.WriteMemoryWord(kGuardAddress, 255, false); status != 0)
        throw StepFailure{946, status};
}

// Whether the drive took `line` by its `answer` after the echo: it did not answer that it cannot
// interpret the line, and a value line that it confirms after '=' (a word shown, a parameter's
// new value) is confirmed with the value sent. Where the drive confirms nothing (a quiet address)
// the echo is its answer.
bool Took(const std::string& line, const std::string& answer) {
    // A syntax complaint anywhere in the answer rejects the line, even when a value also follows.
    if (answer.find(kSyntax) != std::string::npos)
        return false;
    // A leading 'm' or 'M' is skipped, so "m100" and a bare notation both parse; "m100" with the
    // answer "...=100" is taken.
    const std::size_t at = !line.empty() && (line[0] == 'm' || line[0] == 'M') ? 1 : 0;
    const txt::Refusable<int> word = ReadNotation(std::string_view(line).substr(at));
    // The last '=' is used so that the drive's confirmation after the echo is read, not an '='
    // inside the echoed line.
    const std::size_t equals = answer.rfind('=');
    // Not a value line, or nothing confirmed: the echo alone is the answer.
    if (!word || equals == std::string::npos)
        return true;
    const char* shown = answer.c_str() + equals + 1;
    char* end = nullptr;
    const long confirmed = std::strtol(shown, &end, 10);
    // At least one digit must follow '='. Only the low 16 bits are compared, so a sent -1 and a
    // confirmed 65535 match (both 0xFFFF).
    return end != shown && (confirmed & 0xFFFF) == (*word & 0xFFFF);
}

// The drive's answer as a message shows it: without the line ends around it, those within it
// shown as a mark.
std::string ShownAnswer(const std::string& answer) {
    // An answer made only of line ends shows as empty.
    const std::size_t first = answer.find_first_not_of("\r\n");
    if (first == std::string::npos)
        return {};
    return WithVisibleLineBreaks(answer.substr(first, answer.find_last_not_of("\r\n") + 1 - first));
}

// The address a line selects without the drive confirming what is written there ("L[" and its
// hexadecimal digits), when it is such a line.
std::optional<std::uint16_t> QuietAddress(const std::string& line) {
    if (!line.starts_with("L["))
        return std::nullopt;
    // The notation is read from the '[' on, and the result is cut to 16 bits.
    const txt::Refusable<int> address = ReadNotation(std::string_view(line).substr(1));
    if (!address)
        return std::nullopt;
    return static_cast<std::uint16_t>(*address);
}

// The word a value line ("m" and a value) writes, when it is such a line.
std::optional<int> WrittenWord(const std::string& line) {
    if (line.empty() || (line[0] != 'm' && line[0] != 'M'))
        return std::nullopt;
    const txt::Refusable<int> word = ReadNotation(std::string_view(line).substr(1));
    if (!word)
        return std::nullopt;
    return *word;
}

// A value written at a quiet address, which the drive does not confirm: read back after the
// lines are sent.
struct QuietWrite {
    std::size_t line = 0;
    std::uint16_t address = 0;
    int word = 0;
};

[[noreturn]] void NotTaken(TQLT& drive, const std::vector<SourceLine>& sources, std::size_t i,
                           const std::string& answer) {
    // Without a language, or past the known sources, the failure carries no detail.
    StepFailure failure{status::kConfirmationDiffers, status::kConfirmationDiffers};
    if (TSprache* language = drive.Language(); language && i < sources.size())
        failure.detail = language->Format(kNotTakenText, {static_cast<long long>(sources[i].number),
                                                          sources[i].text, ShownAnswer(answer)});
    throw failure;
}

// Every line is sent in both passes, and the quiet address is reset at the start of each pass;
// quiet writes are recorded only in the second pass, so each is read back once.
void SendLines(TQLT& drive, const std::vector<std::string>& lines,
               const std::vector<SourceLine>& sources, ProgressSink* progress,
               EepromStores& stores) {
    std::vector<QuietWrite> quietWrites;
    for (int pass = 0; pass < 2; ++pass) {
        std::optional<std::uint16_t> quiet;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            ShowProgress(progress, line);
            const std::string sent = line + "\r";
            drive.SendRaw(sent.data(), static_cast<int>(sent.size()));
            const std::optional<std::string> answer =
                drive.AwaitAnswer(sent, kEchoPolls, kEchoWait, kEchoReply);
            // No answer at all counts as not taken, reported with an empty answer.
            if (!answer || !Took(line, *answer))
                NotTaken(drive, sources, i, answer.value_or(std::string()));
            // Lines beyond `sources` are sent but leave no store line in `stores`.
            if (i < sources.size())
                stores.LineTaken(line, sources[i]);
            // Every value line behind a quiet address writes that word; any other line selects
            // the address of its own, or none the run knows.
            if (const std::optional<int> word = WrittenWord(line)) {
                if (quiet && pass == 1)
                    quietWrites.push_back({i, *quiet, *word});
            } else {
                quiet = QuietAddress(line);
            }
        }
    }
    // The drive's own words, read at last: a word written twice holds the later value.
    for (std::size_t w = 0; w < quietWrites.size(); ++w) {
        const QuietWrite& write = quietWrites[w];
        // An earlier write to an address that a later one overwrites is skipped: writes of 5 then
        // 7 to the same address read back only the 7.
        const bool writtenAgain =
            std::any_of(quietWrites.begin() + static_cast<std::ptrdiff_t>(w) + 1, quietWrites.end(),
                        [&](const QuietWrite& later) { return later.address == write.address; });
        if (writtenAgain)
            continue;
        int held = 0;
        const DriveStatus read = drive.ReadWord(write.address, &held);
        // A failed read is reported with an empty answer; a wrong value is reported in the drive's
        // "l[" form.
        if (read != 0 || (held & 0xFFFF) != (write.word & 0xFFFF)) {
            char shown[32];
            // 32 bytes hold "l[", four hex digits, " = " and at most five decimal digits.
            std::snprintf(shown, sizeof shown, "l[%04x = %d", write.address, held & 0xFFFF);
            NotTaken(drive, sources, write.line, read != 0 ? std::string() : shown);
        }
    }
}

void Release(TQLT& drive, ProgressSink* progress) {
    ShowProgress(progress, "[0xee]=0");
    drive.WriteMemoryWord(kGuardAddress, 0, false);
    // Unlike the first write, this one is verified; a nonzero status throws 947.
    if (const int status = drive.WriteMemoryWord(kGuardAddress, 0, true); status != 0)
        throw StepFailure{947, status};
}

// "U1" and then BEL; each is noted as stored only once its command succeeded, so a 949 failure
// still tells that the variables were stored.
void Store(TQLT& drive, ProgressSink* progress, EepromStores& stores) {
    ShowProgress(progress, "U1");
    if (const int status = drive.SendModeCommand("U1"); status != 0)
        throw StepFailure{948, status};
    stores.VariablesStored();
    ShowProgress(progress, 13214);
    if (const int status = drive.SendModeCommand("\a"); status != 0)
        throw StepFailure{949, status};
    stores.ParametersStored();
}

std::string Joined(const std::string& first, const std::string& second) {
    // Empty pieces are left out, so no doubled or leading spaces appear.
    return first.empty() ? second : second.empty() ? first : first + " " + second;
}

}  // namespace

void ReportStepFailure(CoreHost* host, const StepFailure& failure) {
    // A plain text takes precedence over any message id or status.
    if (!failure.text.empty()) {
        Report(host, CoreMessage::Plain(failure.text));
        return;
    }
    // With a text id the language text is shown; otherwise the status text of `code` is shown.
    CoreMessage message = failure.textId != 0
                              ? CoreMessage::Text(kErrorCaptionText, failure.message,
                                                  failure.textId, rt::MB_OK | rt::MB_ICONSTOP)
                              : CoreMessage::Status(failure.message, failure.code);
    // Message 940 is shown as a warning, not an error.
    if (failure.message == 940)
        message.caption = kWarningCaptionText;
    message.detail = failure.detail;
    Report(host, message);
}

// A later line of the same store replaces the earlier one, so the last line taken is kept.
void EepromStores::LineTaken(const std::string& line, const SourceLine& source) {
    const std::optional<EepromStore> store = StoreOf(line);
    if (store == EepromStore::Variables)
        variablesLine_ = source;
    else if (store == EepromStore::CommandBuffer)
        bufferLine_ = source;
    else if (store == EepromStore::Parameters)
        parametersLine_ = source;
}

// The order is variables, then parameters, then command buffer; a completed store beats its
// by-line text, and the parameters' by-line text names only the line number.
void EepromStores::Tell(TSprache* language, StepFailure& failure) const {
    if (!language)
        return;
    std::string told;
    if (variables_)
        told = language->Text(kVariablesStoredText);
    else if (variablesLine_)
        told = language->Format(
            kVariablesStoredByLineText,
            {static_cast<long long>(variablesLine_->number), variablesLine_->text});
    if (parameters_)
        told = Joined(told, language->Text(kParametersStoredText));
    else if (parametersLine_)
        told = Joined(told, language->Format(kParametersStoredByLineText,
                                             {static_cast<long long>(parametersLine_->number)}));
    if (buffer_)
        told = Joined(told, language->Text(kBufferStoredText));
    else if (bufferLine_)
        told = Joined(told, language->Format(
                                kBufferStoredByLineText,
                                {static_cast<long long>(bufferLine_->number), bufferLine_->text}));
    // When anything was stored, the text saying the rest is unstored is appended behind it.
    told = told.empty() ? language->Text(kNothingStoredText)
                        : Joined(told, language->Text(kRestUnstoredText));
    failure.detail = Joined(failure.detail, told);
}

void TellingTheStores(TSprache* language, const EepromStores& stores,
                      const std::function<void()>& steps) {
    try {
        // The failure is caught by reference, so Tell writes into the object that the rethrow
        // passes on.
        steps();
    } catch (StepFailure& failure) {
        stores.Tell(language, failure);
        throw;
    }
}

void ShowProgress(ProgressSink* progress, const TXResId& text) {
    if (progress)
        progress->SetText(text);
}

std::vector<std::string> LinesOf(TArrayString& lines) {
    std::vector<std::string> all;
    // Rewound first, so all lines come from the start whatever position the array held.
    lines.Rewind();
    while (auto line = lines.Get(true))
        all.push_back(*line);
    return all;
}

int BlockOf(const std::string& blockText) {
    // The low seven bits of the first character: 0x85 gives block 5.
    return blockText.empty() ? -1 : static_cast<unsigned char>(blockText[0]) & 0x7F;
}

void SendVariableLines(TQLT& drive, const std::vector<std::string>& lines,
                       const std::vector<SourceLine>& sources, bool setGuard,
                       ProgressSink* progress, EepromStores& stores) {
    if (setGuard) {
        try {
            SetGuard(drive, progress);
            SendLines(drive, lines, sources, progress, stores);
        } catch (const StepFailure&) {
            // The drive must not stay guarded: the release is tried once, unverified.
            drive.WriteMemoryWord(kGuardAddress, 0, false);
            throw;
        }
    }
    Release(drive, progress);
    Store(drive, progress, stores);
}

CommandFileContent ReadForSending(TSprache* language, const std::string& source, bool fromText,
                                  bool checkLines) {
    CommandFileContent content;
    TArrayString paramLines;
    LineFault fault;
    // `highest` holds either the highest block number (-1 without a block) or a negative reader
    // status.
    content.highest = ReadCommandSection(source, paramLines, content.programs, kMaxBlocks, fromText,
                                         &content.sources, &fault);
    content.lines = LinesOf(paramLines);
    txt::Refusable<void> sendable;
    // A line the drive cannot send is explained by the reader's fault; other reader statuses below
    // -1 throw 943 with that status and no detail.
    if (content.highest == status::kLineNotSendable)
        sendable = LineRefusal(language, fault);
    else if (content.highest < -1)
        throw StepFailure{943, content.highest};
    else if (checkLines)
        sendable = CheckVariableLines(language, content.lines, content.sources);
    // Both refusals throw 943 with kLineNotSendable and the refusal's reason as the detail.
    if (!sendable) {
        StepFailure failure{943, status::kLineNotSendable};
        failure.detail = sendable.Why().reason;
        throw failure;
    }
    return content;
}

}  // namespace korvane
