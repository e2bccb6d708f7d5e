// The setup dialog by keyboard: an Alt+letter or Alt+digit names none of its controls (they have
// no mnemonics), so it types nothing into the unit id: a digit typed there would change the unit
// the flashing talks to. Plain keys still type, over the unit id's text, which is selected when
// the keyboard comes to it. Enter is OK and Escape Cancel. The menu's keys open it again and
// again, and when it closes the keyboard is back on the main window, not on its menu bar.
#include <string>

#include "FlashQtFixture.h"
#include "tests/platform/qt/WindowDriver.h"

namespace {

using flashtest::FlashQtFixture;

class FlashSetupKeysTest : public FlashQtFixture {};

TEST_F(FlashSetupKeysTest, AnAltKeyThatNamesNoControlTypesNothingIntoTheUnitId) {
    auto& f = ShowBothWindows();
    flash::TForm2& setup = *f.Form2;
    const qttest::WindowDriver user(binding);
    user.TakeKeyboard(setup);
    user.Focus(setup.UnitId);
    ASSERT_TRUE(user.HasFocus(setup.UnitId));
    ASSERT_EQ(user.FieldText(setup.UnitId), "1");
    struct Press {
        int key;
        bool shift;
    };
    for (const Press press : {Press{Qt::Key_L, false}, Press{Qt::Key_L, true},
                              Press{Qt::Key_2, false}, Press{Qt::Key_Space, false}}) {
        SCOPED_TRACE(press.key);
        user.AltKeyToFocus(press.key, press.shift);
        EXPECT_EQ(user.FieldText(setup.UnitId), "1");
        EXPECT_EQ(setup.UnitId.Text(), "1");
        EXPECT_TRUE(user.HasFocus(setup.UnitId));
    }
    user.KeyToFocus(Qt::Key_End);
    user.KeyToFocus(Qt::Key_7);
    EXPECT_EQ(setup.UnitId.Text(), "17");
    EXPECT_TRUE(reported.empty());
}

// Enter in the unit id stores what the dialog shows and closes it, as "OK" does; Escape closes it
// and stores nothing, as "Cancel" does.
TEST_F(FlashSetupKeysTest, EnterIsOkAndEscapeIsCancel) {
    auto& f = ShowBothWindows();
    flash::TForm2& setup = *f.Form2;
    const qttest::WindowDriver user(binding);
    for (const int key : {Qt::Key_Escape, Qt::Key_Return}) {
        SCOPED_TRACE(key == Qt::Key_Escape ? "Escape" : "Enter");
        setup.Show();
        qtp::ProcessPendingEvents();
        user.TakeKeyboard(setup);
        user.Retype(setup.UnitId, key == Qt::Key_Escape ? "9" : "12");
        user.KeyToFocus(key);
        EXPECT_FALSE(setup.Visible());
        EXPECT_EQ(f.Settings.UnitId, key == Qt::Key_Escape ? 1 : 12);
        EXPECT_EQ(setup.ModalResult(), key == Qt::Key_Escape ? ui::mrCancel : ui::mrOk);
    }
    EXPECT_TRUE(reported.empty());
}

// The unit id opens with its text selected whenever the keyboard comes to it, by Tab or with the
// dialog opened again where Enter closed it, so a unit typed there replaces the one shown: "7"
// typed after the unit 5 is unit 7, not 57.
TEST_F(FlashSetupKeysTest, TheUnitIdOpensSelected) {
    auto& f = ShowBothWindows();
    flash::TForm2& setup = *f.Form2;
    const qttest::WindowDriver user(binding);
    user.TakeKeyboard(setup);
    user.Focus(setup.BaudRate);
    user.KeyToFocus(Qt::Key_Tab);
    ASSERT_TRUE(user.HasFocus(setup.UnitId));
    user.TypeToFocus("5");
    user.KeyToFocus(Qt::Key_Return);
    ASSERT_FALSE(setup.Visible());
    EXPECT_EQ(f.Settings.UnitId, 5);
    setup.Show();
    qtp::ProcessPendingEvents();
    user.TakeKeyboard(setup);
    ASSERT_TRUE(user.HasFocus(setup.UnitId));
    user.TypeToFocus("7");
    EXPECT_EQ(user.FieldText(setup.UnitId), "7");
    user.KeyToFocus(Qt::Key_Return);
    EXPECT_EQ(f.Settings.UnitId, 7);
    EXPECT_TRUE(reported.empty());
}

// Alt+S, S opens the dialog from the menu each time, and Escape closes it with the main window
// active again and its menu bar without the focus the menu's keys had given it (left on the bar,
// the focus was read as the menu bar). The window system activates the main window in its own
// time, after the dialog has gone: the next keys wait for it, as a user's keys reach a window
// only once it is active (sent at once, under X they at times met a window not yet active, where
// Alt+S opened nothing).
TEST_F(FlashSetupKeysTest, TheMenuKeysOpenSetupEachTimeAndTheFocusComesBackFromTheMenuBar) {
    auto& f = ShowBothWindows();
    f.Form2->Hide();
    qtp::ProcessPendingEvents();
    const qttest::WindowDriver user(binding);
    user.TakeKeyboard(f);
    ASSERT_FALSE(user.MenuBarHoldsTheFocus(f));
    for (int opening = 1; opening <= 8; ++opening) {
        SCOPED_TRACE(opening);
        bool shown = false;
        bool barHeldTheFocus = false;  // the main window's focus while the dialog is open
        loop.Post([&] {
            qtp::ProcessPendingEvents();
            shown = f.Form2->Visible() && qttest::WindowDriver::ModalWindowShown();
            barHeldTheFocus = user.MenuBarHoldsTheFocus(f);
            qttest::WindowDriver::KeyToModalWindow(Qt::Key_Escape);
        });
        user.MenuByKeys(f, Qt::Key_S, Qt::Key_S);
        qtp::ProcessPendingEvents();
        EXPECT_TRUE(shown);
        EXPECT_TRUE(barHeldTheFocus) << "the menu's keys no longer leave the focus on the bar";
        EXPECT_FALSE(f.Form2->Visible());
        ASSERT_TRUE(user.BecomesActive(f)) << "the main window did not take the keyboard back";
        EXPECT_FALSE(user.MenuBarHoldsTheFocus(f)) << "the focus stayed on the menu bar";
    }
    EXPECT_TRUE(reported.empty());
}

}  // namespace
