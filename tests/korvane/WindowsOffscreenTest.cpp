// Korvane's windows as real widgets through the Qt binding (offscreen), played as the user plays
// them: keys typed into the terminal and its settings, its buttons, the time base dialog's and
// the parameter editor's texts, a value entered in the parameter editor as a screen reader hears
// it, and the about box.
#include <algorithm>
#include <functional>
#include <memory>

#include "WindowFixture.h"
#include "korvane/core/CsApplication.h"
#include "korvane/core/CsMdiClient.h"
#include "korvane/curves/CurveDialogs.h"
#include "korvane/curves/TIKFenster.h"
#include "korvane/windows/ApplicationCommands.h"
#include "korvane/windows/TFSpeicher.h"
#include "korvane/windows/TParaEditorDialog.h"
#include "korvane/windows/TTerminal.h"
#include "platform/qt/QtBinding.h"
#include "platform/qt/QtLayoutCheck.h"
#include "platform/qt/QtProgram.h"
#include "platform/qt/QtTextFit.h"
#include "platform/runtime/TTimer.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/StdControls.h"
#include "tests/platform/qt/ScreenReader.h"
#include "tests/platform/qt/WindowDriver.h"

namespace {

using korvane::TParaEditorDialog;
using korvane::TTerminal;
using korvane::TTermSettings;

class WindowsOffscreenTest : public WindowTest {
  protected:
    static void SetUpTestSuite() { qtp::EnsureApplication(); }
    // Lets Qt and the window thread's loop deliver what is pending.
    void Pump() {
        qtp::ProcessPendingEvents();
        loop.ProcessMessages();
        qtp::ProcessPendingEvents();
    }
    // Types `text` into the field `id` as the user does, replacing what it holds.
    void Type(const ui::TDialog& dialog, int id, const std::string& text) {
        ASSERT_NE(dialog.Item(id), nullptr) << id;
        driver.Retype(*dialog.Item(id), text);
    }
    void Press(const ui::TDialog& dialog, int id, Qt::Key key) {
        ASSERT_NE(dialog.Item(id), nullptr) << id;
        driver.Key(*dialog.Item(id), key);
    }
    void Click(const ui::TDialog& dialog, int id) {
        ASSERT_NE(dialog.Item(id), nullptr) << id;
        driver.ClickMiddle(*dialog.Item(id));
    }
    // What the terminal sent to the drive since the last call.
    std::vector<std::string> Sent() {
        std::vector<std::string> sent(link->Sent().begin() + static_cast<long>(seen_),
                                      link->Sent().end());
        seen_ = link->Sent().size();
        return sent;
    }

    // MotorCurrentEditor's editor, shown as real widgets.
    std::unique_ptr<TParaEditorDialog> ShownMotorCurrentEditor(int raw) {
        auto editor = MotorCurrentEditor(raw);
        binding.Attach(*editor);
        editor->Show();
        Pump();
        return editor;
    }

    qtp::QtBinding binding;
    qttest::WindowDriver driver{binding};
    std::size_t seen_ = 0;
};

TEST_F(WindowsOffscreenTest, TheTerminalSendsOnEnterAndItsCloseButtonGivesItBack) {
    Settings().Session.TakeLinkBaudRate(9600);
    ui::TForm frame("Frame", ui::TFormStyle::MdiForm);
    frame.SetBounds(0, 0, 900, 700);
    binding.Attach(frame);
    frame.Show();
    korvane::CsMdiClient client(Settings(), [this] { return app->Drive(); });
    client.WindowFactory().terminal = [&](korvane::CsMdiClient& c) {
        return std::make_unique<korvane::TTerminalChild>(frame, *language, Settings(), drive.get(),
                                                         &c);
    };
    client.Commands().Execute(korvane::CsMdiClient::kCmNewTerminal);
    ASSERT_EQ(client.Children().size(), 1u);
    EXPECT_EQ(client.State().TerminalOpen, 1);
    TTerminal& terminal = dynamic_cast<korvane::TTerminalChild&>(*client.Children()[0]).Terminal();
    Pump();
    Sent();

    // A typed command and Enter: the line goes to the drive and the field is emptied.
    Type(terminal, TTerminal::kInput, "U1");
    Press(terminal, TTerminal::kInput, Qt::Key_Return);
    Pump();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"U1\r"}));
    EXPECT_EQ(terminal.ItemText(TTerminal::kInput), "");
    EXPECT_EQ(driver.FieldText(*terminal.Item(TTerminal::kInput)), "");

    // Enter in the settings commits the field and keeps the dialog; only OK stores it.
    bool stayedOpen = false;
    std::string storedAtEnter;
    terminal.RunSettings = [&](TTermSettings& dialog) {
        loop.Post([&] {
            Pump();
            Type(dialog, TTermSettings::kMax, "40");
            Press(dialog, TTermSettings::kMax, Qt::Key_Return);
            Pump();
            stayedOpen = dialog.Visible() && dialog.ItemText(TTermSettings::kMax) == "40" &&
                         dialog.WorkingCopy().Max == 40;
            storedAtEnter = Ini("Terminal.Max");
            Click(dialog, TTermSettings::kOk);
        });
        return dialog.Execute();
    };
    Click(terminal, TTerminal::kSettings);
    Pump();
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(storedAtEnter, "<none>");
    EXPECT_EQ(Ini("Terminal.Max"), "40");
    EXPECT_EQ(terminal.Settings().Max, 40);

    // The Close button ends the window as its close box does: the drive commands come back.
    Click(terminal, TTerminal::kClose);
    Pump();
    EXPECT_TRUE(client.Children().empty());
    EXPECT_EQ(client.State().TerminalOpen, 0);
    EXPECT_EQ(client.State().EditorFlag(), 1);
    EXPECT_TRUE(reported.empty());
}

