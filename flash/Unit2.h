#pragma once
// Flash's setup dialog: the unit id, the serial port and the baud rate of the settings. The
// controls are filled from the settings when the dialog is created and again at each showing, so
// it always opens on the settings in force (a choice left by Cancel is not shown again); OK
// stores what they show.

#include "flash/run/FlashSettings.h"
#include "platform/runtime/UserInteraction.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/StdControls.h"

namespace flash {

class TForm2 : public ui::TForm {
  public:
    TForm2(FlashSettings& settings, rt::UserInteraction& dialogs);

    // Both fill the controls from the settings: at the dialog's creation and at each showing.
    void FormCreate();
    void FormShow();
    // Stores the controls' values and closes; a unit id outside 1 to 247 is refused with a
    // message and the dialog stays open.
    void OKClick();
    void CancelClick();

    ui::TLabel UnitLbl{this, "UnitLbl", "Unit ID"};
    ui::TEdit UnitId{this, "UnitId"};
    ui::TButton OK{this, "OK", "OK"};
    ui::TButton Cancel{this, "Cancel", "Cancel"};
    ui::TRadioGroup ComPort{this, "ComPort", "ComPort"};
    ui::TRadioGroup BaudRate{this, "BaudRate", "BaudRate"};

  private:
    void ShowSettings();

    FlashSettings& settings_;
    rt::UserInteraction& dialogs_;
};

// True when the item text, read as a number, equals `value`.
bool BaudItemEquals(std::int32_t value, const std::string& item);

}  // namespace flash
