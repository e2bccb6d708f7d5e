// The oscilloscope window shown through the Qt binding (offscreen) with a loaded recording;
// its picture is kept as a test artifact.

#include <QImage>
#include <set>

#include "../shell/ShellFixture.h"
#include "platform/qt/QtBinding.h"
#include "platform/qt/QtProgram.h"

namespace {

class OscPictureTest : public shelltest::ShellFixture {
  protected:
    // Makes sure the Qt application exists once for the suite, before the test's binding attaches
    // forms to Qt.
    static void SetUpTestSuite() { qtp::EnsureApplication(); }
};

TEST_F(OscPictureTest, WindowWithALoadedRecordingIsNotBlank) {
    // The recording's unit line names QTRV4.10.csv as its device file; both files are written into
    // the working directory so the load finds them.
    WriteFile("general.csv", shelltest::ReadFixture("general.csv"));
    {
        // Binary mode copies the fixture's bytes, line ends included, unchanged.
        std::ifstream in(std::string(SUITE_FIXTURES) + "/records/QTRV4.10.csv", std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        WriteFile("QTRV4.10.csv", bytes.str());
    }
    // A date line, four unit lines with only unit 1 filled, four time header lines, two samples of
    // unit 1 and a comment section.
    WriteFile("one.rec",
              "14.12.2026\r\n1;QTR;QTR-0022;V4.10;QTRV4.10.csv;\r\n2;;;;;\r\n3;;;;;\r\n4;;;;;\r\n"
              "Time ;Unit 1;\r\nTime ;Unit 2;\r\nTime ;Unit 3;\r\nTime ;Unit 4;\r\n"
              "12:00:00;1;10;20;\r\n12:00:01;1;11;21;\r\n[COMMENT]\r\nbench run\r\n");
    auto& p = Start();
    {
        qtp::QtBinding binding;
        binding.Attach(p.FormMain);
        p.FormMain.Show();
        p.FormOsc.SetWindowState(ui::TWindowState::Normal);
        p.FormOsc.Show();
        // Both dialogs are answered before they open: the load asks for the file, and selecting
        // row 1's undrawn name asks for its curve colour.
        dialogs.AnswerFileDialog((std::filesystem::current_path() / "one.rec").string());
        dialogs.AnswerColorDialog(gfx::clRed);
        p.FormOsc.BTLoadClick();
        p.FormOsc.StringGridSelectCell(1, pultrix::kRecDescription, 1);
        // Pending events are handled so the window is laid out and painted before its picture is
        // saved.
        qtp::ProcessPendingEvents();
        ASSERT_NE(binding.WidgetOf(p.FormOsc), nullptr);
        const std::string path = SUITE_BINARY_DIR "/pultrix_oscilloscope_window.png";
        ASSERT_TRUE(qtp::SaveWindowPicture(binding, p.FormOsc, path));
        const QImage loaded(QString::fromStdString(path));
        ASSERT_FALSE(loaded.isNull());
        std::set<QRgb> colours;
        // Every second pixel in each direction is enough: more than ten distinct colours tells a
        // drawn window from a uniform fill.
        for (int y = 0; y < loaded.height(); y += 2)
            for (int x = 0; x < loaded.width(); x += 2)
                colours.insert(loaded.pixel(x, y));
        EXPECT_GT(colours.size(), 10u) << "the picture is blank";
        EXPECT_EQ(p.FormOsc.STShowFile.Caption(), "one.rec");
    }
    EXPECT_TRUE(reported.empty());
}

}  // namespace
