/*
 * Both messages go through the loaded language and do nothing while no language is loaded; in that
 * case ShowMessage answers 0.
 */
#include "korvane/core/CommandMessages.h"

#include "korvane/core/SystemSettings.h"
#include "korvane/core/TSprache.h"
#include "platform/runtime/MessageBoxStyle.h"

namespace korvane {

// The caption is 13000 for a warning and 13100 otherwise; both use the stop icon.
void ShowStatusMessage(int number, int code, bool warning) {
    if (TheLanguage)
        TheLanguage->NumberedMessageBox(warning ? 13000 : 13100, number,
                                        std::string(TheLanguage->CommErrorText(code)),
                                        rt::MB_OK | rt::MB_ICONSTOP);
}

int ShowMessage(int captionId, int number, const TXResId& text, unsigned style) {
    return TheLanguage ? TheLanguage->NumberedMessageBox(captionId, number, text, style) : 0;
}

}  // namespace korvane
