// Starts the real windows through the Qt binding (offscreen) and keeps a picture of the main
// window after the start-up.

#include <QImage>
#include <set>

#include "ShellFixture.h"
#include "platform/qt/QtBinding.h"
#include "platform/qt/QtProgram.h"

namespace {

class MainWindowPictureTest : public shelltest::ShellFixture {
  protected:
    // The Qt application is made once for the suite, before any binding or widget is created.
    static void SetUpTestSuite() { qtp::EnsureApplication(); }
};

TEST_F(MainWindowPictureTest, MainWindowAfterStartUpIsNotBlank) {
    WriteFile("general.csv", shelltest::ReadFixture("general.csv"));
    auto& p = Start();
    ASSERT_TRUE(p.FormMain.StartedUp());
    {
        qtp::QtBinding binding;
        binding.Attach(p.FormMain);
        binding.Attach(p.AboutBox);
        p.FormMain.Show();
        // The unit type, log line and refreshed view give the window more than bare controls to
        // draw.
        p.Host.ShowUnitType(1, "QTR 5,5kW");
        p.FormMain.Sequencer.AddLogLine("Import finished, 0 errors");
        p.FormMain.RefreshCommView();
        // Pending events are processed so the widgets are painted before the picture is taken;
        // FormSet has a widget though only FormMain and AboutBox were attached.
        qtp::ProcessPendingEvents();
        ASSERT_NE(binding.WidgetOf(p.FormSet), nullptr);
        const std::string path = SUITE_BINARY_DIR "/pultrix_main_window.png";
        ASSERT_TRUE(qtp::SaveWindowPicture(binding, p.FormMain, path));
        const QImage loaded(QString::fromStdString(path));
        ASSERT_FALSE(loaded.isNull());
        std::set<QRgb> colours;
        // Every second pixel in each direction is sampled; more than 10 distinct colours count as
        // a picture that is not blank.
        for (int y = 0; y < loaded.height(); y += 2)
            for (int x = 0; x < loaded.width(); x += 2)
                colours.insert(loaded.pixel(x, y));
        EXPECT_GT(colours.size(), 10u) << "the picture is blank";
        EXPECT_EQ(qtp::WindowTitle(binding, p.FormMain), p.FormMain.Caption());
    }
    EXPECT_TRUE(reported.empty());
}

}  // namespace
