// The two colour swatches of the oscilloscope window: the plots' background and their lines.
#include "platform/runtime/UserInteraction.h"
#include "pultrix/recorder/UnitOsc.h"

namespace pultrix {

std::optional<gfx::TColor> TFormOsc::ChooseColour() {
    // The one dialog of the window: it opens on the colour it last gave, also to a channel.
    std::uint32_t colour = lastColour_;
    if (!rt::ExecuteColorDialog(colour))
        return std::nullopt;
    lastColour_ = colour;
    return static_cast<gfx::TColor>(colour);
}

void TFormOsc::ColorBackgroundMouseDown() {
    const std::optional<gfx::TColor> colour = ChooseColour();
    if (!colour)
        return;
    ColorBackground.SetColor(*colour);
    if (Plot.SetBackground)
        Plot.SetBackground(*colour);
}

void TFormOsc::ColorLinesMouseDown() {
    const std::optional<gfx::TColor> colour = ChooseColour();
    if (!colour)
        return;
    ColorLines.SetColor(*colour);
    if (Plot.SetLines)
        Plot.SetLines(*colour);
}

}  // namespace pultrix
