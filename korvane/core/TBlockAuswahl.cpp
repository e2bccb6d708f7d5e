/*
 * Implements the block picker over the command-buffer figures in the settings record. Fill builds
 * the rows and keeps rows_ parallel to the list box, so a list index maps to a block number
 * through rows_. SetupWindow fills the list once from the flags. FilterChanged refills it from the
 * check boxes and keeps the chosen block where it can. ShowFill shows the fill of the selected
 * block. OK writes the chosen block, while Cancel and the no-block case write -1.
 */
#include "korvane/core/TBlockAuswahl.h"

#include <algorithm>

#include "korvane/core/TFortschrittDialog.h"
#include "korvane/drive/SystemSettings.h"
#include "platform/runtime/MessageBoxStyle.h"
#include "platform/runtime/UserInteraction.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/StdControls.h"

namespace korvane {

namespace {
constexpr int kNoBlockMessage = 400;
constexpr int kListTabStop = 60;  // dialog units
}  // namespace

TBlockAuswahl::TBlockAuswahl(ui::TForm* parent, TSprache& language, const TSystemSettings& settings,
                             unsigned flags, int* result, int templateId)
    : ui::TDialog(parent, LanguageDialog(language, templateId)),
      language_(language),
      settings_(settings),
      services_(language.Services()),
      flags_(flags),
      result_(result) {
    Commands().Bind(1, [this] { CmOk(); });
    Commands().Bind(2, [this] { CmCancel(); });
    Commands().Bind(kHelp, [this] { CmHelp(); });
    for (int id : {kEmptyOnly, kFilledOnly})
        if (auto* box = ItemAs<ui::TCheckBox>(id))
            box->OnClick = [this] { FilterChanged(); };
    if (auto* list = ItemAs<ui::TListBox>(kList)) {
        list->OnClick = [this] { ShowFill(); };
        list->OnExit = [this] { ShowFill(); };
    }
}

TBlockAuswahl::~TBlockAuswahl() {
    // Closes any help that the help button opened while the dialog was up.
    services_.ShowHelp(settings_.Profile.HelpPath, rt::HelpCommand::Quit, 0);
}

void TBlockAuswahl::Fill(bool filled, bool empty) {
    rows_.clear();
    std::vector<std::string> texts;
    // The loop is capped at kMaxBlocks and never runs for a negative count, whatever the buffer
    // reports.
    const int count = std::clamp(settings_.Buffer.BlockCount.Get(), 0, kMaxBlocks);
    for (int b = 0; b < count; ++b) {
        const auto i = static_cast<std::size_t>(b);
        // A block with a nonzero selection entry is never listed, whatever the filter.
        if (settings_.Buffer.BlockSelection[i] != 0)
            continue;
        const int fill = settings_.Buffer.BlockFill[i];
        // Example: with both kinds wanted, blocks of fill 0 and 12 both appear. With only filled
        // wanted, the fill-0 block is left out. A negative fill is never listed.
        if ((fill == 0 && empty) || (fill > 0 && filled)) {
            rows_.push_back(b);
            // Text 13821 is formatted with the block number and its fill, which the tab stop
            // splits into two columns.
            texts.push_back(language_.Format(13821, {b, fill}));
        }
    }
    if (auto* list = ItemAs<ui::TListBox>(kList))
        list->SetItems(texts);
}

void TBlockAuswahl::SetupWindow() {
    // The block number and its fill in two columns.
    if (auto* list = ItemAs<ui::TListBox>(kList))
        list->SetTabStops({kListTabStop});
    Fill(flags_ & OfferFilled, flags_ & OfferEmpty);
    // Only a request that offers filled blocks gives up on an empty list. An empty-only request
    // opens with no rows.
    if (rows_.empty() && (flags_ & OfferFilled)) {
        language_.NumberedMessageBox(13953, kNoBlockMessage, 13841,
                                     rt::MB_OK | rt::MB_ICONINFORMATION);
        if (result_)
            *result_ = -1;
        // Closes with 2 and -1, the same as Cancel.
        CloseWindow(2);
        return;
    }
    if (auto* list = ItemAs<ui::TListBox>(kList))
        list->SetItemIndex(0);
    const bool offerFilled = flags_ & OfferFilled;
    const bool offerEmpty = flags_ & OfferEmpty;
    // A box is checked only when exactly one kind is offered. With both or neither offered, both
    // boxes stay clear.
    SetChecked(kEmptyOnly, offerEmpty && !offerFilled);
    SetChecked(kFilledOnly, offerFilled && !offerEmpty);
    for (int id : {kEmptyOnly, kFilledOnly}) {
        if (ui::TControl* box = Item(id)) {
            // Without ShowFilter the boxes are hidden and disabled, so the user cannot change the
            // filter.
            box->SetVisible(flags_ & ShowFilter);
            box->SetEnabled(flags_ & ShowFilter);
        }
    }
    SetItemText(kBlockCountEdit, std::to_string(settings_.Buffer.BlockCount));
    SetItemText(kTotalFillEdit, std::to_string(settings_.Buffer.TotalFill) + " / " +
                                    std::to_string(settings_.Buffer.BufferCapacity));
}

int TBlockAuswahl::SelectedBlock() const {
    const auto* list = ItemAs<ui::TListBox>(kList);
    if (!list || list->ItemIndex() < 0 ||
        static_cast<std::size_t>(list->ItemIndex()) >= rows_.size())
        return -1;
    return rows_[static_cast<std::size_t>(list->ItemIndex())];
}

void TBlockAuswahl::FilterChanged() {
    const int noted = SelectedBlock();
    bool filled = IsChecked(kFilledOnly);
    bool empty = IsChecked(kEmptyOnly);
    // When both boxes are cleared, the list falls back to what the flags offer instead of going
    // empty.
    if (!filled && !empty) {
        filled = flags_ & OfferFilled;
        empty = flags_ & OfferEmpty;
    }
    Fill(filled, empty);
    const auto at = std::find(rows_.begin(), rows_.end(), noted);
    if (auto* list = ItemAs<ui::TListBox>(kList))
        list->SetItemIndex(at == rows_.end() ? 0 : static_cast<int>(at - rows_.begin()));
}

void TBlockAuswahl::ShowFill() {
    const int block = SelectedBlock();
    if (block < 0)
        return;
    SetItemText(
        kBlockFillEdit,
        std::to_string(settings_.Buffer.BlockFill[static_cast<std::size_t>(block)]) + " / 256");
}

void TBlockAuswahl::CmOk() {
    if (result_)
        *result_ = SelectedBlock();
    CloseWindow(1);
}

void TBlockAuswahl::CmCancel() {
    if (result_)
        *result_ = -1;
    CloseWindow(2);
}

void TBlockAuswahl::CmHelp() {
    // Any open help is closed first, then the topic of the block dialog is opened.
    services_.ShowHelp(settings_.Profile.HelpPath, rt::HelpCommand::Quit, 0);
    services_.ShowHelp(settings_.Profile.HelpPath, rt::HelpCommand::Context, kBlockDialog);
}

}  // namespace korvane
