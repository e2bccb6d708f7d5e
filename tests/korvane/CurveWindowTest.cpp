// The curve window against the simulated 207x drive in the same process, on the virtual clock:
// the recording pass (schedule, failed reads, stop, repeat, trigger), curve files, the exit
// questions and the settings dialogs. Drawing goes to recording canvases.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "korvane/curves/CurveDialogs.h"
#include "korvane/curves/CurvePlot.h"
#include "korvane/curves/TIKBezeichnerNeuDlg.h"
#include "korvane/curves/TIKEinstDlg.h"
#include "korvane/curves/TIKFenster.h"
#include "korvane/drive/SystemSettings.h"
#include "platform/gfx/RecordingCanvas.h"
#include "platform/os/ProfileFile.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/StdControls.h"
#include "tests/korvane/ShownForms.h"
#include "tests/korvane/WindowFixture.h"

namespace {

using korvane::TIKFenster;

// One plain curve in each of two diagrams: 0x100 (0 to 1000) and 0x102 (-500 to 500).
constexpr const char* kSection =
    "[IKurve]\r\nAnzGroessen=2\r\nGroesse1=A;0x100;V;0;1000\r\nGroesse2=B;0x102;A;-500;500\r\n"
    "Diagramm1=1\r\nDiagramm2=2\r\nKurve1=A;0x100;V;0;1000\r\nKurve2=B;0x102;A;-500;500\r\n"
    "Messdauer=0.500000 s\r\nMessintervall=100 ms\r\n";

// SetUp gives the drive words values that fall in the middle of A's range and a quarter below the
// middle of B's range. It then opens the window on the simulated drive, so every test starts with
// the two-diagram section already loaded and painted.
class CurveWindow : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        Write("Korvane.ini", kSection);
        simulated.SetWord(0x100, 500);
        simulated.SetWord(0x102, -250);
        Open(drive.get());
    }
    void TearDown() override {
        // The window is built on the fixture's language, settings and loop, so it is destroyed
        // before WindowTest tears these down.
        window.reset();
        WindowTest::TearDown();
    }
    void Open(korvane::TQLT* qlt) {
        // The hooks are set before SetupWindow, so its first paint already goes to the recording
        // canvases.
        window = std::make_unique<TIKFenster>(nullptr, *language, Settings(), qlt, loop);
        // Diagram d draws on canvases[d + 1], so diagram 0 is canvas 1, as the label checks
        // expect. The six entries reach d = 4.
        window->CanvasOf = [this](int d) -> gfx::TCanvas& {
            return canvases[static_cast<std::size_t>(d + 1)];
        };
        window->RaisePriority = [] { return true; };
        window->RestorePriority = [] {};
        // A negative stopAt never stops the pass. Otherwise the pass stops once the virtual clock
        // reaches stopAt.
        window->StopRequested = [this] { return stopAt >= 0 && loop.Now() >= stopAt; };
        window->SetupWindow();
    }
    std::vector<int> Times() const {
        std::vector<int> times;
        for (const auto& sample : window->Samples())
            times.push_back(static_cast<int>(sample.Time * 1000 + 0.5f));
        return times;
    }
    // The curve reads sent, as "l=0100" texts.
    std::vector<std::string> CurveReads(std::size_t from = 0) const {
        std::vector<std::string> reads;
        // Counts only the exact read texts for the two curve words, and ignores every other
        // message sent, such as the scaling-word reads.
        for (std::size_t i = from; i < link->Sent().size(); ++i)
            if (link->Sent()[i] == "l=0100\r" || link->Sent()[i] == "l=0102\r")
                reads.push_back(link->Sent()[i]);
        return reads;
    }
    bool HasLineTo(int d, int x, int y) const {
        for (const auto& call : canvases[static_cast<std::size_t>(d + 1)].Calls())
            if (call.Op == "Line" && call.Args.size() == 4 && call.Args[2] == x &&
                call.Args[3] == y)
                return true;
        return false;
    }

    std::array<gfx::RecordingCanvas, 6> canvases;
    std::unique_ptr<TIKFenster> window;
    rt::Millis stopAt = -1;
};

TEST_F(CurveWindow, ScaleLabelsHaveTheirCurvesColourFromTheFirstPaint) {
    // The window's first paint: each diagram's limits in the colour of its curve.
    const struct {
        int canvas;
        const char* label;
        gfx::TColor colour;
    } labels[] = {{1, "1000 V", korvane::PaletteColour(1)},
                  {1, "0 V", korvane::PaletteColour(1)},
                  {2, "500 A", korvane::PaletteColour(3)},
                  {2, "-500 A", korvane::PaletteColour(3)}};
    for (const auto& l : labels) {
        const auto& calls = canvases[static_cast<std::size_t>(l.canvas)].Calls();
        // Looks up the scale label by its text on the diagram's own canvas, then compares its font
        // colour.
        const auto label = std::find_if(calls.begin(), calls.end(), [&](const gfx::DrawCall& c) {
            return c.Op == "TextOut" && c.Text == l.label;
        });
        ASSERT_NE(label, calls.end()) << l.label;
        EXPECT_EQ(label->Font.Color, l.colour) << l.label;
    }
}

