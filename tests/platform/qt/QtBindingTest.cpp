#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/qt/QtProgram.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Image.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/Menu.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/StringGrid.h"
#include "tests/platform/qt/QtWindowTest.h"

namespace {

// A window as the programs define them: a form class composed of control models.
struct SampleForm : ui::TForm {
    SampleForm() : ui::TForm("FormSample") {
        SetCaption("Sample \xe4");  // Windows-1252 a umlaut
        SetBounds(10, 10, 420, 320);
        SetColor(gfx::clWhite);
        SetMenu(&menu);
        grid.SetBounds(8, 8, 300, 150);
        grid.SetColCount(3);
        grid.SetRowCount(6);
        grid.SetDefaultColWidth(90);
        grid.SetDefaultRowHeight(20);
        grid.Cells[0][0] = "Nr";
        grid.Cells[1][0] = "Name";
        grid.Cells[1][1] = "Motor current";
        edit.SetBounds(8, 170, 120, 21);
        check.SetBounds(8, 200, 150, 17);
        combo.SetBounds(180, 170, 100, 21);
        combo.SetItems({"2400", "4800", "9600"});
        go.SetBounds(180, 200, 75, 25);
    }
    ui::TMainMenu menu{"MainMenu1"};
    ui::TMenuItem file{&menu, "File", "&File"};
    ui::TMenuItem open{&file, "MenuOpenPar", "Open Parameter File..."};
    ui::TStringGrid grid{this, "PAR_SG2"};
    ui::TEdit edit{this, "EditTimer", "45"};
    ui::TCheckBox check{this, "CheckBox1", "Activate"};
    ui::TComboBox combo{this, "SET_CB_B1", ui::TComboStyle::DropDownList};
    ui::TButton go{this, "Go", "Go"};
};

using qttest::Click;
using qttest::Pump;
using qttest::Wheel;

class QtBindingTest : public qttest::QtWindowTest {};

TEST_F(QtBindingTest, SampleWindowRendersToAPng) {
    SampleForm form;
    QWidget* window = binding.Attach(form);
    form.Show();
    Pump();
    ASSERT_TRUE(window->isVisible());
    const QImage shot = window->grab().toImage();
    const QString path = QStringLiteral(SUITE_BINARY_DIR "/sample_window.png");
    ASSERT_TRUE(shot.save(path));
    const QImage loaded(path);
    EXPECT_EQ(loaded.width(), form.ClientWidth());
    EXPECT_GE(loaded.height(), form.ClientHeight());
    std::set<QRgb> colours;
    for (int y = 0; y < loaded.height(); y += 2)
        for (int x = 0; x < loaded.width(); x += 2)
            colours.insert(loaded.pixel(x, y));
    EXPECT_GT(colours.size(), 5u) << "the picture is blank";
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Sample \xc3\xa4"));
    auto* bar = static_cast<QMainWindow*>(window)->menuBar();
    ASSERT_EQ(bar->actions().size(), 1);
    EXPECT_EQ(bar->actions()[0]->text(), "&File");
}

TEST_F(QtBindingTest, ClickOnTheCheckBoxReachesTheModelsHandler) {
    SampleForm form;
    QWidget* window = binding.Attach(form);
    form.Show();
    Pump();
    int clicks = 0;
    form.check.OnClick = [&] { ++clicks; };
    auto* box = window->findChild<QCheckBox*>("CheckBox1");
    ASSERT_NE(box, nullptr);
    Click(box, QPoint(6, box->height() / 2));  // on the tick mark
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(form.check.Checked());
    EXPECT_TRUE(box->isChecked());
}

TEST_F(QtBindingTest, ABevelMadeAfterTheButtonsItFramesLiesBeneathThem) {
    ui::TForm form("FormPar");
    form.SetBounds(0, 0, 300, 200);
    ui::TButton button(&form, "PAR_BT_Import", "Import");
    button.SetBounds(16, 16, 100, 25);
    ui::TBevel bevel(&form, "Bevel1");
    bevel.SetBounds(8, 8, 129, 100);
    QWidget* window = binding.Attach(form);
    form.Show();
    Pump();
    auto* pushButton = window->findChild<QPushButton*>("PAR_BT_Import");
    ASSERT_NE(pushButton, nullptr);
    QWidget* client = pushButton->parentWidget();
    EXPECT_EQ(client->childAt(pushButton->geometry().center()), pushButton);
    // Raised, it stands over them, as a rubber band over a picture, and shows what lies beneath
    // through it (here the window's own colour, beside the button).
    bevel.SetStyle(ui::TBevelKind::Raised);
    form.SetColor(gfx::clRed);
    Pump();
    EXPECT_EQ(client->childAt(pushButton->geometry().center()), binding.WidgetOf(bevel));
    EXPECT_EQ(QColor(client->grab().toImage().pixel(60, 80)), QColor(Qt::red));
}

TEST_F(QtBindingTest, ATickBoxStandsOnItsParentsColour) {
    ui::TForm form("FormPar");
    form.SetBounds(0, 0, 300, 200);
    ui::TPanel panel(&form, "Panel1");
    panel.SetBounds(0, 0, 300, 200);
    panel.SetColor(gfx::clBlack);
    ui::TCheckBox tick(&panel, "CBSendBlock", "SendBlock");
    tick.SetBounds(8, 8, 200, 17);
    binding.Attach(form);
    form.Show();
    Pump();
    // Beside its caption, the tick box shows the black of the panel it lies on.
    EXPECT_EQ(QColor(binding.WidgetOf(tick)->grab().toImage().pixel(190, 8)), QColor(Qt::black));
}

TEST_F(QtBindingTest, ModelChangesShowInTheWidgets) {
    SampleForm form;
    QWidget* window = binding.Attach(form);
    form.Show();
    Pump();
    auto* edit = window->findChild<QLineEdit*>("EditTimer");
    auto* box = window->findChild<QCheckBox*>("CheckBox1");
    auto* combo = window->findChild<QComboBox*>("SET_CB_B1");
    ASSERT_TRUE(edit && box && combo);
    form.edit.SetText("250");
    form.check.SetChecked(true);
    form.check.SetCaption("Aktivieren");
    form.combo.SetItemIndex(2);
    form.go.SetEnabled(false);
    form.edit.SetBounds(20, 180, 60, 21);
    form.open.SetEnabled(false);
    form.check.SetVisible(false);
    Pump();
    EXPECT_EQ(edit->text(), "250");
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(box->text(), "Aktivieren");
    EXPECT_EQ(box->accessibleName(), "Aktivieren");
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(combo->currentText(), "9600");
    EXPECT_FALSE(window->findChild<QPushButton*>("Go")->isEnabled());
    EXPECT_EQ(edit->geometry(), QRect(20, 180, 60, 21));
    EXPECT_FALSE(binding.ActionOf(form.open)->isEnabled());
    // A grid cell change repaints the grid with the new text.
    QWidget* grid = binding.WidgetOf(form.grid);
    const QImage before = grid->grab().toImage();
    form.grid.Cells[2][3] = "1500 rpm";
    Pump();
    EXPECT_NE(grid->grab().toImage(), before);
}

TEST_F(QtBindingTest, EveryWidgetCarriesItsControlsName) {
    SampleForm form;
    binding.Attach(form);
    for (ui::TControl* c : form.Controls()) {
        QWidget* w = binding.WidgetOf(*c);
        ASSERT_NE(w, nullptr) << c->Name();
        EXPECT_EQ(w->objectName().toStdString(), c->Name());
    }
    // The accessible name is what a user reads; a field without a label is read by its
    // window's title.
    EXPECT_EQ(binding.WidgetOf(form.edit)->accessibleName(), QString("Sample \u00e4"));
    EXPECT_EQ(binding.WidgetOf(form.go)->accessibleName(), "Go");
}

TEST_F(QtBindingTest, EnterAndEscapeInAFieldPressTheDialogsButtons) {
    ui::TForm dialog("FormPas");
    dialog.SetBounds(0, 0, 240, 120);
    ui::TEdit field(&dialog, "PAS_ED1");
    ui::TButton ok(&dialog, "OKButton", "OK");
    ui::TButton cancel(&dialog, "CancelButton", "Cancel");
    field.SetBounds(8, 8, 200, 21);
    ok.SetBounds(8, 50, 75, 25);
    cancel.SetBounds(100, 50, 75, 25);
    ok.SetDefault(true);
    cancel.SetCancel(true);
    std::vector<std::string> pressed;
    ok.OnClick = [&] { pressed.push_back("OK"); };
    cancel.OnClick = [&] { pressed.push_back("Cancel"); };
    binding.Attach(dialog);
    dialog.Show();
    Pump();
    QWidget* edit = binding.WidgetOf(field);
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(edit, &press);
    }
    Pump();
    EXPECT_EQ(pressed, (std::vector<std::string>{"Cancel", "OK"}));
}

