// The configuration editor on configuration files of both series: entries read and edited (limits
// through the scaling, the factor, the number format, a typed key), the change list, the save with
// its backup, and the printout with its orientation check, sections and end note.
#include <memory>

#include "KorvaneFixture.h"
#include "korvane/drive/TSprache.h"
#include "korvane/windows/TCfgEditorDialog.h"
#include "korvane/windows/TCfgPrintout.h"
#include "platform/gfx/RecordingPrinter.h"
#include "platform/os/ProfileFile.h"
#include "platform/runtime/MessageBoxStyle.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/StdControls.h"

namespace {

using korvane::changestruct;
using korvane::TCfgEditorDialog;
using E = TCfgEditorDialog;

class CfgEditorTest : public KorvaneTest {
  protected:
    void SetUp() override {
        KorvaneTest::SetUp();
        UseLanguage(ShippedLanguage("englisch.lng"));
        language = std::make_unique<korvane::TSprache>(nullptr, loop, services, Settings());
        Write("lift.cfg",
              "[Parameter]\r\n"
              "F1=Speed;0x0;rpm;0;1000;0.1;0x00010000;g\r\n"
              "F3=Mode;0x0;[];0;3;1;0x0;b\r\n"
              "[Variable]\r\n"
              "0B30=Current;0x0b30;A;-100;100;1000;0x00040000;g\r\n");
        Write("Korvane.dat",
              "[Freigabe]\r\nbremse=1;Brake\r\n"
              "[Grenzwerte]\r\nfmax=Maximum frequency;Hz;8001\r\n"
              "[Datensatz]\r\nvnenn=Rated speed;m/s;0001\r\nkennl=Curve;tab;0001\r\n");
    }
    std::unique_ptr<TCfgEditorDialog> Open(int family) {
        Settings().Session.SelectFamilyOf(family == 1 ? 2075 : 2082);
        auto dialog =
            std::make_unique<TCfgEditorDialog>(nullptr, *language, Settings(), Path("lift.cfg"));
        dialog->Create();
        return dialog;
    }
    static void Type(TCfgEditorDialog& d, int id, const std::string& text) {
        d.ItemAs<ui::TEdit>(id)->UserSetText(text);
    }
    static void Choose(TCfgEditorDialog& d, const std::string& key) {
        auto* box = d.ItemAs<ui::TComboBox>(E::kKey);
        box->UserSetText(key);
        d.SelectKeySection();
    }
    std::string Cfg(const std::string& section, const std::string& key) {
        return os::ReadProfileString(Path("lift.cfg"), section, key, "<none>");
    }

    std::unique_ptr<korvane::TSprache> language;
};

TEST_F(CfgEditorTest, EntriesOf207xAreShownAndEditedThroughTheirScaling) {
    auto d = Open(1);
    EXPECT_EQ(d->Section(), 1);
    EXPECT_EQ(d->Keys().size(), 37u);
    EXPECT_EQ(d->Current().key, "F0");
    // A key the file lacks.
    EXPECT_EQ(d->Current().text, "kein Eintrag");
    EXPECT_EQ(d->Current().min, -32767);
    EXPECT_EQ(d->Current().max, 32767);
    EXPECT_EQ(d->Current().type, 'g');

    Choose(*d, "f1");
    EXPECT_EQ(d->ItemText(E::kText), "Speed");
    EXPECT_EQ(d->ItemText(E::kHigh), "100");  // 1000 x 0.1
    EXPECT_TRUE(d->IsChecked(E::kShown));
    Type(*d, E::kHigh, "50");
    d->TakeLimit(true);
    EXPECT_EQ(d->Current().max, 500);
    Type(*d, E::kHigh, "4000");  // 40000: beyond the 16-bit range, refused
    d->TakeLimit(true);
    EXPECT_EQ(d->Current().max, 500);
    Type(*d, E::kLow, "x7");  // not a number: undone
    d->TakeLimit(false);
    EXPECT_EQ(d->ItemText(E::kLow), "0");
    Type(*d, E::kFactor, "2.5");
    d->TakeFactor();
    EXPECT_EQ(d->Current().type, 'f');
    EXPECT_TRUE(d->IsChecked(E::kFormatF));
    Type(*d, E::kText, "Speed; fast");
    d->TakeText();
    EXPECT_EQ(d->ItemText(E::kText), "Speed, fast");

    Choose(*d, "0C10");  // typed: its section is chosen
    EXPECT_EQ(d->Section(), 3);
    EXPECT_TRUE(d->IsChecked(E::kFirstSection + 2));
    EXPECT_EQ(d->Current().key, "0C10");
    EXPECT_EQ(d->ItemText(E::kAddress), "0c10");

    Choose(*d, "0B30");
    EXPECT_TRUE(d->IsChecked(E::kInverse));
    EXPECT_EQ(d->ItemText(E::kHigh), "10");  // 1000 / 100
    Type(*d, E::kHigh, "50");
    d->TakeLimit(true);
    EXPECT_EQ(d->Current().max, 20);

    // The changes are kept: F1 shows its edits again, once in the list.
    Choose(*d, "F1");
    EXPECT_EQ(d->Current().text, "Speed, fast");
    Type(*d, E::kText, "Lift speed");
    d->TakeText();
    Choose(*d, "F3");
    std::vector<std::string> keys;
    for (const changestruct& record : d->Changes().Records())
        keys.push_back(record.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"F1", "0B30"}));
    EXPECT_EQ(d->Changes().Find("F1")->text, "Lift speed");
}

