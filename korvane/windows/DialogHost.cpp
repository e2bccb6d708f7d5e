#include "korvane/windows/DialogHost.h"

#include "korvane/core/SystemSettings.h"
#include "korvane/core/TFortschrittDialog.h"
#include "platform/runtime/UserInteraction.h"

namespace korvane {

int DialogHost::Report(const CoreMessage& message) {
    if (!TheLanguage)
        return rt::IDOK;
    if (message.caption == 0)
        return TheLanguage->Services().MessageBox(
            message.text ? message.text->Text(*TheLanguage) : "", "", message.style);
    const TXResId text = message.text
                             ? *message.text
                             : TXResId(std::string(TheLanguage->CommErrorText(message.code)));
    return TheLanguage->NumberedMessageBox(message.caption, message.number, text, message.style);
}

std::unique_ptr<ProgressSink> DialogHost::OpenProgress(ui::TForm* parent, bool shown) {
    if (!TheLanguage)
        return nullptr;
    auto dialog = std::make_unique<TFortschrittDialog>(parent, kProgressDialog, *TheLanguage);
    if (shown)
        dialog->Create();
    else
        dialog->CreateHidden();
    return dialog;
}

}  // namespace korvane
