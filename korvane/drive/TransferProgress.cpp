#include "korvane/drive/TransferProgress.h"

#include "korvane/drive/TSprache.h"

namespace korvane {

TransferProgress::TransferProgress(CoreHost* host, ui::TForm* parent, int caption, int text) {
    if (!host)
        return;
    sink_ = host->OpenProgress(parent, true);
    if (!sink_)
        return;
    sink_->SetCaption(caption);
    sink_->SetText(text);
}

TransferProgress::~TransferProgress() = default;

void TransferProgress::Step(const TXResId& text) {
    if (sink_)
        sink_->SetText(text);
}

void TransferProgress::Step(const std::string& key, int dataSet) {
    Step(key + " (" + std::to_string(dataSet) + ")");
}

int ShowTransferError(CoreHost* host, int number, int code) {
    Report(host, CoreMessage::Status(number, code));
    return code;
}

int ShowTransferStop(CoreHost* host, TSprache* language, int number, int code,
                     const std::string& key, bool sentBefore) {
    if (!language)
        return ShowTransferError(host, number, code);
    std::string text =
        std::string(language->CommErrorText(code)) + "\n" + language->Format(13237, {key});
    if (sentBefore)
        text += " " + language->Text(13238);
    Report(host, CoreMessage::Text(kErrorCaptionText, number, text, rt::MB_OK | rt::MB_ICONSTOP));
    return code;
}

int ShowTransferRefusal(CoreHost* host, TSprache* language, int number, int code,
                        const std::string& key, const std::string& reason) {
    if (!language)
        return ShowTransferError(host, number, code);
    const std::string text =
        (reason.empty() ? std::string(language->CommErrorText(code)) : reason) + "\n" +
        language->Format(13243, {key});
    Report(host, CoreMessage::Text(kErrorCaptionText, number, text, rt::MB_OK | rt::MB_ICONSTOP));
    return code;
}

int ShowTransferMessage(CoreHost* host, int caption, int number, const TXResId& text,
                        unsigned style) {
    return Report(host, CoreMessage::Text(caption, number, text, style), rt::IDOK);
}

}  // namespace korvane