TEST_F(CurveWindow, PassKeepsItsScheduleWithoutResynchronisingAndDrawsEverySample) {
    ASSERT_EQ(window->Setup().DiagramCount(), 2);
    const rt::Millis start = loop.Now();
    window->RecordButton().Click();
    // The scaling words take 80 ms, every sample two reads of 16 ms: the first samples are
    // late and taken back to back, the rest on the 100 ms schedule; the sample past the end of
    // the plot is dropped.
    EXPECT_EQ(Times(), (std::vector<int>{112, 144, 232, 332, 432}));
    EXPECT_EQ(loop.Now() - start, 532);
    EXPECT_FALSE(window->RecordingSaved());
    for (const auto& sample : window->Samples()) {
        EXPECT_EQ(sample.Value[0], 500);
        EXPECT_EQ(sample.Value[1], -250);
    }
    // A value drawn at its place: 500 is the middle of 0..1000, -250 a quarter below the
    // middle of -500..500.
    const int w = window->PlotWidth(), h = window->PlotHeight();
    // x is 332 ms scaled by the plot width over the 500 ms Messdauer, truncated like the window's
    // own arithmetic.
    const int x = static_cast<int>(332 * (static_cast<double>(w) / 500));
    EXPECT_TRUE(HasLineTo(0, x, window->Diagram(0)->Height() / 2));
    EXPECT_TRUE(HasLineTo(1, x, window->Diagram(1)->Height() / 2 + h / 4));
    EXPECT_EQ(window->RecordButton().Caption(), language->Text(13351));
    EXPECT_TRUE(window->RepeatBox().Enabled());
}

// The demo's data file against the demo drive: the current curve shows the drive's word (0xE30)
// in the unit it names, which makes it a current within the rating of the demo drive (rated-
// current code 3 of the data file's 2075), and its scale ends at that rating.
TEST_F(CurveWindow, TheDemosCurrentCurveReadsWithinTheDemoDrivesRating) {
    // SUITE_FIXTURES locates the demo data file. The ini holds no curve section, so the curves
    // come from that data file.
    const std::string demoData = SUITE_FIXTURES "/../../demo-korvane/Korvane.dat";
    Write("Korvane.ini", "[System]\r\n");
    std::filesystem::copy_file(demoData, Path("Korvane.dat"),
                               std::filesystem::copy_options::overwrite_existing);
    window.reset();
    Open(drive.get());
    window->RecordButton().Click();
    ASSERT_FALSE(window->Samples().empty());

    // The curve of word 0xE30 and its place k in a sample (curves counted over the diagrams).
    const korvane::CurveSlot* current = nullptr;
    std::size_t k = 0;
    std::size_t next = 0;
    // Finds the 0xe30 curve. k counts curves across the diagrams in order, which is the curve's
    // index into Value.
    for (const auto& diagram : window->Setup().Diagrams)
        for (int c = 0; c < diagram.CurveCount; ++c, ++next)
            if (diagram.Slots[static_cast<std::size_t>(c)].Address == "0xe30") {
                current = &diagram.Slots[static_cast<std::size_t>(c)];
                k = next;
            }
    ASSERT_NE(current, nullptr);
    const std::map<std::string, double> amperesPerStep = {{"A", 1}, {"mA", 0.001}};
    // Fails with the unit named when the curve shows a unit the map does not convert.
    ASSERT_EQ(amperesPerStep.count(current->Unit), 1u) << current->Unit;
    const double step = amperesPerStep.at(current->Unit);
    // Reads key 3 of the data file's QLT2075 section, the rating the curve must stay within.
    const double rated = std::stod(os::ReadProfileString(demoData, "QLT2075", "3", ""));
    EXPECT_EQ(rated, 25);
    const auto [lowest, highest] =
        std::minmax_element(window->Samples().begin(), window->Samples().end(),
                            [k](const auto& a, const auto& b) { return a.Value[k] < b.Value[k]; });
    // The current must be strictly above zero, not merely inside the scale.
    EXPECT_GT(lowest->Value[k] * step, 0);
    EXPECT_LE(highest->Value[k] * step, rated);
    EXPECT_DOUBLE_EQ(std::stoi(current->MinText) * step, 0);
    EXPECT_DOUBLE_EQ(std::stoi(current->MaxText) * step, rated);
}

TEST_F(CurveWindow, SampleWithAFailedReadIsSkippedEvenWhenAnotherFormulaSucceeds) {
    // Two formula curves of a 2075 drive; the input of the second never answers.
    simulated.SetWord(0x1ce, 2075);
    korvane::Tini_struct good{"F1", "0x100", "1", "", "", "", "", "funcUDC", "V", "0", "10"};
    korvane::Tini_struct bad{"F2", "0x104", "1", "", "", "", "", "funcUDC", "V", "0", "10"};
    auto& setup = window->Setup();
    setup.Diagrams.assign(1, {});
    setup.AddCurve(0, good);
    setup.AddCurve(0, bad);
    // Reads of word 0x104 get no answer, so every sample of the first pass fails on F2.
    link->silentReads = {"0104"};
    window->RecordButton().Click();
    EXPECT_TRUE(window->Samples().empty());
    link->silentReads.clear();
    window->RecordButton().Click();
    ASSERT_FALSE(window->Samples().empty());
    // F1's value: 500 × 1000 / 32764 in integer arithmetic gives 15.
    EXPECT_EQ(window->Samples()[0].Value[0], 500 * 1000 / 32764);
}

TEST_F(CurveWindow, StopEndsThePassAtOnceAndTheClickThatFollowsStartsNothing) {
    const rt::Millis start = loop.Now();
    // The stop falls after the sample ending at 232 and before the one due at 300.
    stopAt = start + 250;
    window->RecordButton().Click();
    EXPECT_EQ(Times(), (std::vector<int>{112, 144, 232}));
    EXPECT_LT(loop.Now() - start, 260);
    stopAt = -1;
    const std::size_t sent = link->Sent().size();
    // This click follows the stop and sends nothing, and the earlier samples stay.
    window->RecordButton().Click();
    EXPECT_EQ(link->Sent().size(), sent);
    EXPECT_EQ(Times(), (std::vector<int>{112, 144, 232}));
    // Only the third click runs a full pass.
    window->RecordButton().Click();
    EXPECT_EQ(Times().size(), 5u);
}

