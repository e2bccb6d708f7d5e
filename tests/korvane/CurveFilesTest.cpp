// The curve settings section and curve files in a temporary program folder.
#include <gtest/gtest.h>

#include "korvane/curves/CurveFile.h"
#include "korvane/curves/CurveSettings.h"
#include "platform/text/TextFile.h"
#include "tests/korvane/KorvaneFixture.h"

namespace {

using korvane::CurveSetup;
using korvane::Tini_struct;

// Builds on KorvaneTest, whose Write, Read and Path helpers address files by name in the test's
// own folder, held in dir_.
class CurveFiles : public KorvaneTest {
  protected:
    // Gives three quantities in two diagrams. Diagram 1 shows NIST and PW, and diagram 2 shows
    // IMOT. Only PW fills the factor, input and formula fields, so only its saved line carries
    // them. IMOT's address has the "l" suffix that keeps its limits unwrapped.
    static CurveSetup TwoDiagrams() {
        CurveSetup setup;
        setup.AddQuantity({"NIST", "0x1ce", "", "", "", "", "", "", "rpm", "-1500", "1500"});
        setup.AddQuantity({"IMOT", "0xe30l", "", "", "", "", "", "", "A", "0", "40"});
        setup.AddQuantity(
            {"PW", "0x100", "0.1", "0x101", "0x102", "", "", "funcPW", "kW", "0", "300"});
        setup.Diagrams.resize(2);
        // AddCurve takes a diagram index counted from 0. Curves are numbered over all diagrams in
        // the order added: NIST is Curve(0), PW Curve(1) and IMOT Curve(2). The later checks rely
        // on this.
        setup.AddCurve(0, setup.QuantityList[0]);
        setup.AddCurve(0, setup.QuantityList[2]);
        setup.AddCurve(1, setup.QuantityList[1]);
        // Messdauer is in seconds and Messintervall in milliseconds; they are saved as "2.500000
        // s" and "10 ms".
        setup.Messdauer = 2.5f;
        setup.Messintervall = 10;
        return setup;
    }
    // Supplies the time printed in the curve file's header, "Mon Dec 14 09:05:07 2026".
    static rt::LocalDateTime Moment() { return {2026, 12, 14, 9, 5, 7, 0, 1}; }
};

TEST_F(CurveFiles, SettingsSectionRoundTripsAndLeavesOtherSectionsWhole) {
    // The old section is spelled "[ikurve]". Saving "IKurve" must still replace it, so Old=1
    // disappears, while [System] and [Other] keep their text.
    Write("Korvane.ini",
          "[System]\r\nSprachDll=englisch.lng\r\n[ikurve]\r\nOld=1\r\n"
          "[Other]\r\nKey=2\r\n");
    const CurveSetup setup = TwoDiagrams();
    ASSERT_TRUE(korvane::SaveCurveSettings(setup, "IKurve", Path("Korvane.ini"), true));
    const std::string ini = Read("Korvane.ini");
    EXPECT_EQ(ini.find("Old=1"), std::string::npos);
    EXPECT_NE(ini.find("SprachDll=englisch.lng"), std::string::npos);
    EXPECT_NE(ini.find("[Other]\r\nKey=2"), std::string::npos);
    // A quantity is saved as designator;address;unit;min;max;formula;factor;inputs. This is not
    // the order of the Tini_struct initializer.
    EXPECT_NE(ini.find("Groesse3=PW;0x100;kW;0;300;funcPW;0.1;0x101;0x102;;"), std::string::npos);
    // Quantity numbers in a Diagramm line count from 1: PW, the third quantity, is 3.
    EXPECT_NE(ini.find("Diagramm1=1,3"), std::string::npos);
    EXPECT_NE(ini.find("Messdauer=2.500000 s"), std::string::npos);
    EXPECT_NE(ini.find("Messintervall=10 ms"), std::string::npos);

    CurveSetup loaded;
    // Korvane.dat does not exist here, so the section is read from the ini.
    korvane::LoadCurveSettings(loaded, "IKurve", Path("Korvane.ini"), Path("Korvane.dat"));
    EXPECT_EQ(loaded.QuantityList, setup.QuantityList);
    ASSERT_EQ(loaded.DiagramCount(), 2);
    EXPECT_EQ(loaded.CurveCount(), 3);
    EXPECT_EQ(loaded.Curve(1)->Formula, "funcPW");
    EXPECT_EQ(loaded.Curve(2)->Designator, "IMOT");
    EXPECT_FLOAT_EQ(loaded.Messdauer, 2.5f);
}

TEST_F(CurveFiles, SettingsComeFromTheDataFileWhenTheIniLacksTheSection) {
    // Korvane.ini is never written in this test, so the section must come from Korvane.dat.
    Write("Korvane.dat",
          "[IKurve82]\r\nAnzGroessen=2\r\nGroesse1=nist;nist;rpm;70000;12.5\r\n"
          "Groesse2=iq;x;A;;5\r\nDiagramm1=1,2,2,2,2,2,2,2\r\nDiagramm2=\r\n"
          "Diagramm3=2\r\nKurve1=nist;nist;rpm;-10;10\r\nKurve2=iq;iq;A;0;5\r\n"
          "Messintervall=20 ms\r\n");
    CurveSetup setup;
    korvane::LoadCurveSettings(setup, "IKurve82", Path("Korvane.ini"), Path("Korvane.dat"));
    // AnzGroessen=2 yields three entries, and the last is a default Tini_struct.
    ASSERT_EQ(setup.QuantityList.size(), 3u);
    // 16-bit limits wrap and lose their fraction; an empty field shifts the following ones.
    EXPECT_EQ(setup.QuantityList[0].MinText, "4464");
    EXPECT_EQ(setup.QuantityList[0].MaxText, "12");
    EXPECT_EQ(setup.QuantityList[1].MinText, "5");
    EXPECT_EQ(setup.QuantityList[1].MaxText, "0");
    EXPECT_EQ(setup.QuantityList[2], Tini_struct{});
    // The empty second diagram ends the count; six curves at most.
    EXPECT_EQ(setup.DiagramCount(), 1);
    EXPECT_EQ(setup.CurveCount(), 6);
    // The section has no Messdauer, so the loaded value is 2.5 s.
    EXPECT_FLOAT_EQ(setup.Messdauer, 2.5f);
    EXPECT_EQ(setup.Messintervall, 20u);
}

// The address decides the width. A plain address wraps at 16 bits: -32769 + 65536 = 32767. With
// "l" the text stays whole. With "L", 4294967297 wraps at 32 bits to 1. Text that is not a number
// gives "0", and an out-of-range text with no address gives "-1".
TEST_F(CurveFiles, LimitTextsTakeTheWidthOfTheDriveWord) {
    const struct {
        const char* text;
        const char* address;
        const char* expected;
    } cases[] = {{"70000", "0x1ce", "4464"},
                 {"12.5", "0x1ce", "12"},
                 {"abc", "0x1ce", "0"},
                 {"-32769", "0x1ce", "32767"},
                 {"70000", "0x1cel", "70000"},
                 {"4294967297", "0x1ceL", "1"},
                 {"99999999999999999999", "", "-1"}};
    for (const auto& c : cases)
        EXPECT_EQ(korvane::NormaliseLimitText(c.text, c.address), c.expected) << c.text;
}

TEST_F(CurveFiles, SectionRemovalKeepsTheIniWhenItCannotBeRewritten) {
    // Removing a section from a file that does not exist counts as success.
    EXPECT_TRUE(korvane::RemoveIniSection(Path("missing.ini"), "IKurve"));
    Write("Korvane.ini", "[IKURVE82]\r\nA=1\r\n[IKurve]\r\nB=2\r\n");
    // The match ignores case, so "IKurve82" removes "[IKURVE82]" but leaves "[IKurve]" and its key
    // alone.
    ASSERT_TRUE(korvane::RemoveIniSection(Path("Korvane.ini"), "IKurve82"));
    EXPECT_EQ(Read("Korvane.ini"), "[IKurve]\r\nB=2\r\n");
    // A read-only folder: the ini stays as it was, nothing is renamed away.
    if (::geteuid() != 0) {
        std::filesystem::permissions(
            dir_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        EXPECT_FALSE(korvane::RemoveIniSection(Path("Korvane.ini"), "IKurve"));
        // Write access is restored before reading the ini, so that the fixture can clear the
        // folder afterwards.
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
        EXPECT_EQ(Read("Korvane.ini"), "[IKurve]\r\nB=2\r\n");
    }
}

TEST_F(CurveFiles, CurveFileIsWrittenInItsLayoutAndReadBack) {
    CurveSetup setup = TwoDiagrams();
    std::vector<korvane::nPktStruct> samples(2);
    samples[0] = {0.0f, {1200, 15, -7}};
    samples[1] = {0.01f, {-123456, 0, 32767}};
    // The third argument is true here; it also selects integer sample values when reading, as in
    // ReadCurveFile.
    const auto lines = korvane::CurveFileLines(setup, samples, true, Moment());
    ASSERT_GE(lines.size(), 16u);
    EXPECT_EQ(lines[0], "Aufgezeichnet am Mon Dec 14 09:05:07 2026");
    EXPECT_EQ(
        lines[5],
        " Kurve 1  | NIST                 | 0x1ce      | rpm        | -1500      | 1500      ");
    EXPECT_EQ(lines[6].substr(0, 77),
              " Kurve 2  | PW                   | 0x100      | kW         | 0          | 300");
    // PW's row goes on with its formula, factor and inputs after the max column.
    EXPECT_NE(lines[6].find("| funcPW               | 0.1        | 0x101"), std::string::npos);
    EXPECT_EQ(lines[9], "Diagramm 1: Kurve 1,Kurve 2");
    EXPECT_EQ(lines[10], "Diagramm 2: Kurve 3");
    EXPECT_EQ(lines[12], "Zeitbasis : Gesamt 2.500000 s  Intervall 10 ms");
    EXPECT_EQ(lines[14], "Zeit t    Kurve 1   Kurve 2   Kurve 3   ");
    // The time is given in seconds with three decimals, and the values are right-aligned in
    // ten-character columns.
    EXPECT_EQ(lines[15], " 0.000      1200        15        -7");
    // -123456 is wider than its column and pushes the next values right.
    EXPECT_EQ(lines[16], " 0.010     -123456         0     32767");

    ASSERT_TRUE(txt::WriteTextLines(Path("a.iwk"), lines));
    const auto file = korvane::ReadCurveFile(Path("a.iwk"), true);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->Diagrams.size(), 2u);
    EXPECT_EQ(file->Diagrams[0].CurveCount, 2);
    // A slot derives from Tini_struct. The cast compares only the quantity fields: slot 1 of
    // diagram 1 is PW, quantity 3.
    EXPECT_EQ(static_cast<const Tini_struct&>(file->Diagrams[0].Slots[1]), setup.QuantityList[2]);
    EXPECT_EQ(file->Messdauer, 2.5f);
    EXPECT_EQ(file->Messintervall, 10u);
    ASSERT_EQ(file->Samples.size(), 2u);
    // A value wider than its column loads whole.
    EXPECT_EQ(file->Samples[1].ElapsedMs, 10);
    EXPECT_EQ(file->Samples[1].Value[0], -123456);
    EXPECT_EQ(file->Samples[1].Value[2], 32767);
}

TEST_F(CurveFiles, EveryFieldOfEveryCurveComesBackFromTheFileAndTheSettings) {
    CurveSetup setup = TwoDiagrams();
    // ML fills every field, including the last input, and it goes into diagram 2.
    setup.AddQuantity(
        {"ML", "0x200", "0.5", "0x202", "0x204", "0x206", "0x208", "funcML", "Nm", "-100", "100"});
    setup.AddCurve(1, setup.QuantityList[3]);
    // No samples and a default time: only the header, curve table and diagram lines matter here.
    ASSERT_TRUE(txt::WriteTextLines(Path("ml.iwk"), korvane::CurveFileLines(setup, {}, true, {})));
    const auto file = korvane::ReadCurveFile(Path("ml.iwk"), true);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->Diagrams.size(), setup.Diagrams.size());
    for (std::size_t d = 0; d < setup.Diagrams.size(); ++d) {
        ASSERT_EQ(file->Diagrams[d].CurveCount, setup.Diagrams[d].CurveCount);
        for (int c = 0; c < setup.Diagrams[d].CurveCount; ++c)
            EXPECT_EQ(static_cast<const Tini_struct&>(file->Diagrams[d].Slots[c]),
                      static_cast<const Tini_struct&>(setup.Diagrams[d].Slots[c]))
                << "diagram " << d + 1 << " curve " << c + 1;
    }
    // The curves loaded from the file go into the settings whole.
    CurveSetup fromFile;
    // The quantity list comes from the setup and the diagrams come from the file. Saving then
    // reloading must keep all four curves.
    fromFile.QuantityList = setup.QuantityList;
    fromFile.Diagrams = file->Diagrams;
    ASSERT_TRUE(korvane::SaveCurveSettings(fromFile, "IKurve", Path("Korvane.ini"), true));
    CurveSetup reloaded;
    korvane::LoadCurveSettings(reloaded, "IKurve", Path("Korvane.ini"), Path("Korvane.dat"));
    ASSERT_EQ(reloaded.CurveCount(), 4);
    EXPECT_EQ(static_cast<const Tini_struct&>(*reloaded.Curve(3)), setup.QuantityList[3]);

