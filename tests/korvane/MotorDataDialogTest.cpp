// The motor data dialog: its set-up from the settings and data files, the pages of both modes,
// the entry checks, and the write command in parameter-file mode and against the simulated 207x
// drive.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "WindowFixture.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/windows/TAutoParDialog.h"
#include "platform/runtime/MessageBoxStyle.h"
#include "platform/text/FileLock.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/TabControls.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileOperationCount.h"

namespace {

using korvane::TAutoParDialog;

class MotorDataDialogTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        ShareLanguage();
        Write("Korvane.dat", "[QLT2075]\r\nStroeme=4;9\r\n4=6.0;100\r\n9=12.0;140\r\n");
        os::WriteProfileString(Settings().Profile.IniPath, "Vorgaben", "Geber_Striche", "500");
    }
    void TearDown() override {
        dialog.reset();
        WindowTest::TearDown();
    }
    // With `itsCommandFile` the write runs the dialog's own motor command file, ASYNEU.KOM of
    // the system folder, on the simulated drive; without, a stand-in that counts the runs.
    void Open(bool forParameterFile, bool itsCommandFile = false) {
        dialog = std::make_unique<TAutoParDialog>(nullptr, *language, Settings(), forParameterFile,
                                                  drive.get());
        if (!itsCommandFile)
            dialog->RunMotorCommandFile = [this](korvane::TFortschrittDialog&) {
                commandFileRuns++;
                return korvane::RunFailure::NotFailed;
            };
        dialog->Create();
    }
    // Drive mode on a drive with current scale 100, word 0x7A 1000 and the encoder reference
    // 65536.
    void OpenOnTheDrive(bool itsCommandFile = false) {
        simulated.SetWord(0x60, 100);
        simulated.SetWord(0x7A, 1000);
        simulated.SetWord(0x68, 1);
        Open(false, itsCommandFile);
    }
    // Types `text` into edit `id` and leaves it.
    void Type(int id, const std::string& text) {
        dialog->ItemAs<ui::TEdit>(id)->UserSetText(text);
        dialog->CheckEntry(id);
    }
    bool Shown(int id) const { return dialog->Item(id)->Visible(); }
    // A message box shown: its caption and its text.
    using Box = std::pair<std::string, std::string>;
    // The message boxes shown, without the help the dialog closes as it opens.
    std::vector<Box> Messages() const {
        std::vector<Box> boxes;
        for (const rt::ShownInteraction& shown : services.Shown())
            if (shown.kind == rt::ShownInteraction::Kind::MessageBox)
                boxes.emplace_back(shown.caption, shown.text);
        return boxes;
    }
    // Clicks the write button, each box answered with OK: the message boxes it showed.
    std::vector<Box> ClickWrite() {
        services.Clear();
        services.AnswerMessageBox(rt::IDOK);
        dialog->ItemAs<ui::TButton>(TAutoParDialog::kWrite)->UserClick();
        return Messages();
    }
    // One message box, as Messages() holds it, with `caption` and `text`.
    static std::vector<Box> OneBox(const std::string& caption, const std::string& text) {
        return {{caption, text}};
    }
    // Box 301: the write went through and the drive stored the values.
    std::vector<Box> Done() const {
        return OneBox("Information - message no. 301", language->Text(13233));
    }
    // The input lines the drive took from line `from` on.
    std::vector<std::string> LinesSince(std::size_t from) const {
        return {simulated.Lines().begin() + static_cast<std::ptrdiff_t>(from),
                simulated.Lines().end()};
    }

    std::unique_ptr<TAutoParDialog> dialog;
    int commandFileRuns = 0;
};