TEST_F(CurveWindow, RepeatRunsPassesUntilStoppedAndEachPassStartsEmpty) {
    window->RepeatBox().SetChecked(true);
    const rt::Millis start = loop.Now();
    stopAt = start + 1200;
    window->RecordButton().Click();
    // Passes end at 532 and 1064; the third is stopped at 1200 with two samples.
    EXPECT_EQ(Times(), (std::vector<int>{112, 144}));
    EXPECT_LT(loop.Now() - start, 1210);
    // Two full passes alone send 24 reads, six samples of two words each, so more than 20 shows
    // that several passes ran.
    EXPECT_GT(CurveReads().size(), 20u);
}

TEST_F(CurveWindow, TriggerWaitsForTheDriveAndAMouseStopWhileWaitingRecordsNothing) {
    window->TriggerBox().SetChecked(true);
    bool triggered = false;
    rt::Millis firstRead = -1;
    // OnSend notes when the first curve read is sent.
    link->OnSend = [&](const std::string& text) {
        if (firstRead < 0 && text == "l=0100\r")
            firstRead = loop.Now();
    };
    // StopRequested never stops the pass here. It is used as a hook that feeds the trigger text
    // once 300 ms have passed.
    window->StopRequested = [&] {
        if (!triggered && loop.Now() >= 300) {
            triggered = true;
            // The drive's text ends with ")".
            link->Send("l=01ce\r", 7);
        }
        return false;
    };
    window->RecordButton().Click();
    EXPECT_GE(firstRead, 300);
    EXPECT_EQ(Times().size(), 5u);

    // The new window still shares the link, and its OnSend hook is left in place.
    Open(drive.get());
    window->TriggerBox().SetChecked(true);
    // Set after Open, so this stop replaces the fixture's hook and fires while the window is still
    // waiting for the trigger.
    window->StopRequested = [&] { return loop.Now() >= firstRead + 1000; };
    const std::size_t reads = CurveReads().size();
    window->RecordButton().Click();
    EXPECT_EQ(CurveReads().size(), reads);
    EXPECT_TRUE(window->Samples().empty());
}

TEST_F(CurveWindow, OffLineWindowRecordsNothing) {
    // A null drive disables recording, but the settings still load from the ini.
    Open(nullptr);
    EXPECT_FALSE(window->RecordButton().Enabled());
    EXPECT_FALSE(window->RepeatBox().Enabled());
    EXPECT_FALSE(window->CommandState(TIKFenster::kCmTerminal).Enabled());
    EXPECT_TRUE(window->Setup().DiagramCount() == 2);
}

TEST_F(CurveWindow, SavedRecordingLoadsBackAndSaveFailureLeavesItUnsaved) {
    window->RecordButton().Click();
    const auto recorded = window->Samples();
    // The folder "none" does not exist, so saving fails with one message box.
    services.AnswerFileDialog(Path("none/x.iwk"));
    services.AnswerMessageBox(rt::IDOK);
    window->SaveCurveFile();
    EXPECT_FALSE(window->RecordingSaved());
    ASSERT_EQ(services.MessageTexts().size(), 1u);
    EXPECT_NE(services.Shown().back().caption.find("1203"), std::string::npos);

    services.AnswerFileDialog(Path("ride"));
    window->SaveCurveFile();
    EXPECT_TRUE(window->RecordingSaved());
    // After a successful save, the curve file folder stored in the profile lies inside the test
    // folder.
    EXPECT_EQ(Settings().Profile.IwkDir.Value().substr(0, dir_.string().size()), dir_.string());

    // Loaded into a window with other settings: the file's diagrams, time base and samples.
    Write("Korvane.ini", "[IKurve]\r\nAnzGroessen=0\r\nMessdauer=9 s\r\n");
    Open(drive.get());
    EXPECT_EQ(window->Setup().DiagramCount(), 0);
    // The file saved from the answer "ride" is found as "ride.IWK". Loading it replaces the
    // window's empty diagrams, its 9 s duration and its samples.
    services.AnswerFileDialog(Path("ride.IWK"));
    window->LoadCurveFile();
    EXPECT_EQ(window->FileName(), Path("ride.IWK"));
    ASSERT_EQ(window->Setup().DiagramCount(), 2);
    EXPECT_EQ(window->Setup().Curve(1)->Designator, "B");
    // Loading also adds the file's quantities to the quantity list.
    EXPECT_GE(window->Setup().FindQuantity("B"), 0);
    EXPECT_FLOAT_EQ(window->Setup().Messdauer, 0.5f);
    ASSERT_EQ(window->Samples().size(), recorded.size());
    for (std::size_t i = 0; i < recorded.size(); ++i)
        EXPECT_EQ(window->Samples()[i].Value, recorded[i].Value);
    EXPECT_FALSE(window->RecordingSaved());
}

