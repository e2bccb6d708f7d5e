/*
 * Tests for form behaviour on a fixture that adds an MDI frame, covering the modal loop, dialog
 * keys, the close rules, bounds at the limits of int, client-area sizes, window states, MDI
 * activation and arrangement, centring, destruction order and preview keys. Work posted with
 * loop.Post runs while ShowModal pumps, so a test can act on a dialog that is showing modally.
 */
#include <limits>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StdControls.h"

namespace {

class FormTest : public UiTest {
  protected:
    // Child forms in these tests attach to this frame as their MDI parent.
    ui::TForm main{"FormMain", ui::TFormStyle::MdiForm};
};

TEST_F(FormTest, ShowModalPumpsUntilAButtonSetsTheResult) {
    ui::TForm dialog("FormPas");
    ui::TButton ok(&dialog, "OKButton", "OK");
    ok.SetModalResult(ui::mrOk);
    int shown = 0;
    dialog.OnShow = [&] { ++shown; };
    // The posted callback runs inside ShowModal's pump, while the dialog is visible and modal.
    // Clicking a button that carries a modal result ends the pump.
    loop.Post([&] {
        EXPECT_TRUE(dialog.Visible());
        EXPECT_TRUE(dialog.Modal());
        ok.UserClick();
    });
    EXPECT_EQ(dialog.ShowModal(), ui::mrOk);
    // The dialog is hidden again after ShowModal returns, and OnShow ran once.
    EXPECT_FALSE(dialog.Visible());
    EXPECT_EQ(shown, 1);
    // Closed without a result: Cancel.
    loop.Post([&] { dialog.UserClose(); });
    // Closing a dialog without a modal result makes ShowModal return mrCancel.
    EXPECT_EQ(dialog.ShowModal(), ui::mrCancel);
}

// Enter and Escape that no control took: the dialog's buttons.
TEST_F(FormTest, DialogKeysPressTheCancelTheFocusedOrTheDefaultButton) {
    struct Case {
        std::string what;
        int key;
        std::string focus;  // "" for none
        bool cancelEnabled;
        std::vector<std::string> expected;  // the buttons pressed
    };
    const std::vector<Case> cases = {
        {"Escape: the cancel button", ui::keys::Escape, "Edit", true, {"Cancel"}},
        {"Enter in a field: the default button", ui::keys::Return, "Edit", true, {"OK"}},
        {"Enter on a button: that button", ui::keys::Return, "Apply", true, {"Apply"}},
        {"Enter without focus: the default button", ui::keys::Return, "", true, {"OK"}},
        {"Escape with the cancel button disabled", ui::keys::Escape, "Edit", false, {}},
        {"another key", ui::keys::Tab, "Edit", true, {}},
    };
    // Each case builds a fresh dialog. Putting OK and Cancel on a panel checks that the default
    // and cancel buttons are found below the top level.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::TForm dialog("FormPas");
        ui::TPanel panel(&dialog, "Panel1");
        ui::TEdit edit(&dialog, "Edit");
        ui::TButton ok(&panel, "OK", "OK");
        ui::TButton cancel(&panel, "Cancel", "Cancel");
        ui::TButton apply(&dialog, "Apply", "Apply");
        ok.SetDefault(true);
        cancel.SetCancel(true);
        cancel.SetEnabled(c.cancelEnabled);
        std::vector<std::string> pressed;
        for (ui::TButton* b : {&ok, &cancel, &apply})
            b->OnClick = [&pressed, b] { pressed.push_back(b->Name()); };
        dialog.Show();
        if (c.focus == "Edit")
            edit.SetFocus();
        else if (c.focus == "Apply")
            apply.SetFocus();
        // UserDialogKey returns true exactly when some button was pressed.
        EXPECT_EQ(dialog.UserDialogKey(c.key), !c.expected.empty());
        EXPECT_EQ(pressed, c.expected);
    }
}

TEST_F(FormTest, CloseFollowsTheOldDefaultsAndHandlers) {
    ui::TForm child("FormSet", ui::TFormStyle::MdiChild, &main);
    child.Show();
    // Closing an MDI child succeeds but only minimises it; it stays visible.
    EXPECT_TRUE(child.Close());
    EXPECT_EQ(child.WindowState(), ui::TWindowState::Minimized);
    EXPECT_TRUE(child.Visible());

    ui::TForm dialog("AboutBox");
    dialog.Show();
    bool allow = false;
    // OnCloseQuery can veto Close, which then returns false and leaves the dialog shown.
    dialog.OnCloseQuery = [&](bool& can) { can = allow; };
    EXPECT_FALSE(dialog.Close());
    EXPECT_TRUE(dialog.Visible());
    allow = true;
    EXPECT_TRUE(dialog.Close());
    EXPECT_FALSE(dialog.Visible());

    main.SetMainForm(true);
    main.Show();
    // The main form's close action arrives as Hide, and closing the main form still asks the loop
    // to quit.
    main.OnClose = [](ui::TCloseAction& a) { EXPECT_EQ(a, ui::TCloseAction::Hide); };
    main.Close();
    EXPECT_TRUE(loop.QuitRequested());
}

