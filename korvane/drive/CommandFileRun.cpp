// RunCommandFile: a command file executed on the drive (variable part, then blocks, then the
// buffer stored in EEPROM).
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "korvane/drive/CommandFileParts.h"
#include "korvane/drive/CommandFiles.h"
#include "korvane/drive/CommandSteps.h"
#include "korvane/drive/CoreHost.h"
#include "korvane/drive/DriveStatus.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TQLT.h"
#include "korvane/drive/TSprache.h"
#include "korvane/drive/VariablePartLines.h"
#include "platform/runtime/MessageBoxStyle.h"

namespace korvane {

namespace {

using namespace status;

constexpr std::uint16_t kTriggerAddress = 0x0EAA;
constexpr int kTriggerWait = 10000;

int ModeCaption(std::uint16_t mode) {
    switch (mode) {
        case 25:
            return 13226;
        case 9:
            return 13227;
        case 17:
            return 13228;
        case 1:
            return 13229;
        case 8:
            return 13230;
        default:
            return 13223;
    }
}

// The run leaves a last variable line "U1" to the mode command after the lines.
void LeaveTheClosingStore(CommandFileContent& content) {
    if (!content.lines.empty() && StoreOf(content.lines.back()) == EepromStore::Variables) {
        content.lines.pop_back();
        content.sources.resize(std::min(content.sources.size(), content.lines.size()));
    }
}

// The changes of the drive, in the order the run makes them; throws a StepFailure.
void ChangeTheDrive(TQLT& drive, TSprache& language, std::uint16_t mode, int blockCount,
                    const CommandFileContent& content, ProgressSink& progress,
                    EepromStores& stores) {
    if ((mode & kRunBlocks) && (mode & kRunClearAll)) {
        drive.Settings().Buffer.Invalidate();
        for (int block = 0; block < blockCount; ++block) {
            progress.SetText(language.Format(13338, {block}));
            if (const int status = drive.ClearCommandBlock(block); status != 0)
                throw StepFailure{945, status};
        }
    }
    if ((mode & kRunVariables) && !content.lines.empty())
        SendVariableLines(drive, content.lines, content.sources, true, &progress, stores);
    if (mode & kRunBlocks) {
        drive.Settings().Buffer.Invalidate();
        for (const std::string& text : content.programs) {
            const int block = BlockOf(text);
            if (block >= blockCount)
                continue;
            progress.SetText(language.Format(13339, {block}));
            if (const int status = drive.WriteBlockLine(block, text.substr(1)); status != 0)
                throw StepFailure{950, status};
        }
        progress.SetText("U4");
        if (const int status = drive.StoreCommandBuffer(); status != 0)
            throw StepFailure{951, status};
        stores.CommandBufferStored();
    }
}

// Reads the file, and checks the lines the run sends, before anything reaches the drive; false
// (the failure shown) when the reader refuses it.
bool ReadTheFile(TSprache* language, CoreHost* host, const std::string& path, bool fromText,
                 std::uint16_t mode, ProgressSink& progress, CommandFileContent& content) {
    progress.SetText(13337);
    try {
        content = ReadForSending(language, path, fromText, mode & kRunVariables);
    } catch (const StepFailure& failure) {
        ReportStepFailure(host, failure);
        return false;
    }
    LeaveTheClosingStore(content);
    return true;
}

// The checks and preparation before the first change: the user's word on a drive whose memory
// is not writable, the drive's number of command blocks (with `kRunBlocks`) into `blockCount`,
// and the transfer prepared. Nothing when the run goes on; else what it ends with (the failure
// shown).
std::optional<RunFailure> PrepareTheRun(TQLT& drive, CoreHost* host, std::uint16_t mode,
                                        ProgressSink& progress, int& blockCount) {
    progress.SetText(13235);
    if (!drive.CheckMemoryWritable() &&
        Report(host, CoreMessage::Text(kWarningCaptionText, 940, 13231,
                                       rt::MB_YESNO | rt::MB_ICONEXCLAMATION)) != rt::IDYES)
        return RunFailure::NotFailed;
    if (mode & kRunBlocks) {
        progress.SetText(13236);
        const DriveResult selected = drive.SelectCommandBlock();
        if (!selected.Ok()) {
            Report(host, CoreMessage::Status(941, selected.Status()));
            return RunFailure::Failed;
        }
        blockCount = selected.value;
    }
    progress.SetText(13203);
    if (const int status = drive.PrepareTransfer(&progress); status != 0) {
        Report(host, CoreMessage::Status(942, status));
        return RunFailure::Failed;
    }
    return std::nullopt;
}

// The end of a run in its own progress window: the user may have the drive take the stored
// buffer (the trigger word, then a wait), and is told that the run is done.
void FinishOwnRun(TQLT& drive, CoreHost* host, ProgressSink& progress) {
    if (Report(host, CoreMessage::Text(13952, 952, 13232, rt::MB_YESNO | rt::MB_ICONQUESTION)) ==
        rt::IDYES) {
        progress.SetText(13340);
        drive.WriteMemoryWord(kTriggerAddress, 255, true);
        drive.Wait(kTriggerWait);
    }
    Report(host, CoreMessage::Text(13953, 953, 13233, rt::MB_OK | rt::MB_ICONINFORMATION));
}

}  // namespace

RunFailure RunCommandFile(TQLT& drive, ui::TForm* parent, std::uint16_t mode,
                          const std::string& path, bool fromText, ProgressSink* progress,
                          const CommandFileServices& services) {
    if (drive.Settings().Session.DriveFamily == 0) {
        const bool failed =
            !services.writeParFileToDrive || services.writeParFileToDrive(parent, path);
        return failed ? RunFailure::Failed : RunFailure::NotFailed;
    }
    TSprache* language = drive.Language();
    if (!language)
        return RunFailure::Failed;
    CoreHost* host = drive.Host();
    std::unique_ptr<ProgressSink> own;
    if (!progress) {
        own = host ? host->OpenProgress(parent, true) : nullptr;
        if (!own)
            return RunFailure::Failed;
        own->SetCaption(ModeCaption(mode));
        progress = own.get();
    }
    CommandFileContent content;
    if (!ReadTheFile(language, host, path, fromText, mode, *progress, content))
        return RunFailure::Failed;
    int blockCount = 0;
    if (const std::optional<RunFailure> ended =
            PrepareTheRun(drive, host, mode, *progress, blockCount))
        return *ended;
    RunFailure result = RunFailure::NotFailed;
    try {
        if ((mode & kRunBlocks) && content.highest >= blockCount)
            throw StepFailure{944, 0, 13181};
        // A failure from here on says what the run had the drive store in its EEPROM.
        EepromStores stores;
        TellingTheStores(language, stores, [&] {
            ChangeTheDrive(drive, *language, mode, blockCount, content, *progress, stores);
        });
        // With the caller's dialog, the caller asks its own questions.
        if (own)
            FinishOwnRun(drive, host, *progress);
    } catch (const StepFailure& failure) {
        ReportStepFailure(host, failure);
        result = RunFailure::Failed;
    }
    progress->SetText(13341);
    progress->SetText(13342);
    progress->SetText(13343);
    if (TComThread* thread = drive.ComThread())
        thread->ClearReceive();
    return result;
}

}  // namespace korvane