// The motor current of the demo's 207x description, factor 0.100000 and whole amperes (sent by
// its name), typed by the user into the parameter editor and transferred: the drive gets exactly
// the typed steps.
TEST_F(WindowsOffscreenTest, TypedMotorCurrentsReachTheDriveAsTheirSteps) {
    auto shown = ShownMotorCurrentEditor(0);
    TParaEditorDialog& editor = *shown;
    const struct {
        const char* typed;
        int raw;  // in the drive afterwards
    } steps[] = {{"5", 50}, {"37", 370}, {"100", 1000}, {"12.9", 120}, {"101", 120}, {"0", 0}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.typed);
        // The line of the list, Enter to its value, the value typed and taken with Enter.
        driver.Click(*editor.Item(TParaEditorDialog::kList));
        Press(editor, TParaEditorDialog::kList, Qt::Key_Return);
        Pump();
        ASSERT_TRUE(driver.HasFocus(*editor.Item(TParaEditorDialog::kValue)));
        Type(editor, TParaEditorDialog::kValue, step.typed);
        Press(editor, TParaEditorDialog::kValue, Qt::Key_Return);
        Pump();
        Click(editor, TParaEditorDialog::kTransfer);
        Pump();
        EXPECT_EQ(simulated.Parameter("F0"), step.raw);
    }
    EXPECT_TRUE(reported.empty());
}

// The parameter editor by keys, as a screen reader's user meets it: the value field is described
// by the entry's range; Enter on a value it takes puts the focus on the list, on the entry's line
// with the new value; one it refuses is told with the range, and the line keeps its value.
TEST_F(WindowsOffscreenTest, AValueEnteredIsHeardTakenOrRefusedWithItsRange) {
    auto shown = ShownMotorCurrentEditor(120);
    TParaEditorDialog& editor = *shown;
    ui::TControl& list = *editor.Item(TParaEditorDialog::kList);
    ui::TControl& value = *editor.Item(TParaEditorDialog::kValue);
    const auto toTheValue = [&] {
        driver.Click(list);
        Press(editor, TParaEditorDialog::kList, Qt::Key_Return);
        Pump();
    };
    toTheValue();
    ASSERT_TRUE(driver.HasFocus(value));
    EXPECT_EQ(qttest::DescribedWithTheFocus(), editor.ItemText(TParaEditorDialog::kRange));
    EXPECT_EQ(qttest::DescribedWithTheFocus(), "0 .. 100");

    Type(editor, TParaEditorDialog::kValue, "37");
    Press(editor, TParaEditorDialog::kValue, Qt::Key_Return);
    Pump();
    EXPECT_TRUE(driver.HasFocus(list));
    EXPECT_EQ(qttest::SpokenWithTheFocus(), "F0\tMotor current\t37\tA");
    EXPECT_TRUE(services.MessageTexts().empty());

    toTheValue();
    Type(editor, TParaEditorDialog::kValue, "101");
    Press(editor, TParaEditorDialog::kValue, Qt::Key_Return);
    Pump();
    EXPECT_EQ(
        services.MessageTexts(),
        std::vector<std::string>{"The value 101 is not taken for F0 Motor current (0 .. 100)."});
    EXPECT_TRUE(driver.HasFocus(list));
    EXPECT_EQ(qttest::SpokenWithTheFocus(), "F0\tMotor current\t37\tA");
    EXPECT_EQ(editor.ItemText(TParaEditorDialog::kValue), "37");
    EXPECT_TRUE(reported.empty());
}

