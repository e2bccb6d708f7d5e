#include "korvane/windows/DialogHost.h"

#include "korvane/core/TFortschrittDialog.h"
#include "korvane/core/TSprache.h"
#include "platform/runtime/UserInteraction.h"

namespace korvane {

namespace {

// The text of `message` in `language`: its text filled with its values, or the status text of
// its code, with its detail under it.
std::string Text(TSprache& language, const CoreMessage& message) {
    std::string text;
    if (!message.text)
        text = language.CommErrorText(message.code);
    else if (!message.args.empty() && message.text->Id() >= 0)
        text = language.Format(message.text->Id(), message.args);
    else
        text = message.text->Text(language);
    if (!message.detail.empty())
        text += "\n" + message.detail;
    return text;
}

}  // namespace

DialogHost::DialogHost(std::function<TSprache*()> language) : language_(std::move(language)) {}

TSprache* DialogHost::Language() const {
    return language_ ? language_() : nullptr;
}

int DialogHost::Report(const CoreMessage& message) {
    TSprache* language = Language();
    if (!language)
        return rt::IDOK;
    return Report(*language, message);
}

int DialogHost::Report(TSprache& language, const CoreMessage& message) {
    if (message.caption == 0)
        return language.Services().MessageBox(Text(language, message), "", message.style);
    // A text id alone is looked up by the message box itself, after its caption.
    const TXResId text = message.text && message.args.empty() && message.detail.empty()
                             ? *message.text
                             : TXResId(Text(language, message));
    return language.NumberedMessageBox(message.caption, message.number, text, message.style);
}

std::unique_ptr<ProgressSink> DialogHost::OpenProgress(ui::TForm* parent, bool shown) {
    TSprache* language = Language();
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
