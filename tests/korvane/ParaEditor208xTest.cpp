// The parameter editor on 208x parameter-set files: the typed limits that follow other entries
// of the edited set, the list entries, the save, and the question for the drive's rated current
// when a file does not name its drive.
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "DriveChoice.h"
#include "RegisterDevice.h"
#include "WindowFixture.h"
#include "korvane/core/TAuswahlDialog.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TComThread208x.h"
#include "korvane/drive/VariableNames.h"
#include "korvane/windows/TParaEditorDialog.h"
#include "platform/runtime/MessageBoxStyle.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/StdControls.h"

namespace {

using korvane::TParaEditorDialog;
using korvane::TypedNumber;

// Data set 4 only: "fmax" between "fmin" and the absolute limit "fmaxabs", "fmin" up to "fmax",
// a direction flag and a switching mode chosen from a list.
constexpr const char* kDataFile =
    "[Grenzwerte]\r\n"
    "fmaxabs=Max. Frequenz;Hz;10;0;200\r\n"
    "[Datensatz]\r\n"
    "fmax=Max;Hz;8;fmin;fmaxabs\r\n"
    "fmin=Min;Hz;8;0;fmax\r\n"
    "dreh=Drehrichtung;;8;0;1\r\n"
    "swtyp=Schaltart;tab;8;0;1\r\n"
    "[tab]\r\n"
    "swtyp=2;aus;ein\r\n"
    "[QLT2082]\r\n"
    "Stroeme=12;20;35\r\n";

constexpr const char* kDescription =
    "[Auswahl]\r\nfmaxabs=1\r\nfmax=1\r\nfmin=1\r\ndreh=1\r\nswtyp=1\r\n";

class ParaEditor208xTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        ShareLanguage();
        // A 2082's files edited off line: their headers give the drive's identity.
        ChooseDrive(Settings().Session, 0, 2082);
        Settings().Session.ForgetRatedCurrentCode();
        Write("Korvane.dat", kDataFile);
        Write("anlage.cfg", kDescription);
        Settings().Profile.CnfPath.Set(Path("anlage.cfg"));
        Settings().Profile.ParDir.Set(dir_.string() + "/");
    }
    void TearDown() override {
        editor.reset();
        WindowTest::TearDown();
    }
    // Opens `fileName` in a file-mode editor; the rated-current question, when it comes, is
    // answered with list entry `choice` (-1: cancelled).
    void Open(const std::string& fileName, int choice = -1) {
        state.ParFileEditorOpen = 1;
        editor = std::make_unique<TParaEditorDialog>(nullptr, *language, Settings(), &state,
                                                     fileName, nullptr, korvane::FileOperations{});
        editor->RunChoice = [this, choice](korvane::TAuswahlDialog& dialog) {
            dialog.Create();
            auto* combo = dialog.ItemAs<ui::TComboBox>(korvane::TAuswahlDialog::kCombo);
            choices = combo->Items();
            if (choice < 0)
                return rt::IDCANCEL;
            combo->UserSelect(choice);
            dialog.Command(1);
            return dialog.Result();
        };
        editor->Create();
    }
    int LineOf(const std::string& key) const {
        const std::vector<std::string> lines = editor->Lines();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind(key + "\t", 0) == 0)
                return static_cast<int>(i);
        return -1;
    }
    // Types `text` into the value edit of the entry `key` and leaves the edit.
    void Type(const std::string& key, const std::string& text) {
        editor->ShowEntry(LineOf(key));
        editor->ItemAs<ui::TEdit>(TParaEditorDialog::kValue)->UserSetText(text);
        editor->CommitValue();
    }
    std::string Text(int id) const { return editor->ItemText(id); }

    korvane::MdiWindowState state;
    std::unique_ptr<TParaEditorDialog> editor;
    std::vector<std::string> choices;  // the entries the rated-current question offered
};

constexpr const char* kParFile =
    "[Kopf]\r\nUmrichter=2082\r\nUnenn=400\r\nInenn=12\r\nIdyn=18.000\r\n"
    "[Grenzwerte]\r\nfmaxabs=100.000\r\n"
    "[Datensatz4]\r\nfmax=50.000\r\nfmin=5.000\r\ndreh=1\r\nswtyp=0\r\n";

