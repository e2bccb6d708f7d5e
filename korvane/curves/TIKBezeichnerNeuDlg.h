#pragma once
// The quantity definitions: shows, stores, deletes and resets the definitions a curve can show,
// or defines one typed designator. A definition shown by a curve cannot be changed or deleted;
// the reset removes the settings section of the model series, so the curve window reads the
// shipped defaults again.

#include <functional>
#include <string>
#include <vector>

#include "korvane/curves/CurveData.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TSprache.h"
#include "platform/ui/Dialog.h"

namespace korvane {

inline constexpr int kQuantityDialog = 10260;

// An address text as the definitions keep it: "0x%03X" of the hexadecimal value, with "l" after
// it for a 32-bit quantity; empty for 0 or a value above 0xFFFF.
std::string NormaliseAddressText(const std::string& text);

class TIKBezeichnerNeuDlg : public ui::TDialog {
  public:
    static constexpr int kDesignator = 10273, kAddress = 10275, kMin = 10276, kMax = 10277,
                         kUnit = 10278, kStore = 10264, kDelete = 10274, kReset = 10265;

    // `scratch`: the definition the dialog starts from (its designator) and the one it stored
    // last. `editExisting`: the definitions are edited; otherwise the scratch's designator is
    // defined, and only OK, Cancel and help are offered. `reset` removes the settings section;
    // `settingsReloaded` is set after it.
    TIKBezeichnerNeuDlg(ui::TForm* parent, TSprache& language, const TSystemSettings& settings,
                        CurveSetup& setup, std::vector<std::string> inUse, Tini_struct* scratch,
                        bool editExisting, std::function<void()> reset, bool* settingsReloaded,
                        int templateId = kQuantityDialog);
    ~TIKBezeichnerNeuDlg() override;

    void ShowQuantity();
    void NormaliseAddress();
    bool StoreQuantity();
    void DeleteQuantity();
    void ResetCurveSettings();

  protected:
    void SetupWindow() override;

  private:
    void FillDesignators();
    void ShowEmpty();
    int Error(int number, int text, int focus);

    TSprache& language_;
    const TSystemSettings& settings_;
    CurveSetup& setup_;
    std::vector<std::string> inUse_;
    Tini_struct* scratch_;
    bool editExisting_;
    std::function<void()> reset_;
    bool* settingsReloaded_;
};

}  // namespace korvane