// A template dialog whose response table handles OK takes Enter as OK, also as an MDI child and
// beside a default button; a modal one without a cancel button closes on Escape.
TEST_F(QtBindingTest, EnterInATemplateDialogIsItsOkCommandAndEscapeCancelsAModalOne) {
    ui::DialogTemplate line{7, "Line", 160, 60};
    line.controls = {{ui::TemplateControlKind::Edit, 10, 4, 4, 100, 12, ""},
                     {ui::TemplateControlKind::DefPushButton, 11, 4, 30, 50, 14, "Store"}};
    ui::TForm main("FormMain", ui::TFormStyle::MdiForm);
    main.SetBounds(0, 0, 640, 480);
    binding.Attach(main);
    main.Show();
    std::vector<std::string> commands;
    ui::TDialog child(&main, line, &main);
    ui::TDialog top(nullptr, line);
    for (ui::TDialog* dialog : {&child, &top}) {
        dialog->Commands().Bind(1, [&, dialog] { commands.push_back(dialog->Caption() + " OK"); });
        dialog->Commands().Bind(11, [&] { commands.push_back("Store"); });
    }
    child.SetCaption("child");
    top.SetCaption("top");
    binding.Attach(top);
    child.Create();
    top.Create();
    Pump();
    for (ui::TDialog* dialog : {&child, &top}) {
        QWidget* edit = binding.WidgetOf(*dialog->Item(10));
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        Pump();
    }
    EXPECT_EQ(commands, (std::vector<std::string>{"child OK", "top OK"}));
    EXPECT_TRUE(child.Visible() && top.Visible());

    ui::DialogTemplate about{8, "About", 160, 60};
    about.controls = {{ui::TemplateControlKind::DefPushButton, 1, 4, 30, 50, 14, "OK"}};
    ui::TDialog box(nullptr, about);
    binding.Attach(box);
    loop.Post([&] {
        Pump();
        QWidget* button = binding.WidgetOf(*box.Item(1));
        ASSERT_NE(button, nullptr);
        QTest::keyClick(button, Qt::Key_Escape);
    });
    EXPECT_EQ(box.Execute(), 2);
}