TEST_F(ParaEditor208xTest, ValuesAreEditedWithinLimitsThatFollowTheOtherEntriesAndSaved) {
    Write("set.par", kParFile);
    Open(Path("set.par"));
    EXPECT_TRUE(choices.empty());  // the file names its drive: no question
    EXPECT_EQ(editor->Lines(), (std::vector<std::string>{
                                   "fmaxabs\t(G)\tMax. Frequenz\t100.000\tHz",
                                   "fmax\t(4)\tMax\t50.000\tHz",
                                   "fmin\t(4)\tMin\t5.000\tHz",
                                   "dreh\t(4)\tDrehrichtung\t1",
                                   "swtyp\t(4)\tSchaltart\taus",
                               }));
    EXPECT_EQ(editor->ItemAs<ui::TListBox>(TParaEditorDialog::kList)->TabStops(),
              (std::vector<int>{35, 50, 160, 200, 259}));
    EXPECT_EQ(Text(TParaEditorDialog::kFactor), "12 A / 18.00 A / 400 V");
    EXPECT_EQ(Text(TParaEditorDialog::kFileLabel), "set.par");
    EXPECT_FALSE(editor->Item(TParaEditorDialog::kTransfer)->Enabled());

    // Each step types into one entry; the range shown for "fmin" afterwards follows "fmax".
    const struct {
        const char* key;
        const char* typed;
        const char* shown;
        const char* fminRange;
    } steps[] = {
        {"fmin", "60", "5.000", "0.000 .. 50.000"},      // above "fmax": taken back
        {"fmax", "80", "80.000", "0.000 .. 80.000"},     // below "fmaxabs"
        {"fmin", "60", "60.000", "0.000 .. 80.000"},     // now inside
        {"fmax", "40", "80.000", "0.000 .. 80.000"},     // below "fmin": taken back
        {"fmax", "120", "80.000", "0.000 .. 80.000"},    // above "fmaxabs": taken back
        {"fmaxabs", "70", "70.000", "0.000 .. 80.000"},  // its own limits only
        {"dreh", "7", "1", "0.000 .. 80.000"},           // any non-zero number is 1
        {"dreh", "0", "0", "0.000 .. 80.000"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.key) + " " + step.typed);
        Type(step.key, step.typed);
        EXPECT_EQ(Text(TParaEditorDialog::kValue), step.shown);
        editor->ShowEntry(LineOf("fmin"));
        EXPECT_EQ(Text(TParaEditorDialog::kRange), step.fminRange);
    }
    EXPECT_EQ(editor->Lines()[1], "fmax\t(4)\tMax\t80.000\tHz");
    EXPECT_EQ(editor->Lines()[3], "dreh\t(4)\tDrehrichtung\t0");

    // A list entry is chosen from the selection box.
    editor->ShowEntry(LineOf("swtyp"));
    auto* box = editor->ItemAs<ui::TComboBox>(TParaEditorDialog::kSelection);
    EXPECT_TRUE(box->Visible());
    EXPECT_FALSE(editor->Item(TParaEditorDialog::kValue)->Visible());
    EXPECT_EQ(box->Items(), (std::vector<std::string>{"aus", "ein"}));
    box->UserSelect(1);
    EXPECT_EQ(editor->Lines()[4], "swtyp\t(4)\tSchaltart\tein");
    EXPECT_EQ(state.ParamPartModified, 1);
    ASSERT_TRUE(editor->Item(TParaEditorDialog::kTransfer)->Enabled());

    services.Clear();
    services.AnswerMessageBox(rt::IDOK);
    editor->Command(TParaEditorDialog::kTransfer);
    ASSERT_EQ(services.MessageTexts().size(), 1u);
    EXPECT_EQ(services.MessageTexts()[0], language->Text(13838));
    EXPECT_TRUE(editor->NoUnsavedChange());
    EXPECT_EQ(state.ParamPartModified, 0);
    const std::string saved = Read("set.par");
    EXPECT_NE(saved.find("Umrichter=2082\r\nUnenn=400\r\nInenn=12\r\nIdyn=18.000\r\n"),
              std::string::npos)
        << saved;
    EXPECT_NE(saved.find("[Grenzwerte]\r\nfmaxabs=70.000\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("[Datensatz4]\r\nfmax=80.000\r\nfmin=60.000\r\ndreh=0\r\nswtyp=1\r\n"),
              std::string::npos)
        << saved;
    EXPECT_EQ(Read("set.bak"), kParFile);

    // Closed without a pending change: no question, and the next file starts without a rated
    // current.
    services.Clear();
    EXPECT_TRUE(editor->CanClose());
    EXPECT_TRUE(services.MessageTexts().empty());
    EXPECT_EQ(Settings().Session.RatedCurrentCode, -1);
}

