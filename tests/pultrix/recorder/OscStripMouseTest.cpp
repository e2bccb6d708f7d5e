// The mouse on the oscilloscope window's overview strip and colour swatches, in the program: the
// rubber band follows a drag and the release moves the view to the range; the swatches choose
// the colours that blank the plots and draw the next picture. The main window's internal
// variables follow the view through every load, scroll, zoom and range.

#include "OscRecordingFixture.h"

namespace {

using pultrix::plot::PlotView;

// A recording of unit 1 with `samples` samples.
std::string RecordingOfUnit1(int samples) {
    std::string text =
        "14.12.2026\r\n"
        "1;QTR;QTR-0022;V4.10;QTRV4.10.csv;\r\n"
        "2;;;;;\r\n3;;;;;\r\n4;;;;;\r\n"
        "Time ;Unit 1;\r\nTime ;Unit 2;\r\nTime ;Unit 3;\r\nTime ;Unit 4;\r\n";
    for (int s = 0; s < samples; ++s)
        text += "12:00:00;1;10;1;2;3;4;5;\r\n";
    return text;
}

bool Filled(const ui::TImage& image, gfx::TColor colour) {
    const gfx::Bitmap& picture = image.Picture();
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (picture.Pixel(x, y) != colour)
                return false;
    return true;
}

class OscStripMouseTest : public osctest::OscRecordingFixture {
  protected:
    void SetUp() override {
        OscRecordingFixture::SetUp();
        WriteFile("long.rec", RecordingOfUnit1(5000));
        Start();
    }
    const PlotView& View() { return program->Curves.View; }
    ui::TImage& Strip() { return Osc().ImageLegend; }
    // The strip columns in the line colour on a row that no curve crosses.
    std::vector<int> MarkerColumns() {
        std::vector<int> columns;
        for (int x = 0; x < Strip().Width(); ++x)
            if (Strip().Picture().Pixel(x, 1) == Osc().ColorLines.Color())
                columns.push_back(x);
        return columns;
    }
};

TEST_F(OscStripMouseTest, TheBandFollowsTheDragAndTheReleaseJumpsToTheRange) {
    Load("long.rec");
    ASSERT_EQ(View().loadedLines, 5000);
    ui::TBevel& band = Osc().Bevel1;
    const int left = Strip().Left();
    // Moves with no button held draw no band.
    Strip().UserMouseMove(300, 5);
    EXPECT_FALSE(band.Visible());

    Strip().UserMouseDown(ui::TMouseButton::Left, 100, 5);
    EXPECT_TRUE(band.Visible());
    EXPECT_EQ(band.BoundsRect(),
              (gfx::TRect{left + 100, Strip().Top(), left + 101, Strip().Top() + 113}));
    // Right grows the band from its left edge; left of it, the band reaches from the mouse to
    // the press, also past the strip's edge; back to the right, it keeps the leftmost edge
    // reached. Y does not count.
    struct Move {
        int x, y, bandLeft, bandWidth;
    };
    for (const Move& m : {Move{150, 5, 100, 50}, Move{60, -40, 60, 40}, Move{-30, 5, -30, 130},
                          Move{110, 200, -30, 140}}) {
        Strip().UserMouseMove(m.x, m.y);
        EXPECT_EQ(band.Left(), left + m.bandLeft) << m.x;
        EXPECT_EQ(band.Width(), m.bandWidth) << m.x;
        EXPECT_EQ(band.Top(), Strip().Top());
        EXPECT_TRUE(band.Visible());
    }

    Strip().UserMouseUp(ui::TMouseButton::Left, 110, 200);
    EXPECT_FALSE(band.Visible());
    EXPECT_EQ(View().firstShown, 4682);
    EXPECT_EQ(View().zoom, 8);
    EXPECT_EQ(Osc().STZoom.Caption(), "8");
    EXPECT_TRUE(Osc().BTZoomIn.Enabled());
    EXPECT_TRUE(Osc().BTZoomOut.Enabled());
    // The strip was drawn before the zoom steps: its marker at the range's centre.
    EXPECT_EQ(MarkerColumns(), std::vector<int>{105});
}

TEST_F(OscStripMouseTest, InternalVariablesFollowLoadScrollZoomAndRange) {
    const ui::TLabel& total = program->FormMain.TotalSamples;
    const ui::TLabel& start = program->FormMain.StartSample;
    Load("long.rec");
    ASSERT_GT(View().sampleCount, 0);
    const std::string samples = std::to_string(View().sampleCount);
    EXPECT_EQ(total.Caption(), samples);
    EXPECT_EQ(start.Caption(), "0");
    Osc().BTMoveRight3.UserClick();
    EXPECT_EQ(start.Caption(), "64");
    Osc().BTMoveLeft1.UserClick();
    EXPECT_EQ(start.Caption(), "63");
    Osc().BTZoomIn.UserClick();
    EXPECT_EQ(start.Caption(), "436");
    Osc().BTZoomOut.UserClick();
    EXPECT_EQ(start.Caption(), "63");
    Strip().UserMouseDown(ui::TMouseButton::Left, 100, 5);
    Strip().UserMouseMove(110, 5);
    Strip().UserMouseUp(ui::TMouseButton::Left, 110, 5);
    EXPECT_EQ(start.Caption(), std::to_string(View().firstShown));
    EXPECT_EQ(start.Caption(), "4682");
    EXPECT_EQ(total.Caption(), samples);
}

TEST_F(OscStripMouseTest, ReleaseCentresTheRangeAtTheZoomItEarns) {
    struct Case {
        int zoomIns, from, to;
        int firstShown, zoom, marker;
    };
    for (const Case& c : {Case{0, 150, 100, 434, 1, 125}, Case{2, 200, 200, 4482, 4, 199},
                          Case{0, 100, 110, 4682, 8, 105}}) {
        Load("long.rec");
        for (int i = 0; i < c.zoomIns; ++i)
            Osc().BTZoomIn.UserClick();
        Strip().UserMouseDown(ui::TMouseButton::Left, c.from, 50);
        if (c.to != c.from)
            Strip().UserMouseMove(c.to, 50);
        Strip().UserMouseUp(ui::TMouseButton::Left, c.to, 50);
        EXPECT_EQ(View().firstShown, c.firstShown) << c.from << "-" << c.to;
        EXPECT_EQ(View().zoom, c.zoom) << c.from << "-" << c.to;
        EXPECT_EQ(Osc().STZoom.Caption(), std::to_string(c.zoom));
        EXPECT_EQ(MarkerColumns(), std::vector<int>{c.marker}) << c.from << "-" << c.to;
    }
}

TEST_F(OscStripMouseTest, SwatchesBlankThePlotsAndColourTheNextDrawing) {
    Load("long.rec");
    const gfx::Bitmap analog = Osc().Image11.Picture();
    const gfx::Bitmap strip = Strip().Picture();
    dialogs.AnswerColorDialog(std::nullopt);
    Osc().ColorBackground.UserMouseDown(ui::TMouseButton::Left, 4, 4);
    EXPECT_EQ(Osc().ColorBackground.Color(), gfx::clBlack);
    EXPECT_EQ(Osc().Image11.Picture(), analog);
    EXPECT_EQ(Strip().Picture(), strip);

    dialogs.AnswerColorDialog(gfx::clNavy);
    Osc().ColorBackground.UserMouseDown(ui::TMouseButton::Left, 4, 4);
    EXPECT_EQ(Osc().ColorBackground.Color(), gfx::clNavy);
    for (const ui::TImage* blanked : {&Osc().Image11, &Osc().Image13, &Strip()})
        EXPECT_TRUE(Filled(*blanked, gfx::clNavy)) << blanked->Name();

    dialogs.AnswerColorDialog(gfx::clYellow);
    Osc().ColorLines.UserMouseDown(ui::TMouseButton::Right, 4, 4);
    EXPECT_EQ(Osc().ColorLines.Color(), gfx::clYellow);
    EXPECT_TRUE(Filled(Osc().Image11, gfx::clNavy));  // nothing is redrawn
    // The one dialog opens on the colour it last gave.
    std::vector<std::uint32_t> openedOn;
    for (const rt::ShownInteraction& shown : dialogs.Shown())
        if (shown.kind == rt::ShownInteraction::Kind::ColorDialog)
            openedOn.push_back(shown.color);
    EXPECT_EQ(openedOn, (std::vector<std::uint32_t>{0, 0, gfx::clNavy}));

    // The next drawings clear in the new background and draw the strip's marker in the new
    // line colour.
    Osc().BTMoveRight1.UserClick();
    EXPECT_TRUE(Filled(Osc().Image11, gfx::clNavy));
    Osc().BTUpdate.UserClick();
    EXPECT_EQ(MarkerColumns(), std::vector<int>{52});
    EXPECT_EQ(Strip().Picture().Pixel(52, 1), gfx::clYellow);
    EXPECT_EQ(Strip().Picture().Pixel(53, 1), gfx::clNavy);
    EXPECT_EQ(program->Curves.Style.lines, gfx::clYellow);
}

TEST_F(OscStripMouseTest, TheStartOfARecordingBlanksTheStripInTheBackgroundColour) {
    Load("long.rec");
    dialogs.AnswerColorDialog(gfx::clNavy);
    Osc().ColorBackground.UserMouseDown(ui::TMouseButton::Left, 4, 4);
    Osc().BTUpdate.UserClick();
    ASSERT_EQ(MarkerColumns(), std::vector<int>{52});
    Identify(2);
    comm::UnitIdentity unit = program->FormMain.Sequencer.Units()[2];
    unit.VersionText = "V4.10";
    program->FormMain.Sequencer.RecordUnit(2, unit);
    Osc().BTStartRec.SetEnabled(true);
    Osc().BTStartRec.UserClick();
    ASSERT_TRUE(Osc().RecordingRunning());
    EXPECT_TRUE(Filled(Strip(), gfx::clNavy));
    EXPECT_FALSE(Osc().BTUpdate.Enabled());
    program->FormMain.Sequencer.StopSendTimer();
    Osc().BTStopRec.UserClick();
}

TEST_F(OscStripMouseTest, AfterAChannelIsActivatedAReleaseOnlyHidesTheBand) {
    Load("long.rec");
    Osc().BTMoveRight3.UserClick();
    ASSERT_EQ(View().firstShown, 64);
    Row(3).Activate.UserClick();
    EXPECT_EQ(View().loadedLines, 0);
    EXPECT_EQ(Osc().STShowFile.Caption(), "");
    EXPECT_TRUE(Filled(Strip(), Osc().ColorBackground.Color()));
    EXPECT_FALSE(Osc().BTUpdate.Enabled());

    Strip().UserMouseDown(ui::TMouseButton::Left, 100, 5);
    Strip().UserMouseMove(150, 5);
    EXPECT_TRUE(Osc().Bevel1.Visible());
    Strip().UserMouseUp(ui::TMouseButton::Left, 150, 5);
    EXPECT_FALSE(Osc().Bevel1.Visible());
    EXPECT_EQ(View().firstShown, 64);
    EXPECT_EQ(View().zoom, 1);
    EXPECT_TRUE(Filled(Strip(), Osc().ColorBackground.Color()));
}

}  // namespace