TEST(QtProgramStart, TheXToolkitsIconicOptionAsksForAMinimisedStart) {
    const char* iconic[] = {"korvane", "-iconic"};
    const char* plain[] = {"korvane", "iconic"};
    EXPECT_EQ(qtp::StartWindowStateOf(2, iconic), ui::TWindowState::Minimized);
    EXPECT_EQ(qtp::StartWindowStateOf(2, plain), ui::TWindowState::Normal);
    EXPECT_EQ(qtp::StartWindowStateOf(1, plain), ui::TWindowState::Normal);
}

TEST_F(QtBindingTest, UserInputBecomesTheModelsEvents) {
    SampleForm form;
    QWidget* window = binding.Attach(form);
    form.Show();
    Pump();
    std::vector<std::string> events;
    form.edit.OnChange = [&] { events.push_back("edit:" + form.edit.Text()); };
    form.combo.OnChange = [&] { events.push_back("combo:" + form.combo.Text()); };
    form.grid.OnSelectCell = [&](int c, int r, bool&) {
        events.push_back("select:" + std::to_string(c) + "," + std::to_string(r));
    };
    form.open.OnClick = [&] { events.push_back("menu"); };
    form.file.OnPopup = [&] { events.push_back("popup"); };
    form.open.OnHighlight = [&] { events.push_back("highlight"); };
    form.go.OnClick = [] { throw std::invalid_argument("'x' is not a valid integer value"); };

    auto* edit = window->findChild<QLineEdit*>("EditTimer");
    edit->setFocus();
    edit->selectAll();
    edit->insert("12");  // as typed: textEdited
    auto* combo = window->findChild<QComboBox*>("SET_CB_B1");
    emit combo->activated(1);
    const gfx::TRect cell = form.grid.CellRect(2, 4);
    Click(binding.WidgetOf(form.grid), QPoint(cell.Left + 3, cell.Top + 3));
    emit binding.ActionOf(form.file)->menu()->aboutToShow();
    binding.ActionOf(form.open)->hover();
    binding.ActionOf(form.open)->trigger();
    Click(window->findChild<QPushButton*>("Go"), QPoint(5, 5));
    Pump();
    EXPECT_EQ(events, (std::vector<std::string>{"edit:12", "combo:4800", "select:2,4", "popup",
                                                "highlight", "menu"}));
    EXPECT_EQ(form.grid.Row(), 4);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], "'x' is not a valid integer value");
}

TEST_F(QtBindingTest, TheWindowPreviewsEachKeyOnceBeforeItsControls) {
    SampleForm form;
    QWidget* window = binding.Attach(form);
    form.Show();
    Pump();
    std::vector<std::string> keys;
    form.OnPreviewKey = [&](int& key, bool shift) {
        keys.push_back(std::to_string(key) + (shift ? "+shift" : ""));
        if (key == 0x70)
            key = 0;  // F1 is the window's
    };
    form.edit.OnKeyDown = [&](int& key) { keys.push_back("edit " + std::to_string(key)); };
    auto* edit = window->findChild<QLineEdit*>("EditTimer");
    edit->setFocus();
    Pump();
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::ShiftModifier);
    QApplication::sendEvent(edit, &f1);
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(edit, &f2);
    Pump();
    // Shift+Tab is the Tab key with Shift held.
    QKeyEvent backTab(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
    QApplication::sendEvent(edit, &backTab);
    Pump();
    EXPECT_EQ(keys,
              (std::vector<std::string>{"112+shift", "113", "edit 113", "9+shift", "edit 9"}));
}