TEST_F(CurveWindow, ExitAsksToSaveTheRecordingAndTheSettings) {
    window->RecordButton().Click();
    window->Show();
    // Yes to saving, then the file dialog is cancelled: the window stays.
    services.AnswerMessageBox(rt::IDYES);
    services.CancelFileDialog();
    window->ExitCurveWindow();
    EXPECT_TRUE(window->Visible());
    // No to saving, Yes to the settings: the section is rewritten and the window closes.
    window->Setup().Messintervall = 50;
    services.AnswerMessageBox(rt::IDNO);
    services.AnswerMessageBox(rt::IDYES);
    window->ExitCurveWindow();
    EXPECT_FALSE(window->Visible());
    EXPECT_NE(Read("Korvane.ini").find("Messintervall=50 ms"), std::string::npos);

    // The close box asks about an unsaved recording too.
    Open(drive.get());
    window->RecordButton().Click();
    window->Show();
    services.AnswerMessageBox(rt::IDYES);
    services.CancelFileDialog();
    window->Close();
    EXPECT_TRUE(window->Visible());
}

// Adds quantity C as the third list entry, and records a pass so that OK has an unsaved recording
// to ask about.
TEST_F(CurveWindow, CurveRowsTakeQuantitiesRefuseDuplicatesAndCloseTheirGaps) {
    window->Setup().AddQuantity({"C", "0x104", "", "", "", "", "", "", "Hz", "0", "50"});
    window->RecordButton().Click();
    using E = korvane::TIKEinstDlg;
    // Instead of a modal loop, RunModal drives the dialog directly. Row r's combo box has the id
    // kCombo + r.
    window->RunModal = [this](ui::TDialog& d) {
        auto& dialog = dynamic_cast<E&>(d);
        dialog.Create();
        auto combo = [&](int row) { return dialog.ItemAs<ui::TComboBox>(E::kCombo + row); };
        // Two curves over all diagrams, one of them here: rows 1 to 5 are free.
        EXPECT_EQ(combo(0)->Text(), "A");
        // The six-curve total, less diagram 2's one curve, leaves rows 0 to 4 usable here.
        EXPECT_TRUE(combo(4)->Enabled());
        EXPECT_FALSE(combo(5)->Enabled());
        // B is shown by diagram 2.
        combo(1)->UserSetText("B");
        dialog.CheckSlotText(1);
        // The refused row stays unused and its unit is cleared.
        EXPECT_FALSE(dialog.SlotUsed(1));
        EXPECT_EQ(dialog.ItemText(E::kUnit + 1), "");
        // Item index 2 of the combo box is C.
        combo(2)->UserSelect(2);
        dialog.CheckSlotText(2);
        EXPECT_EQ(dialog.ItemText(E::kAddress + 2), "0x104");
        dialog.SetItemText(E::kMax + 2, "60");
        combo(0)->UserSetText("");
        dialog.CheckSlotText(0);
        // The two curves in use are C in row 2 and B in diagram 2.
        EXPECT_EQ(dialog.InUseCount(), 2);
        // OK with an unsaved recording asks first.
        services.AnswerMessageBox(rt::IDYES);
        dialog.Command(1);
        return dialog.Result();
    };
    window->Execute(TIKFenster::kCmFirstDiagram);
    // Message 1209 is the question shown on OK.
    EXPECT_NE(services.Shown().front().caption.find("1209"), std::string::npos);
    const auto& diagram = window->Setup().Diagrams[0];
    // Emptying row 0 closes the gap, and C moves into slot 0.
    ASSERT_EQ(diagram.CurveCount, 1);
    EXPECT_EQ(diagram.Slots[0].Designator, "C");
    EXPECT_EQ(diagram.Slots[0].MaxText, "60");
    // Answering Yes discards the recording, which then counts as saved.
    EXPECT_TRUE(window->Samples().empty());
    EXPECT_TRUE(window->RecordingSaved());
    // Diagram 3 does not exist.
    EXPECT_FALSE(window->CommandState(TIKFenster::kCmFirstDiagram + 2).Enabled());
}