TEST_F(ParaEditor208xTest, SaveAsWritesTheSetUnderTheNewNameAndKeepsTheOpenFile) {
    Write("set.par", kParFile);
    // The file fell under a file-policy warning when it was opened: the set can only be saved
    // under a new name.
    state.PolicyWarned = 1;
    Open(Path("set.par"));
    Type("fmax", "80");
    EXPECT_FALSE(editor->Item(TParaEditorDialog::kTransfer)->Enabled());

    // Closing with Yes saves: first under a new name, which ends the pending change.
    std::filesystem::create_directory(Path("sets"));
    services.Clear();
    services.AnswerMessageBox(rt::IDYES);
    services.AnswerFileDialog(Path("sets/lift2.par"));
    EXPECT_TRUE(editor->CanClose());
    const auto shown = services.Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].file.defaultExt, "PAR");
    EXPECT_EQ(shown[1].file.initialDir, dir_.string() + "/");
    EXPECT_EQ(editor->FileName(), Path("sets/lift2.par"));
    EXPECT_EQ(Text(TParaEditorDialog::kFileLabel), "lift2.par");
    EXPECT_EQ(Settings().Profile.ParDir.Value(), Path("sets") + "/");
    EXPECT_EQ(state.PolicyWarned, 0);
    EXPECT_TRUE(editor->NoUnsavedChange());
    const std::string saved = Read("sets/lift2.par");
    EXPECT_NE(saved.find("Umrichter=2082\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("fmax=80.000\r\n"), std::string::npos) << saved;
    EXPECT_EQ(Read("set.par"), kParFile);
}

TEST_F(ParaEditor208xTest, AFileThatCannotBeShownFullyIsReported) {
    // A missing file: the editor stays open, reports why and edits nothing.
    Open(Path("missing.par"));
    EXPECT_EQ(Text(TParaEditorDialog::kFileLabel), language->Text(13828));
    ASSERT_EQ(services.MessageTexts().size(), 1u);
    EXPECT_EQ(
        services.MessageTexts()[0],
        language->Text(13116) + "\n" +
            language->Format(
                13281, {std::make_error_code(std::errc::no_such_file_or_directory).message()}));
    for (int id :
         {TParaEditorDialog::kValue, TParaEditorDialog::kTransfer, TParaEditorDialog::kSaveAs})
        EXPECT_FALSE(editor->Item(id)->Enabled()) << id;
    EXPECT_TRUE(editor->Lines().empty());
    editor.reset();

    // A list value outside its list: the line is shown without a value, after a message.
    std::string outside = kParFile;
    outside.replace(outside.find("swtyp=0"), 7, "swtyp=5");
    Write("set.par", outside);
    services.Clear();
    Open(Path("set.par"));
    ASSERT_EQ(services.MessageTexts().size(), 1u);
    EXPECT_EQ(services.MessageTexts()[0], language->Text(13183));
    ASSERT_EQ(editor->Lines().size(), 5u);
    EXPECT_EQ(editor->Lines()[4], "swtyp\t(4)\tSchaltart\t");
    editor->ShowEntry(4);
    EXPECT_EQ(editor->ItemAs<ui::TComboBox>(TParaEditorDialog::kSelection)->ItemIndex(), -1);
}

TEST_F(ParaEditor208xTest, EnterMovesFromTheListToTheValueAndCommitsItBackToTheList) {
    Write("set.par", kParFile);
    Open(Path("set.par"));
    auto* list = editor->ItemAs<ui::TListBox>(TParaEditorDialog::kList);
    auto* edit = editor->ItemAs<ui::TEdit>(TParaEditorDialog::kValue);
    auto* box = editor->Item(TParaEditorDialog::kSelection);
    // From the list, Enter goes to the control that holds the line's value.
    const struct {
        const char* key;
        ui::TControl* focused;
    } lines[] = {{"swtyp", box}, {"fmax", edit}};
    for (const auto& line : lines) {
        SCOPED_TRACE(line.key);
        list->SetFocus();
        list->UserSelect(LineOf(line.key));
        editor->Command(1);
        EXPECT_TRUE(line.focused->Focused());
    }
    // In the value edit, Enter commits the typed value and goes back to the list.
    edit->UserSetText("55");
    editor->Command(1);
    EXPECT_TRUE(list->Focused());
    EXPECT_EQ(editor->Lines()[1], "fmax\t(4)\tMax\t55.000\tHz");
    EXPECT_FALSE(editor->NoUnsavedChange());
}

// A file in the older column form names no drive: the first row is "imax" of data set 4 in
// percent of the rated current code.
constexpr const char* kColumnFile = "00B67C 50          0\r\n";

TEST_F(ParaEditor208xTest, AFileWithoutItsDriveAsksForTheRatedCurrentEachTimeItIsOpened) {
    Write("Korvane.dat",
          "[Datensatz]\r\nimax=Max. Strom;%;8;0;200\r\n"
          "[QLT2082]\r\nStroeme=12;20;35\r\n");
    Write("imax.cfg", "[Auswahl]\r\nimax=1\r\n");
    Settings().Profile.CnfPath.Set(Path("imax.cfg"));
    Settings().Session.TakeRatedVoltage(400);
    Write("old.par", kColumnFile);
    const struct {
        const char* name;
        int choice;
        const char* identity;
        const char* imax;  // 50 % of the code
    } answers[] = {
        {"20 chosen", 1, "20 A / 30.00 A / 400 V", "imax\t(4)\tMax. Strom\t10.000\t%"},
        {"cancelled", -1, "0 A /  0.00 A / 400 V", "imax\t(4)\tMax. Strom\t0.000\t%"},
        {"35 chosen", 2, "35 A / 52.50 A / 400 V", "imax\t(4)\tMax. Strom\t17.500\t%"},
    };
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.name);
        choices.clear();
        Open(Path("old.par"), answer.choice);
        EXPECT_EQ(choices, (std::vector<std::string>{"12", "20", "35"}));
        EXPECT_EQ(Text(TParaEditorDialog::kFactor), answer.identity);
        EXPECT_EQ(editor->Lines(), std::vector<std::string>{answer.imax});
        // Closing the editor forgets the answer: the next such file asks again.
        EXPECT_TRUE(editor->CanClose());
        EXPECT_EQ(Settings().Session.RatedCurrentCode, -1);
        editor.reset();
    }

    // A rated current already known is not asked for.
    Settings().Session.TakeRatedCurrentCode(12);
    Settings().Session.TakeRatedCurrent(18.0f);
    choices.clear();
    Open(Path("old.par"), 0);
    EXPECT_TRUE(choices.empty());
    EXPECT_EQ(Text(TParaEditorDialog::kFactor), "12 A / 18.00 A / 400 V");
    EXPECT_EQ(editor->Lines(), std::vector<std::string>{"imax\t(4)\tMax. Strom\t6.000\t%"});
}