// A handler of the focus loss that hides its field (an editor that closes as it is left) leaves
// the focus where the window gave it: no control after the field has it on the way, where a
// screen reader would speak it.
TEST_F(QtBindingTest, AnExitHandlerThatHidesItsFieldLeavesTheFocusWhereItWent) {
    ui::TForm form("FormEditor");
    form.SetBounds(0, 0, 300, 200);
    ui::TEdit editor(&form, "Editor");
    ui::TEdit after(&form, "After");
    ui::TEdit target(&form, "Target");
    editor.SetBounds(8, 8, 60, 21);
    after.SetBounds(8, 40, 60, 21);
    target.SetBounds(8, 80, 60, 21);
    editor.OnExit = [&] { editor.Hide(); };
    editor.OnKeyDown = [&](int& key) {
        if (key == ui::keys::Escape)
            target.SetFocus();
    };
    binding.Attach(form);
    form.Show();
    Pump();
    QApplication::setActiveWindow(binding.WidgetOf(form)->window());
    editor.SetFocus();
    Pump();
    ASSERT_TRUE(binding.WidgetOf(editor)->hasFocus());
    struct FocusCount : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            count += event->type() == QEvent::FocusIn;
            return false;
        }
    } focusOfAfter;
    binding.WidgetOf(after)->installEventFilter(&focusOfAfter);
    QTest::keyClick(binding.WidgetOf(editor), Qt::Key_Escape);
    Pump();
    binding.WidgetOf(after)->removeEventFilter(&focusOfAfter);
    EXPECT_FALSE(editor.Visible());
    EXPECT_TRUE(binding.WidgetOf(target)->hasFocus());
    EXPECT_EQ(form.ActiveControl(), &target);
    EXPECT_EQ(focusOfAfter.count, 0) << "the control after the field had the focus on the way";
}

// A window with a combo box whose keys only move its choice, counting its changes.
struct ListWindow : ui::TForm {
    ListWindow() : ui::TForm("FormList") {
        SetBounds(0, 0, 300, 120);
        list.SetBounds(8, 8, 120, 21);
        list.SetItems({"Remote", "Keyboard", "Com"});
        list.SetKeysChoose(false);
        list.OnChange = [this] { ++changes; };
    }
    ui::TComboBox list{this, "List", ui::TComboStyle::DropDown};
    int changes = 0;
};