TEST_F(CurveWindow, TypedDesignatorIsDefinedInPlaceAndACancelRestoresTheRow) {
    using E = korvane::TIKEinstDlg;
    using Q = korvane::TIKBezeichnerNeuDlg;
    // How the definitions dialog is answered: cancelled, or given an address after a first OK
    // without one.
    bool defineIt = false;
    std::vector<std::string> offered;
    window->RunModal = [&](ui::TDialog& d) {
        // The definitions dialog opens from the designator typed into a curve row when focus
        // leaves that row.
        if (auto* definition = dynamic_cast<Q*>(&d)) {
            definition->Create();
            offered.push_back(definition->ItemText(Q::kDesignator));
            EXPECT_FALSE(definition->Item(Q::kStore)->Visible());
            EXPECT_FALSE(definition->Item(Q::kReset)->Visible());
            EXPECT_EQ(definition->ItemText(Q::kAddress), "0x----");
            if (!defineIt) {
                definition->Command(2);
                return definition->Result();
            }
            // The first OK keeps the placeholder address. It is refused with one message, and
            // Result stays 0 while the dialog remains open.
            services.AnswerMessageBox(rt::IDOK);
            definition->Command(1);
            EXPECT_EQ(definition->Result(), 0);
            // Empty limits and unit are stored as "0", "1" and "-". The designator and address
            // come back in capitals.
            definition->SetItemText(Q::kAddress, "1d0");
            definition->SetItemText(Q::kMin, "");
            definition->SetItemText(Q::kMax, "");
            definition->SetItemText(Q::kUnit, "");
            definition->Command(1);
            return definition->Result();
        }
        auto& dialog = dynamic_cast<E&>(d);
        dialog.Create();
        auto combo = [&](int row) { return dialog.ItemAs<ui::TComboBox>(E::kCombo + row); };
        EXPECT_FALSE(dialog.DetailsShown());
        // Row 0 shows A; a new designator typed over it and cancelled brings A back whole.
        combo(0)->SetFocus();
        combo(0)->UserSetText("neu");
        combo(1)->SetFocus();
        EXPECT_TRUE(dialog.DetailsShown());
        // Cancelling restores row 0's old designator and all its fields.
        EXPECT_EQ(combo(0)->Text(), "A");
        EXPECT_EQ(dialog.ItemText(E::kAddress), "0x100");
        EXPECT_EQ(dialog.ItemText(E::kMax), "1000");
        EXPECT_TRUE(dialog.SlotUsed(0));
        EXPECT_EQ(dialog.InUseCount(), 2);
        // In the free row 1 it is defined: the row takes the stored definition.
        defineIt = true;
        combo(1)->UserSetText("neu");
        combo(2)->SetFocus();
        EXPECT_EQ(combo(1)->Text(), "NEU");
        EXPECT_EQ(dialog.ItemText(E::kAddress + 1), "0x1D0");
        EXPECT_EQ(dialog.ItemText(E::kMin + 1), "0");
        EXPECT_EQ(dialog.ItemText(E::kMax + 1), "1");
        EXPECT_EQ(dialog.ItemText(E::kUnit + 1), "-");
        EXPECT_TRUE(dialog.SlotUsed(1));
        EXPECT_EQ(dialog.InUseCount(), 3);
        // Every row offers it, before the empty end entry.
        const auto& items = combo(4)->Items();
        EXPECT_EQ(std::vector<std::string>(items.begin(), items.end()),
                  (std::vector<std::string>{"A", "B", "NEU", ""}));
        dialog.Command(1);
        return dialog.Result();
    };
    window->Execute(TIKFenster::kCmFirstDiagram);
    // Both times, the dialog was offered the typed text in lowercase.
    EXPECT_EQ(offered, (std::vector<std::string>{"neu", "neu"}));
    std::vector<std::string> boxes;
    for (const auto& shown : services.Shown())
        if (shown.kind == rt::ShownInteraction::Kind::MessageBox)
            boxes.push_back(shown.caption);
    ASSERT_EQ(boxes.size(), 1u);
    // The only message box is the refusal of the placeholder address.
    EXPECT_NE(boxes[0].find("1213"), std::string::npos);
    const auto& setup = window->Setup();
    ASSERT_EQ(setup.Diagrams[0].CurveCount, 2);
    EXPECT_EQ(setup.Diagrams[0].Slots[0].Designator, "A");
    EXPECT_EQ(setup.Diagrams[0].Slots[1].Designator, "NEU");
    EXPECT_EQ(setup.Diagrams[0].Slots[1].Address, "0x1D0");
    EXPECT_GE(setup.FindQuantity("NEU"), 0);
}

TEST_F(CurveWindow, EditedDefinitionGoesToTheRowChangedLastWithinTheSixCurveTotal) {
    using E = korvane::TIKEinstDlg;
    using Q = korvane::TIKBezeichnerNeuDlg;
    auto& setup = window->Setup();
    setup.AddQuantity({"C", "0x104", "", "", "", "", "", "", "Hz", "0", "50"});
    // The definitions dialog opens on the row's designator; C gets a new upper limit, or the
    // dialog is cancelled.
    std::vector<std::string> opened;
    bool cancel = true;
    // Records the designator and address that the dialog opens on. It then selects C, sets its
    // upper limit to 70, and ends with OK or Cancel as the flag says.
    auto defineC = [&](ui::TDialog& d) {
        auto& definition = dynamic_cast<Q&>(d);
        definition.Create();
        auto* combo = definition.ItemAs<ui::TComboBox>(Q::kDesignator);
        opened.push_back(combo->Text() + "|" + definition.ItemText(Q::kAddress));
        combo->UserSelect(setup.FindQuantity("C"));
        EXPECT_EQ(definition.ItemText(Q::kAddress), "0x104");
        definition.SetItemText(Q::kMax, "70");
        definition.Command(cancel ? 2 : 1);
        return definition.Result();
    };
    {
        // The name list passed holds the curves in use, two here. The dialog edits diagram 0 of
        // the setup.
        E dialog(nullptr, *language, Settings(), "Curves", setup, 0, {"A", "B"}, true);
        dialog.RunModal = defineC;
        dialog.Create();
        dialog.Command(E::kDefinitions);
        // After the cancel, row 0 still shows A.
        EXPECT_EQ(dialog.ItemText(E::kCombo), "A");
        // Row 2 left empty is the row changed last; it takes the stored C.
        cancel = false;
        auto* row2 = dialog.ItemAs<ui::TComboBox>(E::kCombo + 2);
        row2->SetFocus();
        // Moving focus from row 2 to row 3 marks row 2 as the row changed last, even though it
        // stays empty.
        dialog.Item(E::kCombo + 3)->SetFocus();
        dialog.Command(E::kDefinitions);
        EXPECT_EQ(opened, (std::vector<std::string>{"A|0x100", "|"}));
        EXPECT_EQ(dialog.ItemText(E::kCombo), "A");
        EXPECT_EQ(row2->Text(), "C");
        EXPECT_EQ(dialog.ItemText(E::kMax + 2), "70");
        EXPECT_TRUE(dialog.SlotUsed(2));
        EXPECT_EQ(dialog.InUseCount(), 3);
    }
    // The new upper limit is stored in the quantity list too, not only in the row.
    EXPECT_EQ(setup.QuantityList[static_cast<std::size_t>(setup.FindQuantity("C"))].MaxText, "70");

    // A diagram without a free place: the stored definition does not become a seventh curve.
    setup.Diagrams.resize(3);
    // The six names passed fill the six-curve total, so diagram 3 has no free row.
    E full(nullptr, *language, Settings(), "Curves", setup, 2, {"A", "B", "X", "Y", "Z", "W"},
           true);
    full.RunModal = defineC;
    full.Create();
    full.Command(E::kDefinitions);
    EXPECT_FALSE(full.SlotUsed(0));
    EXPECT_EQ(full.InUseCount(), 6);
    services.AnswerMessageBox(rt::IDYES);
    full.Command(1);
    // After OK, diagram 3 stays empty.
    EXPECT_EQ(setup.Diagrams[2].CurveCount, 0);
}