TEST_F(MotorDataDialogTest, FileModeComputesFromTheDefaultsAndShowsTheTakenValues) {
    Open(true);
    EXPECT_EQ(dialog->ItemText(TAutoParDialog::kResults), "80");  // F0
    EXPECT_EQ(dialog->ItemText(10535), "29");                     // T
    EXPECT_EQ(dialog->ItemText(TAutoParDialog::kRatedCurrent), "6.000");
    EXPECT_EQ(dialog->ItemText(TAutoParDialog::kCurrentScale), "100");
    EXPECT_EQ(dialog->ItemAs<ui::TTabControl>(TAutoParDialog::kTabs)->Tabs().size(), 3u);

    dialog->ShowTabPage(2);  // the third tab: only the values the editor takes over
    for (int shown : {10463, 10465, 10467, 10525, 10535})
        EXPECT_TRUE(Shown(shown)) << shown;
    for (int hidden : {10469, 10527, TAutoParDialog::kAcceleration, TAutoParDialog::kMotorSpeed})
        EXPECT_FALSE(Shown(hidden)) << hidden;
    dialog->ShowTabPage(1);
    EXPECT_TRUE(Shown(TAutoParDialog::kNewMotor));

    dialog->Command(TAutoParDialog::kWrite);
    EXPECT_EQ(dialog->Result(), 1);
    EXPECT_EQ(os::ReadProfileString(Settings().Profile.IniPath, "Vorgaben", "QLT_Inenn", ""), "4");
    EXPECT_EQ(Settings().MotorData.ParamF[0], 80);
}

TEST_F(MotorDataDialogTest, EntryChecksStoreOnlyValuesWithinTheirLimits) {
    Open(true);
    dialog->ShowTabPage(1);
    const struct {
        int id;
        const char* typed;
        const char* shown;
    } steps[] = {
        {TAutoParDialog::kMotorSpeed, "1500", "1500"},
        {TAutoParDialog::kCosPhi, "0,5", "0.500"},
        // No number within the limits: not stored, and the field shows the value kept again.
        {TAutoParDialog::kCosPhi, "nan", "0.500"},
        {TAutoParDialog::kCosPhi, "inf", "0.500"},
        {TAutoParDialog::kEncoderLines, "0", "500"},
        {TAutoParDialog::kMotorPower, "250", "0.300"},
    };
    for (const auto& step : steps) {
        Type(step.id, step.typed);
        EXPECT_EQ(dialog->ItemText(step.id), step.shown) << step.typed;
    }
    const korvane::TMotorData& m = Settings().MotorData;
    EXPECT_EQ(dialog->ItemText(TAutoParDialog::kPoles), "4");  // 50 Hz at 1500 1/min
    EXPECT_FLOAT_EQ(m.Motor_CosPhi, 0.5f);
    EXPECT_EQ(m.Geber_Striche, 500);
    EXPECT_FLOAT_EQ(m.Motor_Pnenn, 0.3f);
    Type(TAutoParDialog::kMotorSpeed, "2000");
    EXPECT_EQ(dialog->ItemText(TAutoParDialog::kPoles), language->Text(13951));
    // The odd poles fail the model: the dialog stays open with its message.
    services.AnswerMessageBox(rt::IDOK);
    dialog->Command(TAutoParDialog::kWrite);
    EXPECT_EQ(dialog->Result(), 0);
    ASSERT_EQ(services.MessageTexts().size(), 1u);
    EXPECT_NE(services.MessageTexts()[0].find(language->Text(13169)), std::string::npos);
}

TEST_F(MotorDataDialogTest, DriveModeReadsTheDriveAndWritesTheModelIntoIt) {
    simulated.SetWord(0x60, 100);
    simulated.SetWord(0x7A, 1000);
    simulated.SetWord(0x66, 0);
    simulated.SetWord(0x68, 1);  // 65536
    Open(false);
    EXPECT_EQ(dialog->ItemText(TAutoParDialog::kEncoderReference), "65536");
    EXPECT_EQ(dialog->ItemAs<ui::TTabControl>(TAutoParDialog::kTabs)->Tabs().size(), 4u);
    dialog->ShowTabPage(1);
    EXPECT_FALSE(Shown(TAutoParDialog::kNewMotor));
    services.Clear();
    services.AnswerMessageBox(rt::IDOK);
    dialog->Command(TAutoParDialog::kWrite);
    EXPECT_EQ(commandFileRuns, 1);
    EXPECT_EQ(dialog->Result(), 1);
    ASSERT_EQ(services.MessageTexts().size(), 1u);
    EXPECT_EQ(services.MessageTexts()[0], language->Text(13233));
    EXPECT_EQ(simulated.Parameter("F0"), Settings().MotorData.ParamF[0]);
    EXPECT_EQ(simulated.Parameter("F0"), 166);
    EXPECT_EQ(simulated.Word(0x8E), 0);
}