// A combo box whose keys only move its choice: a typed text moves it to the entry it names, as
// the arrows do, and its window's handler decides; its list opens on the entry shown, also after
// the window set the text.
TEST_F(QtBindingTest, TypingInAComboBoxWhoseKeysOnlyMoveItsChoiceChoosesNothing) {
    ListWindow form;
    ui::TComboBox& list = form.list;
    const int& changes = form.changes;
    binding.Attach(form);
    form.Show();
    Pump();
    auto* combo = static_cast<QComboBox*>(binding.WidgetOf(list));
    list.SetText("Com");
    Pump();
    EXPECT_EQ(combo->currentIndex(), 2) << "the list would open on another entry";
    QApplication::setActiveWindow(combo->window());
    combo->setFocus();
    Pump();
    QTest::keyClick(combo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(combo, "K");
    Pump();
    EXPECT_EQ(list.Text(), "Keyboard");
    EXPECT_EQ(list.ItemIndex(), 1);
    EXPECT_EQ(combo->currentIndex(), 1);
    QTest::keyClick(combo, Qt::Key_Down);
    Pump();
    EXPECT_EQ(list.Text(), "Com");
    EXPECT_EQ(combo->currentIndex(), 2);
    EXPECT_EQ(changes, 0);
    // A click on an entry chooses it.
    emit combo->activated(2);
    Pump();
    EXPECT_EQ(changes, 1);
}

// The wheel over a combo box whose keys only move its choice moves it as the arrows do, one
// entry a turn, and chooses nothing: its window's handler decides on Enter. The turn stays with
// the box, so nothing under it scrolls. Over a combo box whose keys choose, the wheel chooses.
TEST_F(QtBindingTest, TheWheelOverAComboBoxWhoseKeysOnlyMoveItsChoiceChoosesNothing) {
    ListWindow form;
    ui::TComboBox& list = form.list;
    ui::TComboBox rates(&form, "Rates", ui::TComboStyle::DropDownList);
    rates.SetBounds(8, 40, 120, 21);
    rates.SetItems({"9600", "19200"});
    int rateChanges = 0;
    rates.OnChange = [&] { ++rateChanges; };
    binding.Attach(form);
    form.Show();
    Pump();
    auto* combo = static_cast<QComboBox*>(binding.WidgetOf(list));
    list.SetText("Remote");
    Pump();
    const QPoint down(0, -120);
    const QPoint up(0, 120);
    EXPECT_TRUE(Wheel(*combo, down));
    EXPECT_EQ(list.Text(), "Keyboard");
    EXPECT_EQ(list.ItemIndex(), 1);
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_TRUE(Wheel(*combo, down));
    EXPECT_TRUE(Wheel(*combo, down));  // at the last entry: it stays, and keeps the turn
    EXPECT_EQ(list.Text(), "Com");
    EXPECT_TRUE(Wheel(*combo, up));
    EXPECT_EQ(list.Text(), "Keyboard");
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(form.changes, 0);

    rates.SetItemIndex(0);
    Pump();
    Wheel(*binding.WidgetOf(rates), down);
    EXPECT_EQ(rates.Text(), "19200");
    EXPECT_EQ(rateChanges, 1);
}

TEST_F(QtBindingTest, MdiParentShowsItsChildrenAndMirrorsTileAndClose) {
    ui::TForm main("FormMain", ui::TFormStyle::MdiForm);
    main.SetBounds(0, 0, 808, 631);
    ui::TForm a("FormPar", ui::TFormStyle::MdiChild, &main);
    ui::TForm b("FormSet", ui::TFormStyle::MdiChild, &main);
    a.SetCaption("FormPar");
    b.SetCaption("Setup");
    binding.Attach(main);
    main.Show();
    a.Show();
    b.Show();
    Pump();
    auto* subA = qobject_cast<QMdiSubWindow*>(binding.WidgetOf(a));
    auto* subB = qobject_cast<QMdiSubWindow*>(binding.WidgetOf(b));
    ASSERT_TRUE(subA && subB);
    main.Tile();
    Pump();
    EXPECT_EQ(subA->geometry(), QRect(a.Left(), a.Top(), a.Width(), a.Height()));
    EXPECT_EQ(subB->geometry(), QRect(b.Left(), b.Top(), b.Width(), b.Height()));
    EXPECT_EQ(a.Width(), 400);
    // The child the user activates in the area is the frame's active child; the other hears it.
    int deactivated = 0;
    b.OnDeactivate = [&] { ++deactivated; };
    ASSERT_EQ(main.ActiveMdiChild(), &b);
    subA->mdiArea()->setActiveSubWindow(subA);
    Pump();
    EXPECT_EQ(main.ActiveMdiChild(), &a);
    EXPECT_EQ(deactivated, 1);
    // A strip docked along the bottom takes its height from the area the children live in.
    main.SetMdiClientBottomStrip(41);
    Pump();
    auto* area = subA->mdiArea();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->geometry().bottom() + 1, main.MdiClientHeight());
    main.Tile();
    Pump();
    EXPECT_EQ(subA->geometry().bottom() + 1, main.MdiClientHeight());
    // A strip docked along the top (a tool bar) moves the area down; the children keep the
    // area's own coordinates.
    main.SetMdiClientTopStrip(28);
    main.Tile();
    Pump();
    EXPECT_EQ(area->geometry().top(), 28);
    EXPECT_EQ(area->geometry().height(), main.MdiClientHeight());
    EXPECT_EQ(main.MdiClientHeight(), main.ClientHeight() - 28 - 41);
    EXPECT_EQ(subA->geometry(), QRect(a.Left(), a.Top(), a.Width(), a.Height()));
    EXPECT_EQ(a.Top(), 0);
    main.SetMdiClientTopStrip(0);
    Pump();
    EXPECT_EQ(area->geometry().top(), 0);
    // A child created later joins the area too.
    ui::TForm c("FormOsc", ui::TFormStyle::MdiChild, &main);
    c.Show();
    Pump();
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(binding.WidgetOf(c)), nullptr);
    // Ctrl+F4 is an MDI child's own close key whatever the platform's close keys are.
    const auto closeKey = QKeySequence(Qt::CTRL | Qt::Key_F4);
    const auto keyed = [&](QMdiSubWindow* sub) {
        int count = 0;
        for (QAction* action : sub->actions())
            count += action->shortcuts().contains(closeKey);
        for (QAction* action : sub->systemMenu()->actions())
            count += action->shortcuts().contains(closeKey);
        return count;
    };
    EXPECT_EQ(keyed(subB), 1);
    // The user's close of an MDI child minimises it, as the old default did.
    subB->close();
    Pump();
    EXPECT_EQ(b.WindowState(), ui::TWindowState::Minimized);
    EXPECT_TRUE(subB->isMinimized());
}