TEST_F(CurveWindow, AddressColumnIsShownOnRequestAndNeverOn208x) {
    using E = korvane::TIKEinstDlg;
    auto& setup = window->Setup();
    {
        E dialog(nullptr, *language, Settings(), "Curves", setup, 0, {"A", "B"}, true);
        // ClientWidth before Create is the full width, including the address column.
        const int full = dialog.ClientWidth();
        dialog.Create();
        // Narrowed, the address column lies outside and the other columns and buttons inside.
        const int narrow = dialog.ClientWidth();
        EXPECT_LT(narrow, full);
        EXPECT_GE(dialog.Item(E::kAddress)->Left(), narrow);
        // The unit field of the last row, the details button and item 9 all end within the narrow
        // width.
        for (int id : {E::kUnit + 5, E::kDetails, 9})
            EXPECT_LE(dialog.Item(id)->Left() + dialog.Item(id)->Width(), narrow) << id;
        const ui::TControl* details = dialog.Item(E::kDetails);
        EXPECT_TRUE(details->Visible() && details->Enabled());
        dialog.Command(E::kDetails);
        EXPECT_TRUE(dialog.DetailsShown());
        EXPECT_EQ(dialog.ClientWidth(), full);
        EXPECT_LE(dialog.Item(E::kAddress)->Left() + dialog.Item(E::kAddress)->Width(), full);
        dialog.Command(E::kDetails);
        EXPECT_FALSE(dialog.DetailsShown());
        EXPECT_EQ(dialog.ClientWidth(), narrow);
    }
    // With a drive of the 208x family, the details button is hidden and disabled.
    Settings().Session.SelectFamilyOf(2082);
    E dialog(nullptr, *language, Settings(), "Curves", setup, 0, {"A", "B"}, true);
    dialog.Create();
    EXPECT_FALSE(dialog.Item(E::kDetails)->Visible());
    EXPECT_FALSE(dialog.Item(E::kDetails)->Enabled());
    EXPECT_FALSE(dialog.DetailsShown());
}

TEST_F(CurveWindow, SettingsDialogsShowTheirHelpTopicAndCloseItWhenTheyEnd) {
    auto& setup = window->Setup();
    korvane::Tini_struct scratch;
    bool reloaded = false;
    float duration = 1.0f;
    std::uint32_t interval = 10;
    const struct {
        // Builds each of the three settings dialogs alongside the help context number it should
        // show.
        std::function<std::unique_ptr<ui::TDialog>()> make;
        unsigned long context;
    } cases[] = {
        {[&] {
             return std::make_unique<korvane::TIKEinstDlg>(nullptr, *language, Settings(), "Curves",
                                                           setup, 0, std::vector<std::string>{"A"},
                                                           true);
         },
         10214},
        {[&] {
             return std::make_unique<korvane::TIKBezeichnerNeuDlg>(
                 nullptr, *language, Settings(), setup, std::vector<std::string>{"A"}, &scratch,
                 true, std::function<void()>{}, &reloaded);
         },
         10263},
        {[&] {
             return std::make_unique<korvane::TIKTimeDlg>(nullptr, *language, Settings(), 500, 2,
                                                          &duration, &interval);
         },
         10212},
    };
    for (const auto& c : cases) {
        services.Clear();
        auto dialog = c.make();
        dialog->Create();
        ASSERT_NE(dialog->Item(9), nullptr) << c.context;
        // Item 9 is the help button. Pressing it first quits any help already open, then opens the
        // dialog's topic in the help file named by the profile.
        dialog->Command(9);
        auto shown = services.Shown();
        ASSERT_EQ(shown.size(), 2u) << c.context;
        EXPECT_EQ(shown[0].help, rt::HelpCommand::Quit);
        EXPECT_EQ(shown[1].help, rt::HelpCommand::Context);
        EXPECT_EQ(shown[1].context, c.context);
        EXPECT_EQ(shown[1].program, Settings().Profile.HelpPath.Value());
        // Destroying the dialog quits help once more.
        dialog.reset();
        shown = services.Shown();
        ASSERT_EQ(shown.size(), 3u) << c.context;
        EXPECT_EQ(shown[2].help, rt::HelpCommand::Quit);
    }
}

