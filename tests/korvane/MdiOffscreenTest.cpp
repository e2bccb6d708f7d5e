// The main frame's document windows as real windows (offscreen): the editor pair of a command
// file opened from the menu lies between the tool bar and the status bar with its caption bars in
// sight, the Window menu arranges it, and the File menu's Close and Ctrl+F4 close it.
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include "KorvaneFixture.h"
#include "korvane/core/CsApplication.h"
#include "korvane/core/TSprache.h"
#include "korvane/windows/CsEditFile.h"
#include "korvane/windows/ProgramHooks.h"
#include "korvane/windows/TParaEditorDialog.h"
#include "platform/qt/QtBinding.h"
#include "platform/qt/QtProgram.h"
#include "platform/ui/ControlBars.h"

namespace {

using korvane::SystemSettings;

class MdiOffscreenTest : public KorvaneTest {
  protected:
    static void SetUpTestSuite() { qtp::EnsureApplication(); }
    void SetUp() override {
        KorvaneTest::SetUp();
        UseLanguage(ShippedLanguage("englisch.lng"));
        rt::SetUserInteraction(&services);
        SystemSettings.DriveFamily = 1;
        Write("drive.cfg",
              "[Parameter]\r\nF0=Demo parameter;0x0;[];0;100;1.000000;0x00010000;g\r\n");
        SystemSettings.CnfPath = Path("drive.cfg");
        Write("lift.kom", "P=\r\nF0\tDemo parameter\r\n12\r\n;\r\nU1\r\n=P\r\n; program\r\nX1\r\n");
        auto hooks = korvane::ProgramHooks(loop, korvane::FileOperations::Default());
        hooks.startDialog = nullptr;  // off line
        app = std::make_unique<korvane::CsApplication>(loop, services, hooks);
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
    QMdiArea* Area() { return binding->WidgetOf(app->Frame())->findChild<QMdiArea*>(); }
    std::vector<QMdiSubWindow*> Children() {
        std::vector<QMdiSubWindow*> shown;
        for (QMdiSubWindow* sub : Area()->subWindowList())
            if (sub->isVisible())
                shown.push_back(sub);
        return shown;
    }
    // The window of the pair's program part (command editor) or parameter part.
    QMdiSubWindow* PairWindow(bool programPart) {
        for (const auto& child : app->MdiClient()->Children()) {
            ui::TForm* form = nullptr;
            if (auto* editor = dynamic_cast<korvane::CsMdiChild*>(child.get());
                editor && programPart)
                form = &editor->Frame();
            if (auto* editor = dynamic_cast<korvane::TParaEditorChild*>(child.get());
                editor && !programPart)
                form = &editor->Editor();
            if (form)
                return qobject_cast<QMdiSubWindow*>(binding->WidgetOf(*form));
        }
        return nullptr;
    }
    void Activate(QMdiSubWindow* window) {
        ASSERT_NE(window, nullptr);
        Area()->setActiveSubWindow(window);
        Pump();
    }
    void OpenCommandFile() {
        services.AnswerFileDialog(Path("lift.kom"));
        ASSERT_TRUE(Choose(10057));
        ASSERT_EQ(Children().size(), 2u);
    }

    std::unique_ptr<korvane::CsApplication> app;
    std::unique_ptr<qtp::QtBinding> binding;
};

TEST_F(MdiOffscreenTest, TheCommandFilePairLiesBetweenTheBarsAndTheWindowMenuArrangesIt) {
    for (int command : {24361, 24362, 24363})
        EXPECT_FALSE(Choose(command)) << command;  // nothing to arrange yet
    OpenCommandFile();

    // The area begins below the tool bar and ends above the status bar.
    QWidget* client = binding->ClientOf(app->Frame());
    const QRect toolBar = binding->WidgetOf(*app->Frame().ToolBar())->geometry();
    const QRect statusBar = binding->WidgetOf(*app->Frame().StatusBar())->geometry();
    const QRect area = Area()->geometry();
    EXPECT_GE(area.top(), toolBar.bottom() + 1);
    EXPECT_LE(area.bottom(), statusBar.top() - 1);
    EXPECT_EQ(area.width(), client->width());

    const auto inside = [&](QMdiSubWindow* sub) {
        return QRect(QPoint(0, 0), Area()->viewport()->size()).contains(sub->geometry());
    };
    ASSERT_TRUE(Choose(24362));  // Tile: side by side, each whole in the area
    const std::vector<QMdiSubWindow*> tiled = Children();
    ASSERT_EQ(tiled.size(), 2u);
    for (QMdiSubWindow* sub : tiled) {
        EXPECT_TRUE(inside(sub)) << sub->objectName().toStdString();
        EXPECT_GT(sub->widget()->mapTo(sub, QPoint(0, 0)).y(), 0);  // a caption bar above it
    }
    EXPECT_FALSE(tiled[0]->geometry().intersects(tiled[1]->geometry()));
    EXPECT_EQ(tiled[0]->height(), Area()->viewport()->height());

    ASSERT_TRUE(Choose(24361));  // Cascade: each one step further in
    const QList<QMdiSubWindow*> cascaded = Area()->subWindowList(QMdiArea::StackingOrder);
    ASSERT_EQ(cascaded.size(), 2u);
    EXPECT_TRUE(inside(cascaded[0]) && inside(cascaded[1]));
    EXPECT_GT(cascaded[1]->y(), cascaded[0]->y());

    // Arrange icons lines a minimised window up along the bottom again.
    cascaded[0]->showMinimized();
    Pump();
    cascaded[0]->move(40, 40);
    ASSERT_TRUE(Choose(24363));
    EXPECT_EQ(cascaded[0]->geometry().bottom(), Area()->viewport()->height() - 1);
    EXPECT_EQ(cascaded[0]->x(), 0);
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
    EXPECT_TRUE(Children().empty());
    EXPECT_EQ(app->MdiClient()->State().CommandFileOpen, 0);
    EXPECT_FALSE(Choose(10075));  // no editor left to close

    // Ctrl+F4 in the parameter part.
    OpenCommandFile();
    QMdiSubWindow* params = PairWindow(false);
    Activate(params);
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : params, Qt::Key_F4, Qt::ControlModifier);
    Pump();
    EXPECT_TRUE(Children().empty());
    EXPECT_EQ(app->MdiClient()->State().ParFileEditorOpen, 0);
    EXPECT_TRUE(reported.empty());
    EXPECT_TRUE(services.MessageTexts().empty()) << services.MessageTexts().front();
}

}  // namespace
