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
    const std::optional<std::int32_t> delay = txt::TryStrToInt(text);
    if (delay && *delay >= 1)
        return delay;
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
    main_.Sequencer.SetSendInterval(static_cast<unsigned>(delay));
    appliedDelay_ = EditTimer.Text();
}

std::int32_t TFormSet::DelayForUse() const {
    if (const auto typed = UsableDelay(EditTimer.Text()))
        return *typed;
    return UsableDelay(appliedDelay_).value_or(1);
}

void TFormSet::RestoreDelay() {
    EditTimer.SetText(appliedDelay_);
}

}  // namespace pultrix