TEST_F(MotorDataDialogTest, ACosPhiOfOneWritesTheLowestTimeConstant) {
    OpenOnTheDrive();
    dialog->ShowTabPage(1);
    Type(TAutoParDialog::kCosPhi, "1");
    services.Clear();
    services.AnswerMessageBox(rt::IDOK);
    dialog->Command(TAutoParDialog::kWrite);
    EXPECT_EQ(dialog->Result(), 1);
    ASSERT_EQ(services.MessageTexts().size(), 1u);
    EXPECT_EQ(services.MessageTexts()[0], language->Text(13233));
    EXPECT_EQ(simulated.Parameter("T"), 60);
}

TEST_F(MotorDataDialogTest, TheChosenRatedCurrentBringsItsCurrentAndScaleFromTheDataFile) {
    // A code without its line in the data file leaves the rated current unknown.
    os::WriteProfileString(Settings().Profile.IniPath, "Vorgaben", "QLT_Inenn", "7");
    Open(true);
    const std::string none = language->Text(13950);
    auto* combo = dialog->ItemAs<ui::TComboBox>(TAutoParDialog::kRatedCurrentCode);
    EXPECT_EQ(combo->Items(), (std::vector<std::string>{"4", "9", none}));
    EXPECT_EQ(combo->Text(), none);
    EXPECT_EQ(dialog->ItemText(TAutoParDialog::kRatedCurrent), none);

    combo->UserSelect(1);
    EXPECT_EQ(Settings().Session.RatedCurrentCode, 9);
    EXPECT_EQ(combo->Items(), (std::vector<std::string>{"4", "9"}));  // the unknown one goes
    EXPECT_EQ(combo->Text(), "9");
    EXPECT_EQ(dialog->ItemText(TAutoParDialog::kRatedCurrent), "12.000");
    EXPECT_EQ(dialog->ItemText(TAutoParDialog::kCurrentScale), "140");

    // The write keeps the choice as the default of the next start.
    dialog->Command(TAutoParDialog::kWrite);
    EXPECT_EQ(dialog->Result(), 1);
    EXPECT_EQ(os::ReadProfileString(Settings().Profile.IniPath, "Vorgaben", "QLT_Inenn", ""), "9");
}

// An acceleration time of 1 ms makes "Y0" a value no drive word holds: the write sends nothing
// and saves nothing, box 304 names Y0 and the inputs it is computed from, and the dialog stays
// open. With the time corrected the same write gives the drive every value and then stores them.
TEST_F(MotorDataDialogTest, AValueNoDriveWordHoldsWritesNothingAndNamesItsInput) {
    OpenOnTheDrive();
    dialog->ShowTabPage(2);
    Type(TAutoParDialog::kAcceleration, "1");
    const std::size_t linesBefore = simulated.Lines().size();
    EXPECT_EQ(
        ClickWrite(),
        OneBox("Error - message no. 304",
               "The value 62259 of parameter Y0 lies outside -32767 .. 32767, the values its "
               "drive word holds.\n"
               "Y0 is computed from: Acceleration time (Application) = 1 ms; Rated speed "
               "(Motor) = 3000 1/min; Rated voltage (Motor) = 400 V; Drive voltage (Drive) "
               "= 400 V; Encoder lines (Motor) = 500. Change what was entered there so that the "
               "value fits.\n"
               "The transfer was refused at parameter Y0: nothing was written to the drive."));
    EXPECT_EQ(dialog->Result(), 0);
    EXPECT_TRUE(LinesSince(linesBefore).empty());
    EXPECT_EQ(commandFileRuns, 0);
    EXPECT_EQ(os::ReadProfileString(Settings().Profile.IniPath, "Vorgaben", "Appli_tAcc", ""), "");

    Type(TAutoParDialog::kAcceleration, "250");
    EXPECT_EQ(ClickWrite(), Done());
    EXPECT_EQ(dialog->Result(), 1);
    EXPECT_EQ(simulated.Parameter("Y0"), 249);
    const std::vector<std::string> lines = LinesSince(linesBefore);
    const auto lastValue = std::find(lines.rbegin(), lines.rend(), "Y0").base();
    const auto store = std::find(lines.begin(), lines.end(), "\a");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Y0"), 2);
    EXPECT_LT(lastValue, store);
    EXPECT_LT(store, std::find(lines.begin(), lines.end(), "U1"));
}

