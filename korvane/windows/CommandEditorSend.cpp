// The command editor's drive side: the text sent into its block, the move to a chosen block, and
// the commenting commands over every line.
#include <memory>

#include "korvane/core/TBlockAuswahl.h"
#include "korvane/drive/CommandFileParts.h"
#include "korvane/drive/DescriptionText.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TAutoKom.h"
#include "korvane/drive/TQLT.h"
#include "korvane/drive/TSprache.h"
#include "korvane/windows/BlockReading.h"
#include "korvane/windows/CsEditFile.h"
#include "platform/runtime/MessageBoxStyle.h"

namespace korvane {

namespace {

// Text numbers in the loaded language's table, used as captions and bodies of NumberedMessageBox
// and as the pattern given to Format.
constexpr int kErrorCaption = 13100;
constexpr int kInformationCaption = 13953;
constexpr int kTooLongText = 13118;
constexpr int kWriteFailedText = 13200;
constexpr int kStoreFailedText = 13201;
constexpr int kTransferredText = 13233;
constexpr int kBlockOpenText = 13811;

// Trailing CRs removed and one CR appended; "^M" lines emptied; at most one empty line in a row;
// "^F" and "^G" as ACK and BEL.
void FinishBlockText(std::string& text) {
    // For example, "a\r\r" becomes "a" here and then "a\r" once the single CR is appended.
    while (!text.empty() && text.back() == '\r')
        text.pop_back();
    text += '\r';
    // This runs after the CR is appended, so a "^M" on the last line also matches.
    ReplaceText(text, CsEditFile::kTextLimit, "^M\r", "\r");
    std::size_t length = 0;
    // ReplaceText runs again until a pass leaves the length unchanged, so a longer run of CRs
    // shrinks pass by pass down to two.
    while (length != text.size()) {
        length = text.size();
        ReplaceText(text, CsEditFile::kTextLimit, "\r\r\r", "\r\r");
    }
    ConvertCaretNotation(text, CsEditFile::kTextLimit, true);
}

}  // namespace

// Builds the text the drive receives. Each editor line goes through TAutoKom with
// kRemoveForSending and loses its line ends. A line that then starts with ';' is dropped whole.
// The others are joined with CR, and FinishBlockText finishes the result.
std::string CsEditFile::BlockText() {
    std::string text;
    TAutoKom comments(*context_.settings, context_.language, context_.loadDescription);
    for (int i = 0; i < control_.LineCount(); ++i) {
        std::string line = control_.Line(i);
        // This is the length before comment removal, so a line CommentLine had to cut can be told
        // apart from one that was short. The refusal returns kBlockLimit + 1 CRs, a size that
        // SendTextToDrive's limit check always rejects as too long.
        const std::size_t written = line.size();
        comments.CommentLine(line, static_cast<int>(TAutoKom::kMaxLine),
                             TAutoKom::kRemoveForSending);
        // A command cut to the line limit would reach the drive changed: refused as too long.
        if (written > TAutoKom::kMaxLine && line.size() >= TAutoKom::kMaxLine)
            return std::string(kBlockLimit + 1, '\r');
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        if (!line.empty() && line.front() == ';')
            continue;
        text += line;
        // A CR goes only between lines; the final CR comes from FinishBlockText.
        if (i + 1 < control_.LineCount())
            text += '\r';
    }
    FinishBlockText(text);
    return text;
}

// The steps run in order: write guard, text built, length check, block written, fill recorded,
// buffer stored, information shown. The first failing step shows its numbered error and stops. The
// editor's modified mark is cleared only after every step succeeds, so a failed write or store
// leaves the text marked for another try.
void CsEditFile::SendTextToDrive() {
    if (context_.checkDriveWritable && !context_.checkDriveWritable())
        return;
    // A failed read keeps the editor from sending the empty text it shows. A negative block_ is
    // not a drive block and has nothing to send into.
    if (readFailed_ || block_ < 0 || !context_.drive || !context_.language)
        return;
    TSprache& language = *context_.language;
    const std::string text = BlockText();
    if (text.size() > kBlockLimit) {
        language.NumberedMessageBox(kErrorCaption, 2701, kTooLongText, rt::MB_OK | rt::MB_ICONSTOP);
        return;
    }
    if (context_.drive->WriteBlockLine(block_, text) < 0) {
        language.NumberedMessageBox(kErrorCaption, 2702, kWriteFailedText,
                                    rt::MB_OK | rt::MB_ICONSTOP);
        return;
    }
    // The fills follow the drive: changed only once the block holds the text.
    context_.settings->Buffer.SetFill(block_, static_cast<int>(text.size()));
    if (context_.drive->StoreCommandBuffer() < 0) {
        language.NumberedMessageBox(kErrorCaption, 2703, kStoreFailedText,
                                    rt::MB_OK | rt::MB_ICONSTOP);
        return;
    }
    language.NumberedMessageBox(kInformationCaption, 2704, kTransferredText,
                                rt::MB_OK | rt::MB_ICONINFORMATION);
    control_.SetModified(false);
    recommented_ = false;
}

// Moves the editor's text to a block the user picks and sends it there. The block fills are read
// first when they are not valid. A block whose BlockSelection entry is 1 is refused with a message
// naming its number.
void CsEditFile::SendToChosenBlock() {
    if (context_.checkDriveWritable && !context_.checkDriveWritable())
        return;
    if (!context_.drive || !context_.language)
        return;
    TSprache& language = *context_.language;
    if (!context_.settings->Buffer.BlockFillValid &&
        !ReadBlockFills(*context_.drive, language, *context_.settings, 2705))
        return;
    // The dialog starts on the editor's own block, or on block 0 for an editor without one.
    int chosen = block_ >= 0 ? block_ : 0;
    TBlockAuswahl dialog(&frame_, language, context_.drive->Settings(),
                         TBlockAuswahl::OfferEmpty | TBlockAuswahl::ShowFilter, &chosen);
    // Only a dialog result of 1 goes on, and the chosen number must index BlockSelection.
    if (context_.runModal(dialog) != 1 || chosen < 0 ||
        chosen >= static_cast<int>(context_.settings->Buffer.BlockSelection.Get().size()))
        return;
    const auto index = static_cast<std::size_t>(chosen);
    if (context_.settings->Buffer.BlockSelection[index] == 1) {
        language.NumberedMessageBox(kErrorCaption, 2706, language.Format(kBlockOpenText, {chosen}),
                                    rt::MB_OK | rt::MB_ICONSTOP);
        return;
    }
    // The chosen block is marked before the old one is released and block_ switches.
    // SendTextToDrive therefore writes into the new block; if that send fails, the editor stays on
    // it.
    context_.settings->Buffer.Select(chosen);
    context_.settings->Buffer.Release(block_);
    block_ = chosen;
    // A moved text is the user's own: nothing of a failed read remains in it.
    readFailed_ = false;
    ShowBlockTitle();
    SendTextToDrive();
}

// Mode 3 comments every line, 2 only the lines missing a comment, and 1 removes comments. These
// are the values BindCommands passes. Lines are joined as read, with nothing added between them,
// and the control is given the whole text again.
void CsEditFile::RecommentText(int mode) {
    TAutoKom comments(*context_.settings, context_.language, context_.loadDescription);
    std::string text;
    const int count = control_.LineCount();
    for (int i = 0; i < count; ++i) {
        std::string line = control_.Line(i, true);
        // A trailing empty last line is neither commented nor added.
        if (i + 1 == count && line.empty())
            break;
        comments.CommentLine(line, static_cast<int>(TAutoKom::kMaxLine), mode);
        text += line;
    }
    control_.SetText(text);
    // The text changed without typing, so it is marked through recommented_ rather than the
    // control's modified flag.
    recommented_ = true;
}

}  // namespace korvane