// A number the entry's type holds is shown as the file gives it, also beyond the words of its
// variable (the write then names it); a number beyond the type (an int, a float) is never shown as
// another: the editor names the parameter and shows nothing.
TEST_F(ParaEditor208xTest, AFileValueBeyondItsTypeIsNamedAndNotShownAsAnother) {
    Write("Korvane.dat",
          "[Grenzwerte]\r\npasswort=Passwort;;10;-32768;65535\r\n"
          "[Datensatz]\r\nfmax=Max;Hz;8;0;200\r\n");
    Write("anlage.cfg", "[Auswahl]\r\npasswort=1\r\nfmax=1\r\n");
    const struct {
        const char* section;
        const char* key;
        const char* text;
        const char* listed;  // nothing: named instead
    } cases[] = {
        {"Grenzwerte", "passwort", "65535", "passwort\t(G)\tPasswort\t65535\t"},
        {"Grenzwerte", "passwort", "65536", "passwort\t(G)\tPasswort\t65536\t"},
        {"Grenzwerte", "passwort", "-2147483648", "passwort\t(G)\tPasswort\t-2147483648\t"},
        {"Grenzwerte", "passwort", "2147483648", nullptr},
        {"Grenzwerte", "passwort", "4294967296", nullptr},
        {"Grenzwerte", "passwort", "99999999999999999999", nullptr},
        {"Datensatz4", "fmax", "1e38",
         "fmax\t(4)\tMax\t99999996802856924650656260769173209088.000\tHz"},
        {"Datensatz4", "fmax", "1e39", nullptr},
        // The reader's other forms are no number a drive holds either, and never read as 0.
        {"Datensatz4", "fmax", "inf", nullptr},
        {"Datensatz4", "fmax", "-NaN", nullptr},
        {"Datensatz4", "fmax", "0x1p4", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.text);
        Write("set.par", std::string("[Kopf]\r\nUmrichter=2082\r\nInenn=12\r\n[") + c.section +
                             "]\r\n" + c.key + "=" + c.text + "\r\n");
        services.Clear();
        Open(Path("set.par"));
        if (c.listed) {
            EXPECT_TRUE(services.MessageTexts().empty());
            EXPECT_EQ(editor->Lines()[static_cast<std::size_t>(LineOf(c.key))], c.listed);
        } else {
            EXPECT_EQ(services.MessageTexts(),
                      (std::vector<std::string>{language->Text(13116) + "\n" +
                                                language->Format(13240, {c.key})}));
            EXPECT_TRUE(editor->Lines().empty());
        }
        editor.reset();
    }
}

