#include "korvane/windows/DialogHost.h"

#include "korvane/core/TFortschrittDialog.h"
#include "korvane/core/TSprache.h"
#include "platform/runtime/UserInteraction.h"

namespace korvane {

DialogHost::DialogHost(std::function<TSprache*()> language) : language_(std::move(language)) {}

int DialogHost::Report(const CoreMessage& message) {
    TSprache* language = language_ ? language_() : nullptr;
    if (!language)
        return rt::IDOK;
    if (message.caption == 0)
        return language->Services().MessageBox(message.text ? message.text->Text(*language) : "",
                                               "", message.style);
    const TXResId text =
        message.text ? *message.text : TXResId(std::string(language->CommErrorText(message.code)));
    return language->NumberedMessageBox(message.caption, message.number, text, message.style);
}

std::unique_ptr<ProgressSink> DialogHost::OpenProgress(ui::TForm* parent, bool shown) {
    TSprache* language = language_ ? language_() : nullptr;
    if (!language)
        return nullptr;
    auto dialog = std::make_unique<TFortschrittDialog>(parent, kProgressDialog, *language);
    if (shown)
        dialog->Create();
    else
        dialog->CreateHidden();
    return dialog;
}

}  // namespace korvane
