#pragma once
// The language choice: up to eight languages of [Sprachen] in the data file, each with the
// icon of its language file. OK stores the chosen file and its help, variable-text and start
// page paths in the settings record and the settings file and closes with 1; Cancel closes with 2.
// Its template is the program's own (10650), the one dialog that does not come from a language
// file.

#include <array>
#include <string>

#include "platform/ui/Dialog.h"

namespace korvane {

struct TSystemSettings;
class TSprache;

inline constexpr int kLanguageDialog = 10650;

// The program's own template of the language dialog.
const ui::DialogTemplate& LanguageDialogTemplate();

class TSprachAuswahlDialog : public ui::TDialog {
  public:
    static constexpr int kSlots = 8;

    // `language`: the language loaded now, which tells why the choice was not saved; none shows
    // nothing.
    TSprachAuswahlDialog(ui::TForm* parent, TSystemSettings& settings,
                         TSprache* language = nullptr);

    // The key shown in each slot; empty for an unused slot.
    const std::array<std::string, kSlots>& Keys() const { return keys_; }

  protected:
    void SetupWindow() override;

  private:
    void CmOk();

    TSystemSettings& settings_;
    TSprache* language_;
    std::array<std::string, kSlots> keys_;
};

}  // namespace korvane
