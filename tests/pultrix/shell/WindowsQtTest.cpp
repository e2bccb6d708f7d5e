// Pultrix's windows as a user meets them, through the Qt binding offscreen: an interval typed into
// the test panel, the test panel in front of the main window, the setup window's fields named by
// their headings with "Activate" over the ticks, and the communication log and the frame fields
// beside the work windows instead of over them.

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <QTest>
#include <QWindow>
#include <memory>
#include <string>

#include "ShellFixture.h"
#include "platform/qt/QtBinding.h"
#include "platform/qt/QtProgram.h"

namespace {

class WindowsQtTest : public shelltest::ShellFixture {
  protected:
    static void SetUpTestSuite() { qtp::EnsureApplication(); }
    void SetUp() override {
        ShellFixture::SetUp();
        WriteFile("general.csv", shelltest::ReadFixture("general.csv"));
        Start();
        binding = std::make_unique<qtp::QtBinding>();
        binding->Attach(program->FormMain);
        program->FormMain.Show();
        qtp::ProcessPendingEvents();
    }
    void TearDown() override {
        binding.reset();
        ShellFixture::TearDown();
    }
    template <typename Widget>
    Widget* WidgetOf(const ui::TControl& control) {
        return qobject_cast<Widget*>(binding->WidgetOf(control));
    }
    QString NameOf(const ui::TControl& control) {
        return binding->WidgetOf(control)->accessibleName();
    }

    std::unique_ptr<qtp::QtBinding> binding;
};

TEST_F(WindowsQtTest, TestPanelCorrectsTheIntervalWhenItsEntryIsComplete) {
    pultrix::TFormTest& panel = program->FormTest;
    program->Host.LinkOpened();
    panel.AutoSendChk.SetChecked(true);
    panel.Show();
    qtp::ProcessPendingEvents();
    QWidget* window = binding->WidgetOf(panel);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto* field = WidgetOf<QSpinBox>(panel.AutoSendTime);
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->isEnabled());
    const auto isRed = [&panel] { return panel.AutoSendTime.Color() == gfx::clRed; };

    struct Case {
        const char* typed;
        Qt::Key end;  // Enter, or Tab to leave the field
        int interval;
        bool red;
    };
    for (const Case& c :
         {Case{"20", Qt::Key_Return, 50, true}, Case{"250", Qt::Key_Tab, 250, false},
          Case{"30", Qt::Key_Tab, 50, true}, Case{"1000", Qt::Key_Return, 1000, false}}) {
        SCOPED_TRACE(c.typed);
        field->setFocus();
        qtp::ProcessPendingEvents();
        ASSERT_EQ(panel.ActiveControl(), &panel.AutoSendTime);
        field->selectAll();
        QTest::keyClicks(field, c.typed);
        // Nothing is corrected while the entry is being typed.
        EXPECT_EQ(field->value(), std::stoi(c.typed));
        EXPECT_EQ(panel.AutoSendTime.Value(), std::stoi(c.typed));
        QTest::keyClick(field, c.end);
        qtp::ProcessPendingEvents();
        EXPECT_EQ(field->value(), c.interval);
        EXPECT_EQ(panel.AutoSendTime.Value(), c.interval);
        EXPECT_EQ(panel.AutoSendTimer.Interval(), static_cast<unsigned>(c.interval));
        EXPECT_EQ(isRed(), c.red);
    }
    EXPECT_TRUE(reported.empty());
}

TEST_F(WindowsQtTest, TestPanelStandsInFrontOfTheMainWindowWithItsLinkFields) {
    pultrix::TFormTest& panel = program->FormTest;
    panel.Show();
    qtp::ProcessPendingEvents();
    QWidget* window = binding->WidgetOf(panel);
    QWidget* main = binding->WidgetOf(program->FormMain);
    ASSERT_TRUE(window && main);
    EXPECT_TRUE(window->isWindow());
    EXPECT_TRUE(window->isVisible());
    ASSERT_NE(window->windowHandle(), nullptr);
    // The window system keeps a window over the one it is transient for.
    EXPECT_EQ(window->windowHandle()->transientParent(), main->windowHandle());

    // The link fields, named by their labels, open to changes only while no link is open.
    const std::pair<const ui::TControl*, const char*> fields[] = {
        {&panel.TestPort, "Port"},
        {&panel.TestBaudRate, "Baud rate"},
        {&panel.TestParity, "Line format"},
        {&panel.TestUnitId, "Unit address"}};
    for (const auto& [field, name] : fields) {
        EXPECT_EQ(NameOf(*field), name);
        EXPECT_TRUE(binding->WidgetOf(*field)->isEnabled()) << name;
    }
    program->Host.LinkOpened();
    qtp::ProcessPendingEvents();
    for (const auto& [field, name] : fields)
        EXPECT_FALSE(binding->WidgetOf(*field)->isEnabled()) << name;
}