// A typed limit on a step of the factor (0.1 as the file writes it) gives exactly that raw
// limit, for every step of the range the editor stores, and the saved file carries it.
TEST_F(CfgEditorTest, TypedLimitsOnTheFactorsStepsGiveExactlyTheirRawLimits) {
    auto d = Open(1);
    Choose(*d, "F1");
    d->ChooseFormat('f');
    for (int raw = -32766; raw <= 32766; ++raw) {
        const int magnitude = std::abs(raw);
        const std::string typed = (raw < 0 ? "-" : "") + std::to_string(magnitude / 10) + "." +
                                  std::to_string(magnitude % 10);
        Type(*d, E::kHigh, typed);
        d->TakeLimit(true);
        ASSERT_EQ(d->Current().max, raw) << typed;
    }
    Type(*d, E::kLow, "-0.3");
    d->TakeLimit(false);
    d->Command(E::kSave);
    EXPECT_EQ(Cfg("Parameter", "F1"), "Speed;0x0000;rpm;-3;32766;0.100000;0x00010000;f");
}

// The address shown is the one the entry gives; only a variable, whose key is its address, takes
// the key for an address 0 (and a missing variable key that way gets its own address).
TEST_F(CfgEditorTest, AnEntryShowsTheAddressItGivesAndAVariableWithoutOneItsKey) {
    Write("lift.cfg",
          "[Parameter]\r\n"
          "F1=Speed;0x0;rpm;0;1000;0.1;0x00010000;g\r\n"
          "F2=Limit;0x0104;%;0;200;1;0x00010000;g\r\n"
          "[Variable]\r\n"
          "0B30=Current;0x0;A;-100;100;1;0x00010000;g\r\n");
    const struct {
        const char* key;
        const char* address;
    } cases[] = {
        {"F1", "0000"},   {"F2", "0104"},   {"F0", "0000"},  // F0: no entry in the file
        {"0B30", "0b30"}, {"0C10", "0c10"},                  // 0C10: no entry in the file
    };
    auto d = Open(1);
    for (const auto& c : cases) {
        Choose(*d, c.key);
        EXPECT_EQ(d->ItemText(E::kAddress), c.address) << c.key;
    }
}

