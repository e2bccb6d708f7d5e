/*
 * Implements the progress dialog and the lookup of dialog templates from the language library.
 * SetCaption starts a new section by clearing the four text lines and the gauge. SetText moves the
 * lines down by one and puts the new text on top.
 */
#include "korvane/core/TFortschrittDialog.h"

namespace korvane {

const ui::DialogTemplate& LanguageDialog(const TSprache& language, int id) {
    // An id missing from the library gets a static empty template, made once per id, so the
    // returned reference stays valid. A language without a library takes this path too.
    static std::map<int, ui::DialogTemplate> empty;
    if (const LanguageData* data = language.Library()) {
        const auto found = data->dialogs.find(id);
        if (found != data->dialogs.end())
            return found->second;
    }
    ui::DialogTemplate& none = empty[id];
    none.id = id;
    return none;
}

TFortschrittDialog::TFortschrittDialog(ui::TForm* parent, int templateId, TSprache& language)
    : ui::TDialog(parent, LanguageDialog(language, templateId)),
      language_(language),
      gauge_(this, "Ctl" + std::to_string(kGauge)) {
    gauge_.SetBounds(30, 33, 300, 26);
}

TFortschrittDialog::~TFortschrittDialog() = default;

void TFortschrittDialog::SetupWindow() {
    gauge_.SetMinValue(0);
    gauge_.SetMaxValue(100);
    gauge_.SetProgress(0);
}

void TFortschrittDialog::SetCaption(const TXResId& text) {
    for (int i = 0; i < 4; ++i)
        SetItemText(kFirstLine + i, "");
    gauge_.SetProgress(0);
    ui::TForm::SetCaption(text.Text(language_));
}

void TFortschrittDialog::SetText(const TXResId& text) {
    // The gauge gets the count before it grows: the 1st call shows 0, and the 101st shows 0 again.
    gauge_.SetProgress(stepCount_ % 100);
    ++stepCount_;
    for (int i = 3; i > 0; --i)
        SetItemText(kFirstLine + i, ItemText(kFirstLine + i - 1).substr(0, kMaxMovedText));
    SetItemText(kFirstLine, text.Text(language_));
}

}  // namespace korvane