// A save keeps what the file gave and the editor did not change: a value with more places than
// three, a rated current with more, a firmware text with blanks around it. Opened again, the
// file gives the same values and the same identity.
TEST_F(ParaEditor208xTest, ValuesAndHeaderTextsTheEditorDidNotChangeAreSavedAsTheFileGaveThem) {
    Write("set.par",
          "[Kopf]\r\nUmrichter=2082\r\nUnenn=400\r\nInenn=12\r\nIdyn=18.0625\r\n"
          "Firmware=\"  V9 \"\r\n[Grenzwerte]\r\nfmaxabs=100.1234\r\n"
          "[Datensatz4]\r\nfmax=50.000\r\nfmin=5.000\r\ndreh=1\r\nswtyp=0\r\n");
    Open(Path("set.par"));
    Type("fmin", "6");
    services.AnswerMessageBox(rt::IDOK);
    editor->Command(TParaEditorDialog::kTransfer);
    ASSERT_TRUE(editor->NoUnsavedChange());
    const std::string saved = Read("set.par");
    for (const char* line : {"\r\nIdyn=18.0625\r\n", "\r\nFirmware=\"  V9 \"\r\n",
                             "\r\nfmaxabs=100.1234\r\n", "\r\nfmin=6.000\r\n"})
        EXPECT_NE(saved.find(line), std::string::npos) << line << " in " << saved;
    EXPECT_EQ(Settings().Session.FirmwareText.Get(), "  V9 ");
    EXPECT_EQ(Settings().Session.RatedCurrent, 18.0625f);
}

// A file refused at a value takes nothing: its header does not become the drive's identity.
TEST_F(ParaEditor208xTest, AFileRefusedAtAValueLeavesTheDrivesIdentityAsItWas) {
    Write("set.par", kParFile);
    Open(Path("set.par"));
    editor.reset();
    const korvane::DriveSession& session = Settings().Session;
    const auto identity = [&session] {
        return std::make_tuple(session.ModelNumber.Get(), session.RatedVoltage.Get(),
                               session.RatedCurrentCode.Get(), session.RatedCurrent.Get(),
                               session.LinkBaudRate.Get(), session.FirmwareText.Get());
    };
    const auto opened = identity();
    EXPECT_EQ(std::get<1>(opened), 400);
    Write("other.par",
          "[Kopf]\r\nUmrichter=2084\r\nUnenn=230\r\nInenn=35\r\nIdyn=52.500\r\nBaudrate=19200\r\n"
          "Firmware=V9\r\n[Datensatz4]\r\nfmax=50.000\r\ndreh=2\r\n");
    services.Clear();
    Open(Path("other.par"));
    EXPECT_EQ(services.MessageTexts(),
              (std::vector<std::string>{language->Text(13116) + "\n" +
                                        language->Format(13245, {"dreh"})}));
    EXPECT_EQ(identity(), opened);
}

