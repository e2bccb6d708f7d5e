/*
 * Reads the command buffer's block count and the fill of every block, and lets the user open an
 * editor on a chosen block. The count and fills are kept in the settings' buffer.
 * ReadBlocksIntoEditor counts first, reads fills only while they are not yet valid, then offers
 * the block choice. Each failure ends with an error box and changes nothing further.
 */
#include "korvane/windows/BlockReading.h"

#include <algorithm>
#include <vector>

#include "korvane/core/CsMdiClient.h"
#include "korvane/core/TBlockAuswahl.h"
#include "korvane/core/TFortschrittDialog.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TQLT.h"
#include "korvane/drive/TSprache.h"
#include "platform/runtime/MessageBoxStyle.h"

namespace korvane {

namespace {

constexpr int kErrorCaption = 13100;
constexpr int kBadBlockCountText = 13133;
constexpr int kBlockOpenText = 13182;

// Only 32 or 64 blocks are accepted; any other count, a negative one included, refuses.
bool KnownBlockCount(int count) {
    return count == 32 || count == 64;
}

}  // namespace

bool ReadBlockFills(TQLT& drive, TSprache& language, TSystemSettings& settings, int failMessage) {
    TFortschrittDialog progress(language.Parent(), kProgressDialog, language);
    progress.Create();
    progress.SetCaption(13202);
    progress.SetText(13203);
    // The progress dialog exists before the transfer starts, so it can be updated during it. A
    // negative status is an error whose text CommErrorText gives.
    const int status = drive.PrepareTransfer(&progress);
    if (status < 0) {
        language.NumberedMessageBox(kErrorCaption, failMessage, language.CommErrorText(status),
                                    rt::MB_OK | rt::MB_ICONSTOP);
        return false;
    }
    const int count = drive.SelectCommandBlock().value;
    if (!KnownBlockCount(count)) {
        language.NumberedMessageBox(kErrorCaption, failMessage, kBadBlockCountText,
                                    rt::MB_OK | rt::MB_ICONSTOP);
        return false;
    }
    std::vector<int> fills;
    for (int block = 0; block < count; ++block) {
        progress.SetText(language.Format(13204, {block}));
        // A block that cannot be read counts as holding nothing.
        fills.push_back(std::max(0, drive.OpenCommandBlock(block, nullptr).value));
    }
    // All fills are stored at once, and only after every block was asked.
    settings.Buffer.TakeFills(fills);
    return true;
}

void ReadBlocksIntoEditor(CsMdiClient& client, TQLT& drive, TSprache& language,
                          TSystemSettings& settings,
                          const std::function<int(ui::TDialog&)>& runModal) {
    const int count = drive.SelectCommandBlock().value;
    if (!KnownBlockCount(count)) {
        language.NumberedMessageBox(kErrorCaption, 2404, kBadBlockCountText,
                                    rt::MB_OK | rt::MB_ICONSTOP);
        return;
    }
    // The count is stored even when the fills are then not read.
    settings.Buffer.SetBlockCount(count);
    // The fills are read once per run: only while BlockFillValid is false, with 2405 as the
    // message on failure.
    if (!settings.Buffer.BlockFillValid && !ReadBlockFills(drive, language, settings, 2405))
        return;
    int chosen = 0;
    TBlockAuswahl dialog(language.Parent(), language, drive.Settings(), TBlockAuswahl::OfferFilled,
                         &chosen);
    // A cancelled dialog or an index outside 0 .. count - 1 ends here.
    if (runModal(dialog) != 1 || chosen < 0 || chosen >= count)
        return;
    // A block marked 1 in BlockSelection refuses with an error box.
    if (settings.Buffer.BlockSelection[static_cast<std::size_t>(chosen)] == 1) {
        language.NumberedMessageBox(kErrorCaption, 2406, kBlockOpenText,
                                    rt::MB_OK | rt::MB_ICONSTOP);
        return;
    }
    // No editor opens when the window factory has none.
    if (client.WindowFactory().commandEditor)
        client.Adopt(client.WindowFactory().commandEditor(client, chosen));
}

}  // namespace korvane
