// Flash's main window and its setup dialog as a screen reader meets them, offscreen: every
// accessible interface answers every query it offers, the focus moves into every field while
// every accessibility event is read, and each line of the main window is read by its own text,
// never by the caption or value beside or above it, whatever a loaded file and a run show.
#include <string>
#include <vector>

#include "FlashQtFixture.h"
#include "flash/run/StatusTexts.h"
#include "tests/platform/qt/QtWidgetLook.h"
#include "tests/platform/qt/ScreenReader.h"
#include "tests/platform/qt/WindowDriver.h"
#include "tools/fwimage/FirmwareBuilder.h"

namespace {

using flashtest::FlashQtFixture;

class FlashScreenReaderTest : public FlashQtFixture {
  protected:
    void ExpectReadAsShown(const ui::TForm& window) {
        for (const std::string& fault : qttest::ReadLikeAScreenReader(binding, window))
            ADD_FAILURE() << window.Name() << ": " << fault;
    }
    std::string NameOf(const ui::TControl& control) {
        return qttest::AccessibleName(binding, control).toStdString();
    }
};

TEST_F(FlashScreenReaderTest, EachLineIsReadByItsOwnTextInBothWindows) {
    auto& f = ShowBothWindows();
    ExpectReadAsShown(f);
    ExpectReadAsShown(*f.Form2);
    qttest::FollowTheCaretThroughEveryField(binding, *f.Form2);
    ExpectReadAsShown(*f.Form2);

    // A file chosen in the open dialog fills the file, build, size and checksum lines; the
    // status and detail lines stay empty and are read as empty, not as the checksum.
    fwimage::ImageOptions options;
    options.withBlock = true;
    dialogs.AnswerFileDialog(Write("drive.bin", fwimage::BuildImage(options)));
    f.Open1.UserClick();
    qtp::ProcessPendingEvents();
    ASSERT_FALSE(f.Label7.Caption().empty());
    EXPECT_EQ(NameOf(f.Label3), "Checksum:");
    EXPECT_EQ(NameOf(f.Label7), f.Label7.Caption());
    EXPECT_EQ(NameOf(f.Label4), "");
    EXPECT_EQ(NameOf(f.Label8), "");
    ExpectReadAsShown(f);

    // A run's status without a detail: the detail line is still read as empty.
    f.Label4.SetCaption(flash::status::NoConnection);
    f.Label8.SetCaption("");
    qtp::ProcessPendingEvents();
    EXPECT_EQ(NameOf(f.Label4), flash::status::NoConnection);
    EXPECT_EQ(NameOf(f.Label8), "");
    ExpectReadAsShown(f);
    EXPECT_TRUE(reported.empty());
}

// Tab goes from control to control of the setup dialog in its order and enters each group of
// choices at its checked choice (the baud rate at 9600, not at the first rate); the arrow keys
// move within a group.
TEST_F(FlashScreenReaderTest, TabEntersEachGroupOfChoicesAtItsCheckedChoice) {
    auto& f = ShowBothWindows();
    flash::TForm2& setup = *f.Form2;
    setup.ComPort.SetItemIndex(2);
    qtp::ProcessPendingEvents();
    const qttest::WindowDriver user(binding);
    user.TakeKeyboard(setup);
    user.Focus(setup.OK);
    const std::vector<std::string> expected = {"Cancel push button",
                                               "Com3 selected radio button",
                                               "9600 selected radio button",
                                               "Unit ID text 1 selected",
                                               "OK push button",
                                               "Cancel push button",
                                               "Com3 selected radio button"};
    std::vector<std::string> spoken;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        user.KeyToFocus(Qt::Key_Tab);
        spoken.push_back(qttest::SpokenWithTheFocus());
    }
    EXPECT_EQ(spoken, expected);
    // Down chooses the next rate, and Tab from the port group then lands on it.
    user.KeyToFocus(Qt::Key_Tab);
    user.KeyToFocus(Qt::Key_Down);
    EXPECT_EQ(qttest::SpokenWithTheFocus(), "19200 selected radio button");
    EXPECT_EQ(setup.BaudRate.ItemIndex(), 3);
    user.KeyToFocus(Qt::Key_Backtab);
    user.KeyToFocus(Qt::Key_Tab);
    EXPECT_EQ(qttest::SpokenWithTheFocus(), "19200 selected radio button");
    EXPECT_TRUE(reported.empty());
}

}  // namespace