TEST_F(FormTest, BoundsAtTheEndOfTheCoordinatesKeepTheSize) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // Each case gives left, top, width and height and the expected rectangle. At the int maximum
    // the rectangle is moved back so that its size holds. The third case keeps right at kMax by
    // moving left to 0, and the negative height becomes 0 (bottom equals top).
    const struct {
        int left, top, width, height;
        ui::TRect bounds;
    } cases[] = {
        {kMax, kMax, 300, 200, {kMax - 300, kMax - 200, kMax, kMax}},
        {kMin, kMin, 300, 200, {kMin, kMin, kMin + 300, kMin + 200}},
        {5, 6, kMax, -4, {0, 6, kMax, 6}},
    };
    for (const auto& c : cases) {
        main.SetBounds(c.left, c.top, c.width, c.height);
        EXPECT_EQ(main.BoundsRect(), c.bounds) << c.left << "," << c.top;
    }
}

TEST_F(FormTest, ClientAreaAccountsForFrameCaptionAndMenu) {
    main.SetBounds(0, 0, 1004, 728);
    const int plain = main.ClientHeight();
    ui::TMainMenu menu("MainMenu1");
    main.SetMenu(&menu);
    // The menu takes its height from the client area, and the frame takes FrameWidth from each
    // side of the width.
    EXPECT_EQ(main.ClientHeight(), plain - main.MenuHeight());
    EXPECT_EQ(main.ClientWidth(), 1004 - 2 * main.FrameWidth());
    main.SetClientWidth(298);
    EXPECT_EQ(main.ClientWidth(), 298);
}

TEST_F(FormTest, WindowStatesKeepTheNormalPlace) {
    ui::TForm child("FormPar", ui::TFormStyle::MdiChild, &main);
    main.SetBounds(0, 0, 800, 600);
    child.SetBounds(1, 164, 300, 200);
    child.Show();
    std::vector<ui::TWindowState> seenInResize;
    child.OnResize = [&] { seenInResize.push_back(child.WindowState()); };
    child.SetWindowState(ui::TWindowState::Maximized);
    EXPECT_GE(child.ClientWidth(), main.ClientWidth());
    child.SetWindowState(ui::TWindowState::Normal);
    // Restoring brings back the normal place: 1,164 with size 300 × 200 gives right 301 and bottom
    // 364.
    EXPECT_EQ(child.BoundsRect(), (gfx::TRect{1, 164, 301, 364}));
    // The resize handler sees the state, so it can skip the layout while maximised.
    EXPECT_EQ(seenInResize, (std::vector<ui::TWindowState>{ui::TWindowState::Maximized,
                                                           ui::TWindowState::Normal}));
}

TEST_F(FormTest, BringToFrontActivatesAnMdiChild) {
    ui::TForm a("FormOsc", ui::TFormStyle::MdiChild, &main);
    ui::TForm b("FormSet", ui::TFormStyle::MdiChild, &main);
    a.Show();
    b.Show();
    EXPECT_EQ(main.ActiveMdiChild(), &b);
    int activated = 0;
    a.OnActivate = [&] { ++activated; };
    // BringToFront makes the child active, moves it to the end of MdiChildren and runs OnActivate
    // once.
    a.BringToFront();
    EXPECT_EQ(main.ActiveMdiChild(), &a);
    EXPECT_EQ(main.MdiChildren().back(), &a);
    EXPECT_EQ(activated, 1);
}

TEST_F(FormTest, ARestoredWindowIsLaidOutForItsNormalState) {
    ui::TForm child("FormPar", ui::TFormStyle::MdiChild, &main);
    child.SetBounds(10, 10, 778, 495);
    child.SetWindowState(ui::TWindowState::Minimized);
    std::vector<ui::TWindowState> laidOut;
    child.OnResize = [&] { laidOut.push_back(child.WindowState()); };
    // Restoring from minimised runs one resize in the Normal state even though the bounds do not
    // change.
    child.SetWindowState(ui::TWindowState::Normal);  // the bounds stay as they were
    EXPECT_EQ(laidOut, std::vector<ui::TWindowState>{ui::TWindowState::Normal});
}

TEST_F(FormTest, TheChildLosingTheActivationIsTold) {
    ui::TForm a("FormPar", ui::TFormStyle::MdiChild, &main);
    ui::TForm b("FormSet", ui::TFormStyle::MdiChild, &main);
    std::vector<std::string> events;
    for (ui::TForm* f : {&a, &b}) {
        f->OnActivate = [&events, f] { events.push_back("+" + f->Name()); };
        f->OnDeactivate = [&events, f] { events.push_back("-" + f->Name()); };
    }
    a.Show();
    b.Show();
    a.UserActivate();  // the user clicks the first child
    EXPECT_EQ(main.ActiveMdiChild(), &a);
    b.Hide();  // not active: nothing to tell
    a.Hide();
    // a.Show gives +FormPar. b.Show deactivates a and activates b. UserActivate switches back to
    // a, b.Hide adds nothing, and a.Hide gives -FormPar.
    EXPECT_EQ(events, (std::vector<std::string>{"+FormPar", "-FormPar", "+FormSet", "-FormSet",
                                                "+FormPar", "-FormPar"}));
    EXPECT_EQ(main.ActiveMdiChild(), nullptr);
}