// A window with a popup parent is that parent's own: the window system keeps it in front.
TEST_F(QtBindingTest, PopupParentKeepsAWindowInFrontOfItsParent) {
    ui::TForm main("FormMain", ui::TFormStyle::MdiForm);
    ui::TForm panel("FormTest");
    ui::TForm about("AboutBox");
    main.SetBounds(0, 0, 600, 400);
    panel.SetBounds(50, 50, 200, 100);
    panel.SetPopupParent(&main);
    binding.Attach(main);
    main.Show();
    panel.Show();  // attached when shown
    about.Show();
    Pump();
    QWidget* window = binding.WidgetOf(panel);
    ASSERT_TRUE(window && window->windowHandle());
    EXPECT_TRUE(window->isWindow());
    // A tool window is what X11 window managers keep over the window it is transient for.
    EXPECT_EQ(window->windowType(), Qt::Tool);
    EXPECT_EQ(window->windowHandle()->transientParent(), binding.WidgetOf(main)->windowHandle());
    EXPECT_EQ(binding.WidgetOf(about)->windowType(), Qt::Window);
    EXPECT_EQ(binding.WidgetOf(about)->windowHandle()->transientParent(), nullptr);
}

// The frame follows the border: buttons from the border icons, a size of its own only for a
// sizeable border, MDI children included.
TEST_F(QtBindingTest, BorderStyleAndIconsShapeEveryWindowsFrame) {
    ui::TForm main("FormMain", ui::TFormStyle::MdiForm);
    main.SetBounds(0, 0, 808, 631);
    ui::TForm setup("FormSet", ui::TFormStyle::MdiChild, &main);
    ui::TForm osc("FormOsc", ui::TFormStyle::MdiChild, &main);
    ui::TForm dialog("FormPas");
    for (ui::TForm* f : {&setup, &dialog})
        f->SetBorderStyle(ui::TFormBorderStyle::Single);
    setup.SetBorderIcons(ui::biSystemMenu | ui::biMinimize);
    dialog.SetBorderIcons(0);
    setup.SetBounds(1, 1, 300, 200);
    osc.SetBounds(20, 20, 300, 200);
    dialog.SetBounds(300, 170, 240, 270);
    binding.Attach(main);
    binding.Attach(dialog);
    for (ui::TForm* f : {&main, &setup, &osc, &dialog})
        f->Show();
    Pump();
    struct Expect {
        const ui::TForm* form;
        bool minimize, maximize, close, fixed;
    };
    for (const Expect& x :
         {Expect{&setup, true, false, true, true}, Expect{&osc, true, true, true, false},
          Expect{&dialog, false, false, false, true}}) {
        SCOPED_TRACE(x.form->Name());
        QWidget* w = binding.WidgetOf(*x.form);
        const Qt::WindowFlags flags = w->windowFlags();
        EXPECT_EQ(bool(flags & Qt::WindowMinimizeButtonHint), x.minimize);
        EXPECT_EQ(bool(flags & Qt::WindowMaximizeButtonHint), x.maximize);
        EXPECT_EQ(bool(flags & Qt::WindowCloseButtonHint), x.close);
        EXPECT_EQ(w->minimumSize() == w->maximumSize(), x.fixed);
    }
    EXPECT_EQ(binding.WidgetOf(setup)->size(), QSize(300, 200));
    // Minimised, a fixed window takes the size of its state; back to normal, its own again.
    setup.SetWindowState(ui::TWindowState::Minimized);
    Pump();
    EXPECT_NE(binding.WidgetOf(setup)->minimumSize(), binding.WidgetOf(setup)->maximumSize());
    setup.SetWindowState(ui::TWindowState::Normal);
    Pump();
    EXPECT_EQ(binding.WidgetOf(setup)->maximumSize(), QSize(300, 200));
}

// A window system keeps a window at the size it is first shown at, so the menu bar counts from
// the start: the client area below it has the model's size before and after the window shows.
TEST_F(QtBindingTest, AFixedMainWindowHasItsClientAreaBelowItsMenuBar) {
    SampleForm form;
    form.SetBorderStyle(ui::TFormBorderStyle::Single);
    form.SetClientWidth(337);
    form.SetClientHeight(107);
    auto* window = qobject_cast<QMainWindow*>(binding.Attach(form));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->size(), QSize(337, 107 + window->menuBar()->sizeHint().height()));
    form.Show();
    Pump();
    EXPECT_GT(window->menuBar()->height(), 0);
    EXPECT_EQ(window->centralWidget()->size(), QSize(337, 107));
    EXPECT_EQ(form.ClientHeight(), 107);
}

TEST_F(QtBindingTest, MenuSeparatorsAreSeparatorsWithoutText) {
    SampleForm form;
    ui::TMenuItem line(&form.file, "N1", "-");
    ui::TMenuItem exit(&form.file, "MenuExit", "E&xit");
    QWidget* window = binding.Attach(form);
    form.Show();
    Pump();
    QAction* action = binding.ActionOf(line);
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->isSeparator());
    EXPECT_EQ(action->text(), "");
    EXPECT_FALSE(binding.ActionOf(exit)->isSeparator());
    EXPECT_NE(window, nullptr);
}

