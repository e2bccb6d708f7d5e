/*
 * Runs a transfer's progress display and builds its numbered error messages, sending both through
 * the CoreHost. TransferProgress owns the sink the host opens and passes each step's text to it.
 * Without a language, each ShowTransfer function falls back to ShowTransferError's message with
 * the status text alone. Otherwise it joins the status text or reason with a line naming the
 * parameter (13237 or 13243) and, for stops, a sentence on what went out before. Each returns the
 * code it was given, except ShowTransferMessage, which returns the button.
 */
#include "korvane/drive/TransferProgress.h"

#include "korvane/drive/TSprache.h"
#include "korvane/drive/TextFormat.h"

namespace korvane {

// A null host, or a host that opens no display, leaves sink_ empty; Step then does nothing.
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
    // For key "F5" and data set 2 the step reads "F5 (2)".
    Step(key + " (" + std::to_string(dataSet) + ")");
}

// Returning `code` lets a caller report and pass the failure on in one statement.
int ShowTransferError(CoreHost* host, int number, int code) {
    Report(host, CoreMessage::Status(number, code));
    return code;
}

namespace {

// Message `number` of a write stopped at `key`: the status text of `code`, the parameter and
// `writtenBefore`, a sentence on the values sent before it (nothing when empty).
int ShowStop(CoreHost* host, TSprache& language, int number, int code, const std::string& key,
             const std::string& writtenBefore) {
    // The status text of `code`, a line break, then 13237 filled with the parameter's name (its
    // one "s").
    std::string text =
        std::string(language.CommErrorText(code)) + "\n" + language.Format(13237, {key});
    if (!writtenBefore.empty())
        text += " " + writtenBefore;
    Report(host, CoreMessage::Text(kErrorCaptionText, number, text, rt::MB_OK | rt::MB_ICONSTOP));
    return code;
}

}  // namespace

// When values went out before `key`, text 13238 (no placeholder) is added as the closing sentence.
int ShowTransferStop(CoreHost* host, TSprache* language, int number, int code,
                     const std::string& key, bool sentBefore) {
    if (!language)
        return ShowTransferError(host, number, code);
    return ShowStop(host, *language, number, code, key,
                    sentBefore ? language->Text(13238) : std::string());
}

int ShowTransferStop(CoreHost* host, TSprache* language, int number, int code,
                     const std::string& key, const std::vector<std::string>& writtenBefore) {
    if (!language)
        return ShowTransferError(host, number, code);
    // The names are joined with ", " ({"F3", "F4"} gives "F3, F4") into 13257's single "s"; an
    // empty list adds nothing.
    return ShowStop(host, *language, number, code, key,
                    writtenBefore.empty()
                        ? std::string()
                        : language->Format(13257, {JoinedList(writtenBefore, ", ")}));
}

int ShowTransferRefusal(CoreHost* host, TSprache* language, int number, int code,
                        const std::string& key, const std::string& reason) {
    if (!language)
        return ShowTransferError(host, number, code);
    // A given reason replaces the status text; the second line always names the parameter through
    // 13243.
    const std::string text =
        (reason.empty() ? std::string(language->CommErrorText(code)) : reason) + "\n" +
        language->Format(13243, {key});
    Report(host, CoreMessage::Text(kErrorCaptionText, number, text, rt::MB_OK | rt::MB_ICONSTOP));
    return code;
}

int ShowTransferMessage(CoreHost* host, int caption, int number, const TXResId& text,
                        unsigned style) {
    // When nothing can be shown, Report gives back rt::IDOK, so the caller sees the default
    // button.
    return Report(host, CoreMessage::Text(caption, number, text, style), rt::IDOK);
}

}  // namespace korvane
