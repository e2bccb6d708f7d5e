// The control panel window: the commands its buttons and choices set, when the send timer is
// armed, the reference field, the unit groups and the size limit.

#include <functional>

#include "ChannelSetupFixture.h"

namespace {

using UnitRow = pultrix::TFormPanel::UnitRow;

class ControlPanelTest : public shelltest::ChannelSetupFixture {
  protected:
    pultrix::TFormPanel& Panel() { return program->FormPanel; }
    // The command the sequencer holds to send next.
    int Pending() { return program->FormMain.Sequencer.State().PendingCommand; }
    // Whether the send timer is running.
    bool Armed() { return program->FormMain.Sequencer.TimerSend().Enabled(); }
    // Every group shown and every button usable, as after a connect and "Com" chosen.
    void Connect(int unit) {
        // Choice 2 on both source groups enables the unit's buttons and field.
        Panel().Unit(unit).RGRefsource.UserSelect(2);
        Panel().Unit(unit).RGStStpsource.UserSelect(2);
        comm::PanelMap map;
        map.PanelType = "INV";
        // "INV" shows the reference and run groups, and "SLQ" shows Start and Stop. Showing both
        // makes every group visible, as MapShowsTheUnitsGroups sets out.
        Panel().ShowGroups(unit, map);
        map.PanelType = "SLQ";
        Panel().ShowGroups(unit, map);
    }
};

TEST_F(ControlPanelTest, ButtonsAndChoicesSetTheirUnitsCommand) {
    struct Action {
        const char* name;
        std::function<void(UnitRow&)> act;
        int codes[4];
    };
    // Unit 1 uses bare codes, while units 2 to 4 use a hundred per unit plus the same offset.
    // Reverse on unit 3 gives 308. Reference source choice 1 gives 10 on unit 1 but 200 on unit 2,
    // since its offset there is 0.
    const Action actions[] = {
        {"FORWARD", [](UnitRow& r) { r.BT_Fwd.UserClick(); }, {7, 207, 307, 407}},
        {"START", [](UnitRow& r) { r.BTStart.UserClick(); }, {7, 207, 307, 407}},
        {"REVERSE", [](UnitRow& r) { r.BT_Rev.UserClick(); }, {8, 208, 308, 408}},
        {"RESET", [](UnitRow& r) { r.BT_Stp.UserClick(); }, {9, 209, 309, 409}},
        {"STOP", [](UnitRow& r) { r.BTStop.UserClick(); }, {9, 209, 309, 409}},
        {"-->", [](UnitRow& r) { r.BT_Send.UserClick(); }, {12, 212, 312, 412}},
        {"Reference source", [](UnitRow& r) { r.RGRefsource.UserSelect(1); }, {10, 200, 300, 400}},
        {"Start / Stop source",
         [](UnitRow& r) { r.RGStStpsource.UserSelect(0); },
         {11, 211, 311, 411}},
        {"Enter", [](UnitRow& r) { r.EditRef.UserKeyDown(ui::keys::Return); }, {12, 212, 312, 412}},
    };
    Start();
    for (int unit = 1; unit <= 4; ++unit)
        Connect(unit);
    for (const Action& a : actions)
        for (int unit = 1; unit <= 4; ++unit) {
            SCOPED_TRACE(testing::Message() << a.name << " of unit " << unit);
            // Connect is called again before each action, because the source choices of an earlier
            // action disable the buttons of that unit.
            Connect(unit);
            // Command 0 with the timer off clears what the previous action left, so each expected
            // code comes from this action alone.
            program->FormMain.Sequencer.StartJob({.command = 0, .armTimer = false});
            a.act(Panel().Unit(unit));
            EXPECT_EQ(Pending(), a.codes[unit - 1]);
        }
}

TEST_F(ControlPanelTest, TimerIsArmedOnlyWhileTheRecorderCouldStart) {
    auto& p = Start();
    Connect(1);
    // No channel active: the command waits, nothing is sent.
    Panel().Unit(1).BT_Fwd.UserClick();
    EXPECT_EQ(Pending(), 7);
    EXPECT_FALSE(Armed());

    Row(1).Activate.UserClick();
    // Activation may arm the timer itself, so the timer is stopped. The later Armed() then
    // reflects only the Reverse click.
    p.FormMain.Sequencer.StopSendTimer();
    Connect(1);
    Panel().Unit(1).BT_Rev.UserClick();
    EXPECT_EQ(Pending(), 8);
    EXPECT_TRUE(Armed());

    // A recording runs ("Start" used): its ticks carry the command, the panel arms nothing.
    p.FormMain.Sequencer.StopSendTimer();
    // With Start disabled, a recording counts as running.
    p.FormOsc.BTStartRec.SetEnabled(false);
    Panel().Unit(1).BT_Stp.UserClick();
    EXPECT_EQ(Pending(), 9);
    EXPECT_FALSE(Armed());
}

TEST_F(ControlPanelTest, SourceChoicesEnableTheirControlsOnlyForCom) {
    Start();
    UnitRow& row = Panel().Unit(3);
    // Choice 2 is the "Com" choice. Choice 1 disables the field and Send, and choice 0 disables
    // the run buttons.
    row.RGRefsource.UserSelect(2);
    EXPECT_TRUE(row.EditRef.Enabled());
    EXPECT_TRUE(row.BT_Send.Enabled());
    row.RGRefsource.UserSelect(1);
    EXPECT_FALSE(row.EditRef.Enabled());
    EXPECT_FALSE(row.BT_Send.Enabled());
    EXPECT_EQ(Pending(), 300);  // the change is still sent

    row.RGStStpsource.UserSelect(2);
    for (ui::TButton* b : {&row.BT_Fwd, &row.BT_Stp, &row.BT_Rev, &row.BTStart, &row.BTStop})
        EXPECT_TRUE(b->Enabled()) << b->Name();
    row.RGStStpsource.UserSelect(0);
    for (ui::TButton* b : {&row.BT_Fwd, &row.BT_Stp, &row.BT_Rev, &row.BTStart, &row.BTStop})
        EXPECT_FALSE(b->Enabled()) << b->Name();
}

TEST_F(ControlPanelTest, ReferenceFieldKeepsDigitsAndIsCutTo100) {
    auto& p = Start();
    Row(1).Activate.UserClick();
    UnitRow& row = Panel().Unit(2);
    row.RGRefsource.UserSelect(2);

    // The text is typed step by step. The letter is dropped, so "1a5" ends as "15".
    row.EditRef.UserSetText("");
    row.EditRef.UserSetText("1");
    row.EditRef.UserSetText("1a");
    row.EditRef.UserSetText("1a5");
    EXPECT_EQ(row.EditRef.Text(), "15");

    row.EditRef.UserSetText("250");
    // Channel 1 is active, so the recorder could start. The timer is stopped so that only Enter
    // can arm it.
    p.FormMain.Sequencer.StopSendTimer();
    row.EditRef.UserKeyDown(ui::keys::Return);
    EXPECT_EQ(row.EditRef.Text(), "100");
    // Send of unit 2: 200 plus 12.
    EXPECT_EQ(Pending(), 212);
    EXPECT_TRUE(Armed());
    EXPECT_TRUE(row.EditRef.Enabled());

    // Leaving the field cuts it as well; each unit's field on its own.
    Panel().Unit(3).EditRef.SetText("300");
    row.EditRef.SetFocus();
    row.EditRef.UserSetText("101");
    // Moving the focus away cuts "101" down to 100.
    row.BT_Send.SetFocus();
    EXPECT_EQ(row.EditRef.Text(), "100");
    EXPECT_EQ(Panel().Unit(3).EditRef.Text(), "300");

    // An empty field: the conversion error, and no command.
    p.FormMain.Sequencer.StartJob({.command = 0, .armTimer = false});
    row.EditRef.UserSetText("");
    row.EditRef.UserKeyDown(ui::keys::Return);
    EXPECT_EQ(Pending(), 0);
    // The conversion error is collected in reported, not thrown.
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("is not a valid integer value"), std::string::npos);
}