TEST_F(WindowsQtTest, SetupFieldsAreNamedByTheirHeadingsAndActivateStandsOverTheTicks) {
    pultrix::TFormSet& set = program->FormSet;
    set.SetWindowState(ui::TWindowState::Normal);
    set.Show();
    qtp::ProcessPendingEvents();
    for (int k = 1; k <= pultrix::TFormSet::kChannels; ++k) {
        SCOPED_TRACE(k);
        const pultrix::TFormSet::ChannelRow& row = set.Channel(k);
        EXPECT_EQ(NameOf(row.Activate), QString("Activate channel %1").arg(k));
        EXPECT_EQ(NameOf(row.UnitAddress), "Unit");
        EXPECT_EQ(NameOf(row.Port), "Port");
        EXPECT_EQ(NameOf(row.BaudRate), "Baudrate");
        EXPECT_EQ(NameOf(row.LineFormat), "Parity");
    }

    // The box of each tick lies under the heading "Activate", its channel number under
    // "Channel", and the link choices right of the box.
    QWidget* client = binding->ClientOf(set);
    const QWidget* activate = binding->WidgetOf(set.SET_L1.Label(1));
    const QWidget* channel = binding->WidgetOf(set.SET_L1.Label(0));
    const auto headingSpan = [](const QWidget* heading) {
        const int width = QFontMetrics(heading->font())
                              .horizontalAdvance(static_cast<const QLabel*>(heading)->text());
        return std::pair{heading->x(), heading->x() + width};
    };
    for (int k = 1; k <= pultrix::TFormSet::kChannels; ++k) {
        SCOPED_TRACE(k);
        auto* tick = WidgetOf<QCheckBox>(set.Channel(k).Activate);
        QStyleOptionButton option;
        option.initFrom(tick);
        option.text = tick->text();
        const QRect box =
            tick->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, tick);
        const QRect text =
            tick->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, tick);
        const int boxCentre = tick->mapTo(client, box.center()).x();
        const int textCentre = tick->mapTo(client, text.center()).x();
        const auto [activateLeft, activateRight] = headingSpan(activate);
        EXPECT_GE(boxCentre, activateLeft);
        EXPECT_LT(boxCentre, activateRight);
        const auto [channelLeft, channelRight] = headingSpan(channel);
        EXPECT_GE(textCentre, channelLeft);
        EXPECT_LT(textCentre, channelRight);
        const QWidget* serial = binding->WidgetOf(set.Channel(k).Serial);
        EXPECT_GT(serial->mapTo(client, QPoint(0, 0)).x(), tick->mapTo(client, box.topRight()).x());
    }
}

TEST_F(WindowsQtTest, LogShowsThreeLinesBesideClearAndFrameFieldsCoverNoWorkWindow) {
    pultrix::TFormMain& main = program->FormMain;
    for (int n = 1; n <= 5; ++n)
        main.Sequencer.Log.Add("Line " + std::to_string(n));
    main.RefreshCommView();
    auto* log = WidgetOf<QListWidget>(main.Main_LB_Status);
    const QWidget* clear = binding->WidgetOf(main.Main_BT_Clear);
    ASSERT_TRUE(log && clear);
    for (const QRect& bounds : {QRect(), QRect(0, 0, 900, 700)}) {
        if (bounds.isValid()) {
            main.SetWindowState(ui::TWindowState::Normal);
            main.SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
        }
        qtp::ProcessPendingEvents();
        SCOPED_TRACE(main.ClientWidth());
        EXPECT_FALSE(log->geometry().intersects(clear->geometry()));
        EXPECT_GT(clear->x(), log->geometry().right());
        EXPECT_GE(log->viewport()->height(), 3 * log->sizeHintForRow(0));
        EXPECT_EQ(log->geometry().bottom() + 1, main.ClientHeight());
    }

    // "Communication" shows the frame fields at the top; the work windows move below them.
    pultrix::TFormPar& par = program->FormPar;
    par.SetWindowState(ui::TWindowState::Normal);
    par.Show();
    par.PAR_BT_Com.Click();
    qtp::ProcessPendingEvents();
    const QWidget* transmit = binding->WidgetOf(main.Main_ED_Transmit);
    ASSERT_TRUE(transmit->isVisible());
    EXPECT_LE(transmit->y(), 5);
    const QMdiArea* area = qobject_cast<QMdiSubWindow*>(binding->WidgetOf(par))->mdiArea();
    ASSERT_NE(area, nullptr);
    EXPECT_GT(area->geometry().top(), transmit->geometry().bottom());
    EXPECT_LE(area->geometry().bottom(), log->geometry().top());
    par.PAR_BT_Com.Click();
    qtp::ProcessPendingEvents();
    EXPECT_FALSE(transmit->isVisible());
    EXPECT_EQ(area->geometry().top(), 0);
}

}  // namespace