TEST_F(CurveWindow, QuantityDefinitionsAreCheckedStoredDeletedAndReset) {
    const struct {
        const char* text;
        const char* normal;
    } addresses[] = {
        {"1ce", "0x1CE"}, {"0x1cel", "0x1CEl"}, {"0x10000", ""}, {"0", ""}, {"F", "0x00F"}};
    for (const auto& a : addresses)
        EXPECT_EQ(korvane::NormaliseAddressText(a.text), a.normal) << a.text;

    using Q = korvane::TIKBezeichnerNeuDlg;
    auto& setup = window->Setup();
    bool reloaded = false;
    bool removed = false;
    korvane::Tini_struct scratch;
    Q dialog(
        nullptr, *language, Settings(), setup, {"A"}, &scratch, true, [&] { removed = true; },
        &reloaded);
    dialog.Create();
    // Returns "stored", "none" when no box was shown, or the caption of the first box. A box is
    // answered only when a refusal is expected.
    auto store = [&](const char* name, const char* address, bool refused) {
        dialog.SetItemText(Q::kDesignator, name);
        dialog.SetItemText(Q::kAddress, address);
        services.Clear();
        if (refused)
            services.AnswerMessageBox(rt::IDOK);
        const bool stored = dialog.StoreQuantity();
        const auto shown = services.Shown();
        return stored          ? std::string("stored")
               : shown.empty() ? std::string("none")
                               : shown.front().caption;
    };
    const struct {
        const char* name;
        const char* address;
        const char* message;
    } cases[] = {{"n", "0x----", "1213"}, {"", "0x200", "1214"},  {"n", "0x100", "1215"},
                 {"b", "0x300", "1216"},  {"a", "0x100", "1217"}, {"n", "0x200", "stored"}};
    for (const auto& c : cases)
        EXPECT_NE(store(c.name, c.address, std::string(c.message) != "stored").find(c.message),
                  std::string::npos)
            << c.name;
    const int n = setup.FindQuantity("N");
    ASSERT_GE(n, 0);
    // N is stored with lower limit "0" even though the test never sets one.
    EXPECT_EQ(setup.QuantityList[static_cast<std::size_t>(n)].MinText, "0");
    // The list keeps its empty entry at the end after a store.
    EXPECT_EQ(setup.QuantityList.back(), korvane::Tini_struct{});

    // A quantity shown by a curve is not deleted; another one after Yes.
    auto* combo = dialog.ItemAs<ui::TComboBox>(Q::kDesignator);
    combo->SetItemIndex(setup.FindQuantity("A"));
    services.Clear();
    // A is shown by a curve, so its delete ends with a message answered OK, and A remains.
    services.AnswerMessageBox(rt::IDOK);
    dialog.DeleteQuantity();
    EXPECT_GE(setup.FindQuantity("A"), 0);
    combo->SetItemIndex(setup.FindQuantity("N"));
    services.AnswerMessageBox(rt::IDYES);
    dialog.DeleteQuantity();
    EXPECT_LT(setup.FindQuantity("N"), 0);
    // After the delete, the address field shows the placeholder again.
    EXPECT_EQ(dialog.ItemText(Q::kAddress), "0x----");

    services.AnswerMessageBox(rt::IDYES);
    // Yes to the reset calls the removal callback and sets the reloaded flag.
    dialog.ResetCurveSettings();
    EXPECT_TRUE(removed);
    EXPECT_TRUE(reloaded);
}

TEST_F(CurveWindow, TextsHoldingAFieldSeparatorAreRefusedWhereTheyAreTyped) {
    // A '|' would shift the later fields of a curve file, a ';' those of the settings, a line
    // break would start a line of its own.
    using E = korvane::TIKEinstDlg;
    std::string limitAfterRefusal;
    window->RunModal = [&](ui::TDialog& d) {
        auto& dialog = dynamic_cast<E&>(d);
        dialog.Create();
        // Each typed maximum is refused on OK with one box, and the dialog stays open.
        for (const char* typed : {"6|0", "6;0", "60\r\n"}) {
            dialog.SetItemText(E::kMax, typed);
            services.AnswerMessageBox(rt::IDOK);
            dialog.Command(1);
        }
        // Taken after the refusals, to show that none of them reached the setup.
        limitAfterRefusal = window->Setup().Diagrams[0].Slots[0].MaxText;
        dialog.SetItemText(E::kMax, "60");
        dialog.Command(1);
        return dialog.Result();
    };
    window->Execute(TIKFenster::kCmFirstDiagram);
    std::vector<rt::ShownInteraction> boxes;
    for (const auto& shown : services.Shown())
        if (shown.kind == rt::ShownInteraction::Kind::MessageBox)
            boxes.push_back(shown);
    ASSERT_EQ(boxes.size(), 3u);
    for (const auto& shown : boxes) {
        EXPECT_NE(shown.caption.find("1221"), std::string::npos);
        EXPECT_EQ(shown.text,
                  "The texts of a quantity may not hold '|', ';' or a line break: they separate "
                  "the fields of the curve files.");
    }
    EXPECT_EQ(limitAfterRefusal, "1000");
    EXPECT_EQ(window->Setup().Diagrams[0].Slots[0].MaxText, "60");

    using Q = korvane::TIKBezeichnerNeuDlg;
    auto& setup = window->Setup();
    korvane::Tini_struct scratch;
    // A null reloaded pointer is passed; the Store path below does not need it.
    Q dialog(
        nullptr, *language, Settings(), setup, {"A"}, &scratch, true, [] {}, nullptr);
    dialog.Create();
    const struct {
        int field;
        const char* text;
    } cases[] = {{Q::kDesignator, "N|O"}, {Q::kDesignator, "N;O"}, {Q::kUnit, "m|s"},
                 {Q::kMin, "1;0"},        {Q::kMax, "5\n"},        {Q::kAddress, "0x2|0"}};
    const std::size_t quantities = setup.QuantityList.size();
    // Every field starts from a valid value, and then only one field gets a separator. A refusal
    // therefore comes from that field alone.
    for (const auto& c : cases) {
        dialog.SetItemText(Q::kDesignator, "N");
        dialog.SetItemText(Q::kAddress, "0x200");
        dialog.SetItemText(Q::kUnit, "V");
        dialog.SetItemText(Q::kMin, "0");
        dialog.SetItemText(Q::kMax, "1");
        dialog.SetItemText(c.field, c.text);
        services.Clear();
        services.AnswerMessageBox(rt::IDOK);
        EXPECT_FALSE(dialog.StoreQuantity()) << c.text;
        ASSERT_EQ(services.Shown().size(), 1u) << c.text;
        EXPECT_NE(services.Shown()[0].caption.find("1221"), std::string::npos) << c.text;
        EXPECT_EQ(setup.QuantityList.size(), quantities) << c.text;
    }
    // The loop left the address as "0x2|0", and the other fields are valid. Restoring the address
    // is enough for the store to succeed.
    dialog.SetItemText(Q::kAddress, "0x200");
    EXPECT_TRUE(dialog.StoreQuantity());
    EXPECT_EQ(setup.QuantityList.size(), quantities + 1);
}