// Values the drive does not take leave its EEPROM unwritten, and box 300 names them and says so:
// the drive falls silent from "F5" to "F20" of each pass, or answers Y0 but keeps its own value.
// The second pass, which verifies each value, finds them; the dialog closes as cancelled.
TEST_F(MotorDataDialogTest, ValuesTheDriveDidNotTakeAreNamedAndNothingIsStored) {
    const struct {
        const char* what;
        std::function<void()> fault;
        int failures;
        const char* named;
    } cases[] = {
        {"silent from F5 to F20",
         [this] {
             link->OnSend = [this](const std::string& text) {
                 if (text.rfind("F5\r", 0) == 0)
                     simulated.SetFault(sim207x::Fault::Silent);
                 if (text.rfind("F20\r", 0) == 0)
                     simulated.SetFault(sim207x::Fault::None);
             };
         },
         15, "F5, F6, F7, F8, F9, F10, F11, F12, F13, F14, F15, F16, F17, F18, F19"},
        {"Y0 kept", [this] { simulated.RefuseValues("Y0"); }, 1, "Y0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        simulated = sim207x::Drive207x();
        link->OnSend = nullptr;
        OpenOnTheDrive();
        c.fault();
        const std::size_t linesBefore = simulated.Lines().size();
        EXPECT_EQ(ClickWrite(),
                  OneBox("Error - message no. 300", language->Format(13112, {c.failures}) + "\n" +
                                                        language->Format(13256, {c.named})));
        EXPECT_EQ(dialog->Result(), 2);
        const std::vector<std::string> lines = LinesSince(linesBefore);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "\a"), 0);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "U1"), 0);
        EXPECT_EQ(simulated.Word(0x8E), 0);
    }
}

// The model builds on what the motor command file sets in the drive: when the drive does not
// take a line of it, the run says so, and the write ends there, sending none of the computed
// values and storing nothing.
TEST_F(MotorDataDialogTest, ACommandFileLineTheDriveDidNotTakeEndsTheWriteBeforeTheModel) {
    Settings().Profile.SystemDir.Set(dir_.string());
    Write("ASYNEU.KOM", "P=\r\nl[0e50\r\nm1\r\nU1\r\n=P\r\n");
    simulated.KeepWord(0x0E50);
    OpenOnTheDrive(true);
    const std::size_t linesBefore = simulated.Lines().size();
    const std::vector<Box> boxes = ClickWrite();
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes.front().second.find("l[0e50"), std::string::npos) << boxes.front().second;
    EXPECT_EQ(boxes.back(), Box("Error - message no. 300", language->Text(13289)));
    EXPECT_EQ(dialog->Result(), 2);
    const std::vector<std::string> lines = LinesSince(linesBefore);
    for (const char* sent : {"F0", "F1", "Y0", "U1", "\a"})
        EXPECT_EQ(std::count(lines.begin(), lines.end(), sent), 0) << sent;
    EXPECT_EQ(simulated.Word(0x8E), 0);
}

