/*
 * Tests the choice controls (check boxes, radio groups and buttons, combo boxes, tabs, pages, list
 * boxes and buttons) on the UiTest fixture's `form`. Each test changes a control two ways: by
 * code, through the setters, and as the user, through the User* methods. It then counts handler
 * runs to pin down which path fires events and when a repeat counts as no change. The fixture also
 * supplies `reported`, which collects the messages of exceptions thrown by handlers during user
 * actions.
 */
#include <stdexcept>

#include "UiTestSupport.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/TabControls.h"

namespace {

using ChoiceTest = UiTest;

TEST_F(ChoiceTest, CheckBoxChangedByCodeRunsItsClickHandlerOnlyOnAChange) {
    ui::TCheckBox box(&form, "CheckBox1", "1");
    std::vector<bool> seen;
    box.OnClick = [&] { seen.push_back(box.Checked()); };
    // Trace: true runs the handler (true), the repeated true does nothing, false runs it (false),
    // and UserClick toggles back and runs it (true), giving {true, false, true}.
    box.SetChecked(true);
    box.SetChecked(true);  // same state: nothing
    box.SetChecked(false);
    box.UserClick();
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
}

TEST_F(ChoiceTest, CheckBoxHandlerMayUntickItselfReentrantly) {
    // A reset that clears the tick from inside its own handler runs the handler once more,
    // nested, and the nesting ends because the state no longer changes.
    ui::TCheckBox box(&form, "CheckBox1");
    // depth is only counted up and down around the body; the test asserts on runs and the final
    // state.
    int depth = 0;
    int runs = 0;
    box.OnClick = [&] {
        ++runs;
        ++depth;
        if (box.Checked())
            box.SetChecked(false);
        --depth;
    };
    // UserClick ticks the box and runs the handler (run 1), which unticks it. That nested change
    // runs the handler again (run 2), which sees an unticked box and stops, so runs ends at 2.
    box.UserClick();
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(box.Checked());
}

TEST_F(ChoiceTest, CodeChangeEventsOffSilencesCodeButNotTheUser) {
    // The form's setting reaches controls nested in a group box on it. Values still change; only
    // the handlers stay silent.
    form.SetCodeChangeEvents(false);
    ui::TGroupBox group(&form, "Group");
    ui::TCheckBox box(&group, "Box");
    ui::TEdit edit(&group, "Edit");
    ui::TRadioGroup radios(&group, "Radios");
    radios.SetItems({"a", "b"});
    int events = 0;
    box.OnClick = [&] { ++events; };
    edit.OnChange = [&] { ++events; };
    radios.OnClick = [&] { ++events; };
    box.SetChecked(true);
    edit.SetText("x");
    radios.SetItemIndex(1);
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(box.Checked());
    EXPECT_EQ(edit.Text(), "x");
    box.UserClick();
    edit.UserSetText("y");
    radios.UserSelect(0);
    // Each of the three user actions runs its handler once, whatever the code-change setting.
    EXPECT_EQ(events, 3);
    // A control's own setting wins over its form's.
    box.SetCodeChangeEvents(true);
    box.SetChecked(true);
    EXPECT_EQ(events, 4);
}

TEST_F(ChoiceTest, RadioChoicesRunTheirHandlerOnlyWhenAnItemBecomesChecked) {
    ui::TRadioGroup group(&form, "RadioGroup2");
    group.SetItems({"Automatic", "Manual"});
    std::vector<int> clicks;
    group.OnClick = [&] { clicks.push_back(group.ItemIndex()); };
    // For a radio group, a change by code does run OnClick. The repeat by code, the user
    // reselecting 0 and the move to -1 add nothing, so only 0 and 1 are recorded.
    group.SetItemIndex(0);
    group.SetItemIndex(0);
    group.UserSelect(0);
    group.SetItemIndex(-1);  // nothing selected: no handler
    group.UserSelect(1);
    EXPECT_EQ(clicks, (std::vector<int>{0, 1}));

    // Two radio buttons on the same form act together: clicking tcp unchecks serial.
    ui::TRadioButton serial(&form, "RadioButton1", "RS232/RS485");
    ui::TRadioButton tcp(&form, "RadioButton2", "TCP/IP");
    int serialClicks = 0;
    int tcpClicks = 0;
    serial.OnClick = [&] { ++serialClicks; };
    tcp.OnClick = [&] { ++tcpClicks; };
    serial.SetChecked(true);
    serial.UserClick();  // already checked
    tcp.UserClick();
    EXPECT_FALSE(serial.Checked());
    EXPECT_TRUE(tcp.Checked());
    tcp.SetChecked(false);  // unchecking runs nothing
    // serial's one run comes from SetChecked(true). Its user click while already checked and tcp's
    // uncheck run nothing.
    EXPECT_EQ(serialClicks, 1);
    EXPECT_EQ(tcpClicks, 1);
}

TEST_F(ChoiceTest, ComboBoxChangeHandlerRunsOnlyOnUserChanges) {
    ui::TComboBox combo(&form, "SET_CB_PO1");
    combo.SetItems({"Com1", "Com2", "Com3"});
    int changes = 0;
    combo.OnChange = [&] { ++changes; };
    // A combo box never runs OnChange for changes by code. SetText with an entry's text also
    // selects that entry, as index 2 shows.
    combo.SetItemIndex(1);
    combo.SetText("Com3");
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(combo.ItemIndex(), 2);
    combo.UserSelect(0);
    EXPECT_EQ(combo.Text(), "Com1");
    combo.UserSelect(0);  // the shown entry again: no change
    // Text that names no entry leaves ItemIndex at -1. Changes: UserSelect(0) is 1, the repeat
    // adds none, and the typed text is 2.
    combo.UserSetText("COM 7");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(combo.ItemIndex(), -1);
    // Emptying the list empties the shown text too.
    combo.Clear();
    EXPECT_EQ(combo.Text(), "");
    EXPECT_EQ(changes, 2);
}

// Keys that only move the choice: the arrows and a typed text move it (to the entry the text
// names, or to none) and leave the choice to the window; a click on the entry they moved to
// chooses it.
TEST_F(ChoiceTest, AComboBoxWhoseKeysOnlyMoveItsChoiceLeavesTheChoiceToItsWindow) {
    ui::TComboBox combo(&form, "PAR_CB1");
    combo.SetItems({"Remote", "Keyboard", "Com"});
    combo.SetKeysChoose(false);
    int changes = 0;
    combo.OnChange = [&] { ++changes; };
    combo.SetText("Remote");
    // From Remote (index 0), stepping 2 lands on Com.
    combo.UserStep(2);
    EXPECT_EQ(combo.Text(), "Com");
    // "K" is only a prefix of Keyboard, so it selects no entry.
    combo.UserSetText("K");
    EXPECT_EQ(combo.ItemIndex(), -1);
    combo.UserSetText("Keyboard");
    EXPECT_EQ(combo.ItemIndex(), 1);
    EXPECT_EQ(changes, 0);
    // The key moves ran nothing, so this first click on the already shown Keyboard still counts as
    // a change; the second does not.
    combo.UserSelect(1);
    EXPECT_EQ(changes, 1);
    combo.UserSelect(1);  // the entry shown: no change
    EXPECT_EQ(changes, 1);
}

TEST_F(ChoiceTest, ComboBoxDropDownLetsTheHandlerRebuildTheList) {
    ui::TComboBox combo(&form, "Ports", ui::TComboStyle::DropDownList);
    // The handler may replace the items during UserDropDown, and the new list is what the control
    // keeps.
    combo.OnDropDown = [&] { combo.SetItems({"Com4", "Com9"}); };
    combo.UserDropDown();
    EXPECT_EQ(combo.Items(), (ui::TStrings{"Com4", "Com9"}));
    combo.SetText("Com5");  // choose-only: no such entry shows nothing
    EXPECT_EQ(combo.Text(), "");
    EXPECT_EQ(combo.ItemIndex(), -1);
}

TEST_F(ChoiceTest, ExceptionInAUserHandlerIsReportedAndTheProgramGoesOn) {
    ui::TButton button(&form, "Button1", "Go");
    ui::TCheckBox box(&form, "Box");
    button.OnClick = [] { throw std::invalid_argument("'1,5' is not a valid integer value"); };
    int later = 0;
    box.OnClick = [&] { ++later; };
    // The thrown message goes into reported instead of leaving UserClick, so the box's handler
    // after it still runs.
    button.UserClick();
    box.UserClick();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], "'1,5' is not a valid integer value");
    EXPECT_EQ(later, 1);
    // A change by code passes the exception to the calling code, as the old library did.
    box.OnClick = [] { throw std::runtime_error("boom"); };
    EXPECT_THROW(box.SetChecked(false), std::runtime_error);
}

