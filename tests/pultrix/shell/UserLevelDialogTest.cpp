// The user-level dialog closes as a user expects: Cancel and Escape without a change, OK and
// Enter through its OK handler.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/ManualLoop.h"
#include "pultrix/shell/UnitPas.h"

namespace {

class UserLevelDialogTest : public ::testing::Test {
  protected:
    // The loop is installed as the application before any test opens the dialog, and removed
    // afterwards.
    void SetUp() override { rt::SetApplication(&loop); }
    void TearDown() override { rt::SetApplication(nullptr); }
    // Opens the dialog, picks `level` and types a password, as a user would.
    void OpenAndPick(int level) {
        dialog.Show();
        dialog.PAS_RG1.UserSelect(level);
        // Picking level 0 disables the field, so it is enabled by hand to let the password be
        // typed for every level.
        dialog.PAS_ED1.SetEnabled(true);
        dialog.PAS_ED1.UserSetText("secret");
    }

    rt::ManualLoop loop;
    pultrix::TFormPas dialog;
};

TEST_F(UserLevelDialogTest, CancelAndEscapeCloseWithoutAChange) {
    const std::vector<std::pair<std::string, std::function<void()>>> ways = {
        {"Cancel", [this] { dialog.CancelButton.UserClick(); }},
        {"Escape", [this] { EXPECT_TRUE(dialog.UserDialogKey(ui::keys::Escape)); }},
    };
    for (const auto& [way, close] : ways) {
        SCOPED_TRACE(way);
        OpenAndPick(2);
        close();
        EXPECT_FALSE(dialog.Visible());
        // Level 2 was picked but the dialog opened at level 0, so closing without a change must
        // restore that pick and empty the typed password.
        EXPECT_EQ(dialog.PAS_RG1.ItemIndex(), 0);
        EXPECT_EQ(dialog.PAS_ED1.Text(), "");
    }
}

TEST_F(UserLevelDialogTest, OkAndEnterCloseThroughTheOkHandler) {
    const std::vector<std::pair<std::string, std::function<void()>>> ways = {
        {"OK", [this] { dialog.OKButton.UserClick(); }},
        {"Enter in the field",
         [this] {
             dialog.PAS_ED1.SetFocus();
             EXPECT_TRUE(dialog.UserDialogKey(ui::keys::Return));
         }},
    };
    for (const auto& [way, close] : ways) {
        SCOPED_TRACE(way);
        OpenAndPick(0);
        close();
        EXPECT_FALSE(dialog.Visible());
        // OK at level 0 needs no password; after either way of closing, the field is emptied.
        EXPECT_EQ(dialog.PAS_ED1.Text(), "");
    }
}

TEST_F(UserLevelDialogTest, OpeningTakesTheLevelAndDisablesThePasswordField) {
    // UserLevel is set before Show, which takes it into the radio group and ShownLevel; the
    // password controls stay disabled for the level the dialog opens with.
    dialog.UserLevel = 1;
    dialog.Show();
    EXPECT_EQ(dialog.PAS_RG1.ItemIndex(), 1);
    EXPECT_EQ(dialog.ShownLevel, 1);
    EXPECT_FALSE(dialog.Label1.Enabled());
    EXPECT_FALSE(dialog.PAS_ED1.Enabled());
}

}  // namespace