TEST_F(QtBindingTest, DestroyingAModelRemovesItsWidget) {
    SampleForm form;
    binding.Attach(form);
    auto extra = std::make_unique<ui::TButton>(&form, "Extra", "Extra");
    Pump();
    QPointer<QWidget> widget = binding.WidgetOf(*extra);
    ASSERT_NE(widget, nullptr);
    extra.reset();
    Pump();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(widget.isNull());
}

}  // namespace

namespace {

// F1 in an open menu reaches the highlighted item once and closes the menu; other keys and an
// item with a submenu leave it to Qt.
TEST_F(QtBindingTest, HelpKeyInAnOpenMenuReachesTheHighlightedItem) {
    SampleForm form;
    int helped = 0;
    int clicked = 0;
    form.open.OnHelpKey = [&] { ++helped; };
    form.open.OnClick = [&] { ++clicked; };
    binding.Attach(form);
    form.Show();
    Pump();
    QMenu* menu = binding.ActionOf(form.file)->menu();
    ASSERT_NE(menu, nullptr);
    menu->popup(QPoint(20, 20));
    menu->setActiveAction(binding.ActionOf(form.open));
    Pump();

    QKeyEvent other(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(menu, &other);
    EXPECT_EQ(helped, 0);

    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(menu, &f1);
    Pump();
    EXPECT_EQ(helped, 1);
    EXPECT_EQ(clicked, 0);
    EXPECT_FALSE(menu->isVisible());
}

// The context-help pointer shows over a window and its controls, and the arrow comes back.
TEST_F(QtBindingTest, HelpCursorShowsOverTheWindowUntilItIsReset) {
    SampleForm form;
    QWidget* window = binding.Attach(form);
    form.Show();
    Pump();
    form.SetCursor(ui::TCursor::Help);
    Pump();
    EXPECT_EQ(window->cursor().shape(), Qt::WhatsThisCursor);
    EXPECT_EQ(binding.WidgetOf(form.go)->cursor().shape(), Qt::WhatsThisCursor);
    form.SetCursor(ui::TCursor::Default);
    Pump();
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(binding.WidgetOf(form.go)->cursor().shape(), Qt::ArrowCursor);
}

}  // namespace

namespace {

void SendKey(QWidget* w, QEvent::Type type, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
             bool autoRepeat = false) {
    QKeyEvent event(type, key, mods, QString(), autoRepeat);
    QApplication::sendEvent(w, &event);
}

TEST_F(QtBindingTest, ReleasedKeysReachTheWindowOnceWithKeypadDigitsApart) {
    ui::TForm form("FormKeys");
    form.SetBounds(0, 0, 200, 100);
    ui::TLabel label(&form, "Label1", "File Loaded:");
    label.SetBounds(8, 8, 80, 13);
    QWidget* window = binding.Attach(form);
    form.Show();
    Pump();
    std::vector<int> released;
    form.OnKeyUp = [&](int key) { released.push_back(key); };
    SendKey(window, QEvent::KeyPress, Qt::Key_8);
    EXPECT_TRUE(released.empty());
    SendKey(window, QEvent::KeyRelease, Qt::Key_8);
    SendKey(window, QEvent::KeyRelease, Qt::Key_2, Qt::KeypadModifier);
    SendKey(window, QEvent::KeyRelease, Qt::Key_6, Qt::NoModifier, true);  // held: not yet up
    SendKey(window, QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
    SendKey(window, QEvent::KeyRelease, Qt::Key_Pause);
    Pump();
    EXPECT_EQ(released, (std::vector<int>{'8', 0x62, 0x10, 0}));
}

TEST_F(QtBindingTest, ADoubleClickOnALabelRunsItsDoubleClickInPlaceOfTheSecondClick) {
    ui::TForm form("FormClicks");
    form.SetBounds(0, 0, 200, 100);
    ui::TLabel label(&form, "Label1", "File Loaded:");
    label.SetBounds(8, 8, 80, 13);
    std::vector<std::string> events;
    label.OnClick = [&] { events.push_back("click"); };
    label.OnDblClick = [&] { events.push_back("double"); };
    label.OnMouseDown = [&](ui::TMouseButton, int, int) { events.push_back("down"); };
    binding.Attach(form);
    form.Show();
    Pump();
    QWidget* w = binding.WidgetOf(label);
    const QPoint at(3, 3);
    Click(w, at);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, w->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &dbl);
    Pump();
    EXPECT_EQ(events, (std::vector<std::string>{"down", "click", "down", "double"}));
}

TEST_F(QtBindingTest, ADragReachesThePressedControlAlsoOutsideIt) {
    ui::TForm form("FormDrag");
    form.SetBounds(0, 0, 300, 120);
    ui::TImage strip(&form, "ImageLegend");
    strip.SetBounds(10, 10, 100, 50);
    ui::TLabel label(&form, "Label1", "beside");
    label.SetBounds(150, 10, 80, 13);
    std::vector<std::string> events;
    const auto log = [&events](const char* what, int x, int y) {
        events.push_back(std::string(what) + std::to_string(x) + "," + std::to_string(y));
    };
    strip.OnMouseDown = [&](ui::TMouseButton, int x, int y) { log("down:", x, y); };
    strip.OnMouseMove = [&](int x, int y) { log("move:", x, y); };
    strip.OnMouseUp = [&](ui::TMouseButton, int x, int y) { log("up:", x, y); };
    label.OnMouseMove = [&](int x, int y) { log("label:", x, y); };
    binding.Attach(form);
    form.Show();
    Pump();
    QWidget* w = binding.WidgetOf(strip);
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseMove(w, QPoint(60, 20));
    QTest::mouseMove(w, QPoint(145, 5));  // over the label, the button still held
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(145, 5));
    Pump();
    EXPECT_EQ(events,
              (std::vector<std::string>{"down:5,5", "move:60,20", "move:145,5", "up:145,5"}));
}

TEST_F(QtBindingTest, TheTabKeyFollowsTheModelsTabOrder) {
    ui::TForm form("FormTabs");
    form.SetBounds(0, 0, 300, 200);
    ui::TEdit first(&form, "First");
    ui::TButton second(&form, "Second", "OK");
    ui::TEdit third(&form, "Third");
    first.SetBounds(8, 8, 60, 21);
    second.SetBounds(8, 40, 60, 25);
    third.SetBounds(8, 80, 60, 21);
    form.SetTabOrder({&third, &first});
    EXPECT_EQ(form.TabOrder(), (std::vector<ui::TControl*>{&third, &first, &second}));
    binding.Attach(form);
    form.Show();
    Pump();
    // The next of the three in the focus chain, past any inner widgets.
    const std::set<QWidget*> ours = {binding.WidgetOf(first), binding.WidgetOf(second),
                                     binding.WidgetOf(third)};
    const auto next = [&](const ui::TControl& c) {
        QWidget* w = binding.WidgetOf(c)->nextInFocusChain();
        while (!ours.count(w))
            w = w->nextInFocusChain();
        return w;
    };
    EXPECT_EQ(next(third), binding.WidgetOf(first));
    EXPECT_EQ(next(first), binding.WidgetOf(second));
}

}  // namespace

