// Combo box: a choice from the list or, in the DropDown style, free text. The model hears of the
// list opening first, so its handler can rebuild the entries before they show. Assistive tools
// read it by its label (QtFieldAccessible.h).
#include <QComboBox>

#include "platform/gfx/QtAnsiText.h"
#include "platform/gfx/QtFont.h"
#include "platform/qt/QtControlAdapter.h"
#include "platform/qt/QtFieldAccessible.h"
#include "platform/ui/ListControls.h"

namespace qtp {
namespace {

class DropDownCombo : public QComboBox, public LabelledField {
  public:
    DropDownCombo(QWidget* parent, std::function<void()> beforePopup)
        : QComboBox(parent), beforePopup_(std::move(beforePopup)) {}
    void showPopup() override {
        beforePopup_();
        QComboBox::showPopup();
    }

  private:
    std::function<void()> beforePopup_;
};

class ComboBoxAdapter : public AdapterOf<ui::TComboBox, QComboBox> {
    QComboBox* Make(ui::TComboBox& combo, QWidget* parent, AdapterHost& host) const override {
        InstallFieldAccessibles();
        return new DropDownCombo(parent, [&combo, &host] {
            host.UserInput(&combo, [&combo] { combo.UserDropDown(); });
            host.Resync(&combo, ui::Change::Items);
        });
    }
    void Hook(ui::TComboBox& combo, QComboBox& widget, AdapterHost& host) const override {
        QObject::connect(&widget, &QComboBox::activated, &host.Receiver(),
                         [&combo, &host](int index) {
                             host.UserInput(&combo, [&] { combo.UserSelect(index); });
                         });
        QObject::connect(&widget, &QComboBox::editTextChanged, &host.Receiver(),
                         [&combo, &host, &widget](const QString& text) {
                             if (widget.isEditable())
                                 host.UserInput(
                                     &combo, [&] { combo.UserSetText(gfx::QStringToAnsi(text)); });
                         });
    }
    void Show(ui::TComboBox& combo, QComboBox& widget, ui::Change change,
              AdapterHost&) const override {
        switch (change) {
            case ui::Change::Items:
                widget.clear();
                widget.addItems(ToQStringList(combo.Items()));
                ShowText(combo, widget);
                break;
            case ui::Change::Text:
                ShowText(combo, widget);
                break;
            case ui::Change::State:
                if (!widget.isEditable())
                    widget.setCurrentIndex(combo.ItemIndex());
                break;
            case ui::Change::Style: {
                const bool editable = combo.Style() == ui::TComboStyle::DropDown;
                if (widget.isEditable() != editable) {
                    widget.setEditable(editable);
                    if (editable)
                        widget.setInsertPolicy(QComboBox::NoInsert);
                }
                break;
            }
            default:
                break;
        }
    }
    void Background(ui::TComboBox& combo, QComboBox& widget) const override {
        SetRole(widget, QPalette::Base, gfx::ToQColor(combo.Color()));
    }
    static void ShowText(ui::TComboBox& combo, QComboBox& widget) {
        if (widget.isEditable())
            widget.setEditText(gfx::AnsiToQString(combo.Text()));
        else
            widget.setCurrentIndex(combo.ItemIndex());
    }
};

[[maybe_unused]] const bool registered =
    RegisterAdapter<ui::TComboBox>(std::make_unique<ComboBoxAdapter>());

}  // namespace
}  // namespace qtp
