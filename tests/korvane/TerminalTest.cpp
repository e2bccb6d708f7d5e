// The terminal against the simulated 207x drive in the same process: the set point and its
// timer, lines typed and received, the settings dialog and its checks, saving the output and
// the layout that follows the window's size.
#include "WindowFixture.h"
#include "korvane/core/CsMdiClient.h"
#include "korvane/windows/TTerminal.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/ValueControls.h"

namespace {

using korvane::TTerminal;
using korvane::TTermSettings;

class TerminalTest : public WindowTest {
  protected:
    // Sets a baud rate of 9600 and makes the temporary folder the list folder. The terminal gets
    // no owner byte, so closing it clears nothing.
    void SetUp() override {
        WindowTest::SetUp();
        app->Settings().Session.TakeLinkBaudRate(9600);
        app->Settings().Profile.LstDir.Set(dir_.string() + "/");
        terminal =
            std::make_unique<TTerminal>(nullptr, *language, app->Settings(), drive.get(), nullptr);
        terminal->Create();
    }
    void TearDown() override {
        // The terminal holds the fixture's drive pointer, so it goes before the base fixture tears
        // down.
        terminal.reset();
        WindowTest::TearDown();
    }
    ui::TTrackBar& Slider() { return *terminal->ItemAs<ui::TTrackBar>(TTerminal::kSlider); }
    std::string Output() { return terminal->ItemAs<ui::TMemo>(TTerminal::kOutput)->Text(); }
    // What was sent since the last call.
    std::vector<std::string> Sent() {
        // Takes the link's entries from seen_ on, then moves seen_ to the end. Each call returns
        // only the new entries and drops them from the next result; the first test calls it once
        // to discard what the settings dialog sent.
        std::vector<std::string> sent(link->Sent().begin() + static_cast<long>(seen_),
                                      link->Sent().end());
        seen_ = link->Sent().size();
        return sent;
    }
    // Runs the settings dialog with `answer` acting as the user.
    void Settings(std::function<void(TTermSettings&)> answer) {
        // The settings command runs this function in place of a modal run. It creates the dialog,
        // lets answer act as the user, and hands back the dialog's result as the run's result.
        terminal->RunSettings = [answer](TTermSettings& dialog) {
            dialog.Create();
            answer(dialog);
            return dialog.Result();
        };
        terminal->Command(TTerminal::kSettings);
    }

    std::unique_ptr<TTerminal> terminal;
    std::size_t seen_ = 0;
};

TEST_F(TerminalTest, TheSetPointIsSentWhenItChangesOrTheSignBoxIsClicked) {
    EXPECT_EQ(terminal->ItemText(TTerminal::kMaxLabel), "1000");
    EXPECT_EQ(Slider().TickFrequency(), 50);
    // The timers start only once the settings dialog has been shown, even when it is cancelled.
    EXPECT_FALSE(terminal->SetpointTimer().Enabled());  // until the settings were shown
    Settings([](TTermSettings& d) { d.Command(TTermSettings::kCancel); });
    EXPECT_TRUE(terminal->SetpointTimer().Enabled());
    EXPECT_TRUE(terminal->PollTimer().Enabled());
    Sent();

    // The value sent is the maximum minus the slider's position: 1000 - 750 gives "o= 00250\r", a
    // space for the sign, then five digits. A second tick with no change sends nothing.
    Slider().UserSetPosition(750);
    loop.Advance(1000);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"o= 00250\r"}));
    EXPECT_EQ(terminal->ItemText(TTerminal::kSetpointLabel), "250");
    loop.Advance(1000);
    EXPECT_TRUE(Sent().empty());
    // Clicking the sign box sends at once, with '-' in place of the space, and does not wait for a
    // tick.
    terminal->SetChecked(TTerminal::kSign, true);
    terminal->Command(TTerminal::kSign);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"o=-00250\r"}));

    // With the slider at the maximum, the next tick sends 1000 - 1000 = 0, still with the sign.
    terminal->Command(TTerminal::kStart);  // "v" moves the slider to the maximum
    EXPECT_EQ(Slider().Position(), 1000);
    loop.Advance(1000);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"v\r", "o=-00000\r"}));
    // After "e" the unchanged set point is sent again on the next tick.
    terminal->Command(TTerminal::kStop);  // "e": the next tick sends again
    loop.Advance(1000);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"e\r", "o=-00000\r"}));
    terminal->Command(TTerminal::kSemicolon);
    // A semicolon is sent bare, without a carriage return.
    EXPECT_EQ(Sent(), (std::vector<std::string>{";"}));
}