TEST_F(ControlPanelTest, MapShowsTheUnitsGroups) {
    struct Case {
        const char* type;
        const char* referenceSource;
        const char* runSource;
        bool inverter, startStop, refGroup, runGroup;
    };
    const Case cases[] = {
        {"INV", "40010", "40020", true, false, true, true},
        {"SLQ", " ", "40020", false, true, false, true},
        {"XYZ", " ", " ", false, false, false, false},
        {"-", "0", "0", false, false, true, true},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Each case resets channel 4 first, so groups shown by an earlier case do not carry over.
        program->Host.ResetChannel('4');
        comm::PanelMap map;
        map.PanelType = c.type;
        map.ReferenceSourceAddress = c.referenceSource;
        map.RunSourceAddress = c.runSource;
        program->Host.ShowPanelGroups(4, map);
        UnitRow& row = Panel().Unit(4);
        EXPECT_EQ(row.GBRef.Visible(), c.inverter);
        EXPECT_EQ(row.GBRun.Visible(), c.inverter);
        EXPECT_EQ(row.BTStart.Visible(), c.startStop);
        EXPECT_EQ(row.BTStop.Visible(), c.startStop);
        EXPECT_EQ(row.RGRefsource.Visible(), c.refGroup);
        EXPECT_EQ(row.RGStStpsource.Visible(), c.runGroup);
        // The map only shows groups. The buttons stay disabled until a source choice of "Com".
        EXPECT_FALSE(row.BT_Fwd.Enabled());
        EXPECT_FALSE(row.BTStart.Enabled());
    }
}

TEST_F(ControlPanelTest, WindowIsNeverLargerThan676By805InTheNormalState) {
    Start();
    auto& panel = Panel();
    panel.SetWindowState(ui::TWindowState::Normal);
    // A width of 900 is cut to 676, and a height of 700 is kept.
    panel.UserSetBounds(10, 20, 900, 700);
    EXPECT_EQ(panel.Width(), 676);
    EXPECT_EQ(panel.Height(), 700);
    // A height of 1000 is cut to 805, and a width of 600 is kept.
    panel.UserSetBounds(10, 20, 600, 1000);
    EXPECT_EQ(panel.Width(), 600);
    EXPECT_EQ(panel.Height(), 805);
    // A move within the limits keeps the new position.
    panel.UserSetBounds(30, 40, 600, 805);  // a move
    EXPECT_EQ(panel.Left(), 30);

    // The limit holds only in the normal state; a minimized window takes 1000 by 1000.
    panel.SetWindowState(ui::TWindowState::Minimized);
    panel.SetBounds(30, 40, 1000, 1000);
    EXPECT_EQ(panel.Width(), 1000);
}

}  // namespace
