// The frame and a templated dialog as real windows through the Qt binding (offscreen).

#include "KorvaneFixture.h"
#include "korvane/core/CsApplication.h"
#include "korvane/core/TAuswahlDialog.h"
#include "korvane/core/TBlockAuswahl.h"
#include "korvane/core/TSprachAuswahlDialog.h"
#include "korvane/drive/TSprache.h"
#include "platform/qt/QtBinding.h"
#include "platform/qt/QtProgram.h"
#include "platform/qt/QtTextFit.h"
#include "platform/runtime/MessageBoxStyle.h"
#include "platform/ui/StdControls.h"

namespace {

// Fixture for real windows; gtest calls SetUpTestSuite once before the first test of the suite, so
// qtp::EnsureApplication has run before any test builds a frame or dialog.
class FrameOffscreenTest : public KorvaneTest {
  protected:
    static void SetUpTestSuite() { qtp::EnsureApplication(); }
};

TEST_F(FrameOffscreenTest, FrameWithMenuToolBarAndStatusBarInBothLanguages) {
    // Each case pairs a shipped language file with the picture file, under SUITE_BINARY_DIR, that
    // the finished frame is saved to.
    struct Case {
        const char* file;
        const char* picture;
    } cases[] = {{"englisch.lng", "/korvane_frame_en.png"},
                 {"deutsch.lng", "/korvane_frame_de.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The language must be named in the settings before MakeApplication, because the new
        // application object takes over the current settings record.
        UseLanguage(ShippedLanguage(c.file));
        korvane::CsApplication& app = MakeApplication();
        // The binding is attached to the frame before the main window is built; the lookups below
        // then ask this binding for the action or widget of each built item.
        qtp::QtBinding binding;
        binding.Attach(app.Frame());
        // The test requires std::nullopt here and stops otherwise, because without a built window
        // there is no menu, toolbar or status bar to check.
        ASSERT_EQ(app.BuildMainWindow(), std::nullopt);
        app.Frame().Show();
        app.Frame().ShowHint(10057);
        // Pending events are handled so that showing the frame and the hint reach the widgets
        // before they are inspected and pictured.
        qtp::ProcessPendingEvents();

        korvane::MainFrame& frame = app.Frame();
        EXPECT_EQ(qtp::WindowTitle(binding, frame), "Korvane");
        for (const auto& [item, command] : frame.TemplateMenu()->Commands())
            EXPECT_NE(binding.ActionOf(*item), nullptr) << command;
        // Only gadgets that carry a button need a widget; gadgets without one are passed over.
        for (const auto& gadget : frame.ToolBar()->Gadgets()) {
            if (gadget.button) {
                EXPECT_NE(binding.WidgetOf(*gadget.button), nullptr) << gadget.command;
            }
        }
        EXPECT_NE(binding.WidgetOf(*frame.StatusBar()), nullptr);
        // The picture is only written out; the test checks just that saving succeeded.
        EXPECT_TRUE(
            qtp::SaveWindowPicture(binding, frame, SUITE_BINARY_DIR + std::string(c.picture)));
        // Each language case ends its application before the next case makes a new one.
        app.TermInstance(0);
    }
    // The fixture's error reporter appends to reported; neither language may have produced a
    // message.
    EXPECT_TRUE(reported.empty());
}

TEST_F(FrameOffscreenTest, TemplatedDialogAppearsAndIsAnsweredWithItsMessage) {
    UseLanguage(ShippedLanguage("deutsch.lng"));
    korvane::CsApplication& app = MakeApplication();
    qtp::QtBinding binding;
    binding.Attach(app.Frame());
    ASSERT_EQ(app.BuildMainWindow(), std::nullopt);
    app.Frame().Show();

    // With four blocks reset and only block 2 given a fill, the dialog has exactly one filled
    // block to offer.
    app.Settings().Buffer.SetBlockCount(4);
    app.Settings().Buffer.Reset();
    app.Settings().Buffer.SetFill(2, 33);
    // -5 is a value neither outcome writes, so the checks after each Execute show that the dialog
    // itself set the block (2 after OK, -1 after the empty case).
    int block = -5;
    {
        korvane::TBlockAuswahl dialog(&app.Frame(), *app.Language(), app.Settings(),
                                      korvane::TBlockAuswahl::OfferFilled, &block);
        // Execute runs a modal loop, and the posted task runs inside it: it checks the window and
        // its title, then clicks item 1, which must end the dialog with IDOK.
        loop.Post([&] {
            EXPECT_NE(binding.WidgetOf(dialog), nullptr);
            // The title is compared in the language file's Windows-1252 bytes, not in UTF-8.
            EXPECT_EQ(qtp::WindowTitle(binding, dialog), "Block w\xe4hlen");
            dialog.ItemAs<ui::TButton>(1)->UserClick();
        });
        EXPECT_EQ(dialog.Execute(), rt::IDOK);
    }
    EXPECT_EQ(block, 2);

    // With no filled block the dialog answers with message 400 from the scripted services.
    app.Settings().Buffer.Reset();
    {
        // No task is posted here, so Execute has to return without waiting for input.
        korvane::TBlockAuswahl empty(&app.Frame(), *app.Language(), app.Settings(),
                                     korvane::TBlockAuswahl::OfferFilled, &block);
        EXPECT_EQ(empty.Execute(), rt::IDCANCEL);
    }
    EXPECT_EQ(block, -1);
    ASSERT_EQ(services.MessageTexts().size(), 1u);
    EXPECT_EQ(services.MessageTexts()[0], "Es gibt keinen gef\xfcllten Block.");
    app.TermInstance(0);
    EXPECT_TRUE(reported.empty());
}

TEST_F(FrameOffscreenTest, TheRatedCurrentChoiceShowsItsCaptionWholeInBothLanguages) {
    for (const char* file : {"englisch.lng", "deutsch.lng"}) {
        SCOPED_TRACE(file);
        UseLanguage(ShippedLanguage(file));
        korvane::TSprache language(nullptr, loop, services, Settings());
        ASSERT_NE(language.Library(), nullptr);
        int code = 16;
        // Code 16 is one of the offered values in the semicolon list, so the dialog starts on an
        // existing choice.
        korvane::TAuswahlDialog dialog(language, 13826, &code, "5;10;16;20", -1, -1, nullptr);
        qtp::QtBinding binding;
        // Here the dialog is created before the binding is attached, and events are processed
        // afterwards so the binding sees the finished window.
        dialog.Create();
        binding.Attach(dialog);
        qtp::ProcessPendingEvents();
        EXPECT_EQ(qtp::WindowTitle(binding, dialog), language.Text(13826));
        // Each entry of CutTitle is a clipped title, reported with the width it needs and the room
        // it had; any entry fails the case.
        for (const qtp::CutText& cut : qtp::CutTitle(binding, dialog))
            ADD_FAILURE() << cut.text << ": " << cut.need << " > " << cut.room;
        EXPECT_TRUE(qtp::CutTexts(binding, dialog).empty());
    }
}

TEST_F(FrameOffscreenTest, LanguageDialogOfTheFirstStartShowsTheLanguagesWithTheirIcons) {
    // The program folder receives copies of both shipped files and a data file that lists them
    // under [Sprachen] as file;help-page pairs.
    std::filesystem::copy_file(ShippedLanguage("englisch.lng"), Path("englisch.lng"));
    std::filesystem::copy_file(ShippedLanguage("deutsch.lng"), Path("deutsch.lng"));
    Write("Korvane.dat",
          "[Sprachen]\r\nEnglisch=englisch.lng;AutorE.htm\r\n"
          "Deutsch=deutsch.lng;AutorD.htm\r\n");
    korvane::CsApplication& app = MakeApplication();
    qtp::QtBinding binding;
    binding.Attach(app.Frame());
    // No language has been chosen in the settings, so the dialog runs as it does on a first start.
    korvane::TSprachAuswahlDialog dialog(&app.Frame(), app.Settings());
    loop.Post([&] {
        qtp::ProcessPendingEvents();
        EXPECT_EQ(qtp::WindowTitle(binding, dialog), "Select Language");
        EXPECT_TRUE(qtp::SaveWindowPicture(binding, dialog,
                                           SUITE_BINARY_DIR "/korvane_language_dialog.png"));
        // Radio button 10653 is picked and then OK is clicked; the Ini check after Execute shows
        // that this button stores "deutsch" under Sprache.
        dialog.ItemAs<ui::TRadioButton>(10653)->UserClick();
        dialog.ItemAs<ui::TButton>(1)->UserClick();
    });
    EXPECT_EQ(dialog.Execute(), rt::IDOK);
    EXPECT_EQ(Ini("Sprache"), "deutsch");
    EXPECT_TRUE(reported.empty());
}

}  // namespace
