/*
 * Shows a parameter-set transfer's progress dialog and its numbered messages through the global
 * language. The dialog exists only when a language exists when the object is built; it is owned by
 * the object and goes with it, and Step does nothing without it. Every message uses caption 13100
 * except ShowTransferMessage. Without a language the helpers show nothing and return the code, or
 * IDOK.
 */
#include "korvane/core/TransferProgress.h"

#include "korvane/core/SystemSettings.h"
#include "korvane/core/TSprache.h"
#include "platform/runtime/MessageBoxStyle.h"

namespace korvane {

TransferProgress::TransferProgress(ui::TForm* parent, int caption, int text) {
    if (!TheLanguage)
        return;
    dialog_ = std::make_unique<TFortschrittDialog>(parent, kProgressDialog, *TheLanguage);
    dialog_->Create();
    dialog_->SetCaption(caption);
    dialog_->SetText(text);
}

TransferProgress::~TransferProgress() = default;

void TransferProgress::Step(const TXResId& text) {
    if (dialog_)
        dialog_->SetText(text);
}

void TransferProgress::Step(const std::string& key, int dataSet) {
    // The text is the key followed by the set in parentheses, so key "Speed" and set 2 give "Speed
    // (2)".
    Step(key + " (" + std::to_string(dataSet) + ")");
}

int ShowTransferError(int number, int code) {
    if (TheLanguage)
        TheLanguage->NumberedMessageBox(13100, number, TheLanguage->CommErrorText(code),
                                        rt::MB_OK | rt::MB_ICONSTOP);
    return code;
}

int ShowTransferStop(int number, int code, const std::string& key, bool sentBefore) {
    if (TheLanguage) {
        // The message is the status text and a newline, then text 13237 with the key, then text
        // 13238 when values went out before the stop.
        std::string text = std::string(TheLanguage->CommErrorText(code)) + "\n" +
                           TheLanguage->Format(13237, {key});
        if (sentBefore)
            text += " " + TheLanguage->Text(13238);
        TheLanguage->NumberedMessageBox(13100, number, text, rt::MB_OK | rt::MB_ICONSTOP);
    }
    return code;
}

int ShowTransferMessage(int caption, int number, int text, unsigned style) {
    return TheLanguage ? TheLanguage->NumberedMessageBox(caption, number, text, style) : rt::IDOK;
}

}  // namespace korvane