TEST_F(ChoiceTest, DisabledOrHiddenControlsIgnoreTheUser) {
    ui::TButton button(&form, "Button1");
    ui::TCheckBox box(&form, "Box");
    int clicks = 0;
    button.OnClick = [&] { ++clicks; };
    box.OnClick = [&] { ++clicks; };
    button.SetEnabled(false);
    box.SetVisible(false);
    form.Show();
    // The disabled button and the hidden box both ignore user actions; the box also stays
    // unticked.
    button.UserClick();
    box.UserClick();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(box.Checked());
    button.Click();  // by code it runs regardless
    EXPECT_EQ(clicks, 1);
}

}  // namespace

namespace {

TEST_F(ChoiceTest, TabsAndPagesReportOnlyTheUsersChoice) {
    ui::TTabControl tabs(&form, "TabControl1");
    tabs.SetTabs({"Parameters", "Oscilloscope", "Logger"});
    ui::TPageControl pages(&form, "PageControl1");
    ui::TTabSheet first(&pages, "Sheet1", "First");
    ui::TTabSheet second(&pages, "Sheet2", "Second");
    int changes = 0;
    tabs.OnChange = [&] { ++changes; };
    pages.OnChange = [&] { ++changes; };
    tabs.SetTabIndex(2);
    pages.SetActivePageIndex(1);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(pages.ActivePage(), &second);
    tabs.UserSelectTab(0);
    pages.UserSelectPage(0);
    // Index 7 is past the three tabs, so it is ignored: no handler runs and TabIndex stays 0.
    tabs.UserSelectTab(7);  // no such tab
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(tabs.TabIndex(), 0);
}

TEST_F(ChoiceTest, ListBoxReportsTheUsersClickAndKeepsItsEntries) {
    ui::TListBox log(&form, "CommLog");
    int clicks = 0;
    log.OnClick = [&] { ++clicks; };
    for (int i = 0; i < 3; ++i)
        log.AddItem("line " + std::to_string(i));
    log.SetItemIndex(1);
    log.UserSelect(2);
    // Index 5 is past the three entries and is ignored. SetItemIndex by code ran nothing, so
    // clicks is 1.
    log.UserSelect(5);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log.ItemIndex(), 2);
    // Clearing also drops the selection back to -1.
    log.Clear();
    EXPECT_EQ(log.Count(), 0);
    EXPECT_EQ(log.ItemIndex(), -1);
}