    // A formula line of ten fields, as older files hold it, loads without the fifth input.
    Write("ten.iwk",
          " Kurve 1  | ML                   | 0x200      | Nm         | -100       | 100        "
          "| funcML               | 0.5        | 0x202      | 0x204      | 0x206\r\n"
          "Diagramm 1: Kurve 1\r\nZeit t    Kurve 1   \r\n");
    const auto ten = korvane::ReadCurveFile(Path("ten.iwk"), true);
    ASSERT_TRUE(ten);
    // The ten-field line stops before the last input, so only Input5 is expected empty.
    Tini_struct expected = setup.QuantityList[3];
    expected.Input5.clear();
    EXPECT_EQ(static_cast<const Tini_struct&>(ten->Diagrams[0].Slots[0]), expected);
}

TEST_F(CurveFiles, OldFilesWithBlanksWideValuesAndDamagedLinesLoad) {
    // The curve rows are out of order, and diagram 1 refers to a curve 9 that the file lacks. The
    // Zeitbasis line has no Intervall. The sample lines include a bad time, a line with one value
    // too few, and a comment. Only the first and last sample lines load.
    Write("old.iwk",
          "Aufgezeichnet am Thu Jan  1 00:00:00 1998\r\n\r\n\r\n"
          "          | Bezeichnung          | Adresse    | Einheit    | Min-Wert   | Max-Wert\r\n"
          " Kurve 2  | v ist                | v ist      | m/s        | 0          | 2\r\n"
          " Kurve 1  | i q                  | i q        | A          | -5         | 5\r\n"
          "; a comment\r\n"
          "Diagramm 1: Kurve 2,Kurve 9\r\nDiagramm 2: Kurve 1\r\n\r\n"
          "Zeitbasis : Gesamt 4.000000 s\r\n\r\n"
          "Zeit t    Kurve 1   Kurve 2   \r\n"
          " 2.000   -3.500   123.456\r\n"
          " x.yz     1.000     1.000\r\n"
          " 2.010     1.000\r\n"
          "; skipped\r\n"
          " 12.020     1.500     0.500\r\n");
    // False reads the sample values as floats, which are recovered with ValueAsFloat.
    const auto file = korvane::ReadCurveFile(Path("old.iwk"), false);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->Diagrams.size(), 2u);
    // The reference to a curve the file lacks is left out; fields keep their blanks.
    EXPECT_EQ(file->Diagrams[0].CurveCount, 1);
    EXPECT_EQ(file->Diagrams[0].Slots[0].Designator, "v ist");
    EXPECT_EQ(file->Diagrams[1].Slots[0].Unit, "A");
    EXPECT_EQ(file->Messdauer, 4.0f);
    // With no Intervall in the Zeitbasis line, Messintervall stays 0.
    EXPECT_FALSE(file->Messintervall);
    ASSERT_EQ(file->Samples.size(), 2u);
    // The file's curve numbers select the columns: diagram 1 shows curve 2.
    EXPECT_EQ(file->Samples[0].ElapsedMs, 2000);
    EXPECT_FLOAT_EQ(korvane::ValueAsFloat(file->Samples[0].Value[0]), 123.456f);
    EXPECT_FLOAT_EQ(korvane::ValueAsFloat(file->Samples[0].Value[1]), -3.5f);
    // A time text wider than its column, "12.020", still loads as 12020 ms.
    EXPECT_EQ(file->Samples[1].ElapsedMs, 12020);

    // A missing file gives an empty result.
    EXPECT_FALSE(korvane::ReadCurveFile(Path("none.iwk"), true));
}

