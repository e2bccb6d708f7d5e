// The delay between messages: the field's filter and its application to the send timer.

#include <optional>

#include "platform/runtime/UserInteraction.h"
#include "platform/text/ConvertError.h"
#include "platform/text/NumberText.h"
#include "pultrix/shell/InputFilters.h"
#include "pultrix/shell/Setup.h"
#include "pultrix/shell/UnitMain.h"

namespace pultrix {

namespace {

// What Enter puts into an empty delay field.
constexpr const char* kEmptyDelay = "250";

// The delay of a text, when it is a whole number of at least 1 ms. A timer of interval 0 would
// never fire and stall every job.
std::optional<std::int32_t> UsableDelay(const std::string& text) {
    try {
        const std::int32_t delay = txt::StrToInt(text);
        if (delay >= 1)
            return delay;
    } catch (const txt::EConvertError&) {
    }
    return std::nullopt;
}

}  // namespace

void TFormSet::EditTimerChange() {
    const std::string& text = EditTimer.Text();
    const std::string filtered = FilterDelayText(text);
    if (filtered != text)
        EditTimer.SetText(filtered);
}

// Enter applies the delay. A text that is no whole number raises the conversion error, and one
// below 1 ms is refused with a message; either way the field gets the delay in use back and the
// send timer keeps its interval.
void TFormSet::EditTimerKeyDown(int& key) {
    if (key != ui::keys::Return)
        return;
    if (EditTimer.Text().empty())
        EditTimer.SetText(kEmptyDelay);
    std::int32_t delay = 0;
    try {
        delay = txt::StrToInt(EditTimer.Text());
    } catch (const txt::EConvertError&) {
        RestoreDelay();
        throw;
    }
    if (delay < 1) {
        RestoreDelay();
        rt::ShowMessage("The delay between messages must be at least 1 ms.");
        return;
    }
    main_.Sequencer.TimerSend.SetInterval(static_cast<unsigned>(delay));
    appliedDelay_ = EditTimer.Text();
}

std::string TFormSet::DelayForUse() const {
    return UsableDelay(EditTimer.Text()) ? EditTimer.Text() : appliedDelay_;
}

void TFormSet::RestoreDelay() {
    EditTimer.SetText(appliedDelay_);
}

}  // namespace pultrix