// Alt with a letter that is a mnemonic of the window goes to that control; one that names no
// control types nothing into the focused field and moves no list's choice, whatever it is held
// with (Shift, a digit). Plain keys still reach the field.
TEST_F(QtBindingTest, AnAltLetterThatNamesNoControlTypesNothing) {
    ui::TForm form("FormKeys");
    form.SetBounds(0, 0, 300, 160);
    ui::TEdit field(&form, "Field", "45");
    ui::TComboBox rates(&form, "Rates", ui::TComboStyle::DropDownList);
    ui::TButton load(&form, "Load", "&Load");
    field.SetBounds(8, 8, 120, 21);
    rates.SetBounds(8, 40, 120, 21);
    rates.SetItems({"2400", "4800", "9600"});
    rates.SetItemIndex(0);
    load.SetBounds(8, 80, 75, 25);
    binding.Attach(form);
    form.Show();
    Pump();
    QWidget* edit = binding.WidgetOf(field);
    QWidget* combo = binding.WidgetOf(rates);
    QApplication::setActiveWindow(edit->window());
    struct Press {
        QWidget* target;
        Qt::Key key;
        Qt::KeyboardModifiers held;
    };
    for (const Press& press :
         {Press{edit, Qt::Key_K, Qt::AltModifier},
          Press{edit, Qt::Key_K, Qt::AltModifier | Qt::ShiftModifier},
          Press{edit, Qt::Key_9, Qt::AltModifier}, Press{combo, Qt::Key_9, Qt::AltModifier},
          Press{combo, Qt::Key_4, Qt::AltModifier}}) {
        SCOPED_TRACE(press.key);
        press.target->setFocus();
        Pump();
        QTest::keyClick(press.target, press.key, press.held);
        Pump();
        EXPECT_EQ(field.Text(), "45");
        EXPECT_EQ(rates.ItemIndex(), 0);
        EXPECT_TRUE(press.target->hasFocus());
    }
    // The window's own mnemonic presses its button.
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_L, Qt::AltModifier);
    EXPECT_TRUE(static_cast<QPushButton*>(binding.WidgetOf(load))->isDown());
    Pump();
    EXPECT_EQ(field.Text(), "45");
    // Without Alt the keys type and choose.
    QTest::keyClick(combo, Qt::Key_9);
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_6);
    Pump();
    EXPECT_EQ(rates.ItemIndex(), 2);
    EXPECT_EQ(field.Text(), "456");
}