TEST_F(CurveWindow, ResetFromTheCurveDialogBringsBackTheDefaults) {
    // The data file holds the defaults that the reset brings back.
    Write("Korvane.dat",
          "[IKurve]\r\nAnzGroessen=1\r\nGroesse1=D;0x1d0;Hz;0;50\r\n"
          "Diagramm1=1\r\nKurve1=D;0x1d0;Hz;0;50\r\n");
    window->RunModal = [this](ui::TDialog& d) {
        if (auto* curves = dynamic_cast<korvane::TIKEinstDlg*>(&d)) {
            curves->Create();
            // kDefinitions opens the definitions dialog through the same RunModal hook.
            curves->Command(korvane::TIKEinstDlg::kDefinitions);
            return curves->Result();
        }
        auto& definitions = dynamic_cast<korvane::TIKBezeichnerNeuDlg&>(d);
        definitions.Create();
        services.AnswerMessageBox(rt::IDYES);
        definitions.Command(korvane::TIKBezeichnerNeuDlg::kReset);
        return definitions.Result();
    };
    window->Execute(TIKFenster::kCmFirstDiagram);
    // The reset removes the ini section and loads the data file's section in its place.
    EXPECT_EQ(Read("Korvane.ini").find("[IKurve]"), std::string::npos);
    ASSERT_EQ(window->Setup().CurveCount(), 1);
    EXPECT_EQ(window->Setup().Curve(0)->Designator, "D");
}

TEST_F(CurveWindow, SettingsCommandsRunTheirDialogsModal) {
    // Without a test's answer the window's dialogs run in a modal loop of their own.
    ShownForms shown;
    // With no RunModal hook, the dialog runs a modal loop of its own. The posted task runs inside
    // that loop, where ShownForms sees the open dialog.
    loop.Post([&] {
        ASSERT_EQ(shown.forms.size(), 1u);
        auto* count = dynamic_cast<korvane::TIKAnzDiagrDlg*>(shown.forms[0]);
        ASSERT_NE(count, nullptr);
        count->SetItemText(korvane::TIKAnzDiagrDlg::kCount, "3");
        count->Command(1);
    });
    window->Execute(TIKFenster::kCmDiagramCount);
    EXPECT_EQ(window->Setup().DiagramCount(), 3);
    loop.Post([&] {
        ASSERT_EQ(shown.forms.size(), 2u);
        auto* curves = dynamic_cast<korvane::TIKEinstDlg*>(shown.forms[1]);
        ASSERT_NE(curves, nullptr);
        EXPECT_EQ(curves->ItemText(korvane::TIKEinstDlg::kCombo), "A");
        // Cancelling the curves dialog changes nothing and shows no further form.
        curves->Command(2);
    });
    window->Execute(TIKFenster::kCmFirstDiagram);
    EXPECT_EQ(shown.forms.size(), 2u);
}

TEST_F(CurveWindow, DiagramCountIsReadAsAnIntegerFromOneToFive) {
    const struct {
        const char* text;
        int count;
    } cases[] = {{"05", 5}, {"0x3", 3}, {"6", 2}, {"0", 2}, {"x", 2}};
    for (const auto& c : cases) {
        int count = 2;
        korvane::TIKAnzDiagrDlg dialog(nullptr, *language, &count);
        dialog.Create();
        dialog.SetItemText(korvane::TIKAnzDiagrDlg::kCount, c.text);
        services.Clear();
        services.AnswerMessageBox(rt::IDOK);
        dialog.Command(1);
        EXPECT_EQ(count, c.count) << c.text;
        EXPECT_EQ(services.MessageTexts().size(), c.count == 2 ? 1u : 0u) << c.text;
    }
}

TEST_F(CurveWindow, TimeBaseKeepsDurationAndIntervalWithinTheirLimits) {
    float duration = 0.5f;
    std::uint32_t interval = 10;
    korvane::TIKTimeDlg dialog(nullptr, *language, Settings(), 500, 4, &duration, &interval);
    dialog.Create();
    using D = korvane::TIKTimeDlg;
    // The duration is shown as 1.000 even though 0.5 was passed in.
    EXPECT_EQ(dialog.ItemText(D::kDuration), "1.000");
    dialog.SetItemText(D::kInterval, "50");
    dialog.CheckTimeBase();
    // CheckTimeBase raises an interval of 50 to 100.
    EXPECT_EQ(dialog.ItemText(D::kInterval), "100");
    dialog.SetItemText(D::kInterval, "20000");
    dialog.CheckTimeBase();
    // A 20000 ms interval raises the duration to 200.000.
    EXPECT_EQ(dialog.ItemText(D::kDuration), "200.000");
    // OK after a correction asks; Yes takes the corrected values.
    dialog.SetItemText(D::kDuration, "0.1");
    services.AnswerMessageBox(rt::IDYES);
    dialog.Command(1);
    EXPECT_EQ(services.MessageTexts().size(), 1u);
    EXPECT_FLOAT_EQ(duration, 1.0f);
    EXPECT_EQ(interval, 100u);
}

}  // namespace
