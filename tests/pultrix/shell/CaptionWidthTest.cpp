// Opens every window of Pultrix offscreen at the Expert level in every language the demo ships,
// with the demo drive's channels and power modules in the oscilloscope window and lines in the
// communication log, and checks that each caption, label, button, tick, choice, list entry and
// grid cell shows its whole text in the room its control has in the windows' pixel layout, and
// that no control lies over another, on a group's frame line or over a tab. Keeps a picture of
// every window per language in the build folder.

#include <QFontInfo>
#include <filesystem>

#include "EveryWindow.h"
#include "ShellFixture.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/QtFont.h"
#include "platform/qt/QtBinding.h"
#include "platform/qt/QtLayoutCheck.h"
#include "platform/qt/QtProgram.h"
#include "platform/qt/QtTextFit.h"
#include "pultrix/shell/ColumnHeadings.h"

namespace {

using shelltest::DemoFile;

class CaptionWidthTest : public shelltest::ShellFixture {
  protected:
    static void SetUpTestSuite() { qtp::EnsureApplication(); }
};

TEST_F(CaptionWidthTest, DefaultFontIsTheNarrowSansAtElevenPixels) {
    const QFont font = gfx::ToQFont(gfx::TFont{});
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Liberation Sans"))
        << "the font the windows' layouts were made for is missing (Debian: fonts-liberation)";
    EXPECT_EQ(QFontInfo(font).pixelSize(), 11);
    gfx::TFont courier;
    courier.Name = "Courier New";
    courier.Size = 10;
    EXPECT_EQ(QFontInfo(gfx::ToQFont(courier)).family(), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(QFontInfo(gfx::ToQFont(courier)).pixelSize(), 13);
}

TEST_F(CaptionWidthTest, EveryTextFitsItsControlInEveryLanguage) {
    WriteFile("general.csv", DemoFile("general.csv"));
    auto& p = Start();
    ASSERT_TRUE(p.FormMain.StartedUp());
    std::vector<int> languages;
    for (int n = 1; n <= pultrix::kLanguageItems; ++n)
        if (p.FormMain.LanguageItem(n).Visible())
            languages.push_back(n);
    ASSERT_EQ(languages.size(), 2u) << "the demo ships English and German";

    qtp::QtBinding binding;
    binding.Attach(p.FormMain);
    binding.Attach(p.AboutBox);
    binding.Attach(p.FormPas);
    binding.Attach(p.FormTest);
    p.FormMain.Show();
    WriteFile("QTRV4.10.csv", DemoFile("QTRV4.10.csv"));
    shelltest::ShowDemoDrive(p);
    shelltest::OpenEveryWindow(p);
    const std::filesystem::path pictures = SUITE_BINARY_DIR "/window_pictures";
    std::filesystem::create_directories(pictures);
    // The main window's widgets hold those of its MDI children.
    const std::vector<ui::TForm*> topLevel = {&p.FormMain, &p.AboutBox, &p.FormPas, &p.FormTest};
    const std::vector<ui::TForm*> windows = {&p.FormMain, &p.FormSet,   &p.FormPar, &p.FormOsc,
                                             &p.FormData, &p.FormPanel, &p.FormPEB, &p.AboutBox,
                                             &p.FormPas,  &p.FormTest};
    qtp::ProcessPendingEvents();
    for (int n : languages) {
        const std::string language = p.FormMain.LanguageItem(n).Caption();
        SCOPED_TRACE(language);
        p.FormMain.LanguageItem(n).Click();
        qtp::ProcessPendingEvents();
        const auto expectNoCutTexts = [&] {
            for (ui::TForm* form : topLevel)
                for (const qtp::CutText& cut : qtp::CutTexts(binding, *form))
                    ADD_FAILURE() << form->Name() << ": " << cut.where << " \"" << cut.text
                                  << "\" needs " << cut.need << " px, has " << cut.room;
        };
        expectNoCutTexts();
        for (ui::TForm* form : windows)
            for (const qtp::LayoutFault& fault : qtp::LayoutFaults(binding, *form))
                ADD_FAILURE() << form->Name() << ": " << fault.where << ": " << fault.what;
        for (ui::TForm* form : windows) {
            const std::string file = language + "-" + form->Name() + ".png";
            EXPECT_TRUE(qtp::SaveWindowPicture(binding, *form, (pictures / file).string()));
        }
        // The new-file wizard's list of the demo drive's sizes, headed in this language: each
        // heading names one column (no headings of several columns parted by blanks).
        dialogs.AnswerFileDialog(Path("QTRV4.10.csv"));
        p.FormPar.PAR_BT_New.Click();
        ASSERT_TRUE(p.FormPar.Panel_Type.Visible());
        qtp::ProcessPendingEvents();
        for (int col = 0; col < p.FormPar.SGNew.ColCount(); ++col) {
            const std::string heading = p.FormPar.SGNew.Cell(col, 0);
            EXPECT_EQ(pultrix::HeadingWords(heading).size(), 1u) << "\"" << heading << "\"";
        }
        expectNoCutTexts();
        const std::string file = language + "-FormPar-New.png";
        EXPECT_TRUE(qtp::SaveWindowPicture(binding, p.FormPar, (pictures / file).string()));
        p.FormPar.BTNew_Cancel.Click();
    }
    EXPECT_TRUE(reported.empty());
}

}  // namespace