TEST_F(CfgEditorTest, SavingWritesTheChangesAfterABackup) {
    const std::string original = Read("lift.cfg");
    auto d = Open(1);
    Choose(*d, "F3");  // a binary entry
    Type(*d, E::kText, "Mode of travel");
    d->TakeText();
    Choose(*d, "0B30");
    d->ChooseScaling(false);
    d->Command(E::kSave);

    EXPECT_EQ(Read("lift.bak"), original);
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } rows[] = {
        // A parameter keeps the address 0 of its entry.
        {"Parameter", "F3", "Mode of travel;0x0000;[];0;255;1.000000;0x00000000;b"},
        {"Variable", "0B30", "Current;0x0b30;A;-100;100;1000.000000;0x00000000;g"},
        {"Parameter", "F1", "Speed;0x0;rpm;0;1000;0.1;0x00010000;g"},  // untouched
    };
    for (const auto& row : rows)
        EXPECT_EQ(Cfg(row.section, row.key), row.value) << row.key;
    EXPECT_TRUE(services.MessageTexts().empty());

    // A file that cannot be written is reported.
    std::filesystem::remove(Path("lift.cfg"));
    std::filesystem::create_directory(Path("lift.cfg"));
    auto failing = Open(1);
    Choose(*failing, "F1");
    Type(*failing, E::kText, "X");
    failing->TakeText();
    failing->SaveCfgFile();
    ASSERT_EQ(services.MessageTexts().size(), 1u);
    EXPECT_NE(services.MessageTexts()[0].find("lift.cfg"), std::string::npos);
}

TEST_F(CfgEditorTest, ATypedUnitReadsBackFromTheSavedFile) {
    // A ';' in the unit would end its field early: the limits would read the rest of it.
    auto d = Open(1);
    Choose(*d, "F1");
    Type(*d, E::kUnit, "m;s");
    d->TakeUnit();
    EXPECT_EQ(d->ItemText(E::kUnit), "m,s");
    d->Command(E::kSave);
    EXPECT_EQ(Cfg("Parameter", "F1"), "Speed;0x0000;m,s;0;1000;0.100000;0x00010000;g");

    auto again = Open(1);
    Choose(*again, "F1");
    EXPECT_EQ(again->ItemText(E::kUnit), "m,s");
    EXPECT_EQ(again->ItemText(E::kLow), "0");
    EXPECT_EQ(again->ItemText(E::kHigh), "100");
}

TEST_F(CfgEditorTest, EntriesOf208xShowWhetherTheyAreShownAndTheirTexts) {
    Write("lift.cfg", "[Auswahl]\r\nbremse=0\r\nfmax=1;Top speed\r\nvnenn=1\r\n");
    auto d = Open(2);
    EXPECT_EQ(d->SectionCount(), 3);
    EXPECT_EQ(d->Section(), 3);
    EXPECT_FALSE(d->Item(E::kFirstSection + 3)->Visible());
    EXPECT_EQ(d->ItemText(E::kFirstSection), "Switches");
    EXPECT_EQ(d->Current().key, "vnenn");
    EXPECT_EQ(d->Current().text, "Rated speed");
    EXPECT_EQ(d->ItemText(E::kUnit), "m/s");

    d->FillEntryList(1);
    EXPECT_EQ(d->Current().text, "Brake");
    EXPECT_FALSE(d->IsChecked(E::kShown));
    d->ItemAs<ui::TCheckBox>(E::kShown)->UserClick();  // shown now; text unchanged
    d->FillEntryList(2);
    EXPECT_EQ(d->Current().text, "Top speed");
    Type(*d, E::kText, "Speed limit");
    d->TakeText();
    d->FillEntryList(3);
    d->ItemAs<ui::TCheckBox>(E::kShown)->UserClick();
    d->SaveCfgFile();

    EXPECT_EQ(Cfg("Auswahl", "bremse"), "1");
    EXPECT_EQ(Cfg("Auswahl", "fmax"), "1;Speed limit");
    EXPECT_EQ(Cfg("Auswahl", "vnenn"), "0");
}

class CfgPrintoutTest : public CfgEditorTest {
  protected:
    // Texts printed on a page at line `line`.
    static std::vector<std::string> TextsOn(const gfx::RecordingCanvas& page, int line) {
        std::vector<std::string> texts;
        for (const auto& call : page.Calls())
            if (call.Op == "TextOut" && call.Args[1] == line * gfx::RecordingCanvas::kLineHeight)
                texts.push_back(call.Text);
        return texts;
    }
    static bool Printed(const gfx::RecordingPrinter& printer, const std::string& text) {
        for (int p = 0; p < printer.PageCount(); ++p)
            for (const auto& call : printer.Page(p).Calls())
                if (call.Op == "TextOut" && call.Text == text)
                    return true;
        return false;
    }
};