TEST_F(WindowsOffscreenTest, TheTimeBaseLimitsAreShownWholeInBothLanguages) {
    for (const char* file : {"englisch.lng", "deutsch.lng"}) {
        SCOPED_TRACE(file);
        UseLanguage(ShippedLanguage(file));
        korvane::TSprache shown(nullptr, loop, services, Settings());
        float duration = 1.0f;
        std::uint32_t interval = 100;
        korvane::TIKTimeDlg dialog(nullptr, shown, Settings(), 1270, 4, &duration, &interval);
        binding.Attach(dialog);
        dialog.Create();
        Pump();
        // Twenty seconds between samples: the duration runs from 200 s to 25400 s.
        Type(dialog, korvane::TIKTimeDlg::kInterval, "20000");
        Press(dialog, korvane::TIKTimeDlg::kInterval, Qt::Key_Tab);
        Pump();
        EXPECT_EQ(dialog.ItemText(korvane::TIKTimeDlg::kDurationLimits),
                  "(200.000 ... 25400.000) s");
        for (const qtp::CutText& cut : qtp::CutTexts(binding, dialog))
            ADD_FAILURE() << cut.where << ": \"" << cut.text << "\" needs " << cut.need
                          << " pixels, has " << cut.room;
    }
}

// The parameter editor of both drive series, on the drive and on a file, in both languages: its
// button captions ("Speichern unter...") and labels show whole.
TEST_F(WindowsOffscreenTest, TheParameterEditorShowsItsTextsWholeInBothLanguages) {
    Write("anlage.cfg", "[Parameter]\r\nF1=Speed;0x0000;rpm;0;1000;1.0;0x00210000;g\r\n");
    Settings().Profile.CnfPath.Set(Path("anlage.cfg"));
    Write("motor.kom", "P=\r\nF1\r\n100\r\nU\r\n=\r\nprogram line\r\n");
    simulated.SetParameter("F1", 500);
    const struct {
        const char* what;
        int family;
        const char* file;  // "" on the drive
    } cases[] = {{"207x drive", 1, ""}, {"207x file", 1, "motor.kom"}, {"208x drive", 2, ""}};
    for (const char* language : {"englisch.lng", "deutsch.lng"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(language) + ", " + c.what);
            UseLanguage(ShippedLanguage(language));
            korvane::TSprache shown(nullptr, loop, services, Settings());
            Settings().Session.SelectFamilyOf(c.family == 1 ? 2075 : 2082);
            korvane::MdiWindowState state;
            state.ParFileEditorOpen = c.file[0] ? 1 : 0;
            korvane::TParaEditorDialog editor(nullptr, shown, Settings(), &state,
                                              c.file[0] ? Path(c.file) : std::string(), drive.get(),
                                              korvane::FileOperations{});
            binding.Attach(editor);
            editor.Create();
            Pump();
            for (const qtp::CutText& cut : qtp::CutTexts(binding, editor))
                ADD_FAILURE() << cut.where << ": \"" << cut.text << "\" needs " << cut.need
                              << " pixels, has " << cut.room;
        }
    }
}

