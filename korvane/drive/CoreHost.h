#pragma once
// What the drive, file and text code asks of the screen: a numbered message (a drive status
// code or a text, under a caption text), answered by the button the user chose, a progress
// display, and the language the program shows its texts in. The program implements it with
// message boxes and the progress dialog; tests with a recording stand-in or the program's own.
#include <memory>
#include <string>
#include <vector>

#include "korvane/drive/ProgressSink.h"
#include "korvane/drive/TSprache.h"
#include "platform/runtime/MessageBoxStyle.h"

namespace ui {
class TForm;
}

namespace korvane {

// The caption texts of numbered messages.
inline constexpr int kWarningCaptionText = 13000;
inline constexpr int kErrorCaptionText = 13100;

struct CoreMessage {
    // The number shown in the caption (no caption at all when `caption` is 0).
    int number = 0;
    // The status code whose text the message shows when it has no `text`.
    int code = 0;
    // The text shown instead of the status text.
    std::optional<TXResId> text;
    // The values filled into the placeholders of the text of id `text`.
    std::vector<TextArg> args;
    // Shown under the text, after a line feed; nothing when empty.
    std::string detail;
    int caption = kErrorCaptionText;
    unsigned style = rt::MB_OK | rt::MB_ICONSTOP;

    // Message `number` with the status text of `code`, error caption and icon.
    static CoreMessage Status(int number, int code) { return {number, code, std::nullopt}; }
    // `text` unchanged under an empty caption, with the error icon.
    static CoreMessage Plain(std::string text) {
        return {0, 0, TXResId(std::move(text)), {}, {}, 0};
    }
    // Message `number` with `text` under caption `caption`, in `style`.
    static CoreMessage Text(int caption, int number, TXResId text, unsigned style) {
        return {number, 0, std::move(text), {}, {}, caption, style};
    }
};

class CoreHost {
  public:
    virtual ~CoreHost() = default;

    // Shows `message` and returns the button chosen (rt::IDOK, rt::IDYES, ...).
    virtual int Report(const CoreMessage& message) = 0;
    // Shows `message` in `language`: how a language reports on itself, also while it is not
    // yet the program's language.
    virtual int Report(TSprache& language, const CoreMessage& message) {
        (void)language;
        return Report(message);
    }
    // A new progress display owned by `parent`, shown or hidden; null when none can be shown.
    virtual std::unique_ptr<ProgressSink> OpenProgress(ui::TForm* parent, bool shown) = 0;
    // The language the program's texts are in now, also those the core writes into files; null
    // while none is loaded.
    virtual TSprache* Language() const = 0;
};

// `host`'s answer to `message`; without a host nothing is shown and the answer is `silent`.
inline int Report(CoreHost* host, const CoreMessage& message, int silent = 0) {
    return host ? host->Report(message) : silent;
}
// The same for a message shown in `language`.
inline int Report(CoreHost* host, TSprache& language, const CoreMessage& message, int silent = 0) {
    return host ? host->Report(language, message) : silent;
}

}  // namespace korvane
