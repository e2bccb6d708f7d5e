// The main frame's document windows as real windows (offscreen): the editor pair of a command
// file opened from the menu lies between the tool bar and the status bar with its caption bars in
// sight, the Window menu arranges it, and the File menu's Close and Ctrl+F4 close it.
#include <QAction>
#include <Qt>

#include "KorvaneFixture.h"
#include "korvane/core/CsApplication.h"
#include "korvane/drive/TSprache.h"
#include "korvane/windows/CsEditFile.h"
#include "korvane/windows/ProgramHooks.h"
#include "korvane/windows/TParaEditorDialog.h"
#include "platform/qt/QtBinding.h"
#include "platform/qt/QtProgram.h"
#include "platform/ui/ControlBars.h"
#include "tests/platform/qt/WindowDriver.h"

namespace {

class MdiOffscreenTest : public KorvaneTest {
  protected:
    static void SetUpTestSuite() { qtp::EnsureApplication(); }
    void SetUp() override {
        KorvaneTest::SetUp();
        UseLanguage(ShippedLanguage("englisch.lng"));
        rt::SetUserInteraction(&services);
        Settings().Session.SelectFamilyOf(2075);
        Write("drive.cfg",
              "[Parameter]\r\nF0=Demo parameter;0x0;[];0;100;1.000000;0x00010000;g\r\n");
        Settings().Profile.CnfPath.Set(Path("drive.cfg"));
        Write("lift.kom", "P=\r\nF0\tDemo parameter\r\n12\r\n;\r\nU1\r\n=P\r\n; program\r\nX1\r\n");
        auto hooks = korvane::ProgramHooks(loop, korvane::FileOperations::Default);
        hooks.startDialog = nullptr;  // off line
        MakeApplication(hooks);
        binding = std::make_unique<qtp::QtBinding>();
        binding->Attach(app->Frame());
        ASSERT_EQ(app->BuildMainWindow(), std::nullopt);
        app->Frame().Show();
        Pump();
    }
    void TearDown() override {
        app->MdiClient()->CmCloseAll();
        Pump();
        app->TermInstance(0);
        binding.reset();
        app.reset();
        rt::SetUserInteraction(nullptr);
        KorvaneTest::TearDown();
    }
    // Lets the program and Qt run what is due.
    void Pump() {
        for (int i = 0; i < 3; ++i) {
            qtp::ProcessPendingEvents();
            rt::ProcessMessages();
        }
    }
    // Chooses the menu item of `command` as the user does, after the menus were brought up to
    // date as opening the menu does; false when the item is greyed.
    bool Choose(int command) {
        app->IdleAction();
        Pump();
        for (const auto& [item, id] : app->Frame().TemplateMenu()->Commands()) {
            if (id != command)
                continue;
            QAction* action = binding->ActionOf(*item);
            if (!action || !action->isEnabled())
                return false;
            action->trigger();
            Pump();
            return true;
        }
        ADD_FAILURE() << "no menu item for " << command;
        return false;
    }
    size_t ShownChildren() { return user().ShownMdiChildren(app->Frame()).size(); }
    // The window of the pair's program part (command editor) or parameter part.
    const ui::TForm* PairWindow(bool programPart) {
        for (const auto& child : app->MdiClient()->Children()) {
            if (auto* editor = dynamic_cast<korvane::CsMdiChild*>(child.get());
                editor && programPart)
                return &editor->Frame();
            if (auto* editor = dynamic_cast<korvane::TParaEditorChild*>(child.get());
                editor && !programPart)
                return &editor->Editor();
        }
        ADD_FAILURE() << "no window of the pair";
        return &app->Frame();
    }
    void Activate(const ui::TForm* window) {
        user().Activate(*window);
        Pump();
    }
    void OpenCommandFile() {
        services.AnswerFileDialog(Path("lift.kom"));
        ASSERT_TRUE(Choose(10057));
        ASSERT_EQ(ShownChildren(), 2u);
    }
    qttest::WindowDriver user() const { return qttest::WindowDriver(*binding); }

