/*
 * Tests for edit-style and value controls on the fixture's form. Each test drives a control
 * through its programmatic setters and its User* entry points, then checks the resulting text,
 * value or flags and the handlers that ran. The User* calls are the ones that read-only and length
 * limits act on. The last test checks how colour and font pass from a parent to its children.
 */
#include "UiTestSupport.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/ValueControls.h"

namespace {

using EditTest = UiTest;

// The handler strips non-digits and calls SetText, so it runs again on its own result. Setting the
// text it already has raises no further change.
TEST_F(EditTest, EditChangeHandlerRunsOnProgrammaticTextToo) {
    // The handler may rewrite the text (an input filter); its own change re-enters once.
    ui::TEdit edit(&form, "EditTimer", "45");
    std::vector<std::string> seen;
    edit.OnChange = [&] {
        seen.push_back(edit.Text());
        std::string digits;
        for (char c : edit.Text())
            if (c >= '0' && c <= '9')
                digits += c;
        edit.SetText(digits);
    };
    edit.SetText("1a2");
    edit.UserSetText("7x");
    // SetText("1a2") shows "1a2" and rewrites it to "12", which shows "12" once. UserSetText("7x")
    // goes the same way and ends at "7".
    EXPECT_EQ(seen, (std::vector<std::string>{"1a2", "12", "7x", "7"}));
    EXPECT_EQ(edit.Text(), "7");
}

TEST_F(EditTest, ReadOnlyAndMaxLengthLimitTheUser) {
    ui::TEdit edit(&form, "Edit");
    edit.SetMaxLength(3);
    // With a limit of 3, only the first three characters of a user entry are kept.
    edit.UserSetText("12345");
    EXPECT_EQ(edit.Text(), "123");
    // A read-only edit ignores user entries entirely, so the earlier text survives.
    edit.SetReadOnly(true);
    edit.UserSetText("9");
    EXPECT_EQ(edit.Text(), "123");
}

TEST_F(EditTest, RichEditLinesLimitAndModifiedFlag) {
    ui::TRichEdit edit(&form, "Editor");
    // An empty text still counts as one empty line, and a trailing CRLF opens a last empty line. A
    // bare CR or a bare LF each end a line too.
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {""}},
        {"X1", {"X1"}},
        {"X1\r\nA2\r\n", {"X1", "A2", ""}},
        {"X1\rA2\nB3", {"X1", "A2", "B3"}},
    };
    for (const auto& c : cases) {
        edit.SetText(c.text);
        std::vector<std::string> lines;
        for (int i = 0; i < edit.LineCount(); ++i)
            lines.push_back(edit.Line(i));
        EXPECT_EQ(lines, c.lines) << c.text;
    }
    edit.SetText("X1\r\nA2");
    // The flag keeps the line break on the returned line. An index past the end gives an empty
    // string rather than failing.
    EXPECT_EQ(edit.Line(0, true), "X1\r\n");
    EXPECT_EQ(edit.Line(5), "");
    // Text set by code leaves the modified flag clear; only user edits set it.
    EXPECT_FALSE(edit.Modified());

    // Lowering the limit cuts the existing text: the six characters "X1\r\nA2" become their first
    // four.
    edit.SetTextLimit(4);
    EXPECT_EQ(edit.Text(), "X1\r\n");
    edit.UserSetText("ABCDEF");
    EXPECT_EQ(edit.Text(), "ABCD");
    EXPECT_TRUE(edit.Modified());
    edit.SetModified(false);
    edit.SetReadOnly(true);
    edit.UserSetText("Z");
    EXPECT_EQ(edit.Text(), "ABCD");
    // An entry blocked by read-only does not mark the editor as modified.
    EXPECT_FALSE(edit.Modified());
}

TEST_F(EditTest, KeyDownHandlerSeesTheVirtualKey) {
    ui::TEdit edit(&form, "EditTimer");
    int key = 0;
    // The handler receives the key by reference.
    edit.OnKeyDown = [&](int& k) { key = k; };
    edit.UserKeyDown(ui::keys::Return);
    EXPECT_EQ(key, ui::keys::Return);
}

// First focus gives enter1. Moving to the second field gives exit1 then enter2, and focusing the
// first again gives enter1. Hiding the focused first field runs exit1 and leaves the form with no
// active control.
TEST_F(EditTest, HidingTheFocusedFieldRunsItsExitHandler) {
    ui::TEdit first(&form, "PAR_ED1");
    ui::TEdit second(&form, "Other");
    std::vector<std::string> events;
    first.OnEnter = [&] { events.push_back("enter1"); };
    first.OnExit = [&] { events.push_back("exit1"); };
    second.OnEnter = [&] { events.push_back("enter2"); };
    first.SetFocus();
    second.SetFocus();
    first.SetFocus();
    first.Hide();
    EXPECT_EQ(events, (std::vector<std::string>{"enter1", "exit1", "enter2", "enter1", "exit1"}));
    EXPECT_EQ(form.ActiveControl(), nullptr);
}

TEST_F(EditTest, SpinEditKeepsItsValueInRangeAndReportsChanges) {
    ui::TSpinEdit spin(&form, "AdNumberAttempts");
    int changes = 0;
    spin.OnChange = [&] { ++changes; };
    spin.SetValue(40);  // no range yet (min == max): taken as it is
    EXPECT_EQ(spin.Value(), 40);
    // Lowering the maximum pulls the value from 40 down to 25, which counts as a change.
    spin.SetMaxValue(25);
    EXPECT_EQ(spin.Value(), 25);
    // The value is clamped to the minimum, 0. The three changes come from SetValue, SetMaxValue
    // and this call.
    spin.UserSetValue(-3);
    EXPECT_EQ(spin.Value(), 0);
    EXPECT_EQ(changes, 3);
}

// PercentDone is progress × 100 / max: 50 × 100 / 200 = 25. Progress above the maximum is clamped
// to it.
TEST_F(EditTest, GaugeClampsProgressAndComputesPercent) {
    ui::TGauge gauge(&form, "PAR_CGauge");
    gauge.SetMaxValue(200);
    gauge.SetProgress(50);
    EXPECT_EQ(gauge.PercentDone(), 25);
    gauge.SetProgress(500);
    EXPECT_EQ(gauge.Progress(), 200);
    gauge.SetMaxValue(0);  // empty range
    // A zero maximum reports 0 percent instead of dividing by zero.
    EXPECT_EQ(gauge.PercentDone(), 0);
}

}  // namespace

namespace {

// The label takes the form's white through the group box, while the button keeps clBtnFace. A font
// set on the label itself survives the form's reset, while the button falls back to the default
// face.
TEST_F(EditTest, ColourAndFontFollowTheParentUntilSetOnTheControl) {
    ui::TGroupBox group(&form, "GroupBox1");
    ui::TLabel label(&group, "Label1");
    ui::TButton button(&group, "Button1");
    form.SetColor(gfx::clWhite);
    gfx::TFont courier;
    courier.Name = "Courier New";
    form.SetFont(courier);
    EXPECT_EQ(label.Color(), gfx::clWhite);
    EXPECT_EQ(button.Color(), gfx::clBtnFace);
    EXPECT_EQ(button.Font().Name, "Courier New");
    gfx::TFont bold = label.Font();
    bold.Style = gfx::fsBold;
    label.SetFont(bold);
    form.SetFont(gfx::TFont{});
    EXPECT_EQ(label.Font().Name, "Courier New");
    EXPECT_TRUE(label.Font().Bold());
    EXPECT_EQ(button.Font().Name, "MS Sans Serif");
}

}  // namespace