TEST_F(TerminalTest, TypedLinesAreSentAndReceivedTextIsShownLineByLine) {
    terminal->SetItemText(TTerminal::kInput, "U1");
    // The typed line is sent with "\r" appended and the input is cleared.
    terminal->Command(1);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"U1\r"}));
    EXPECT_EQ(terminal->ItemText(TTerminal::kInput), "");
    loop.Advance(1000);  // the poll timer shows the answer, bare CRs as line ends
    EXPECT_EQ(Output(), "U1\r\n> 1: Variablen ins EEPROM\r\n>EEPROM fertig\r\n");

    terminal->Command(TTerminal::kClear);
    // "^G" is sent as the bell character.
    terminal->SetItemText(TTerminal::kInput, "^G");
    terminal->Command(1);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"\a\r"}));

    // With the echo on the typed line follows what arrived before it.
    terminal->Settings().Echo = 1;
    // After the clear, the output holds what arrived since, then the typed line.
    terminal->Command(TTerminal::kClear);
    terminal->SetItemText(TTerminal::kInput, "B0");
    terminal->Command(1);
    EXPECT_EQ(Output(), "\a\r\n>Par.RAM -> EEPROM\r\nB0\r\n");  // the store is not done yet
}

TEST_F(TerminalTest, TheSettingsKeepOnlyValidNumbersAndSwitchTheBaudRateWhenItChanged) {
    Settings([](TTermSettings& d) {
        const struct {
            int id;
            const char* typed;
            const char* kept;
        } edits[] = {
            {TTermSettings::kMax, "abc", "1000"},    {TTermSettings::kMax, "0", "1000"},
            {TTermSettings::kMax, "100000", "1000"}, {TTermSettings::kMax, "40", "40"},
            {TTermSettings::kTimer, "0", "1"},       {TTermSettings::kTimer, "5 x", "1"},
            {TTermSettings::kSTimer, "250", "250"},
        };
        for (const auto& e : edits) {
            d.SetItemText(e.id, e.typed);
            // Each bad entry is put back to the field's kept value: 1000 for Max after "abc", 0
            // and 100000, and 1 for the timer after 0 and "5 x".
            d.Command(1);  // Enter commits and keeps the dialog open
            EXPECT_EQ(d.ItemText(e.id), e.kept) << e.typed;
        }
        d.ItemAs<ui::TComboBox>(TTermSettings::kBaud)->UserSelect(1);
        d.Command(TTermSettings::kOk);
    });
    EXPECT_EQ(terminal->Settings().Max, 40);
    // A maximum of 1000 gave ticks every 50; 40 gives every 2. The slider is brought back within
    // the new maximum.
    EXPECT_EQ(Slider().TickFrequency(), 2);
    EXPECT_EQ(Slider().Position(), 40);  // back within the new range
    EXPECT_EQ(terminal->SetpointTimer().Interval(), 250u);
    EXPECT_EQ(Ini("Terminal.Max"), "40");
    EXPECT_EQ(Ini("Terminal.STimer"), "250");
    // Item 1 of the baud list is 19200. The session and the link take it, and the drive is sent
    // "b[4B00\r".
    EXPECT_EQ(app->Settings().Session.LinkBaudRate, 19200);
    EXPECT_EQ(link->BaudRate, 19200);
    EXPECT_EQ(Sent().back(), "b[4B00\r");

    // The current rate sends nothing; a rate the list lacks stays as it is.
    Settings([](TTermSettings& d) { d.Command(TTermSettings::kOk); });
    // Sent() is empty because OK with the rate already in use sends nothing.
    EXPECT_TRUE(Sent().empty());
    app->Settings().Session.TakeLinkBaudRate(14400);
    Settings([](TTermSettings& d) {
        // 14400 is not in the list, so nothing is chosen, and OK keeps the rate without sending.
        EXPECT_EQ(d.ItemAs<ui::TComboBox>(TTermSettings::kBaud)->ItemIndex(), -1);
        d.Command(TTermSettings::kOk);
    });
    EXPECT_EQ(terminal->Settings().Baud, 14400);
    EXPECT_EQ(app->Settings().Session.LinkBaudRate, 14400);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(TerminalTest, TheOutputIsSavedLineByLineAfterAskingBeforeOverwriting) {
    terminal->ItemAs<ui::TMemo>(TTerminal::kOutput)->SetText("one\r\ntwo\r\nthree\r\n");
    services.AnswerFileDialog(Path("out.lst"));
    // The memo's lines are written as shown. The file dialog asks before overwriting, and the
    // chosen folder is stored with a trailing slash.
    terminal->Command(TTerminal::kSave);
    EXPECT_EQ(Read("out.lst"), "one\r\ntwo\r\nthree\r\n");
    EXPECT_TRUE(services.Shown().back().file.overwritePrompt);
    EXPECT_EQ(Ini("Selvik.LstDir"), dir_.string() + "/");

    services.AnswerFileDialog(Path("no-folder/out.lst"));
    // A file in a folder that does not exist cannot be opened, so a message says so.
    terminal->Command(TTerminal::kSave);
    EXPECT_EQ(services.MessageTexts().back(), "Kann Datei nicht oeffnen");
}

TEST_F(TerminalTest, ControlsFollowTheWindowSizeFromTheFirstRecordedLayout) {
    auto bounds = [this](int id) { return terminal->Item(id)->BoundsRect(); };
    // Sizes are measured from the first recorded bounds. Growing by 60 by 41 widens the output by
    // 60 and makes it 41 taller, moves the label 60 right and 20 down, makes the slider 41 taller
    // and moves the input 41 down.
    terminal->SetBounds(0, 0, 500, 300);  // the first size is recorded
    const auto output = bounds(TTerminal::kOutput);
    const auto label = bounds(TTerminal::kSetpointLabel);
    const auto slider = bounds(TTerminal::kSlider);
    const auto input = bounds(TTerminal::kInput);
    terminal->SetBounds(0, 0, 560, 341);
    EXPECT_EQ(bounds(TTerminal::kOutput).Width(), output.Width() + 60);
    EXPECT_EQ(bounds(TTerminal::kOutput).Height(), output.Height() + 41);
    EXPECT_EQ(bounds(TTerminal::kSetpointLabel).Left, label.Left + 60);
    EXPECT_EQ(bounds(TTerminal::kSetpointLabel).Top, label.Top + 20);
    EXPECT_EQ(bounds(TTerminal::kSlider).Height(), slider.Height() + 41);
    EXPECT_EQ(bounds(TTerminal::kInput).Top, input.Top + 41);
}

TEST_F(TerminalTest, TheChildClearsTheClientsMarkAndAnOwnedTerminalItsOwnersByte) {
    ui::TForm frame("Frame", ui::TFormStyle::MdiForm);
    korvane::CsMdiClient client(app->Settings(), [this] { return app->Drive(); });
    // The factory is replaced so that the command builds the terminal child on a known frame with
    // the fixture's drive.
    client.WindowFactory().terminal = [&](korvane::CsMdiClient& c) {
        return std::make_unique<korvane::TTerminalChild>(frame, *language, app->Settings(),
                                                         drive.get(), &c);
    };
    client.Commands().Execute(korvane::CsMdiClient::kCmNewTerminal);
    ASSERT_EQ(client.Children().size(), 1u);
    auto& child = dynamic_cast<korvane::TTerminalChild&>(*client.Children()[0]);
    EXPECT_EQ(child.Terminal().MdiParent(), &frame);
    EXPECT_EQ(child.Terminal().Caption(), "Terminal");
    EXPECT_EQ(client.State().EditorFlag(), 0);
    // Closing keeps the child until the loop runs. After Advance(0) it is gone, TerminalOpen is 0
    // and the editor flag is back to 1.
    child.Terminal().Close();  // the user closes it: it is given back after the close
    EXPECT_EQ(client.Children().size(), 1u);
    loop.Advance(0);
    EXPECT_TRUE(client.Children().empty());
    EXPECT_EQ(client.State().TerminalOpen, 0);
    EXPECT_EQ(client.State().EditorFlag(), 1);

    std::uint8_t open = 1;
    // A terminal given an owner byte does not start its poll timer on Create, and writes 0 into
    // the byte when it closes.
    TTerminal owned(nullptr, *language, app->Settings(), drive.get(), &open);
    owned.Create();
    EXPECT_FALSE(owned.PollTimer().Enabled());
    owned.Close();
    EXPECT_EQ(open, 0);
}

}  // namespace
