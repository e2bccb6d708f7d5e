// LoadCommandBuffer: the variable part and the blocks of a command file loaded into the drive in
// one protected run.
#include <vector>

#include "korvane/drive/CommandFileParts.h"
#include "korvane/drive/CommandFiles.h"
#include "korvane/drive/CommandSteps.h"
#include "korvane/drive/CoreHost.h"
#include "korvane/drive/DriveStatus.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TQLT.h"
#include "korvane/drive/TSprache.h"
#include "platform/runtime/MessageBoxStyle.h"

namespace korvane {

namespace {

constexpr std::size_t kMaxLoadProgram = 255;
constexpr std::size_t kMaxLoadTotal = 6892;
// The trigger word is written only when the user answers Yes to the offer after a successful load.
constexpr std::uint16_t kTriggerAddress = 0x0EAA;
constexpr int kTriggerValue = 300;
constexpr int kTriggerWait = 10000;

// Refuses, before any drive traffic, a block over 255 characters or a load over 6892.
void CheckCommandBlocks(TSprache& language, const std::vector<std::string>& programs,
                        ProgressSink* progress) {
    ShowProgress(progress, 13346);
    std::size_t total = 0;
    for (const std::string& text : programs) {
        // The first character of each text is not counted, because WriteFileBlocks sends only
        // text.substr(1).
        const std::size_t length = text.size() - 1;
        if (length > kMaxLoadProgram)
            throw StepFailure{0, 0, 0,
                              FormatText("%s: Block %d", {language.Text(13118), BlockOf(text)})};
        // The total is compared only after every block has passed, so a single overlong block is
        // reported by its block number first.
        total += length;
    }
    if (total > kMaxLoadTotal)
        throw StepFailure{
            0, 0, 0, FormatText("%s (%d)", {language.Text(13812), static_cast<long long>(total)})};
}

void ClearListedBlocks(TSprache& language, TQLT& drive, const std::vector<std::string>& programs,
                       ProgressSink* progress) {
    // Every listed block is cleared before any block is written. The first non-zero status stops
    // the run as step 945.
    for (const std::string& text : programs) {
        ShowProgress(progress, language.Format(13338, {BlockOf(text)}));
        if (const int status = drive.ClearCommandBlock(BlockOf(text)); status != 0)
            throw StepFailure{945, status};
    }
}

void WriteFileBlocks(TSprache& language, TQLT& drive, const std::vector<std::string>& programs,
                     ProgressSink* progress) {
    for (const std::string& text : programs) {
        ShowProgress(progress, language.Format(13339, {BlockOf(text)}));
        if (const int status = drive.WriteBlockLine(BlockOf(text), text.substr(1)); status != 0)
            throw StepFailure{950, status};
    }
}

void OfferTriggerWrite(TQLT& drive, ProgressSink* progress) {
    if (Report(drive.Host(), CoreMessage::Text(13952, 952, 13232,
                                               rt::MB_YESNO | rt::MB_ICONQUESTION)) != rt::IDYES)
        return;
    if (progress)
        progress->BringToFront();
    ShowProgress(progress, 13340);
    drive.WriteMemoryWord(kTriggerAddress, kTriggerValue, true);
    drive.Wait(kTriggerWait);
}

void Load(TSprache& language, TQLT& drive, const std::string& path, ProgressSink* progress) {
    const CommandFileContent content = ReadForSending(&language, path, false, true);
    const std::vector<std::string>& programs = content.programs;
    const int highest = content.highest;
    // Size check, memory-write test, transfer preparation and block count all run before anything
    // on the drive changes, so a failure in any of them leaves the drive as it was.
    CheckCommandBlocks(language, programs, progress);
    ShowProgress(progress, 13235);
    if (!drive.CheckMemoryWritable())
        throw StepFailure{940, status::kConfirmationDiffers};  // the test word read back differs
    // The PrepareFailure value itself becomes the step code, and a link-test failure is told apart
    // by its status.
    if (const auto failed = drive.PrepareBlockTransfer(progress != nullptr);
        failed != TQLT::PrepareFailure::None)
        throw StepFailure{static_cast<int>(failed), failed == TQLT::PrepareFailure::LinkTest
                                                        ? status::kLinkTestFailed
                                                        : status::kNotConfirmed};
    // A block the drive does not have is refused before anything changes.
    if (highest >= 0) {
        const DriveResult blockCount = drive.SelectCommandBlock();
        if (!blockCount.Ok())
            throw StepFailure{941, blockCount.Status()};
        // Block numbers are compared against the drive's count: with 8 blocks, block 7 passes and
        // block 8 is refused.
        if (highest >= blockCount.value)
            throw StepFailure{944, 0, 13181};
    }
    // A failure from here on says what the load had the drive store in its EEPROM.
    EepromStores stores;
    // The steps run in order: cached buffer invalidated, blocks cleared, variable lines sent,
    // blocks written, buffer stored. `stores` records each store as it happens, and
    // CommandBufferStored is marked only after StoreCommandBuffer returns 0.
    TellingTheStores(&language, stores, [&] {
        drive.Settings().Buffer.Invalidate();
        ClearListedBlocks(language, drive, programs, progress);
        SendVariableLines(drive, content.lines, content.sources, !content.lines.empty(), progress,
                          stores);
        WriteFileBlocks(language, drive, programs, progress);
        ShowProgress(progress, "U4");
        if (const int status = drive.StoreCommandBuffer(); status != 0)
            throw StepFailure{951, status};
        stores.CommandBufferStored();
    });
    // The offer is reached only when every step inside the lambda finished without a throw.
    OfferTriggerWrite(drive, progress);
    if (progress)
        progress->BringToFront();
    Report(drive.Host(), CoreMessage::Text(13953, 953, 13233, rt::MB_OK | rt::MB_ICONINFORMATION));
}

}  // namespace

void LoadCommandBuffer(TQLT& drive, TSprache* language, ui::TForm* parent,
                       const std::string& path) {
    (void)parent;
    // Without a language nothing is done, since every step and message takes its texts from it.
    if (!language)
        return;
    ProgressSink* progress = drive.ProgressDialog();
    if (progress) {
        progress->SetVisible(true);
        progress->SetCaption(13227);
    }
    // Only StepFailure is caught; it is reported through the host, and the cleanup below runs
    // after success or failure alike.
    try {
        Load(*language, drive, path, progress);
    } catch (const StepFailure& failure) {
        ReportStepFailure(drive.Host(), failure);
    }
    if (TComThread* thread = drive.ComThread())
        thread->ClearReceive();
    if (progress)
        progress->SetVisible(false);
}

}  // namespace korvane