    std::unique_ptr<qtp::QtBinding> binding;
};

TEST_F(MdiOffscreenTest, TheCommandFilePairLiesBetweenTheBarsAndTheWindowMenuArrangesIt) {
    for (int command : {24361, 24362, 24363})
        EXPECT_FALSE(Choose(command)) << command;  // nothing to arrange yet
    OpenCommandFile();
    korvane::MainFrame& frame = app->Frame();

    // The area begins below the tool bar and ends above the status bar.
    const gfx::TRect toolBar = user().Geometry(*frame.ToolBar());
    const gfx::TRect statusBar = user().Geometry(*frame.StatusBar());
    const gfx::TRect area = user().MdiArea(frame);
    EXPECT_GE(area.Top, toolBar.Bottom);
    EXPECT_LE(area.Bottom, statusBar.Top);
    EXPECT_EQ(area.Left, 0);
    EXPECT_GE(area.Width(), toolBar.Width());

    const gfx::TSize room = user().MdiAreaRoom(frame);
    const auto inside = [&](const ui::TForm* child) {
        const gfx::TRect r = user().Geometry(*child);
        return r.Left >= 0 && r.Top >= 0 && r.Right <= room.Width && r.Bottom <= room.Height;
    };
    ASSERT_TRUE(Choose(24362));  // Tile: side by side, each whole in the area
    const std::vector<const ui::TForm*> tiled = user().ShownMdiChildren(frame);
    ASSERT_EQ(tiled.size(), 2u);
    for (const ui::TForm* child : tiled) {
        EXPECT_TRUE(inside(child)) << child->Name();
        EXPECT_GT(user().CaptionBar(*child), 0);  // its caption bar lies in the area too
    }
    const gfx::TRect a = user().Geometry(*tiled[0]);
    const gfx::TRect b = user().Geometry(*tiled[1]);
    EXPECT_TRUE(a.Right <= b.Left || b.Right <= a.Left);
    EXPECT_EQ(a.Height(), room.Height);

    ASSERT_TRUE(Choose(24361));  // Cascade: one a step further in than the other
    const std::vector<const ui::TForm*> cascaded = user().ShownMdiChildren(frame);
    ASSERT_EQ(cascaded.size(), 2u);
    EXPECT_TRUE(inside(cascaded[0]) && inside(cascaded[1]));
    EXPECT_NE(user().Geometry(*cascaded[0]).Top, user().Geometry(*cascaded[1]).Top);

    // Arrange icons lines a minimised window up along the bottom again.
    user().Minimize(*cascaded[0]);
    Pump();
    user().Move(*cascaded[0], 40, 40);
    ASSERT_TRUE(Choose(24363));
    EXPECT_EQ(user().Geometry(*cascaded[0]).Bottom, room.Height);
    EXPECT_EQ(user().Geometry(*cascaded[0]).Left, 0);
    EXPECT_TRUE(reported.empty());
}

TEST_F(MdiOffscreenTest, CloseAndCtrlF4CloseTheCommandFilePair) {
    OpenCommandFile();
    // Close is the command editor's: greyed while the parameter part is the active window.
    Activate(PairWindow(false));
    EXPECT_FALSE(Choose(10075));
    // File, Close on the program part: both windows close through the pair's hand-shake.
    Activate(PairWindow(true));
    ASSERT_TRUE(Choose(10075));
    EXPECT_EQ(ShownChildren(), 0u);
    EXPECT_EQ(app->MdiClient()->State().CommandFileOpen, 0);
    EXPECT_FALSE(Choose(10075));  // no editor left to close

    // Ctrl+F4 in the parameter part.
    OpenCommandFile();
    Activate(PairWindow(false));
    user().KeyToFocus(Qt::Key_F4, true);
    Pump();
    EXPECT_EQ(ShownChildren(), 0u);
    EXPECT_EQ(app->MdiClient()->State().ParFileEditorOpen, 0);
    EXPECT_TRUE(reported.empty());
    EXPECT_TRUE(services.MessageTexts().empty()) << services.MessageTexts().front();
}

}  // namespace
