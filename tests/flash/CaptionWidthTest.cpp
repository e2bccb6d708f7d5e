// Flash's windows offscreen in the narrow sans font their layout was made for: every text a
// flashing run puts into the status and detail lines is shown whole, as are the other captions
// of the main window and the setup dialog. Keeps a picture of each window in the build folder.
#include <QFontMetrics>
#include <filesystem>
#include <set>

#include "FlashQtFixture.h"
#include "flash/Unit1.h"
#include "flash/run/StatusTexts.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/QtFont.h"
#include "platform/qt/QtTextFit.h"

namespace {

using flashtest::FlashQtFixture;
namespace status = flash::status;

class FlashCaptionWidthTest : public FlashQtFixture {
  protected:
    void ExpectNothingCut(const ui::TForm& window) {
        for (const qtp::CutText& cut : qtp::CutTexts(binding, window))
            ADD_FAILURE() << window.Name() << ": " << cut.where << " \"" << cut.text << "\" needs "
                          << cut.need << " px, has " << cut.room;
    }
};

TEST_F(FlashCaptionWidthTest, EveryStatusAndDetailTextOfARunIsWhole) {
    auto& f = ShowBothWindows();
    ExpectNothingCut(f);
    ExpectNothingCut(*f.Form2);

    // Each status text with the widest detail the run shows beside it.
    const std::string version = flash::VersionTextOf(0xFFFF, 0xFFFF);
    const std::string progress = flash::FastProgressText(524160, "115200,N,8,2", 10);
    const std::string mode = flash::ModeTextOf(115200);
    const std::string missing =
        flash::ShownFileName("/home/service/firmware/drive-V4.05-release.bin");
    struct Line {
        const char* status;
        std::string detail;
    };
    const Line lines[] = {
        {status::Connecting, mode},      {status::Communicating, mode},
        {status::NoConnection, ""},      {status::StopInverter, ""},
        {status::ReloadFile, ""},        {status::Sending, progress},
        {status::Sending, "524160"},     {status::FlashError, ""},
        {status::WaitingForRestart, ""}, {status::FlashedOk, version},
        {status::Unverified, ""},        {status::FileNotFound, missing},
    };
    // Each reason a file cannot be read for, beside "Can't read file:".
    std::vector<Line> cannotRead;
    for (const txt::FileRefusal refusal : {txt::FileRefusal::Fifo, txt::FileRefusal::Device,
                                           txt::FileRefusal::Socket, txt::FileRefusal::TooLarge})
        cannotRead.push_back(
            {status::CannotRead, flash::kFirmwareFiles.Refused(refusal).message()});
    for (const std::errc error : {std::errc::is_a_directory, std::errc::permission_denied})
        cannotRead.push_back({status::CannotRead, std::make_error_code(error).message()});
    std::set<std::string> covered;
    // The window's labels show the window font.
    const QFontMetrics metrics(gfx::ToQFont(gfx::TFont{}));
    std::vector<Line> all(std::begin(lines), std::end(lines));
    all.insert(all.end(), cannotRead.begin(), cannotRead.end());
    for (const Line& line : all) {
        SCOPED_TRACE(std::string(line.status) + " " + line.detail);
        covered.insert(line.status);
        f.Label4.SetCaption(line.status);
        f.Label8.SetCaption(line.detail);
        qtp::ProcessPendingEvents();
        ExpectNothingCut(f);
        // A detail beside the status: the status ends before the detail begins, and the detail
        // fits in its lines.
        if (!line.detail.empty()) {
            EXPECT_LT(f.Label4.Left() + metrics.horizontalAdvance(line.status), f.Label8.Left());
            const QRect wrapped =
                metrics.boundingRect(QRect(0, 0, f.Label8.Width(), 1000), Qt::TextWordWrap,
                                     QString::fromStdString(line.detail));
            EXPECT_LE(wrapped.height(), f.Label8.Height());
        }
    }
    EXPECT_EQ(covered, std::set<std::string>(status::kAll.begin(), status::kAll.end()));

    const std::filesystem::path pictures = SUITE_BINARY_DIR "/window_pictures";
    std::filesystem::create_directories(pictures);
    f.Label4.SetCaption(status::WaitingForRestart);
    f.Label8.SetCaption("");
    EXPECT_TRUE(qtp::SaveWindowPicture(binding, f, (pictures / "Flash-Form1.png").string()));
    EXPECT_TRUE(qtp::SaveWindowPicture(binding, *f.Form2, (pictures / "Flash-Form2.png").string()));
    EXPECT_TRUE(reported.empty());
}

}  // namespace
