/*
 * Tests the runtime's user-interaction layer: decoding message-box style words, routing boxes,
 * file, colour and print dialogs and program starts through the installed interaction, and
 * reporting exceptions that escape. Most tests install a ManualLoop as the application and a
 * ScriptedInteraction as the interaction, queue answers on the script, call the global rt
 * functions and then inspect what the script recorded. Time passes only when a test advances the
 * manual loop, so timer ticks and posted error reports happen at known points. Other tests run
 * with no interaction installed, or with a ConsoleInteraction writing into a string stream. The
 * installed services are process-wide, so each test that sets one clears it again before its
 * objects are destroyed.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/runtime/ConsoleInteraction.h"
#include "platform/runtime/ErrorGuard.h"
#include "platform/runtime/ManualLoop.h"
#include "platform/runtime/ScriptedInteraction.h"
#include "platform/runtime/TTimer.h"
#include "platform/runtime/UserInteraction.h"

namespace {

using Kind = rt::ShownInteraction::Kind;

// Each row gives a style word and the layout it must decode to; the escape result is 0 for the
// yes/no and abort/retry/ignore sets in the table, and a DEFBUTTON beyond the button count falls
// back to the first button.
TEST(MessageBoxStyle, StyleWordsGiveTheOldButtonsAndResults) {
    struct Case {
        unsigned style;
        std::vector<int> buttons;
        int defaultButton;
        int escapeResult;
        rt::MessageIcon icon;
    };
    const Case cases[] = {
        {rt::MB_OK, {rt::IDOK}, rt::IDOK, rt::IDOK, rt::MessageIcon::None},
        {rt::MB_OKCANCEL | rt::MB_ICONEXCLAMATION, {1, 2}, 1, 2, rt::MessageIcon::Exclamation},
        {rt::MB_ABORTRETRYIGNORE | rt::MB_DEFBUTTON3, {3, 4, 5}, 5, 0, rt::MessageIcon::None},
        {rt::MB_YESNOCANCEL | rt::MB_ICONQUESTION, {6, 7, 2}, 6, 2, rt::MessageIcon::Question},
        {rt::MB_YESNO | rt::MB_DEFBUTTON2 | rt::MB_ICONSTOP, {6, 7}, 7, 0, rt::MessageIcon::Stop},
        {rt::MB_RETRYCANCEL | rt::MB_ICONINFORMATION, {4, 2}, 4, 2, rt::MessageIcon::Information},
        // A default button beyond the set, and an unknown set, fall back safely.
        {rt::MB_YESNO | rt::MB_DEFBUTTON3, {6, 7}, 6, 0, rt::MessageIcon::None},
        {0xE, {rt::IDOK}, rt::IDOK, rt::IDOK, rt::MessageIcon::None},
    };
    for (const Case& c : cases) {
        const rt::MessageBoxLayout layout = rt::DecodeMessageBoxStyle(c.style);
        EXPECT_EQ(layout.buttons, c.buttons) << c.style;
        EXPECT_EQ(layout.defaultButton, c.defaultButton) << c.style;
        EXPECT_EQ(layout.escapeResult, c.escapeResult) << c.style;
        EXPECT_EQ(layout.icon, c.icon) << c.style;
    }
}

// The fixture's loop and script are members, so TearDown must clear the global pointers; otherwise
// later tests without the fixture would reach destroyed objects.
class ServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        rt::SetApplication(&loop);
        rt::SetUserInteraction(&script);
        // ShowMessage and error reports take this title as their caption, as the checks for
        // "Flash" below rely on.
        rt::SetApplicationTitle("Flash");
    }
    void TearDown() override {
        rt::SetUserInteraction(nullptr);
        rt::SetApplication(nullptr);
        rt::SetApplicationTitle("");
    }
    rt::ManualLoop loop;
    rt::ScriptedInteraction script;
};

// The queued IDNO answers only the first box; the second takes its DEFBUTTON2 default, and
// together with ShowMessage makes two unanswered entries.
TEST_F(ServicesTest, MessageBoxesAreRecordedAndAnsweredFromTheScript) {
    script.AnswerMessageBox(rt::IDNO);
    EXPECT_EQ(rt::MessageBox("Do You wish to Continue?", "Warning", rt::MB_YESNO), rt::IDNO);
    // Without an answer the box takes its default button and counts as unanswered.
    EXPECT_EQ(rt::MessageBox("Again?", "Warning", rt::MB_YESNO | rt::MB_DEFBUTTON2), rt::IDNO);
    rt::ShowMessage("Done");
    const auto shown = script.Shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].caption, "Warning");
    EXPECT_EQ(shown[0].style, rt::MB_YESNO);
    EXPECT_EQ(shown[2].caption, "Flash");
    EXPECT_EQ(shown[2].text, "Done");
    EXPECT_EQ(script.Unanswered(), 2);
}

// The scripted answer runs its callback while the box is open, so the loop advancing by 1000 fires
// the 100-interval timer 1000 / 100 = 10 times before MessageBox returns.
TEST_F(ServicesTest, TimersRunWhileAModalBoxIsUp) {
    rt::TTimer timer(&loop, 100, true);
    int ticks = 0;
    timer.OnTimer = [&] { ++ticks; };
    script.AnswerMessageBox(rt::IDOK, [&] { loop.Advance(1000); });
    rt::MessageBox("Flash error.", "Message", rt::MB_OK);
    EXPECT_EQ(ticks, 10);
}

// The cancelled dialog is still recorded, which is why two entries are shown; the answered name
// lacks an extension, so ".SET" is appended with its case kept.
TEST_F(ServicesTest, SaveDialogAppliesTheDefaultExtensionAndCancelChangesNothing) {
    rt::FileDialogOptions options;
    options.filter = "Settings (*.set)|*.set";
    options.defaultExt = ".SET";
    options.fileName = "old.set";
    script.CancelFileDialog();
    EXPECT_FALSE(rt::ExecuteSaveDialog(options));
    EXPECT_EQ(options.fileName, "old.set");

    script.AnswerFileDialog("/work/plant");
    ASSERT_TRUE(rt::ExecuteSaveDialog(options));
    EXPECT_EQ(options.fileName, "/work/plant.SET");

    const auto shown = script.Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].kind, Kind::SaveDialog);
    EXPECT_EQ(shown[1].file.filter, "Settings (*.set)|*.set");
}

// The script's filter index is reported back; with the .rec filter first and the .peb filter
// second, 2 names the .peb filter when counting from 1.
TEST_F(ServicesTest, OpenDialogReportsTheChosenFilter) {
    rt::FileDialogOptions options;
    options.filter = "Record Files (*.rec)|*.rec|Record Files including PEBB (*.peb)|*.peb";
    options.defaultExt = ".rec";
    script.AnswerFileDialog("/data/run1.peb", 2);
    ASSERT_TRUE(rt::ExecuteOpenDialog(options));
    EXPECT_EQ(options.fileName, "/data/run1.peb");
    EXPECT_EQ(options.filterIndex, 2);
}

TEST_F(ServicesTest, ColourAndPrintDialogsAnswerOrCancel) {
    std::uint32_t color = 0x0000FF;
    // A nullopt answer cancels the colour dialog, and the colour passed in stays as it was.
    script.AnswerColorDialog(std::nullopt);
    EXPECT_FALSE(rt::ExecuteColorDialog(color));
    EXPECT_EQ(color, 0x0000FFu);
    script.AnswerColorDialog(0xFF0000);
    EXPECT_TRUE(rt::ExecuteColorDialog(color));
    EXPECT_EQ(color, 0xFF0000u);

    rt::PrintSetup setup;
    EXPECT_FALSE(rt::ExecutePrintDialog(setup));  // unscripted: cancelled
    script.AnswerPrintDialog(rt::PrintSetup{"PDF", "/tmp/out.pdf", 1, true});
    EXPECT_TRUE(rt::ExecutePrintDialog(setup));
    EXPECT_EQ(setup.outputFile, "/tmp/out.pdf");
}

// The second argument holds spaces and a semicolon, yet it is recorded as one element of the
// vector, so nothing splits it as a command line would.
TEST_F(ServicesTest, ProgramsAreStartedWithAnArgumentVector) {
    EXPECT_TRUE(rt::StartProgram("Trilvane", {"/S", "a b; rm -rf x"}, "/opt/tools"));
    const auto shown = script.Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, Kind::StartProgram);
    EXPECT_EQ(shown[0].args, (std::vector<std::string>{"/S", "a b; rm -rf x"}));
    EXPECT_EQ(shown[0].workingDir, "/opt/tools");
}

// The exception from the first tick is caught and reported, and the timer keeps firing: advancing
// 30 with a 10 interval still gives 3 ticks.
TEST_F(ServicesTest, AnEscapingExceptionIsShownInAMessageBoxAndTheProgramGoesOn) {
    rt::TTimer timer(&loop, 10, true);
    int ticks = 0;
    timer.OnTimer = [&] {
        ++ticks;
        if (ticks == 1)
            throw std::runtime_error("'1,5' is not a valid integer value");
    };
    loop.Advance(30);
    EXPECT_EQ(ticks, 3);
    const auto shown = script.Shown();
    ASSERT_EQ(shown.size(), 1u);
    // The report adds a full stop to the exception text and uses the application title with an OK
    // button and stop icon.
    EXPECT_EQ(shown[0].text, "'1,5' is not a valid integer value.");
    EXPECT_EQ(shown[0].caption, "Flash");
    EXPECT_EQ(shown[0].style, rt::MB_OK | rt::MB_ICONSTOP);
}

// The error raised on the worker is not shown there; it waits in the application loop until
// ProcessMessages runs on the test thread.
TEST_F(ServicesTest, AWorkerThreadsErrorIsShownOnTheWindowThread) {
    std::thread worker([] { rt::Guarded([] { throw std::runtime_error("Port lost"); }); });
    worker.join();
    EXPECT_TRUE(script.Shown().empty());  // nothing is shown from the worker itself
    loop.ProcessMessages();
    EXPECT_EQ(script.MessageTexts(), (std::vector<std::string>{"Port lost."}));
}

// No application is installed here, so the loop handed to Guarded is the only place the report can
// go; it appears only when that loop processes its messages.
TEST(ErrorGuard, AWorkerThreadsErrorGoesToTheLoopItNamesWithoutAWindowLoop) {
    rt::ScriptedInteraction script;
    rt::SetUserInteraction(&script);
    rt::ManualLoop own;
    std::thread worker([&] { rt::Guarded([] { throw std::runtime_error("Port lost"); }, &own); });
    worker.join();
    EXPECT_TRUE(script.Shown().empty());
    own.ProcessMessages();
    EXPECT_EQ(script.MessageTexts(), (std::vector<std::string>{"Port lost."}));
    rt::SetUserInteraction(nullptr);
}

// A full stop is added unless the text already ends in one or in an exclamation mark; an empty
// text stays empty.
TEST(ErrorReportText, AFullStopIsAddedOnlyWhereNoneEnds) {
    EXPECT_EQ(rt::ErrorReportText("'x' is not a valid integer value"),
              "'x' is not a valid integer value.");
    EXPECT_EQ(rt::ErrorReportText("Done."), "Done.");
    EXPECT_EQ(rt::ErrorReportText("No connection!"), "No connection!");
    EXPECT_EQ(rt::ErrorReportText(""), "");
}

// With no interaction the box returns its DEFBUTTON2 default, IDNO, and writes its text to
// standard error, while the open dialog reports a cancel.
TEST(HeadlessServices, WithoutAnImplementationBoxesTakeTheirDefaultAndDialogsCancel) {
    rt::SetUserInteraction(nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(rt::MessageBox("Overwrite?", "Warning", rt::MB_YESNO | rt::MB_DEFBUTTON2), rt::IDNO);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Overwrite?"), std::string::npos);
    rt::FileDialogOptions options;
    EXPECT_FALSE(rt::ExecuteOpenDialog(options));
}

// An unset confirm takes the default button; true takes Yes or Retry, false takes Cancel or Abort,
// and the chosen button is written in brackets after "caption: text", with the non-ASCII byte of
// the text written re-encoded as two bytes.
TEST(ConsoleServices, QuestionsAreAnsweredByTheRunsOptions) {
    const unsigned yesNoNo = rt::MB_YESNO | rt::MB_DEFBUTTON2;
    struct Case {
        std::optional<bool> confirm;
        unsigned style;
        int result;
        const char* written;
    };
    const Case cases[] = {
        {std::nullopt, yesNoNo, rt::IDNO,
         "Warning: \xC3\xBC"
         "ber? [No]\n"},
        {true, yesNoNo, rt::IDYES,
         "Warning: \xC3\xBC"
         "ber? [Yes]\n"},
        {false, rt::MB_OKCANCEL, rt::IDCANCEL,
         "Warning: \xC3\xBC"
         "ber? [Cancel]\n"},
        {true, rt::MB_RETRYCANCEL | rt::MB_DEFBUTTON2, rt::IDRETRY,
         "Warning: \xC3\xBC"
         "ber? [Retry]\n"},
        {false, rt::MB_ABORTRETRYIGNORE, rt::IDABORT,
         "Warning: \xC3\xBC"
         "ber? [Abort]\n"},
        // A box with only OK is a message, not a question.
        {false, rt::MB_OK, rt::IDOK,
         "Warning: \xC3\xBC"
         "ber?\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        // Only the confirm field is set in these rows; the two file fields stay empty.
        rt::ConsoleInteraction console({c.confirm, {}, {}}, &out);
        EXPECT_EQ(console.MessageBox("\xFC"
                                     "ber?",
                                     "Warning", c.style),
                  c.result)
            << c.style;
        EXPECT_EQ(out.str(), c.written) << c.style;
    }
}

TEST(ConsoleServices, DialogsTakeTheFilesTheOptionsNameAndNothingIsStarted) {
    std::ostringstream out;
    // The second option names the file the open dialog returns; the third is empty, so the save
    // dialog cancels.
    rt::ConsoleInteraction console({std::nullopt, "in.par", ""}, &out);
    rt::SetUserInteraction(&console);
    rt::FileDialogOptions open;
    open.defaultExt = ".par";
    EXPECT_TRUE(rt::ExecuteOpenDialog(open));
    EXPECT_EQ(open.fileName, "in.par");
    rt::FileDialogOptions save;
    EXPECT_FALSE(rt::ExecuteSaveDialog(save));
    EXPECT_FALSE(rt::StartProgram("viewer", {"x"}));
    rt::PrintSetup print;
    EXPECT_FALSE(rt::ExecutePrintDialog(print));
    rt::SetUserInteraction(nullptr);
    // Dialogs, program starts and the cancelled print dialog write nothing to the console stream.
    EXPECT_TRUE(out.str().empty());
}

}  // namespace
