// "Save" and "Load..." of the oscilloscope window: a recording of two units with power modules
// loaded into the channel tables and the PEBB viewer, saved with a comment, and loaded again in
// a new start of the program.

#include "OscRecordingFixture.h"

namespace {

std::string Header(bool modules) {
    std::string text =
        "14.12.2026\r\n"
        "1;QTR;QTR-0022;V4.10;QTRV4.10.csv;\r\n"
        "2;QTR;QTR 4 400;V4.11;../QTRV4.11.csv;\r\n"
        "3;;;;;\r\n"
        "4;;;;;\r\n";
    for (int k = 1; modules && k <= 15; ++k)
        text += "PEBB" + std::to_string(k) + ";" + (k <= 3 ? "M" + std::to_string(k) : "") + ";B" +
                std::to_string(k) + ";\r\n";
    return text + "Time ;Unit 1;\r\nTime ;Unit 2;\r\nTime ;Unit 3;\r\nTime ;Unit 4;\r\n";
}

// Three samples of units 1 and 2 and modules 1 to 3.
std::string Recording() {
    std::string text = Header(true);
    for (int s = 0; s < 3; ++s) {
        const std::string time = "12:00:0" + std::to_string(s);
        for (const char* source : {"1", "2", "PEBB1", "PEBB2", "PEBB3"})
            text += time + ";" + source + ";" + std::to_string(10 + s) + ";1;2;3;4;5;\r\n";
    }
    return text;
}

class OscRecordingFilesTest : public osctest::OscRecordingFixture {
  protected:
    void SetUp() override {
        OscRecordingFixture::SetUp();
        WriteFile("two.peb", Recording() + "[COMMENT]\r\nfirst\r\nsecond\r\n");
    }
};

TEST_F(OscRecordingFilesTest, LoadShowsUnitsModulesTimesCommentAndDrawsIt) {
    Start();
    int viewSamples = -1;
    std::vector<std::string> drawn;
    pultrix::TFormOsc& osc = Osc();
    osc.Plot.ResetView = [&](int samples) { viewSamples = samples; };
    osc.Plot.DrawCurvesFromLists = [&] { drawn.push_back("curves"); };
    osc.Plot.DrawOverview = [&] { drawn.push_back("overview"); };
    Load("two.peb");

    EXPECT_EQ(osc.Info.name, "two.peb");
    EXPECT_EQ(osc.Info.date, "14.12.2026");
    EXPECT_EQ(osc.Info.startTime, "12:00:00");
    EXPECT_EQ(osc.Info.endTime, "12:00:02");
    EXPECT_EQ(osc.STEndTime.Caption(), "12:00:02");
    EXPECT_EQ(osc.RecordedUnitRow(2).size.Caption(), "QTR 4 400");
    EXPECT_EQ(osc.Memo1.Lines(), (std::vector<std::string>{"first", "second"}));
    // Each unit's rows come from the device file its line names, in the program directory.
    EXPECT_EQ(Table(1).RowCount(), 7);
    EXPECT_EQ(Table(1).Cell(pultrix::kRecDescription, 1), "Output current");
    EXPECT_EQ(osc.StringGrid1.Cells[pultrix::kRecDescription][1], "Output current");
    EXPECT_GT(Table(2).RowCount(), 1);
    EXPECT_EQ(Table(3).RowCount(), 1);
    EXPECT_EQ(osc.OscSTType1.Caption(), "QTR-0022");
    EXPECT_EQ(osc.OscSTType2.Caption(), "QTR 4 400");

    pultrix::TFormPEB& viewer = program->FormPEB;
    EXPECT_EQ(program->Records.pebb.moduleCount, "3");
    for (int module = 1; module <= 4; ++module)
        EXPECT_EQ(viewer.Module(module).group.Visible(), module <= 3) << module;
    EXPECT_EQ(viewer.Module(2).type.Caption(), "M2");
    EXPECT_TRUE(viewer.StringGrid1.Visible());
    EXPECT_FALSE(viewer.StringGrid2.Visible());
    EXPECT_EQ(viewer.Height(), 470);

    EXPECT_EQ(viewSamples, 2);  // three samples and a comment section: one less
    EXPECT_EQ(osc.Store.Source(0).size(), 3u);
    EXPECT_EQ(osc.Store.Source(4 + 2).size(), 3u);
    EXPECT_EQ(drawn, (std::vector<std::string>{"curves", "overview"}));
    EXPECT_TRUE(osc.BTUpdate.Enabled());
    EXPECT_TRUE(osc.BTMoveRight3.Enabled());
    EXPECT_TRUE(osc.BTZoomIn.Enabled());
    EXPECT_FALSE(osc.BTZoomOut.Enabled());

    // A file without module lines shows no module afterwards.
    WriteFile("plain.rec", Header(false) + "12:00:00;1;5;\r\n12:00:00;2;6;\r\n");
    Load("plain.rec");
    EXPECT_FALSE(viewer.Module(1).group.Visible());
    EXPECT_TRUE(osc.Memo1.Lines().empty());
    EXPECT_TRUE(reported.empty());
}

// The PEBB viewer emptied by a recording without module lines says so, not that the drive has
// yet to report its modules; a channel reset gives the drive's line back.
TEST_F(OscRecordingFilesTest, ViewerEmptiedByALoadSaysTheRecordingHoldsNoModules) {
    Start();
    const ui::TLabel& why = program->FormPEB.LabelNoModules;
    Load("two.peb");
    EXPECT_FALSE(why.Visible());
    WriteFile("plain.rec", Header(false) + "12:00:00;1;5;\r\n12:00:00;2;6;\r\n");
    Load("plain.rec");
    EXPECT_TRUE(why.Visible());
    EXPECT_EQ(why.Caption(),
              "No power modules to show: the loaded recording holds none. A recording holds them "
              "when \"PEBB view\" was ticked at its start.");
    program->Host.ResetChannel('1');
    EXPECT_TRUE(why.Visible());
    EXPECT_EQ(why.Caption().rfind("No power modules to show. They appear when the drive", 0), 0u);
}

TEST_F(OscRecordingFilesTest, LoadOfAFileThatCannotBeOpenedChangesNothing) {
    Start();
    Identify(1);
    Load("missing.rec");
    EXPECT_EQ(dialogs.MessageTexts().back(), "The recording " + Path("missing.rec") +
                                                 " cannot be opened. The shown recording stays.");
    EXPECT_EQ(Table(1).RowCount(), 3);
    EXPECT_EQ(Row(1).TypeText.Caption(), "QTR 4 400");
    EXPECT_TRUE(Osc().Info.name.empty());
}

// A recording that does not fit in the free memory is refused before anything changes: the
// shown recording keeps its identity, channel rows, samples and view.
TEST_F(OscRecordingFilesTest, LoadOfARecordingThatDoesNotFitInMemoryChangesNothing) {
    Start();
    pultrix::TFormOsc& osc = Osc();
    Load("two.peb");
    const pultrix::plot::PlotView view = program->Curves.View;
    WriteFile("large.rec",
              "15.12.2026\r\n1;QTR;QTR 4 400;V4.11;QTRV4.11.csv;\r\n2;;;;;\r\n"
              "3;;;;;\r\n4;;;;;\r\nTime ;Unit 1;\r\nTime ;Unit 2;\r\n"
              "Time ;Unit 3;\r\nTime ;Unit 4;\r\n12:00:00;1;5;\r\n12:00:01;1;6;\r\n");
    osc.Store.FreeMemory = [] { return std::uint64_t{100}; };
    Load("large.rec");
    EXPECT_EQ(dialogs.MessageTexts().back(),
              "The recording " + Path("large.rec") +
                  " does not fit in the free memory and was not loaded. The shown recording "
                  "stays.");
    EXPECT_EQ(osc.Info.name, "two.peb");
    EXPECT_EQ(osc.Info.date, "14.12.2026");
    EXPECT_EQ(osc.OscSTType1.Caption(), "QTR-0022");
    EXPECT_EQ(Table(1).Cell(pultrix::kRecDescription, 1), "Output current");
    EXPECT_EQ(program->Records.pebb.moduleCount, "3");
    EXPECT_EQ(osc.Store.Source(0).size(), 3u);
    EXPECT_EQ(osc.Store.Source(4 + 2).size(), 3u);
    EXPECT_EQ(program->Curves.View.sampleCount, view.sampleCount);
    EXPECT_EQ(program->Curves.View.loadedLines, view.loadedLines);

    osc.Store.FreeMemory = [] { return std::uint64_t{1} << 20; };
    Load("large.rec");
    EXPECT_EQ(osc.Info.name, "large.rec");
    EXPECT_EQ(osc.Store.Source(0).size(), 2u);
    EXPECT_TRUE(osc.Store.Source(4 + 2).empty());
}

// A file that is no recording is refused by the line that shows it, at once, and the shown
// recording stays with its identity, tables and samples.
TEST_F(OscRecordingFilesTest, AFileThatIsNoRecordingIsRefusedByNameAndTheShownOneStays) {
    Start();
    pultrix::TFormOsc& osc = Osc();
    Load("two.peb");
    WriteFile("notes.rec", "Service notes\r\nThe drive trips at 50 Hz.\r\n");
    dialogs.AnswerFileDialog(Path("notes.rec"));
    osc.BTLoad.UserClick();
    EXPECT_FALSE(osc.Loading());
    EXPECT_EQ(dialogs.MessageTexts().back(),
              "The file " + Path("notes.rec") +
                  " is no recording: line 2 is not the unit line of channel 1. The shown "
                  "recording stays.");
    EXPECT_EQ(osc.Info.name, "two.peb");
    EXPECT_EQ(osc.OscSTType1.Caption(), "QTR-0022");
    EXPECT_EQ(program->Records.pebb.moduleCount, "3");
    EXPECT_EQ(osc.Store.Source(0).size(), 3u);
}

// A recording of several steps' work is read in the ticks of the load timer: the progress bar
// and "Cancel" stand in the place of the file's name, "Load..." and "Save" wait, and the shown
// recording stays until the new one is read. "Cancel" gives the reading up and changes nothing.
TEST_F(OscRecordingFilesTest, ALargeRecordingLoadsInStepsWithItsProgressAndCancelKeepsTheShownOne) {
    Start();
    pultrix::TFormOsc& osc = Osc();
    Load("two.peb");
    std::string large =
        "16.12.2026\r\n1;QTR;QTR 4 400;V4.11;QTRV4.11.csv;\r\n2;;;;;\r\n3;;;;;\r\n4;;;;;\r\n"
        "Time ;Unit 1;\r\nTime ;Unit 2;\r\nTime ;Unit 3;\r\nTime ;Unit 4;\r\n";
    const int samples = 400000;
    for (int s = 0; s < samples; ++s)
        large += "12:00:00," + std::to_string(s % 1000) + ";1;" + std::to_string(s % 50) + ";\r\n";
    // Read and walked, a few steps of work.
    ASSERT_GT(large.size(), pultrix::RecordingReader::kStepBytes);
    WriteFile("large.rec", large);

    dialogs.AnswerFileDialog(Path("large.rec"));
    osc.BTLoad.UserClick();
    ASSERT_TRUE(osc.Loading());
    EXPECT_TRUE(osc.LoadProgress.Visible());
    EXPECT_TRUE(osc.BTLoadCancel.Visible());
    EXPECT_TRUE(osc.BTLoadCancel.Focused());
    EXPECT_FALSE(osc.STShowFile.Visible());
    EXPECT_FALSE(osc.BTLoad.Enabled());
    EXPECT_FALSE(osc.BTSave.Enabled());
    const int first = osc.LoadProgress.Progress();
    loop.Advance(1);
    EXPECT_GT(osc.LoadProgress.Progress(), first);
    EXPECT_EQ(osc.Info.name, "two.peb");
    osc.BTLoadCancel.UserClick();
    EXPECT_FALSE(osc.Loading());
    EXPECT_FALSE(osc.LoadProgress.Visible());
    EXPECT_FALSE(osc.BTLoadCancel.Visible());
    EXPECT_TRUE(osc.STShowFile.Visible());
    EXPECT_TRUE(osc.BTLoad.Enabled());
    EXPECT_TRUE(osc.BTLoad.Focused());
    EXPECT_EQ(osc.Info.name, "two.peb");
    EXPECT_EQ(osc.Store.Source(0).size(), 3u);
    EXPECT_EQ(program->Records.pebb.moduleCount, "3");
    // No tick of the given-up reading comes later.
    loop.Advance(1000);
    EXPECT_EQ(osc.Info.name, "two.peb");

    Load("large.rec");
    EXPECT_EQ(osc.Info.name, "large.rec");
    EXPECT_EQ(osc.Store.Source(0).size(), static_cast<std::size_t>(samples));
    EXPECT_TRUE(osc.Store.Source(4).empty());
    EXPECT_TRUE(osc.STShowFile.Visible());
    EXPECT_FALSE(osc.LoadProgress.Visible());
}

// What a power failure can leave of a recording: its samples, then NUL bytes without a line break
// (here to 1 GiB). It is read in steps as a large recording is, shown with the samples before the
// damaged line, and a message names that line and why.
TEST_F(OscRecordingFilesTest, ADamagedRecordingShowsTheSamplesBeforeItsDamagedLineAndNamesIt) {
    Start();
    pultrix::TFormOsc& osc = Osc();
    WriteFile(
        "cut.rec",
        Header(false) + "12:00:00;1;5;\r\n12:00:00;2;6;\r\n12:00:01;1;7;\r\n12:00:01;2;8;\r\n");
    std::filesystem::resize_file(Path("cut.rec"), std::uint64_t{1} << 30);
    dialogs.AnswerFileDialog(Path("cut.rec"));
    osc.BTLoad.UserClick();
    ASSERT_TRUE(osc.Loading());
    EXPECT_TRUE(osc.LoadProgress.Visible());
    while (osc.Loading())
        loop.WaitMessage();
    EXPECT_EQ(osc.Info.name, "cut.rec");
    EXPECT_EQ(osc.STStartTime.Caption(), "12:00:00");
    EXPECT_EQ(osc.STEndTime.Caption(), "12:00:01");
    EXPECT_EQ(osc.Store.Source(0).size(), 2u);
    EXPECT_EQ(osc.Store.Source(1).size(), 2u);
    EXPECT_EQ(osc.Store.Source(1)[1][3], "8");
    EXPECT_EQ(dialogs.MessageTexts().back(),
              "The recording " + Path("cut.rec") +
                  " is shown as far as its data lines are whole: line 14 holds NUL bytes, which no "
                  "recording writes. Its data lines from line 14 on were not taken.");
}

// A damaged comment (here its line, then NUL bytes to 1 GiB) is shown as far as it is whole, with
// every sample, and the message names its first line that was not taken; after a damaged data
// line as well, both are named.
TEST_F(OscRecordingFilesTest, ADamagedCommentIsShownAsFarAsItIsWholeAndNamed) {
    Start();
    pultrix::TFormOsc& osc = Osc();
    const std::string samples =
        Header(false) + "12:00:00;1;5;\r\n12:00:00;2;6;\r\n12:00:01;1;7;\r\n12:00:01;2;8;\r\n";
    WriteFile("nul.rec", samples + "[COMMENT]\r\nfirst\r\n");
    std::filesystem::resize_file(Path("nul.rec"), std::uint64_t{1} << 30);
    Load("nul.rec");
    EXPECT_EQ(osc.Info.name, "nul.rec");
    EXPECT_EQ(osc.STEndTime.Caption(), "12:00:01");
    EXPECT_EQ(osc.Store.Source(1).size(), 2u);
    EXPECT_EQ(osc.Memo1.Lines(), (std::vector<std::string>{"first"}));
    EXPECT_EQ(dialogs.MessageTexts().back(),
              "The recording " + Path("nul.rec") +
                  " is shown with its comment as far as it is whole: line 16 holds NUL bytes, "
                  "which no recording writes. Its comment from line 16 on was not taken.");

    WriteFile("both.rec", Header(false) + "12:00:00;1;5;\r\n12:00:00;2;6;\r\n12:00:01;1;" +
                              std::string(1, '\0') + ";\r\n[COMMENT]\r\nc\r\ncut");
    Load("both.rec");
    EXPECT_EQ(osc.Info.name, "both.rec");
    EXPECT_EQ(osc.Store.Source(0).size(), 1u);
    EXPECT_EQ(osc.Memo1.Lines(), (std::vector<std::string>{"c"}));
    EXPECT_EQ(dialogs.MessageTexts().back(),
              "The recording " + Path("both.rec") +
                  " is shown as far as its data lines are whole: line 12 holds NUL bytes, which no "
                  "recording writes. Its data lines from line 12 on were not taken. Its comment is "
                  "shown as far as it is whole: line 15 ends without its line end: its writing was "
                  "cut short. Its comment from line 15 on was not taken.");
}

// Start then Stop before the first sample leaves a header and no data line: it loads as an
// empty recording, with its view, not under the view of the recording shown before.
TEST_F(OscRecordingFilesTest, ARecordingWithoutSamplesLoadsEmpty) {
    Start();
    pultrix::TFormOsc& osc = Osc();
    Load("two.peb");
    ASSERT_EQ(program->Curves.View.sampleCount, 2);
    osc.BTMoveRight2.UserClick();
    WriteFile("empty.rec",
              "14.12.2026\r\n1;QTR;QTR-0022;V4.10;QTRV4.10.csv;\r\n2;;;;;\r\n"
              "3;;;;;\r\n4;;;;;\r\nTime ;Unit 1;Output current ;\r\n"
              "Time ;Unit 2;\r\nTime ;Unit 3;\r\nTime ;Unit 4;\r\n");
    Load("empty.rec");
    EXPECT_EQ(osc.Info.name, "empty.rec");
    const pultrix::plot::PlotView& view = program->Curves.View;
    EXPECT_EQ(view.sampleCount, 0);
    EXPECT_EQ(view.loadedLines, 0);
    EXPECT_EQ(view.firstShown, 0);
    EXPECT_TRUE(osc.Store.Source(0).empty());
    EXPECT_TRUE(osc.Store.Source(1).empty());
    // The plots are cleared: nothing but the background, not even the marker lines.
    const gfx::Bitmap& analog = osc.Image11.Picture();
    for (int y = 0; y < osc.Image11.Height(); ++y)
        for (int x = 0; x < osc.Image11.Width(); ++x)
            ASSERT_EQ(analog.Pixel(x, y), program->Curves.Style.background) << x << "," << y;
}

TEST_F(OscRecordingFilesTest, SaveOfTheRecordingJustMadeGivesTheWorkingFileItsName) {
    Start();
    const std::string made = Recording();
    WriteFile("inspelning.txt", made);
    Osc().Memo1.SetText("c1\r\nc;2");
    Save("made");  // the default extension is added
    EXPECT_EQ(Bytes("made.rec"), made + "[COMMENT]\r\nc1\r\nc;2\r\n");
    EXPECT_FALSE(Exists("inspelning.txt"));
    EXPECT_EQ(Osc().BTExpand.Caption(), "X");

    // Nothing is left to save: refused, and no file of only a comment is made.
    Save("again.rec");
    EXPECT_EQ(dialogs.MessageTexts().back(),
              "There is no recording to save: " + Path("inspelning.txt") + " cannot be opened.");
    EXPECT_FALSE(Exists("again.rec"));
    EXPECT_EQ(Osc().BTExpand.Caption(), "->");

    // "PEBB view" offers the module recordings' filter.
    Osc().CheckBoxPEBB.SetChecked(true);
    dialogs.CancelFileDialog();
    Osc().BTSaveClick();
    EXPECT_EQ(dialogs.Shown().back().kind, rt::ShownInteraction::Kind::SaveDialog);
    EXPECT_EQ(dialogs.Shown().back().file.filter, "Record Files including PEBB (*.peb)|*.peb");
}

// A comment line longer than a recording's comment line is refused by Save with its line; the
// recording just made stays in the working file and the memo keeps the comment.
TEST_F(OscRecordingFilesTest, SaveRefusesACommentLineLongerThanItsReadersTake) {
    Start();
    const std::string made = Recording();
    WriteFile("inspelning.txt", made);
    const std::string comment = "first\r\n" + std::string(64 * 1024 + 1, 'x');
    Osc().Memo1.SetText(comment);
    Save("long.rec");
    EXPECT_EQ(dialogs.MessageTexts().back(),
              "The recording was not saved as " + Path("long.rec") +
                  ": line 2 of the comment is longer than 65536 bytes, more than a recording's "
                  "comment line holds.");
    EXPECT_FALSE(Exists("long.rec"));
    EXPECT_EQ(Bytes("inspelning.txt"), made);
    EXPECT_EQ(Osc().Memo1.Text(), comment);
}

TEST_F(OscRecordingFilesTest, SaveWhileALoadedRecordingIsShownWritesACopyOfIt) {
    Start();
    WriteFile("inspelning.txt", "another recording\r\n");
    const std::string loaded = Bytes("two.peb");
    Load("two.peb");
    Osc().Memo1.SetText("replaced");
    Save("copy.peb");
    EXPECT_EQ(Bytes("copy.peb"), Recording() + "[COMMENT]\r\nreplaced\r\n");
    EXPECT_EQ(Bytes("two.peb"), loaded);
    EXPECT_EQ(Bytes("inspelning.txt"), "another recording\r\n");

    // An existing file is replaced only when the user says so.
    Osc().Memo1.SetText("other");
    dialogs.AnswerMessageBox(rt::IDNO);
    Save("copy.peb");
    EXPECT_EQ(dialogs.MessageTexts().back(),
              "The file " + Path("copy.peb") + " exists already. Replace it?");
    EXPECT_EQ(Bytes("copy.peb"), Recording() + "[COMMENT]\r\nreplaced\r\n");
    dialogs.AnswerMessageBox(rt::IDYES);
    Save("copy.peb");
    EXPECT_EQ(Bytes("copy.peb"), Recording() + "[COMMENT]\r\nother\r\n");
    EXPECT_EQ(Bytes("two.peb"), loaded);
}

TEST_F(OscRecordingFilesTest, ColoursAndCommentComeBackAfterARestart) {
    Start();
    Load("two.peb");
    dialogs.AnswerColorDialog(gfx::clRed);
    Osc().StringGridSelectCell(1, pultrix::kRecDescription, 1);
    Osc().Memo1.SetText("kept");
    Save("kept.peb");
    Main().MenuSaveSettingsClick();

    program.reset();
    loop.ClearQuitForTest();
    Start();
    Load("kept.peb");
    EXPECT_EQ(Table(1).RowCount(), 7);
    EXPECT_EQ(Table(1).Cell(pultrix::kRecColor, 1), "255");
    EXPECT_EQ(Table(1).Cell(pultrix::kRecDraw, 1), "ON");
    EXPECT_EQ(Osc().Memo1.Lines(), (std::vector<std::string>{"kept"}));
    EXPECT_EQ(Osc().MarkerBand.Picture().Pixel(14, 20), gfx::clRed);
}

TEST_F(OscRecordingFilesTest, ALoadedRecordingIsPlottedAndTheViewControlsMoveIt) {
    Start();
    EXPECT_FALSE(Osc().BTZoomOut.Enabled());  // zoom 1 at the start
    Load("two.peb");
    const pultrix::plot::PlotView& view = program->Curves.View;
    EXPECT_GT(view.sampleCount, 0);
    EXPECT_GT(view.loadedLines, 0);
    const gfx::Bitmap& analog = Osc().Image11.Picture();
    bool drawn = false;
    for (int y = 0; y < Osc().Image11.Height() && !drawn; ++y)
        for (int x = 0; x < analog.Width() && !drawn; ++x)
            drawn = analog.Pixel(x, y) != program->Curves.Style.background;
    EXPECT_TRUE(drawn);
    Osc().BTMoveRight2.UserClick();
    EXPECT_EQ(view.firstShown, 16);
    // Its last sample (2, in column 2 - 16) keeps its column: the readout column lies beyond it.
    Osc().BTZoomIn.UserClick();
    EXPECT_EQ(view.zoom, 2);
    EXPECT_EQ(view.firstShown, 2 * 16 + (2 - 16));
    EXPECT_EQ(Osc().STZoom.Caption(), "2");
    EXPECT_TRUE(Osc().BTZoomOut.Enabled());
    // The channel grid shows the Value cells as the redraw leaves them.
    Table(1).SetCell(pultrix::kRecValue, 1, "12,5");
    Osc().BTMoveLeft1.UserClick();
    EXPECT_EQ(view.firstShown, 2 * 16 + (2 - 16) - 2);
    EXPECT_EQ(Osc().StringGrid1.Cells[pultrix::kRecValue][1], "12,5");
}

TEST_F(OscRecordingFilesTest, LoadAndSaveWaitForTheRecordingToStop) {
    Start();
    Identify(2);
    comm::UnitIdentity unit = program->FormMain.Sequencer.Units()[2];
    unit.VersionText = "V4.10";
    program->FormMain.Sequencer.RecordUnit(2, unit);
    Osc().BTStartRec.SetEnabled(true);
    Osc().BTStartRec.UserClick();
    ASSERT_TRUE(Osc().RecordingRunning());
    EXPECT_FALSE(Osc().BTLoad.Enabled());
    EXPECT_FALSE(Osc().BTSave.Enabled());
    program->FormMain.Sequencer.StopSendTimer();
    Osc().BTStopRec.UserClick();
    EXPECT_TRUE(Osc().BTLoad.Enabled());
    EXPECT_TRUE(Osc().BTSave.Enabled());
}

}  // namespace
