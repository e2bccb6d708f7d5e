// What assistive tools read for the oscilloscope's buttons whose captions do not say what they
// do: arrows, a cross, unit numbers, and the two "Print..." of the file group. The captions stay
// as they are; the names say the action, and a toggle's name says what the next press does.
#include <string>

#include "pultrix/recorder/UnitOsc.h"

namespace pultrix {

void TFormOsc::NameButtonsByWhatTheyDo() {
    for (int unit = 1; unit <= kUnitCount; ++unit)
        TabButton(unit).SetAccessibleName("Unit " + std::to_string(unit));
    BT_Extend.SetAccessibleName(wideChannelView_ ? "Narrow channel view" : "Wide channel view");
    BitBtn2.SetAccessibleName("Analog plot height");
    BitBtn3.SetAccessibleName("Digital plot height");
    BitBtn1.SetAccessibleName(overviewCollapsed_ ? "Show overview strip" : "Hide overview strip");
    BTPrint.SetAccessibleName("Print curves");
    BTPrintValue.SetAccessibleName("Print values");
    BTLoadCancel.SetAccessibleName("Cancel loading");
    LoadProgress.SetAccessibleName("Loading recording");
    BTExpand.SetAccessibleName(BTExpand.Caption() == "->" ? "Show recording details"
                                                          : "Hide recording details");
    const std::pair<ui::TButton*, const char*> scrolls[] = {
        {&BTMoveLeft3, "Scroll back 64 samples"},     {&BTMoveLeft2, "Scroll back 16 samples"},
        {&BTMoveLeft1, "Scroll back 1 sample"},       {&BTMoveRight1, "Scroll forward 1 sample"},
        {&BTMoveRight2, "Scroll forward 16 samples"}, {&BTMoveRight3, "Scroll forward 64 samples"}};
    for (const auto& [button, name] : scrolls)
        button->SetAccessibleName(name);
}

}  // namespace pultrix