// Every number is read in the form the file writes it: a time to the millisecond its text gives,
// and a number with a letter behind it, in another notation or beyond its field not at all.
TEST_F(CurveFiles, NumbersAreReadInTheFormTheFileWritesThem) {
    // Checks each rejected form in turn. "Kurve 2x" and "Kurve 1x" name no curve. "0x10" is hex,
    // so Messdauer stays 0. 4294967296 is beyond 32 bits, so Messintervall stays 0. The sample
    // lines "7x" and "1e3" are skipped.
    Write("strict.iwk",
          " Kurve 1  | n                    | 0x1ce      | rpm        | 0          | 10\r\n"
          " Kurve 2x | m                    | 0x1d0      | rpm        | 0          | 10\r\n"
          "Diagramm 1: Kurve 1,Kurve 1x\r\n"
          "Zeitbasis : Gesamt 0x10 s  Intervall 4294967296 ms\r\n"
          "Zeit t    Kurve 1   \r\n"
          " 0.029         7\r\n"
          " 0.030        7x\r\n"
          " 1e3           8\r\n"
          " 0.031         9\r\n");
    const auto read207x = korvane::ReadCurveFile(Path("strict.iwk"), true);
    ASSERT_TRUE(read207x);
    // Curve line 2 and the reference "Kurve 1x" name no curve.
    ASSERT_EQ(read207x->Diagrams.size(), 1u);
    EXPECT_EQ(read207x->Diagrams[0].CurveCount, 1);
    EXPECT_FALSE(read207x->Messdauer);
    EXPECT_FALSE(read207x->Messintervall);
    ASSERT_EQ(read207x->Samples.size(), 2u);
    // The time text "0.029" gives exactly 29 ms.
    EXPECT_EQ(read207x->Samples[0].ElapsedMs, 29);
    EXPECT_EQ(read207x->Samples[0].Value[0], 7);
    EXPECT_EQ(read207x->Samples[1].ElapsedMs, 31);

    // In float mode, "nan" and the exponent form "1.5e3" are skipped, and only -0.125 loads.
    Write("strict208x.iwk",
          " Kurve 1  | n                    | n          | rpm        | 0          | 10\r\n"
          "Diagramm 1: Kurve 1\r\n"
          "Zeitbasis : Gesamt 2.500000 s  Intervall 10 ms\r\n"
          "Zeit t    Kurve 1   \r\n"
          " 0.010       nan\r\n"
          " 0.020    1.5e3\r\n"
          " 0.030    -0.125\r\n");
    const auto read208x = korvane::ReadCurveFile(Path("strict208x.iwk"), false);
    ASSERT_TRUE(read208x);
    EXPECT_EQ(read208x->Messdauer, 2.5f);
    EXPECT_EQ(read208x->Messintervall, 10u);
    ASSERT_EQ(read208x->Samples.size(), 1u);
    EXPECT_EQ(read208x->Samples[0].ElapsedMs, 30);
    EXPECT_EQ(korvane::ValueAsFloat(read208x->Samples[0].Value[0]), -0.125f);
}

}  // namespace
