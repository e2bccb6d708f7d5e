/*
 * Checks two layout helpers on a form holding a group box with a button. Place sets each listed
 * control's bounds from a left, top, width, height row moved down by an offset. Wire binds control
 * events to member functions of one handler object, optionally with an extra argument.
 */
#include "platform/ui/Layout.h"

#include <functional>
#include <string>

#include "UiTestSupport.h"
#include "platform/ui/StdControls.h"

namespace {

class LayoutTest : public UiTest {
  protected:
    ui::TForm form{"FormLayout"};
    ui::TGroupBox box{&form, "GroupBox1"};
    ui::TButton button{&box, "Button1", "OK"};
};

TEST_F(LayoutTest, PlaceMovesEveryRowDownByTheOffsetAndKeepsItsSize) {
    // The row {16, 24, 65, 25} with offset 88 becomes left 16, top 112, right 81, bottom 137.
    ui::Place({{box, 8, 0, 200, 80}, {button, 16, 24, 65, 25}}, 88);
    EXPECT_EQ(box.BoundsRect(), (ui::TRect{8, 88, 208, 168}));
    EXPECT_EQ(button.BoundsRect(), (ui::TRect{16, 112, 81, 137}));
}

// A form whose handlers record which one ran and with what.
struct Recorder {
    std::string calls;
    void First() { calls += "first;"; }
    void Second() { calls += "second;"; }
    void Row(int channel) { calls += "row" + std::to_string(channel) + ";"; }
};

TEST_F(LayoutTest, WireLetsEachEventCallItsOwnHandlerWithTheBoundArgument) {
    Recorder recorder;
    ui::TButton other(&box, "Button2", "Cancel");
    ui::Wire(recorder, {{button.OnClick, &Recorder::First}, {other.OnClick, &Recorder::Second}});
    other.Click();
    button.Click();
    EXPECT_EQ(recorder.calls, "second;first;");

    std::function<void()> rowEvents[2];
    // Each call binds its own channel, so rowEvents[1] calls Row(2).
    for (int channel = 1; channel <= 2; ++channel)
        ui::Wire(recorder, {{rowEvents[channel - 1], &Recorder::Row}}, channel);
    rowEvents[1]();
    rowEvents[0]();
    EXPECT_EQ(recorder.calls, "second;first;row2;row1;");
}

}  // namespace