// A drive voltage typed below 20 V makes the speeds negative: the write sends nothing, saves
// nothing and names the speed F1 and the voltage it comes from. At 20 V the speed is 0, and so is
// the deceleration ramp Y1, which makes F4 (Y1 - 16) negative: refused the same way. At 45 V it
// goes through. In parameter-file mode a stored drive voltage of 10 V refuses the computation the
// parameter editor would take over, the same way.
TEST_F(MotorDataDialogTest, ASpeedBelowZeroIsRefusedAndNamesTheDriveVoltage) {
    OpenOnTheDrive();
    dialog->ShowTabPage(0);
    Type(TAutoParDialog::kRatedVoltage, "19");
    const std::size_t linesBefore = simulated.Lines().size();
    EXPECT_EQ(ClickWrite(),
              OneBox("Error - message no. 304",
                     language->Format(13262, {"-7", "F1"}) +
                         "\nF1 is computed from: Rated speed (Motor) = 3000 1/min; Rated voltage "
                         "(Motor) = 400 V; Drive voltage (Drive) = 19 V. Change what was entered "
                         "there so that the value fits.\n" +
                         language->Format(13243, {"F1"})));
    EXPECT_EQ(dialog->Result(), 0);
    EXPECT_TRUE(LinesSince(linesBefore).empty());
    EXPECT_EQ(commandFileRuns, 0);
    EXPECT_EQ(os::ReadProfileString(Settings().Profile.IniPath, "Vorgaben", "QLT_Unenn", ""), "");

    Type(TAutoParDialog::kRatedVoltage, "20");
    EXPECT_EQ(ClickWrite(),
              OneBox("Error - message no. 304",
                     language->Format(13262, {"-16", "F4"}) +
                         "\nF4 is computed from: Deceleration time (Application) = 250 ms; Rated "
                         "speed (Motor) = 3000 1/min; Rated voltage (Motor) = 400 V; Drive "
                         "voltage (Drive) = 20 V; Encoder lines (Motor) = 500. Change what was "
                         "entered there so that the value fits.\n" +
                         language->Format(13243, {"F4"})));
    EXPECT_TRUE(LinesSince(linesBefore).empty());

    // The speed (45 - 20) x 3000 / 400 = 187 gives Y1 = 12.8 x 128 / 75 x 187 / 250 = 16.
    Type(TAutoParDialog::kRatedVoltage, "45");
    EXPECT_EQ(ClickWrite(), Done());
    EXPECT_EQ(simulated.Parameter("F1"), 187);
    EXPECT_EQ(simulated.Parameter("F2"), 192);
    EXPECT_EQ(simulated.Parameter("Y1"), 16);
    EXPECT_EQ(simulated.Parameter("F4"), 0);

    os::WriteProfileString(Settings().Profile.IniPath, "Vorgaben", "QLT_Unenn", "10");
    Open(true);
    const std::vector<Box> shown = ClickWrite();
    EXPECT_EQ(dialog->Result(), 0);
    ASSERT_EQ(shown.size(), 1u);
    const auto& [caption, text] = shown[0];
    EXPECT_EQ(caption, "Error - message no. 304");
    EXPECT_EQ(text.substr(0, text.find('\n')), language->Format(13262, {"-75", "F1"}));
    EXPECT_EQ(text.substr(text.rfind('\n') + 1), language->Format(13264, {"F1"}));
    EXPECT_EQ(os::ReadProfileString(Settings().Profile.IniPath, "Vorgaben", "QLT_Unenn", ""), "10");
}

// Stored inputs that are no number or that their page does not take are named when the dialog
// opens and are not sent: each input keeps the value it had, which it shows and the write sends.
// A value at a limit is taken. A drive voltage that is no number leaves the session's (0 before
// any was given), and the speeds it would give are refused at the write.
TEST_F(MotorDataDialogTest, StoredInputsThePageDoesNotTakeAreNamedAndNotSent) {
    const std::string& ini = Settings().Profile.IniPath;
    os::WriteProfileString(ini, "Vorgaben", "QLT_Unenn", "abc");
    services.AnswerMessageBox(rt::IDOK);
    OpenOnTheDrive();
    EXPECT_EQ(Messages(),
              OneBox("Warning - message no. 305", language->Format(13265, {ini, "QLT_Unenn=abc"})));
    EXPECT_EQ(dialog->ItemText(TAutoParDialog::kRatedVoltage), "0");
    const std::size_t linesBefore = simulated.Lines().size();
    const std::vector<Box> refused = ClickWrite();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused[0].second.find("Drive voltage (Drive) = 0 V"), std::string::npos);
    EXPECT_EQ(dialog->Result(), 0);
    EXPECT_TRUE(LinesSince(linesBefore).empty());
    EXPECT_EQ(os::ReadProfileString(ini, "Vorgaben", "QLT_Unenn", ""), "abc");

    os::WriteProfileString(ini, "Vorgaben", "QLT_Unenn", std::nullopt);
    const std::pair<const char*, const char*> stored[] = {
        {"Motor_Inenn", "0,4"},   {"Appli_BusAdr", "-5"},     {"Appli_tDec", "32001"},
        {"Motor_Pnenn", "abc"},   {"Appli_DialogModus", "7"}, {"Appli_tAcc", "32000"},
        {"Motor_Fnenn", "10000"},
    };
    for (const auto& [key, value] : stored)
        os::WriteProfileString(ini, "Vorgaben", key, value);
    services.Clear();
    services.AnswerMessageBox(rt::IDOK);
    OpenOnTheDrive();
    EXPECT_EQ(Messages(),
              OneBox("Warning - message no. 305",
                     language->Format(13265, {ini,
                                              "Motor_Inenn=0,4; Motor_Pnenn=abc; Appli_BusAdr=-5 "
                                              "(0 .. 99); Appli_tDec=32001 (1 .. 32000); "
                                              "Appli_DialogModus=7 (2, 3, 5)"})));
    const std::pair<int, const char*> shown[] = {
        {TAutoParDialog::kMotorCurrent, "0.400"},   {TAutoParDialog::kMotorPower, "0.300"},
        {TAutoParDialog::kRatedVoltage, "400"},     {TAutoParDialog::kBusAddress, "0"},
        {TAutoParDialog::kDeceleration, "250"},     {TAutoParDialog::kAcceleration, "32000"},
        {TAutoParDialog::kMotorFrequency, "10000"},
    };
    for (const auto& [id, text] : shown)
        EXPECT_EQ(dialog->ItemText(id), text) << id;
    EXPECT_TRUE(dialog->IsChecked(TAutoParDialog::kMode3));

    EXPECT_EQ(ClickWrite(), Done());
    EXPECT_EQ(simulated.Word(0xE60), 3);
    EXPECT_EQ(simulated.Parameter("F25"), 0);
    EXPECT_EQ(simulated.Parameter("F0"), Settings().MotorData.ParamF[0]);
    // The save keeps what was shown and sent.
    const std::pair<const char*, const char*> saved[] = {
        {"Appli_DialogModus", "3"}, {"Motor_Inenn", "0.400"}, {"Appli_BusAdr", "0"},
        {"QLT_Unenn", "400"},       {"Appli_tAcc", "32000"},
    };
    for (const auto& [key, value] : saved)
        EXPECT_EQ(os::ReadProfileString(ini, "Vorgaben", key, ""), value) << key;
}

