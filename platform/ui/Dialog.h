#pragma once
// A dialog built from a template: one control model per template entry, addressed by its numeric
// id, placed in pixels from dialog units of the template's font. Controls notify nothing when
// code changes them, as the lift tool's class library did. A button sends its id as a command
// to the dialog's response table; OK (1) and Cancel (2) close the dialog with their id when the
// table has no handler of its own for them. Enter that no button takes is OK where the table
// handles OK, so a dialog can give Enter a meaning of its own.
//
// Run modal with Execute (the result is the id the dialog was closed with), or modeless with
// Create. A subclass fills its controls in SetupWindow, which runs before the dialog is shown.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/CommandRouting.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/Form.h"
#include "platform/ui/ResourceTemplates.h"

namespace ui {

class TDialog : public TForm {
  public:
    TDialog(TForm* parent, const DialogTemplate& dialogTemplate);
    // A dialog shown as an MDI child of `mdiParent`, with a sizeable frame.
    TDialog(TForm* parent, const DialogTemplate& dialogTemplate, TForm* mdiParent);
    ~TDialog() override;

    int TemplateId() const { return templateId_; }
    TForm* ParentWindow() const { return parent_; }

    // The control of `id`, or null when the template has none.
    TControl* Item(int id) const;
    template <typename T>
    T* ItemAs(int id) const {
        return dynamic_cast<T*>(Item(id));
    }
    // Caption or text of a control; "" for an unknown id.
    std::string ItemText(int id) const;
    void SetItemText(int id, std::string text);
    bool IsChecked(int id) const;
    void SetChecked(int id, bool checked);

    CommandTarget& Commands() { return commands_; }
    // Sends a command to the dialog as a button with that id does.
    void Command(int id);

    // Runs SetupWindow, shows the dialog modal and returns the id it was closed with.
    int Execute();
    // Runs SetupWindow and shows the dialog without waiting.
    void Create();
    // Runs SetupWindow and leaves the dialog hidden until it is shown.
    void CreateHidden();
    // Closes the dialog with `result` (a modal one returns it from Execute).
    void CloseWindow(int result);
    // The id the dialog was closed with last; 0 while open.
    int Result() const { return result_; }

  protected:
    virtual void SetupWindow() {}
    // Enter goes to OK (1) when the response table has a handler for it; Escape of a modal
    // dialog without a cancel button sends Cancel (2), which closes it unless handled.
    bool EnterCommand() override;
    bool EscapeCommand() override;

  private:
    // `parent`: the group box a radio button lies in, else the dialog.
    TControl* MakeControl(const TemplateControl& entry, TControl* parent);

    TForm* parent_;
    int templateId_;
    CommandTarget commands_;
    std::vector<std::unique_ptr<TControl>> controls_;
    std::map<int, TControl*> byId_;
    int result_ = 0;
};

}  // namespace ui