TEST_F(ChoiceTest, ListBoxTabStopsAreDialogUnitsOfItsFont) {
    ui::TListBox list(&form, "ParaList");
    list.SetTabStops({30, 170, 259});
    const struct {
        int pointSize;
        std::vector<int> pixels;
    } cases[] = {
        {8, {45, 255, 388}},   // 6 pixels to four units
        {10, {52, 297, 453}},  // 7 pixels to four units, rounded down
    };
    // Pixels are units times the font's pixels per four units, divided by 4 and rounded down. At 8
    // pt that is 30*6/4 = 45 and 259*6/4 = 388.5, giving 388. At 10 pt it is 30*7/4 = 52.5, giving
    // 52.
    for (const auto& c : cases) {
        ui::TFont font = list.Font();
        font.Size = c.pointSize;
        list.SetFont(font);
        EXPECT_EQ(list.TabStopPixels(), c.pixels) << c.pointSize;
    }
    // An empty list of stops yields no pixel stops.
    list.SetTabStops({});
    EXPECT_TRUE(list.TabStopPixels().empty());
}

TEST_F(ChoiceTest, ListBoxDoubleClickRunsAfterTheMouseDownForTheLeftButtonOnly) {
    ui::TListBox list(&form, "ParaList");
    std::vector<std::string> log;
    list.OnMouseDown = [&](ui::TMouseButton, int x, int y) {
        log.push_back("down:" + std::to_string(x) + "," + std::to_string(y));
    };
    list.OnDblClick = [&] { log.push_back("double"); };
    list.UserDblClick(ui::TMouseButton::Left, 4, 9);
    list.UserDblClick(ui::TMouseButton::Right, 1, 2);
    // A left double click logs the mouse down with its coordinates and then "double". A right one
    // logs only its mouse down.
    EXPECT_EQ(log, (std::vector<std::string>{"down:4,9", "double", "down:1,2"}));
}

}  // namespace
