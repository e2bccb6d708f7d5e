#pragma once
// The modal dialog in which the user picks a block of the drive's command buffer. It offers the
// blocks not open in an editor, filled ones, empty ones or both by its flags, and shows the
// fill of the selected block and of the whole buffer, as the settings record holds them. The
// result int receives the chosen block number, or -1.

#include <vector>

#include "korvane/drive/TSprache.h"
#include "platform/runtime/UserInteraction.h"
#include "platform/ui/Dialog.h"

namespace korvane {

struct TSystemSettings;

inline constexpr int kBlockDialog = 10800;

class TBlockAuswahl : public ui::TDialog {
  public:
    enum Flags : unsigned { OfferFilled = 1, OfferEmpty = 2, ShowFilter = 4 };
    static constexpr int kBlockCountEdit = 10801, kBlockFillEdit = 10802, kTotalFillEdit = 10803,
                         kEmptyOnly = 10810, kFilledOnly = 10811, kList = 10812, kHelp = 9;

    TBlockAuswahl(ui::TForm* parent, TSprache& language, const TSystemSettings& settings,
                  unsigned flags, int* result, int templateId = kBlockDialog);
    ~TBlockAuswahl() override;

    // The block numbers of the rows, in row order.
    const std::vector<int>& RowBlocks() const { return rows_; }

  protected:
    void SetupWindow() override;

  private:
    void Fill(bool filled, bool empty);
    void FilterChanged();
    void ShowFill();
    void CmOk();
    void CmCancel();
    void CmHelp();
    int SelectedBlock() const;

    TSprache& language_;
    const TSystemSettings& settings_;
    rt::UserInteraction& services_;
    unsigned flags_;
    int* result_;
    std::vector<int> rows_;
};

}  // namespace korvane
