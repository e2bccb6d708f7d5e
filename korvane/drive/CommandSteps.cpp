#include "korvane/drive/CommandSteps.h"

#include "korvane/drive/CoreHost.h"
#include "korvane/drive/DriveStatus.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TArrayString.h"
#include "korvane/drive/TQLT.h"
#include "korvane/drive/TSprache.h"

namespace korvane {

namespace {

constexpr std::uint16_t kGuardAddress = 0x008E;
constexpr int kEchoPolls = 3;
constexpr int kEchoWait = 100;
constexpr int kEchoReply = 300;

void SetGuard(TQLT& drive, ProgressSink* progress) {
    ShowProgress(progress, "[0xee]=255");
    drive.WriteMemoryWord(kGuardAddress, 255, false);
    if (const int status = drive.WriteMemoryWord(kGuardAddress, 255, false); status != 0)
        throw StepFailure{946, status};
}

void SendLines(TQLT& drive, const std::vector<std::string>& lines, ProgressSink* progress) {
    for (int pass = 0; pass < 2; ++pass) {
        for (const std::string& line : lines) {
            ShowProgress(progress, line);
            const std::string sent = line + "\r";
            drive.SendRaw(sent.data(), static_cast<int>(sent.size()));
            if (drive.AwaitText(sent, kEchoPolls, kEchoWait, kEchoReply) != 0)
                throw StepFailure{status::kConfirmationDiffers, status::kConfirmationDiffers};
        }
    }
}

void Release(TQLT& drive, ProgressSink* progress) {
    ShowProgress(progress, "[0xee]=0");
    drive.WriteMemoryWord(kGuardAddress, 0, false);
    if (const int status = drive.WriteMemoryWord(kGuardAddress, 0, true); status != 0)
        throw StepFailure{947, status};
}

void Store(TQLT& drive, ProgressSink* progress) {
    ShowProgress(progress, "U1");
    if (const int status = drive.SendModeCommand("U1"); status != 0)
        throw StepFailure{948, status};
    ShowProgress(progress, 13214);
    if (const int status = drive.SendModeCommand("\a"); status != 0)
        throw StepFailure{949, status};
}

}  // namespace

void ReportStepFailure(CoreHost* host, const StepFailure& failure) {
    if (!failure.text.empty()) {
        Report(host, CoreMessage::Plain(failure.text));
        return;
    }
    if (failure.textId != 0) {
        Report(host, CoreMessage::Text(kErrorCaptionText, failure.message, failure.textId,
                                       rt::MB_OK | rt::MB_ICONSTOP));
        return;
    }
    CoreMessage message = CoreMessage::Status(failure.message, failure.code);
    if (failure.message == 940)
        message.caption = kWarningCaptionText;
    Report(host, message);
}

void ShowProgress(ProgressSink* progress, const TXResId& text) {
    if (progress)
        progress->SetText(text);
}

std::vector<std::string> LinesOf(TArrayString& lines) {
    std::vector<std::string> all;
    lines.Rewind();
    while (auto line = lines.Get(true))
        all.push_back(*line);
    return all;
}

int BlockOf(const std::string& blockText) {
    return blockText.empty() ? -1 : static_cast<unsigned char>(blockText[0]) & 0x7F;
}

void SendVariableLines(TQLT& drive, const std::vector<std::string>& lines, bool setGuard,
                       ProgressSink* progress) {
    if (setGuard) {
        try {
            SetGuard(drive, progress);
            SendLines(drive, lines, progress);
        } catch (const StepFailure&) {
            // The drive must not stay guarded: the release is tried once, unverified.
            drive.WriteMemoryWord(kGuardAddress, 0, false);
            throw;
        }
    }
    Release(drive, progress);
    Store(drive, progress);
}

}  // namespace korvane