// A model that fails shows box 302 with the text of its check, in the technician's language,
// naming the input to fix; the dialog stays open. Each check the inputs can still fail is met
// through the files and the drive as the dialog reads them (a cos phi above 1, a time or a motor
// voltage of 0 are no values of their inputs: the set-up does not take them from the file).
TEST_F(MotorDataDialogTest, EachFailedCheckNamesTheInputToFixInBox302) {
    const struct {
        const char* what;
        const char* key;  // [Vorgaben] key set to `value`; none: the drive's encoder reference
        const char* value;
        const char* english;
        const char* german;
    } cases[] = {
        {"rated current code without its entry", "QLT_Inenn", "7",
         "No rated current code of the drive chosen (Drive page)",
         "Kein Nennstromcode des Umrichters gew\xe4hlt (Seite Umrichter)"},
        {"drive rated current 0.5 A", "QLT_Inenn", "5",
         "Rated current of the drive below 1 A (Drive page)",
         "Nennstrom des Umrichters unter 1 A (Seite Umrichter)"},
        {"encoder reference 0", nullptr, nullptr,
         "Encoder reference of the drive below 1 (read from the drive; Drive page)",
         "Geberreferenz des Umrichters unter 1 (vom Umrichter gelesen; Seite Umrichter)"},
        {"odd poles", "Motor_Nnenn", "2000",
         "Odd number of poles: check rated frequency and rated speed (Motor page)",
         "Ungerade Polzahl: Nennfrequenz und Nenndrehzahl pr\xfc"
         "fen (Seite Motor)"},
    };
    Write("Korvane.dat", "[QLT2075]\r\nStroeme=4;5\r\n4=6.0;100\r\n5=0.5;100\r\n");
    for (const char* file : {"englisch.lng", "deutsch.lng"}) {
        UseLanguage(ShippedLanguage(file));
        dialog.reset();
        drive.reset();
        language = app->SetLanguage(
            std::make_unique<korvane::TSprache>(nullptr, loop, services, Settings()));
        MakeDrive();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(file) + ": " + c.what);
            std::filesystem::remove(Settings().Profile.IniPath.Get());
            UseLanguage(ShippedLanguage(file));
            simulated.SetWord(0x68, c.key ? 1 : 0);  // encoder reference 65536 or 0
            if (c.key)
                os::WriteProfileString(Settings().Profile.IniPath, "Vorgaben", c.key, c.value);
            Open(false);
            services.Clear();
            services.AnswerMessageBox(rt::IDOK);
            dialog->ItemAs<ui::TButton>(TAutoParDialog::kWrite)->UserClick();
            EXPECT_EQ(dialog->Result(), 0);
            ASSERT_EQ(services.Shown().size(), 1u);
            const std::string text = services.Shown()[0].text;
            const std::string expected = file == std::string("englisch.lng") ? c.english : c.german;
            EXPECT_EQ(text.substr(text.find("\n\n") + 2), expected);
            EXPECT_NE(services.Shown()[0].caption.find("302"), std::string::npos);
        }
    }
}