TEST_F(CfgPrintoutTest, PrintingChecksTheOrientationAndWalksEverySection) {
    auto d = Open(1);
    Choose(*d, "F1");
    Type(*d, E::kText, "Pending");
    d->TakeText();
    Choose(*d, "0C20");

    rt::PrintSetup setup;  // portrait: the 207x table needs landscape
    gfx::RecordingPrinter* printed = nullptr;
    std::unique_ptr<gfx::RecordingPrinter> kept;
    d->printerSetup = &setup;
    d->openPrinter = [&](const rt::PrintSetup&) -> std::unique_ptr<gfx::TPrinter> {
        auto printer = std::make_unique<gfx::RecordingPrinter>(600, 800);
        printed = printer.get();
        return printer;
    };
    services.AnswerPrintDialog(std::nullopt);
    d->PrintCfg();
    EXPECT_EQ(printed, nullptr);  // cancelled: 600, then 602
    ASSERT_EQ(services.MessageTexts().size(), 2u);

    // The kept printer is used without a dialog; the printout runs as a whole.
    setup.landscape = true;
    gfx::RecordingPrinter printer(600, 800);
    printer.SetOrientation(gfx::TPrinterOrientation::Landscape);
    korvane::TCfgPrintout printout("Configuration", *d, *language);
    printout.Print(printer);
    EXPECT_GT(printer.PageCount(), 1);
    EXPECT_TRUE(Printed(printer, "0E6E"));     // the last key of the fifth section
    EXPECT_TRUE(Printed(printer, "Pending"));  // pending edits are printed
    EXPECT_TRUE(Printed(printer, language->Text(13511)));
    // Every sixth line from line 3 stays empty: entries in groups of five.
    const auto& first = printer.Page(0);
    EXPECT_TRUE(TextsOn(first, 3).empty());
    EXPECT_FALSE(TextsOn(first, 4).empty());
    EXPECT_TRUE(TextsOn(first, 9).empty());
    EXPECT_EQ(TextsOn(first, 4).front(), "F0");
    // A section that ends on the last line of a page goes on with the next section.
    gfx::RecordingPrinter exact(600, 55 * gfx::RecordingCanvas::kLineHeight);
    korvane::TCfgPrintout second("Configuration", *d, *language);
    second.Print(exact);
    ASSERT_EQ(second.LinesPerPage(), 50);
    EXPECT_EQ(TextsOn(exact.Page(0), 47).at(0), "Y1");
    EXPECT_EQ(TextsOn(exact.Page(1), 5).at(0), "0B30");  // after the gap between sections
    // The editor is left as it was found.
    EXPECT_EQ(d->Section(), 3);
    EXPECT_EQ(d->Current().key, "0C20");
}

TEST_F(CfgPrintoutTest, TheEndNoteGetsAPageOfItsOwnWhenTheLastPageIsFull) {
    Write("lift.cfg", "[Auswahl]\r\n");
    std::string data = "[Freigabe]\r\n";
    for (int i = 0; i < 3; ++i)
        data += "s" + std::to_string(i) + "=1;Switch\r\n";
    Write("Korvane.dat", data);
    auto d = Open(2);
    // 13 lines, one less for the 208x series: 12 lines per page, entries up to line 9.
    gfx::RecordingPrinter printer(400, 13 * gfx::RecordingCanvas::kLineHeight);
    korvane::TCfgPrintout printout("Configuration", *d, *language);
    printout.Print(printer);
    EXPECT_EQ(printout.LinesPerPage(), 12);
    // The entries end at line 6, the empty sections take lines 7 and 8: the note that needs
    // line 8 free goes alone on one more page.
    ASSERT_EQ(printer.PageCount(), 2);
    const std::string note = language->Text(13512);
    EXPECT_EQ(TextsOn(printer.Page(1), 9), std::vector<std::string>{note});
    EXPECT_TRUE(TextsOn(printer.Page(0), 9).empty());
    EXPECT_EQ(TextsOn(printer.Page(1), 11).size(), 1u);  // the footer on every page
}

}  // namespace