// The fault memory's columns have their headings: each stands over its column of the list (the
// number, bit 15, the four flag bits 11 to 8 with their "X" and "-", the phase, the fault), shown
// whole, in both languages.
TEST_F(WindowsOffscreenTest, TheFaultMemoryColumnsHaveTheirHeadingsInBothLanguages) {
    const struct {
        const char* file;
        std::vector<std::string> headings;
    } cases[] = {
        {"englisch.lng", {"No.", "Bit 15", "Bit 11", "Bit 10", "Bit 9", "Bit 8", "Phase", "Fault"}},
        {"deutsch.lng",
         {"Nr.", "Bit 15", "Bit 11", "Bit 10", "Bit 9", "Bit 8", "Fahrphase", "Fehler"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        UseLanguage(ShippedLanguage(c.file));
        korvane::TSprache shown(nullptr, loop, services, Settings());
        korvane::TFSpeicher window(nullptr, shown, Settings(), drive.get());
        binding.Attach(window);
        window.Create();
        Pump();
        Click(window, korvane::TFSpeicher::kReadNow);
        Pump();
        const auto* list = window.ItemAs<ui::TListBox>(korvane::TFSpeicher::kList);
        ASSERT_EQ(list->Items().size(), 5u);
        // Where the list's columns begin: the first at the text's start, then the tab stops.
        const int textStart = driver.ListTextLeft(*list);
        std::vector<int> columns = {textStart};
        for (int stop : list->TabStopPixels())
            columns.push_back(textStart + stop);
        const int listTop = driver.Geometry(*list).Top;
        std::vector<std::pair<int, std::string>> headings;
        for (const auto& label : driver.Labels(window))
            if (label.where.Bottom <= listTop)
                headings.emplace_back(label.where.Left, label.text);
        std::sort(headings.begin(), headings.end());
        ASSERT_EQ(headings.size(), c.headings.size());
        for (std::size_t i = 0; i < headings.size(); ++i) {
            EXPECT_EQ(headings[i].second, c.headings[i]);
            EXPECT_NEAR(headings[i].first, columns[i], 8) << c.headings[i];
        }
        for (const qtp::CutText& cut : qtp::CutTexts(binding, window))
            ADD_FAILURE() << cut.where << ": \"" << cut.text << "\" needs " << cut.need
                          << " pixels, has " << cut.room;
    }
}

// The curve window takes the frame's size and lays out its diagrams above the bottom panel and
// the record button, the repeat box and the trigger box beside it: apart from each other and from
// the diagrams, and inside the window, at every frame size up to a frame maximised on a
// 1280 x 1024 screen, in both languages.
TEST_F(WindowsOffscreenTest, TheCurveWindowsControlsLieApartAtEveryFrameSize) {
    // Two diagrams of one curve each.
    Write("Korvane.ini",
          "[IKurve]\r\nAnzGroessen=2\r\nGroesse1=A;0x100;V;0;1000\r\n"
          "Groesse2=B;0x102;A;-500;500\r\nDiagramm1=1\r\nDiagramm2=2\r\n"
          "Kurve1=A;0x100;V;0;1000\r\nKurve2=B;0x102;A;-500;500\r\n");
    for (const char* file : {"englisch.lng", "deutsch.lng"}) {
        UseLanguage(ShippedLanguage(file));
        korvane::TSprache shown(nullptr, loop, services, Settings());
        for (const auto& [width, height] : {std::pair{640, 480}, std::pair{800, 600},
                                            std::pair{1024, 740}, std::pair{1280, 1024}}) {
            SCOPED_TRACE(std::string(file) + " " + std::to_string(width) + " x " +
                         std::to_string(height));
            ui::TForm frame("Frame", ui::TFormStyle::MdiForm);
            frame.SetBounds(0, 0, width, height);
            korvane::TIKFenster window(&frame, shown, Settings(), drive.get(), loop);
            binding.Attach(window);
            window.Show();
            window.SetupWindow();
            Pump();
            for (const qtp::LayoutFault& fault : qtp::LayoutFaults(binding, window))
                ADD_FAILURE() << fault.where << ": " << fault.what;
            for (const qtp::CutText& cut : qtp::CutTexts(binding, window))
                ADD_FAILURE() << cut.where << ": \"" << cut.text << "\" needs " << cut.need
                              << " pixels, has " << cut.room;
            ASSERT_NE(window.Diagram(0), nullptr);
            const int diagramsEnd = window.Diagram(window.Setup().DiagramCount() - 1)->Top() +
                                    window.Diagram(window.Setup().DiagramCount() - 1)->Height();
            const ui::TControl* controls[] = {&window.RecordButton(), &window.RepeatBox(),
                                              &window.TriggerBox()};
            for (const ui::TControl* control : controls) {
                SCOPED_TRACE(control->Name());
                EXPECT_GE(control->Top(), diagramsEnd);
                EXPECT_GE(control->Left(), 0);
                // Clear of the window's edge.
                EXPECT_LE(control->Top() + control->Height(), window.ClientHeight() - 4);
            }
            window.Hide();
            Pump();
        }
    }
}

TEST_F(WindowsOffscreenTest, EscapeClosesTheAboutBox) {
    DropLanguage();  // the application loads its own
    korvane::CsApplication& app = *this->app;
    binding.Attach(app.Frame());
    ASSERT_EQ(app.BuildMainWindow(), std::nullopt);
    app.Frame().Show();
    korvane::ApplicationCommands commands(app, korvane::FileOperations::Default(app));
    bool escaped = false;
    loop.Post([&] {
        Pump();
        escaped = qttest::WindowDriver::KeyToModalWindow(Qt::Key_Escape);
    });
    // A box that stays is closed a second later, so that the test ends.
    bool stayed = false;
    rt::TTimer fallback(&loop, 1000, true);
    fallback.OnTimer = [&] {
        fallback.SetEnabled(false);
        stayed = qttest::WindowDriver::ModalWindowShown();
        qttest::WindowDriver::CloseModalWindow();
    };
    app.Command(korvane::ApplicationCommands::kCmAbout);
    fallback.SetEnabled(false);
    EXPECT_TRUE(escaped);
    EXPECT_FALSE(stayed);
    app.TermInstance(0);
}

}  // namespace