TEST_F(FormTest, CascadeAndTileArrangeTheShownChildren) {
    // By the client-width rule, 808 − 2 × FrameWidth = 800, so FrameWidth is 4.
    main.SetBounds(0, 0, 808, 631);  // client 800 x 600 with the menu-less sizeable frame
    ASSERT_EQ(main.ClientWidth(), 800);
    ui::TForm a("A", ui::TFormStyle::MdiChild, &main);
    ui::TForm b("B", ui::TFormStyle::MdiChild, &main);
    ui::TForm c("C", ui::TFormStyle::MdiChild, &main);
    ui::TForm hidden("Hidden", ui::TFormStyle::MdiChild, &main);
    for (ui::TForm* f : {&a, &b, &c})
        f->Show();
    hidden.SetBounds(5, 5, 50, 50);

    // Three shown windows give two columns in two rows of 300 each. The odd last window spans the
    // full 800 width, and the hidden child is not moved.
    main.Tile();
    // Three windows: two columns; the top row holds two, the bottom row one over the full width.
    EXPECT_EQ(a.BoundsRect(), (gfx::TRect{0, 0, 400, 300}));
    EXPECT_EQ(b.BoundsRect(), (gfx::TRect{400, 0, 800, 300}));
    EXPECT_EQ(c.BoundsRect(), (gfx::TRect{0, 300, 800, 600}));
    EXPECT_EQ(hidden.BoundsRect(), (gfx::TRect{5, 5, 55, 55}));

    b.SetWindowState(ui::TWindowState::Minimized);
    // The minimised child stays minimised and takes no cascade step, so c is the second window
    // placed, at an offset of 24. The last window placed becomes active.
    main.Cascade();
    EXPECT_EQ(a.Left(), 0);
    EXPECT_EQ(c.Left(), 24);
    EXPECT_EQ(c.Top(), 24);
    EXPECT_EQ(b.WindowState(), ui::TWindowState::Minimized);
    EXPECT_EQ(main.ActiveMdiChild(), &c);
}

TEST_F(FormTest, ScreenCentredDialogIsPlacedWhenShown) {
    ui::TForm about("AboutBox");
    about.SetPosition(ui::TPosition::ScreenCenter);
    about.SetBounds(0, 0, 304, 289);
    about.Show();
    // The window is centred when shown, with integer halving of the spare screen space.
    EXPECT_EQ(about.Left(), (ui::Screen().Width - 304) / 2);
    EXPECT_EQ(about.Top(), (ui::Screen().Height - 289) / 2);
}

TEST_F(FormTest, ControlsAndFormsMayBeDestroyedInEitherOrder) {
    auto group = std::make_unique<ui::TGroupBox>(&form, "GroupBox1");
    auto label = std::make_unique<ui::TLabel>(group.get(), "Label1");
    // Destroying a parent detaches its children and removes it from the form's controls.
    // Destroying an MDI child removes it from the frame's list.
    group.reset();
    EXPECT_EQ(label->Parent(), nullptr);
    EXPECT_EQ(form.Controls().size(), 0u);
    auto child = std::make_unique<ui::TForm>("Child", ui::TFormStyle::MdiChild, &main);
    child.reset();
    EXPECT_TRUE(main.MdiChildren().empty());
}

}  // namespace

namespace {

TEST_F(FormTest, PreviewKeyGoesToTheWindowThenItsMdiParent) {
    ui::TForm frame("Frame", ui::TFormStyle::MdiForm);
    ui::TForm child("Child", ui::TFormStyle::MdiChild, &frame);
    std::vector<std::string> seen;
    child.OnPreviewKey = [&](int& key, bool) { seen.push_back("child " + std::to_string(key)); };
    // The child's handler runs first, then the frame's. The frame sets the key to 0 for 0x70
    // (112), which makes UserPreviewKey return true. For 0x71 the key stays unchanged and the call
    // returns false.
    frame.OnPreviewKey = [&](int& key, bool shift) {
        seen.push_back("frame " + std::to_string(key) + (shift ? "+shift" : ""));
        if (key == 0x70)
            key = 0;
    };
    EXPECT_TRUE(child.UserPreviewKey(0x70, true));
    EXPECT_FALSE(child.UserPreviewKey(0x71, false));
    EXPECT_EQ(seen,
              (std::vector<std::string>{"child 112", "frame 112+shift", "child 113", "frame 113"}));
}

}  // namespace