// The write saves the 18 defaults as one save: one lock of the folder, one temporary file, two
// flushes and one rename, whatever the number of keys; each key holds its own input (the ones
// read from the file, the speed typed and the poles it gives). While another program holds the
// settings file (stopped in the middle of its save), the save waits a bounded time and then is
// refused: message 303 says why, and the file stays as it was.
TEST_F(MotorDataDialogTest, TheWriteSavesTheDefaultsAsOneSaveOrSaysWhyItCannot) {
    using Keys = std::map<std::string, std::string>;
    const Keys read = {
        {"Motor_Unenn", "380"},    {"Motor_Inenn", "5.500"},  {"Motor_Nnenn", "1450"},
        {"Motor_Pnenn", "2.200"},  {"Motor_Mnenn", "15"},     {"Motor_Fnenn", "50"},
        {"Motor_CosPhi", "0.820"}, {"Geber_Striche", "2048"}, {"Motor_Neu", "0"},
        {"QLT_Unenn", "400"},      {"QLT_Inenn", "9"},        {"Appli_BusAdr", "3"},
        {"Appli_tAcc", "300"},     {"Appli_tDec", "350"},     {"Appli_DialogModus", "5"},
        {"Appli_Analog", "1"},     {"Appli_ExRefPunkt", "1"},
    };
    for (const auto& [key, value] : read)
        os::WriteProfileString(Settings().Profile.IniPath, "Vorgaben", key, value);
    Open(true);
    dialog->ShowTabPage(1);
    Type(TAutoParDialog::kMotorSpeed, "1460");
    test_support::FileOperations cost;
    {
        const test_support::FileOperationCount count;
        dialog->Command(TAutoParDialog::kWrite);
        cost = count.Counted();
    }
    EXPECT_EQ(dialog->Result(), 1);
    EXPECT_EQ(cost, (test_support::FileOperations{2, 2, 1}));
    Keys written = read;
    written["Motor_Nnenn"] = "1460";
    written["Motor_Pole"] = "4";  // 50 Hz at 1460 1/min
    Keys saved;
    for (const std::string& key : os::ReadProfileKeys(Settings().Profile.IniPath, "Vorgaben"))
        saved[key] = os::ReadProfileString(Settings().Profile.IniPath, "Vorgaben", key, "");
    EXPECT_EQ(saved, written);

    const std::string before = Read("Korvane.ini");
    std::fflush(nullptr);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        const txt::FileUpdateLock lock(Settings().Profile.IniPath.Get());
        ::raise(SIGSTOP);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, WUNTRACED), writer);
    // The refused write, in a child process, so that a wait for the lock without end fails here.
    const std::string failed = test_support::RunInChildWithin(
        std::chrono::seconds(30), "the settings file's lock, held by another program",
        [&]() -> std::string {
            Open(true);
            services.Clear();
            Type(TAutoParDialog::kMotorSpeed, "1500");
            dialog->Command(TAutoParDialog::kWrite);
            if (services.Shown().size() != 1)
                return std::to_string(services.Shown().size()) + " messages shown, not one";
            const auto shown = services.Shown()[0];  // Shown() hands out a copy
            std::string said;
            if (shown.caption != "Error - message no. 303")
                said += "caption \"" + shown.caption + "\"; ";
            if (shown.text.find("the settings file is in use by another program") ==
                std::string::npos)
                said += "text \"" + shown.text + "\"; ";
            if (Read("Korvane.ini") != before)
                said += "the settings file was changed";
            return said;
        });
    ::kill(writer, SIGKILL);
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    EXPECT_EQ(failed, "");
    EXPECT_EQ(Read("Korvane.ini"), before);
}

}  // namespace