// A column-form file without a row for "fmaxabs": the entry keeps the type and limits of its
// description, so its range and its refusals are those of any entry, and only accepted values
// are saved.
TEST_F(ParaEditor208xTest, AnEntryTheColumnFormLeavesOutKeepsItsLimits) {
    Write("Korvane.dat",
          "[Grenzwerte]\r\nfmaxabs=Max. Frequenz;Hz;10;0;400\r\n"
          "[Datensatz]\r\nfmax=Max;Hz;8;0;fmaxabs\r\n");
    Write("anlage.cfg", "[Auswahl]\r\nfmaxabs=1\r\nfmax=1\r\n");
    Settings().Session.TakeRatedCurrentCode(12);
    Settings().Session.TakeRatedCurrent(18.0f);
    // Only "fmax" of data set 4.
    Write("old.par", "00B650 50.5        0\r\n");
    Open(Path("old.par"));
    ASSERT_EQ(services.MessageTexts().size(), 1u);
    EXPECT_NE(services.MessageTexts()[0].find("fmaxabs"), std::string::npos);
    EXPECT_EQ(editor->Lines(), (std::vector<std::string>{
                                   "fmaxabs\t(G)\tMax. Frequenz\t0.000\tHz",
                                   "fmax\t(4)\tMax\t50.500\tHz",
                               }));
    const struct {
        const char* typed;
        const char* shown;
    } steps[] = {
        {"5000", "0.000"},       // above the limit: taken back
        {"400.00001", "0.000"},  // above it by less than the float can tell
        {"-0.001", "0.000"},    {"400", "400.000"}, {"300", "300.000"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.typed);
        Type("fmaxabs", step.typed);
        EXPECT_EQ(Text(TParaEditorDialog::kRange), "0.000 .. 400.000");
        EXPECT_EQ(Text(TParaEditorDialog::kValue), step.shown);
    }
    services.Clear();
    services.AnswerMessageBox(rt::IDYES);  // closing: save
    EXPECT_TRUE(editor->CanClose());
    const std::string saved = Read("old.par");
    EXPECT_NE(saved.find("[Grenzwerte]\r\nfmaxabs=300.000\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("[Datensatz4]\r\nfmax=50.500\r\n"), std::string::npos) << saved;
}

// A choice the variable's words do not hold (a fourth pulse frequency, which the drive has not)
// is taken back with the range its words hold; a variable no write changes (the drive's rated
// current, read from it) shows its value and takes none.
TEST_F(ParaEditor208xTest, AChoiceOrAValueNoWriteGivesTheDriveIsNotTaken) {
    Write("Korvane.dat",
          "[Grenzwerte]\r\nnennstrom=Nennstrom;A;10;0;500\r\n"
          "[Datensatz]\r\npfreq=Taktfrequenz;tab;8;0;3\r\n"
          "[tab]\r\npfreq=4;2 kHz;4 kHz;8 kHz;16 kHz\r\n");
    Write("anlage.cfg", "[Auswahl]\r\nnennstrom=1\r\npfreq=1\r\n");
    Write("set.par",
          "[Kopf]\r\nUmrichter=2082\r\nUnenn=400\r\nInenn=12\r\nIdyn=18.000\r\n"
          "[Datensatz4]\r\npfreq=1\r\n");
    Open(Path("set.par"));
    ASSERT_EQ(editor->Lines().size(), 2u);
    editor->ShowEntry(LineOf("pfreq"));
    auto* box = editor->ItemAs<ui::TComboBox>(TParaEditorDialog::kSelection);
    services.Clear();
    box->UserSelect(3);
    EXPECT_EQ(
        services.MessageTexts(),
        (std::vector<std::string>{language->Format(13242, {"16 kHz", "pfreq", "-253", "2"})}));
    EXPECT_EQ(box->ItemIndex(), 1);
    EXPECT_EQ(editor->Lines()[1], "pfreq\t(4)\tTaktfrequenz\t4 kHz");
    EXPECT_TRUE(editor->NoUnsavedChange());
    box->UserSelect(2);
    EXPECT_EQ(editor->Lines()[1], "pfreq\t(4)\tTaktfrequenz\t8 kHz");

    editor->ShowEntry(LineOf("nennstrom"));
    EXPECT_TRUE(editor->ItemAs<ui::TEdit>(TParaEditorDialog::kValue)->ReadOnly());
    const std::string line = editor->Lines()[0];
    Type("nennstrom", "40");
    EXPECT_EQ(editor->Lines()[0], line);
    editor->ShowEntry(LineOf("pfreq"));
    EXPECT_FALSE(editor->ItemAs<ui::TEdit>(TParaEditorDialog::kValue)->ReadOnly());
}

// A limit is the decimal the data file writes: the float of 0.3 is 0.30000001192..., and a
// typed value between the two lies above the limit. A value inside is taken as the drive holds
// it, in tenths (0.25 as 0.3). A typed value of more than 18 significant digits is read.
TEST_F(ParaEditor208xTest, ALimitIsTheDecimalTheDataFileWrites) {
    Write("Korvane.dat", "[Datensatz]\r\nfmax=Max;Hz;8;0;0.3\r\n[QLT2082]\r\nStroeme=12\r\n");
    Write("anlage.cfg", "[Auswahl]\r\nfmax=1\r\n");
    Write("set.par", "[Kopf]\r\nUmrichter=2082\r\n[Datensatz4]\r\nfmax=0.200\r\n");
    Open(Path("set.par"));
    const struct {
        const char* typed;
        const char* shown;
    } steps[] = {
        {"0.30000001", "0.200"},
        {"0.3", "0.300"},
        {"0.15", "0.200"},  // 1.5 tenths: the word 2
        {"0.25", "0.300"},
        {"0.29999999999999999999", "0.300"},  // digits beyond the 18th that change nothing
    };
    for (const auto& step : steps) {
        Type("fmax", step.typed);
        EXPECT_EQ(Text(TParaEditorDialog::kValue), step.shown) << step.typed;
    }
}

// Scalings of the 208x logical writes, each with a variable of data set 1 that the editor shows:
// fmax x 10 into a word, boost x 10 and wider x 100 into the two bytes of one word, brzeit
// x 156.25, imax x 255 / rated current (43 A), unom x 10 x 1.732050808 (a drive for 230 V).
constexpr const char* kScaledDataFile =
    "[Grenzwerte]\r\n"
    "akt_ds=Aktiver Datensatz;;10;1;4\r\n"
    "ds_ex=Externe Umschaltung;;10;0;1\r\n"
    "[Datensatz]\r\n"
    "fmax=Max;Hz;1;0;400\r\n"
    "boost=Boost;%;1;0;25.5\r\n"
    "wider=Widerstand;Ohm;1;0;2.55\r\n"
    "brzeit=Bremszeit;s;1;0;400\r\n"
    "imax=Max. Strom;A;1;0;43\r\n"
    "unom=Spannung;V;1;0;1000\r\n";

constexpr const char* kScaledDescription =
    "[Auswahl]\r\nakt_ds=1\r\nds_ex=1\r\nfmax=1\r\nboost=1\r\nwider=1\r\nbrzeit=1\r\nimax=1\r\n"
    "unom=1\r\n";

// (m / 1000) x over / under + 1/2, floored: a typed value of m thousandths scaled and rounded
// half up, in whole numbers.
int HalfUpOfThousandths(std::int64_t m, std::int64_t over, std::int64_t under) {
    __extension__ typedef __int128 Wide;
    return static_cast<int>((2 * static_cast<Wide>(m) * over + 1000 * static_cast<Wide>(under)) /
                            (2000 * static_cast<Wide>(under)));
}

// The editor on a 208x drive: the device object of the tests behind the worker thread.
class ParaEditor208xDrive : public ParaEditor208xTest {
  protected:
    void SetUp() override {
        ParaEditor208xTest::SetUp();
        // The 2082 on COM1.
        ChooseDrive(Settings().Session, 1, 2082);
        Write("Korvane.dat", kScaledDataFile);
        Write("anlage.cfg", kScaledDescription);
        Settings().Session.TakeRatedCurrent(43.0f);
        Settings().Session.TakeRatedVoltage(230);
        device.registers[0xFE40] = 0x1000;  // released for writing
        device.registers[0xB616] = 0x0C00;  // data set 1 active
        korvane::DeviceObjectSource source{[this] { return &device; }, [](CQlt2082Com*) {}};
        drive208x = std::make_unique<korvane::TQLT>(
            Settings(), app->Language(), std::make_unique<korvane::TComThread208x>(source), loop,
            &host);
    }
    void TearDown() override {
        editor.reset();
        drive208x.reset();
        ParaEditor208xTest::TearDown();
    }
    void OpenDrive() {
        state.DriveEditorOpen = 1;
        editor = std::make_unique<TParaEditorDialog>(nullptr, *language, Settings(), &state, "",
                                                     drive208x.get(), korvane::FileOperations{});
        editor->Create();
    }
    int Byte(std::uint16_t address, bool high) {
        const int word = device.registers[address];
        return high ? word >> 8 : word & 0xFF;
    }

    RegisterDevice device;
    std::unique_ptr<korvane::TQLT> drive208x;
};

// A parameter-set file opened and closed while the drive is connected changes nothing of the
// drive's identity: its header gives neither model nor ratings, and closing the file keeps the
// drive's rated current. A file of another rated voltage is not opened.
TEST_F(ParaEditor208xDrive, AFileOpenedOnLineLeavesTheDrivesIdentity) {
    Settings().Session.TakeRatedCurrentCode(43);
    Write("set.par",
          "[Kopf]\r\nUmrichter=2083\r\nUnenn=230\r\nInenn=12\r\nIdyn=18.000\r\n"
          "Baudrate=14400\r\n[Datensatz1]\r\nfmax=45.000\r\n");
    Open(Path("set.par"));
    EXPECT_EQ(Text(TParaEditorDialog::kFactor), "43 A / 43.00 A / 230 V");
    EXPECT_TRUE(editor->CanClose());
    editor.reset();
    EXPECT_EQ(Settings().Session.ModelNumber, 2082);
    EXPECT_EQ(Settings().Session.RatedCurrentCode, 43);
    EXPECT_EQ(Settings().Session.RatedCurrent, 43.0f);
    EXPECT_EQ(Settings().Session.LinkBaudRate, 9600);

    Write("set.par", "[Kopf]\r\nUmrichter=2082\r\nUnenn=400\r\n[Datensatz1]\r\nfmax=45.000\r\n");
    services.Clear();
    Open(Path("set.par"));
    EXPECT_EQ(services.MessageTexts(),
              (std::vector<std::string>{language->Text(13116) + "\n" +
                                        language->Format(13288, {400, 230})}));
    EXPECT_TRUE(editor->Lines().empty());
    EXPECT_EQ(Settings().Session.RatedVoltage, 230);
}

// Typed, shown and sent: every half step of 0.05 .. 9.95 and one in every 20 of 10 .. 399.95
// reaches the drive as the typed decimal times the scaling, rounded half up ("0.35" x 10 is 3.5,
// the word 4), for each scaling as far as its limits go; the value field shows at once what a
// fresh read of the drive gives back ("0.35" of a tenths value is shown as 0.400).
TEST_F(ParaEditor208xDrive, TypedHalfStepsReachTheDriveRoundedUp) {
    OpenDrive();
    ASSERT_EQ(editor->Lines().size(), 8u);
    constexpr std::uint16_t kSet1 = 0x150;
    const struct {
        const char* key;
        std::int64_t limit;  // of the typed value, in thousandths
        std::int64_t over;   // the scaling is over / under
        std::int64_t under;
        std::function<int()> sent;
    } kinds[] = {
        {"fmax", 400000, 10, 1, [this] { return device.registers[0xB650 + kSet1]; }},
        {"boost", 25500, 10, 1, [this] { return Byte(0xB674 + kSet1, true); }},
        {"wider", 2550, 100, 1, [this] { return Byte(0xB674 + kSet1, false); }},
        {"brzeit", 400000, 15625, 100, [this] { return device.registers[0x00C3]; }},
        {"imax", 43000, 255, 43, [this] { return Byte(0xB67C + kSet1, true); }},
        {"unom", 1000000, 1732050808, 100000000,
         [this] { return device.registers[0xB672 + kSet1]; }},
    };
    std::vector<std::int64_t> values;  // thousandths
    for (std::int64_t m = 50; m <= 9950; m += 100)
        values.push_back(m);
    for (std::int64_t m = 19950; m <= 399950; m += 20000)
        values.push_back(m);
    std::map<std::string, std::string> shown;
    for (const std::int64_t m : values) {
        const std::string text =
            std::to_string(m / 1000) + "." + std::to_string(m % 1000 / 10 + 100).substr(1);
        for (const auto& kind : kinds) {
            if (m > kind.limit)
                continue;
            Type(kind.key, text);
            shown[kind.key] = Text(TParaEditorDialog::kValue);
        }
        editor->Command(TParaEditorDialog::kTransfer);
        ASSERT_TRUE(services.MessageTexts().empty()) << text << ": " << services.MessageTexts()[0];
        for (const auto& kind : kinds) {
            if (m > kind.limit)
                continue;
            ASSERT_EQ(kind.sent(), HalfUpOfThousandths(m, kind.over, kind.under))
                << kind.key << " " << text;
            // The drive takes the brake time written at 0x00C3 into the active data set.
            device.registers[0xB684 + kSet1] = device.registers[0x00C3];
            float held = 0.0f;
            ASSERT_EQ(drive208x->ReadLogicalFloat(korvane::FindVariableId(kind.key), 1, &held), 0);
            ASSERT_EQ(shown[kind.key], korvane::TypedValueText(TypedNumber::Float(held), 'f'))
                << kind.key << " " << text;
        }
    }
    EXPECT_EQ(device.registers[0xB616], 0x0C00);  // data set 1 active again
}

// A voltage typed within the description's limits that the words of a 230 V drive cannot hold is
// refused where it is typed, naming the range of its words; the entry keeps its value, and the
// transfer gives the drive the other change alone.
TEST_F(ParaEditor208xDrive, ATypedValueItsWordsCannotHoldIsRefusedWhereItIsTyped) {
    std::string dataFile = kScaledDataFile;
    dataFile.replace(dataFile.find("unom=Spannung;V;1;0;1000"), 24, "unom=Spannung;V;1;0;5000");
    Write("Korvane.dat", dataFile);
    OpenDrive();
    Type("fmax", "45");
    services.Clear();
    Type("unom", "4000");
    EXPECT_EQ(
        services.MessageTexts(),
        (std::vector<std::string>{language->Format(13242, {"4000", "unom", "0.000", "3783.665"})}));
    EXPECT_EQ(Text(TParaEditorDialog::kValue), "0.000");
    services.Clear();
    device.writes.clear();
    editor->Command(TParaEditorDialog::kTransfer);
    EXPECT_TRUE(services.MessageTexts().empty());
    EXPECT_EQ(device.registers[0xB650 + 0x150], 450);
    EXPECT_EQ(device.registers[0xB672 + 0x150], 0);
    EXPECT_TRUE(editor->NoUnsavedChange());
}

}  // namespace
