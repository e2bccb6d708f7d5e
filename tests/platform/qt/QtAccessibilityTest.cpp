// What assistive tools and test robots see: every way of changing a control reaches its model,
// accessible names are what a user reads, fields are labelled by their labels, password fields
// mask with their own character, radio buttons are radio buttons, grids are tables, and disabled
// controls look disabled whatever colours they were given.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/QtFont.h"
#include "platform/qt/QtAccessibleName.h"
#include "platform/qt/QtLineText.h"
#include "platform/ui/ControlBars.h"
#include "platform/ui/Form.h"
#include "platform/ui/Image.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/TabControls.h"
#include "platform/ui/ValueControls.h"
#include "tests/platform/qt/QtWindowTest.h"
#include "tests/platform/qt/ScreenReader.h"

namespace {

using qttest::Click;
using qttest::Pump;

class PanelForm : public ui::TForm {
  public:
    PanelForm() : ui::TForm("FormPanel") {
        SetBounds(0, 0, 400, 320);
        port.SetBounds(8, 8, 120, 17);
        ipLabel.SetBounds(8, 40, 60, 13);
        ip.SetBounds(80, 36, 100, 21);
        mode1.SetBounds(8, 70, 100, 17);
        mode2.SetBounds(8, 90, 100, 17);
        levels.SetBounds(200, 8, 150, 80);
        levels.SetItems({"Standard", "Advanced"});
        grid.SetBounds(8, 120, 300, 120);
        grid.SetColCount(3);
        grid.SetRowCount(4);
        grid.SetDefaultColWidth(90);
        grid.SetDefaultRowHeight(20);
        grid.Cells[0][0] = "Nr";
        grid.Cells[1][0] = "Name";
        grid.Cells[0][2] = "2";
        grid.Cells[1][2] = "Motor current";
        stop.SetBounds(200, 90, 75, 25);
        // A row of fields under headings that lie outside the row's group box.
        portLabel.SetBounds(8, 254, 30, 13);
        portList.SetBounds(40, 250, 100, 21);
        portList.SetItems({"Com1", "Com2"});
        portList.SetItemIndex(0);
        unitHeading.SetBounds(160, 250, 60, 13);
        row.SetBounds(152, 264, 240, 40);
        unit.SetBounds(8, 12, 57, 22);
        unit.SetAccessibleLabel(&unitHeading);
        password.SetBounds(80, 280, 60, 21);
    }
    ui::TCheckBox port{this, "SET_CB_Port1", "Activate"};
    ui::TLabel ipLabel{this, "LabelIp", "IP address"};
    ui::TEdit ip{this, "EditIp1"};
    ui::TRadioButton mode1{this, "SET_ST_Type1", "RTU"};
    ui::TRadioButton mode2{this, "SET_ST_Type2", "TCP"};
    ui::TRadioGroup levels{this, "PAS_RG1", "User Level"};
    ui::TStringGrid grid{this, "PAR_SG1"};
    ui::TButton stop{this, "Stop", "Stop"};
    ui::TLabel portLabel{this, "LabelPort", "Port"};
    ui::TComboBox portList{this, "PortList", ui::TComboStyle::DropDownList};
    ui::TLabel unitHeading{this, "HeadingUnit", "Unit"};
    ui::TGroupBox row{this, "Row", ""};
    ui::TSpinEdit unit{&row, "Unit"};
    ui::TEdit password{this, "Password"};
};

class QtAccessibilityTest : public qttest::QtWindowTest {
  protected:
    void SetUp() override {
        QtWindowTest::SetUp();
        window = binding.Attach(form);
        form.Show();
        Pump();
        form.port.OnClick = [this] { clicks.push_back(form.port.Checked()); };
    }
    template <typename W>
    W* Widget(const ui::TControl& c) {
        return qobject_cast<W*>(binding.WidgetOf(c));
    }
    QAccessibleInterface* Accessible(const ui::TControl& c) {
        return QAccessible::queryAccessibleInterface(binding.WidgetOf(c));
    }

    PanelForm form;
    QWidget* window = nullptr;
    std::vector<bool> clicks;  // the tick the click handler saw, per run
};

TEST_F(QtAccessibilityTest, EveryWayOfTickingABoxReachesTheModelOnce) {
    const std::vector<std::pair<std::string, std::function<void(QCheckBox&)>>> ways = {
        {"accessible toggle",
         [](QCheckBox& box) {
             QAccessible::queryAccessibleInterface(&box)->actionInterface()->doAction(
                 QAccessibleActionInterface::toggleAction());
         }},
        {"mouse", [](QCheckBox& box) { Click(&box, QPoint(6, box.height() / 2)); }},
        {"space key",
         [](QCheckBox& box) {
             QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
             QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
             QApplication::sendEvent(&box, &press);
             QApplication::sendEvent(&box, &release);
         }},
        {"set from outside the model", [](QCheckBox& box) { box.setChecked(!box.isChecked()); }},
    };
    auto* box = Widget<QCheckBox>(form.port);
    ASSERT_NE(box, nullptr);
    bool expected = false;
    for (const auto& [way, act] : ways) {
        SCOPED_TRACE(way);
        clicks.clear();
        act(*box);
        Pump();
        expected = !expected;
        EXPECT_EQ(form.port.Checked(), expected);
        EXPECT_EQ(clicks, std::vector<bool>{expected});
        EXPECT_EQ(box->isChecked(), expected);
    }
}

TEST_F(QtAccessibilityTest, ModelChangesAreNotEchoedAsUserInput) {
    auto* box = Widget<QCheckBox>(form.port);
    form.port.SetChecked(true);  // by code: its click runs once, no user click follows
    form.mode2.SetChecked(true);
    form.levels.SetItemIndex(1);
    Pump();
    EXPECT_EQ(clicks, std::vector<bool>{true});
    EXPECT_TRUE(form.port.Checked());
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(form.mode2.Checked());
    EXPECT_FALSE(form.mode1.Checked());
    EXPECT_EQ(form.levels.ItemIndex(), 1);
}

TEST_F(QtAccessibilityTest, ABoxTheModelRefusesShowsTheModelsTick) {
    form.port.SetEnabled(false);  // the model ignores the user; the widget must follow it
    Pump();
    auto* box = Widget<QCheckBox>(form.port);
    box->setChecked(true);
    Pump();
    EXPECT_FALSE(form.port.Checked());
    EXPECT_FALSE(box->isChecked());
    EXPECT_TRUE(clicks.empty());
}

TEST_F(QtAccessibilityTest, RadioButtonsAreRadioButtonsAndReachTheirModel) {
    std::vector<std::string> log;
    form.mode2.OnClick = [&] { log.push_back("mode2"); };
    form.levels.OnClick = [&] {
        log.push_back("level " + std::to_string(form.levels.ItemIndex()));
    };
    auto* mode2 = Widget<QRadioButton>(form.mode2);
    const auto items = binding.WidgetOf(form.levels)->findChildren<QRadioButton*>();
    ASSERT_TRUE(mode2 && items.size() == 2);
    for (QWidget* radio : {static_cast<QWidget*>(mode2), static_cast<QWidget*>(items[1])})
        EXPECT_EQ(QAccessible::queryAccessibleInterface(radio)->role(), QAccessible::RadioButton)
            << radio->objectName().toStdString();

    mode2->setChecked(true);
    items[1]->setChecked(true);
    items[1]->setChecked(false);  // unchecking the chosen item keeps the model's choice
    Pump();
    EXPECT_EQ(log, (std::vector<std::string>{"mode2", "level 1"}));
    EXPECT_TRUE(form.mode2.Checked() && !form.mode1.Checked());
    EXPECT_EQ(form.levels.ItemIndex(), 1);
    EXPECT_TRUE(items[1]->isChecked());
}

TEST_F(QtAccessibilityTest, AccessibleNamesAreWhatAUserReads) {
    const std::vector<std::pair<const ui::TControl*, QString>> names = {
        {&form.port, "Activate"},     {&form.ip, "IP address"}, {&form.mode1, "RTU"},
        {&form.levels, "User Level"}, {&form.stop, "Stop"},     {&form.grid, ""},
    };
    for (const auto& [control, name] : names) {
        QWidget* w = binding.WidgetOf(*control);
        EXPECT_EQ(w->accessibleName(), name) << control->Name();
        EXPECT_EQ(w->objectName().toStdString(), control->Name());
    }
    form.ipLabel.SetCaption("Address");
    Pump();
    EXPECT_EQ(binding.WidgetOf(form.ip)->accessibleName(), "Address");
}

// What the accessibility bridge passes on to a screen reader: the interface's name and the
// labels it is labelled by, for a field named by the label before it and for one named by a
// heading outside its group box; a combo box is read by its label, not by its value.
TEST_F(QtAccessibilityTest, FieldsAreNamedAndLabelledByTheirLabelsOnTheBus) {
    struct Case {
        const ui::TControl* field;
        const ui::TLabel* label;
        QAccessible::Role role;
        QString value;
        bool labelFor;  // the label tells it labels the field: the label before it does
    };
    const std::vector<Case> cases = {
        {&form.ip, &form.ipLabel, QAccessible::EditableText, "", true},
        {&form.portList, &form.portLabel, QAccessible::ComboBox, "Com1", true},
        {&form.unit, &form.unitHeading, QAccessible::SpinBox, "0", false},
    };
    const auto names = [](const QList<QPair<QAccessibleInterface*, QAccessible::Relation>>& rels) {
        QStringList found;
        for (const auto& [iface, relation] : rels)
            found << iface->text(QAccessible::Name);
        return found;
    };
    for (const QString& caption : {QString(), QString("Renamed")}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.field->Name() + " " + caption.toStdString());
            if (!caption.isEmpty())
                const_cast<ui::TLabel*>(c.label)->SetCaption(caption.toStdString() + " " +
                                                             c.label->Caption());
            Pump();
            const QString name = QString::fromStdString(c.label->Caption());
            QAccessibleInterface* field = Accessible(*c.field);
            QAccessibleInterface* label = Accessible(*c.label);
            ASSERT_TRUE(field && label);
            EXPECT_EQ(field->role(), c.role);
            EXPECT_EQ(field->text(QAccessible::Name), name);
            EXPECT_EQ(field->text(QAccessible::Value), c.value);
            EXPECT_EQ(names(field->relations(QAccessible::Label)), QStringList{name});
            const auto labelled = label->relations(QAccessible::Labelled);
            EXPECT_EQ(labelled.contains({field, QAccessible::Labelled}), c.labelFor);
        }
    }
    // A label that no longer names the field gives it up.
    form.ipLabel.SetVisible(false);
    Pump();
    EXPECT_EQ(Accessible(form.ip)->text(QAccessible::Name), "");
    EXPECT_TRUE(Accessible(form.ip)->relations(QAccessible::Label).isEmpty());
    EXPECT_TRUE(Accessible(form.ipLabel)->relations(QAccessible::Labelled).isEmpty());
}

TEST_F(QtAccessibilityTest, APasswordFieldMasksWithItsOwnCharacter) {
    form.password.SetPasswordChar('*');
    Pump();
    auto* field = Widget<QLineEdit>(form.password);
    ASSERT_NE(field, nullptr);
    field->setFocus();
    QTest::keyClicks(field, "Kru");
    Pump();
    EXPECT_EQ(form.password.Text(), "Kru");
    EXPECT_EQ(field->displayText(), "***");
    EXPECT_TRUE(Accessible(form.password)->state().passwordEdit);
    form.password.SetPasswordChar('#');
    Pump();
    EXPECT_EQ(field->displayText(), "###");
    form.password.SetPasswordChar(0);
    Pump();
    EXPECT_EQ(field->displayText(), "Kru");
}

// A screen reader follows the caret: after every key it reads the text and caret of the field
// with the focus. A spin edit answers every text query from its own field, and an edit through
// the bus reaches the model as typed text does.
TEST_F(QtAccessibilityTest, ASpinEditAnswersTheScreenReaderThatFollowsItsCaret) {
    auto* spin = Widget<QSpinBox>(form.unit);
    ASSERT_NE(spin, nullptr);
    QStringList heard;  // "caret/text" after each key
    const auto press = [&](Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key);
        Pump();
        QWidget* focused = QApplication::focusWidget();
        ASSERT_TRUE(focused == spin || spin->isAncestorOf(focused));
        QAccessibleTextInterface* text = Accessible(form.unit)->textInterface();
        ASSERT_NE(text, nullptr);
        heard << QString("%1/%2").arg(text->cursorPosition()).arg(text->text(0, -1));
    };
    form.unit.SetValue(12);
    Pump();
    QApplication::setActiveWindow(window);
    QTest::mouseClick(spin, Qt::LeftButton, Qt::NoModifier, QPoint(4, spin->height() / 2));
    press(Qt::Key_End);
    press(Qt::Key_Home);
    press(Qt::Key_Up);
    EXPECT_EQ(form.unit.Value(), 13);
    ASSERT_EQ(heard.size(), 3);
    EXPECT_EQ(heard[0], "2/12");
    EXPECT_EQ(heard[1], "0/12");
    EXPECT_TRUE(heard[2].endsWith("/13")) << heard[2].toStdString();

    QAccessibleInterface* field = Accessible(form.unit);
    QAccessibleTextInterface* text = field->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), 2);
    EXPECT_EQ(text->text(0, -1), "13");
    EXPECT_EQ(text->text(1, 2), "3");
    int start = -1;
    int end = -1;
    EXPECT_EQ(text->textAtOffset(0, QAccessible::WordBoundary, &start, &end), "13");
    text->setCursorPosition(1);
    EXPECT_EQ(text->cursorPosition(), 1);
    text->setSelection(0, 0, 1);
    ASSERT_EQ(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(0, 1));
    const QRect first = text->characterRect(0);
    EXPECT_FALSE(first.isEmpty());
    EXPECT_TRUE(QRect(spin->mapToGlobal(QPoint(0, 0)), spin->size()).contains(first));
    EXPECT_LE(text->offsetAtPoint(first.center()), 1);
    EXPECT_TRUE(text->characterRect(2).isNull());

    // The word at the caret at the end of the text, and the one before it.
    EXPECT_EQ(text->textAtOffset(2, QAccessible::WordBoundary, &start, &end), "");
    EXPECT_EQ(std::pair(start, end), std::pair(2, 2));
    EXPECT_EQ(text->textBeforeOffset(2, QAccessible::WordBoundary, &start, &end), "13");

    field->editableTextInterface()->replaceText(0, 2, "42");
    Pump();
    EXPECT_EQ(form.unit.Value(), 42);
    EXPECT_TRUE(reported.empty());
}

// An edit's text as a screen reader reads it by pieces, also at the end of the text where the
// caret stands after typing, and an edit through the bus that reaches the model as typing does.
TEST_F(QtAccessibilityTest, AnEditAnswersEveryPieceOfItsTextAndTakesEditsAsTyping) {
    std::vector<std::string> changes;
    form.ip.OnChange = [&] { changes.push_back(form.ip.Text()); };
    form.ip.SetText("10.0.0.1 rack");
    Pump();
    changes.clear();
    QAccessibleInterface* field = Accessible(form.ip);
    QAccessibleTextInterface* text = field->textInterface();
    ASSERT_NE(text, nullptr);
    const int length = text->characterCount();
    ASSERT_EQ(length, 13);
    struct Case {
        QAccessible::TextBoundaryType boundary;
        int offset;
        QString before, at, after;
    };
    const Case cases[] = {
        {QAccessible::CharBoundary, 0, "", "1", "0"},
        {QAccessible::CharBoundary, length, "k", "", ""},
        {QAccessible::WordBoundary, length, "rack", "", ""},
        {QAccessible::WordBoundary, 10, " ", "rack", ""},
        {QAccessible::SentenceBoundary, length, "10.0.0.1 rack", "", ""},
        {QAccessible::LineBoundary, 3, "", "10.0.0.1 rack", ""},
        {QAccessible::WordBoundary, -1, "rack", "", ""},  // -1: the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.boundary) + " at " + std::to_string(c.offset));
        int start = 0;
        int end = 0;
        EXPECT_EQ(text->textBeforeOffset(c.offset, c.boundary, &start, &end), c.before);
        EXPECT_EQ(text->textAtOffset(c.offset, c.boundary, &start, &end), c.at);
        EXPECT_EQ(text->textAfterOffset(c.offset, c.boundary, &start, &end), c.after);
    }
    field->editableTextInterface()->replaceText(9, 13, "rack 2");
    Pump();
    EXPECT_EQ(form.ip.Text(), "10.0.0.1 rack 2");
    EXPECT_EQ(changes, std::vector<std::string>{"10.0.0.1 rack 2"});
    form.ip.SetReadOnly(true);
    Pump();
    field->editableTextInterface()->deleteText(0, 3);
    Pump();
    EXPECT_EQ(form.ip.Text(), "10.0.0.1 rack 2");
    EXPECT_TRUE(field->state().readOnly);
}

// A caption's keyboard mnemonic is shown underlined, never read: "&&" reads as one '&'. A label
// shows its text as it stands.
TEST_F(QtAccessibilityTest, CaptionsAreReadWithoutTheirKeyboardMnemonic) {
    ui::TForm window("Captions");
    window.SetBounds(0, 0, 500, 300);
    ui::TButton button(&window, "Read0x", "&Read 0x [01]");
    ui::TCheckBox tick(&window, "SendE", "Sende &e");
    ui::TRadioButton choice(&window, "Help", "&Hilfe");
    ui::TGroupBox group(&window, "Group", " &Datei ");
    ui::TRadioGroup levels(&window, "Levels", "R&&D");
    ui::TPageControl pages(&window, "Pages");
    ui::TTabSheet sheet(&pages, "Sheet", "&Werte");
    ui::TLabel label(&window, "Note", "Tom && Jerry");
    button.SetBounds(8, 8, 100, 25);
    tick.SetBounds(8, 40, 100, 17);
    choice.SetBounds(8, 64, 100, 17);
    group.SetBounds(120, 8, 150, 60);
    levels.SetBounds(120, 80, 150, 60);
    pages.SetBounds(280, 8, 200, 150);
    label.SetBounds(8, 200, 100, 13);
    binding.Attach(window);
    window.Show();
    Pump();
    const std::pair<const ui::TControl*, QString> names[] = {
        {&button, "Read 0x [01]"}, {&tick, "Sende e"}, {&choice, "Hilfe"},
        {&group, " Datei "},       {&levels, "R&D"},   {&sheet, "Werte"},
        {&label, "Tom && Jerry"},
    };
    for (const auto& [control, name] : names)
        EXPECT_EQ(Accessible(*control)->text(QAccessible::Name), name) << control->Name();
}

// What lies out of sight is not reported as showing: the part of a group below its lower edge
// (a collapsed group) and a control below the window's lower edge. Each shows again when the
// user makes room for it.
TEST_F(QtAccessibilityTest, ControlsOutOfSightAreNotReportedAsShowing) {
    ui::TForm window("Folding");
    window.SetClientWidth(300);
    window.SetClientHeight(200);
    ui::TGroupBox group(&window, "GroupBoxFile", " File ");
    ui::TButton expand(&group, "BTExpand", "->");
    ui::TLabel date(&group, "LabelDate", "Date");
    ui::TMemo comment(&group, "Comment");
    ui::TButton update(&window, "BTUpdate", "Update");
    group.SetBounds(8, 8, 280, 60);
    expand.SetBounds(8, 20, 40, 25);
    date.SetBounds(8, 100, 60, 13);
    comment.SetBounds(8, 120, 200, 60);
    update.SetBounds(8, 203, 60, 25);
    expand.OnClick = [&] {
        const bool open = group.Height() == 60;
        group.SetHeight(open ? 190 : 60);
        window.SetClientHeight(open ? 240 : 200);
    };
    binding.Attach(window);
    window.Show();
    Pump();
    const auto showing = [&](const ui::TControl& control) {
        const QAccessible::State state = Accessible(control)->state();
        return !state.invisible && !state.offscreen;
    };
    const auto expect = [&](bool folded) {
        EXPECT_TRUE(showing(expand));
        for (const ui::TControl* control :
             std::initializer_list<const ui::TControl*>{&date, &comment, &update})
            EXPECT_EQ(showing(*control), !folded) << control->Name();
    };
    expect(true);
    Click(binding.WidgetOf(expand), QPoint(10, 10));
    expect(false);
    Click(binding.WidgetOf(expand), QPoint(10, 10));
    expect(true);
    EXPECT_TRUE(date.Visible());
}

// A tool bar's picture buttons are buttons that assistive tools read by their tool tips (or the
// name given for them) and press; a plain picture is a graphic.
TEST_F(QtAccessibilityTest, AToolBarsPicturesAreButtonsReadByTheirToolTips) {
    ui::TForm window("Frame");
    window.SetBounds(0, 0, 300, 100);
    std::vector<int> sent;
    ui::TToolBar bar(&window, "Toolbar", [&](int command) { sent.push_back(command); });
    const gfx::Bitmap picture(16, 16, gfx::Rgb(255, 0, 0));
    bar.AddButton(10, picture, "Opens a file");
    bar.AddButton(20, picture, "", "Exit");
    bar.SetBounds(0, 0, 300, ui::TToolBar::kBarHeight);
    ui::TImage logo(&window, "Logo");
    logo.SetBounds(8, 40, 32, 32);
    binding.Attach(window);
    window.Show();
    Pump();
    QAccessibleInterface* open = Accessible(*bar.ButtonOf(10));
    QAccessibleInterface* exit = Accessible(*bar.ButtonOf(20));
    EXPECT_EQ(open->role(), QAccessible::Button);
    EXPECT_EQ(open->text(QAccessible::Name), "Opens a file");
    EXPECT_EQ(exit->text(QAccessible::Name), "Exit");
    EXPECT_EQ(Accessible(logo)->role(), QAccessible::Graphic);
    EXPECT_TRUE(Accessible(logo)->actionInterface()->actionNames().isEmpty());

    ASSERT_EQ(open->actionInterface()->actionNames(),
              QStringList{QAccessibleActionInterface::pressAction()});
    open->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    Pump();
    EXPECT_EQ(sent, std::vector<int>{10});
    bar.ButtonOf(20)->SetEnabled(false);
    Pump();
    EXPECT_TRUE(exit->actionInterface()->actionNames().isEmpty());
    exit->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    Pump();
    EXPECT_EQ(sent, std::vector<int>{10});
}

// The label before a field: on the same parent, left of it on the same row, else above it;
// the nearest one wins; another control in between makes it some other control's label.
TEST(LabelBeforeTest, PicksTheNearestLabelLeftThenAbove) {
    struct Case {
        std::string what;
        std::vector<ui::TRect> labels;       // named "L0", "L1", ...
        std::string expected;                // "" for none
        std::vector<ui::TRect> others = {};  // other controls of the parent
    };
    const ui::TRect field{100, 50, 200, 71};
    const std::vector<Case> cases = {
        {"left on the row", {{10, 54, 90, 67}}, "L0"},
        {"above, overlapping", {{100, 30, 180, 43}}, "L0"},
        {"left wins over a nearer one above", {{100, 40, 180, 49}, {10, 54, 60, 67}}, "L1"},
        {"nearest of two on the left", {{0, 54, 40, 67}, {50, 54, 95, 67}}, "L1"},
        {"nearest of two above", {{100, 0, 180, 13}, {120, 30, 180, 43}}, "L1"},
        {"right of the field", {{210, 54, 260, 67}}, ""},
        {"below the field", {{100, 80, 180, 93}}, ""},
        {"left but on another row", {{10, 80, 90, 93}}, ""},
        {"above but beside", {{210, 30, 260, 43}}, ""},
        {"overlapping the field", {{90, 54, 120, 67}}, ""},
        {"another control between, above", {{100, 0, 180, 13}}, "", {{100, 20, 200, 41}}},
        {"another control between, left", {{0, 54, 40, 67}}, "", {{50, 50, 90, 71}}},
        {"a control beside the space does not block", {{10, 54, 90, 67}}, "L0", {{10, 0, 90, 40}}},
        {"a group's frame drawn around label and field",
         {{10, 54, 90, 67}},
         "L0",
         {{0, 30, 300, 100}}},
        {"a list in the field's place", {{10, 54, 90, 67}}, "L0", {{100, 50, 200, 150}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::TForm form("F");
        std::vector<std::unique_ptr<ui::TLabel>> labels;
        for (size_t i = 0; i < c.labels.size(); ++i) {
            const std::string name = "L" + std::to_string(i);
            labels.push_back(std::make_unique<ui::TLabel>(&form, name, name));
            const ui::TRect& r = c.labels[i];
            labels.back()->SetBounds(r.Left, r.Top, r.Width(), r.Height());
        }
        std::vector<std::unique_ptr<ui::TButton>> others;
        for (const ui::TRect& r : c.others) {
            others.push_back(std::make_unique<ui::TButton>(&form, "B", "B"));
            others.back()->SetBounds(r.Left, r.Top, r.Width(), r.Height());
        }
        ui::TEdit edit(&form, "Edit1");
        edit.SetBounds(field.Left, field.Top, field.Width(), field.Height());
        EXPECT_EQ(qtp::AccessibleNameOf(edit), c.expected);
    }
}

// A label is read by its own text, even an empty one, never by the label or value before it: a
// value shown right of its caption, an empty status line below them and its empty detail line.
TEST(LabelBeforeTest, ALabelIsReadByItsOwnText) {
    ui::TForm form("F");
    ui::TLabel caption(&form, "Label3", "Checksum:");
    ui::TLabel value(&form, "Label7", "01FD8798");
    ui::TLabel status(&form, "Label4");
    ui::TLabel detail(&form, "Label8");
    caption.SetBounds(12, 64, 90, 13);
    value.SetBounds(106, 64, 225, 13);
    status.SetBounds(12, 80, 319, 13);
    detail.SetBounds(107, 80, 224, 13);
    for (const ui::TLabel* label : {&caption, &value, &status, &detail}) {
        EXPECT_EQ(qtp::AccessibleNameOf(*label), label->Caption()) << label->Name();
        EXPECT_EQ(qtp::AccessibleLabelOf(*label), nullptr) << label->Name();
    }
    status.SetCaption("No connection established");
    EXPECT_EQ(qtp::AccessibleNameOf(status), "No connection established");
    EXPECT_EQ(qtp::AccessibleNameOf(detail), "");
}

// A heading over a column of fields names every row's field; a field that no label names is read
// by its window's title (the one list of a dialog).
TEST(LabelBeforeTest, AHeadingNamesItsColumnAndTheTitleALonelyField) {
    ui::TForm form("Curves");
    form.SetCaption("Curves");
    ui::TLabel heading(&form, "HeadingMin", "Min");
    heading.SetBounds(102, 10, 50, 9);
    std::vector<std::unique_ptr<ui::TEdit>> rows;
    for (int row = 0; row < 3; ++row) {
        rows.push_back(std::make_unique<ui::TEdit>(&form, "Min" + std::to_string(row)));
        rows.back()->SetBounds(102, 24 + 14 * row, 50, 12);
    }
    ui::TButton other(&form, "Other", "Other");
    other.SetBounds(200, 24, 50, 12);  // another column's control blocks nothing here
    ui::TListBox list(&form, "List");
    list.SetBounds(8, 80, 200, 60);
    for (const auto& row : rows)
        EXPECT_EQ(qtp::AccessibleNameOf(*row), "Min") << row->Name();
    EXPECT_EQ(qtp::AccessibleLabelOf(*rows[2]), &heading);
    EXPECT_EQ(qtp::AccessibleNameOf(list), "Curves");
    EXPECT_EQ(qtp::AccessibleLabelOf(list), nullptr);
    EXPECT_EQ(qtp::AccessibleNameOf(other), "Other");
}

TEST(LabelBeforeTest, HiddenEmptyAndForeignLabelsNameNothing) {
    ui::TForm form("F");
    ui::TPanel panel(&form, "Panel1");
    ui::TLabel hidden(&form, "Hidden", "Hidden");
    ui::TLabel empty(&form, "Empty", "");
    ui::TLabel onPanel(&panel, "OnPanel", "On panel");
    ui::TEdit edit(&form, "Edit1");
    panel.SetBounds(0, 0, 400, 10);
    for (ui::TLabel* l : {&hidden, &empty, &onPanel})
        l->SetBounds(10, 54, 80, 13);
    hidden.SetVisible(false);
    edit.SetBounds(100, 50, 100, 21);
    EXPECT_EQ(qtp::LabelBefore(edit), nullptr);
}

TEST_F(QtAccessibilityTest, TheGridIsATableOfItsCells) {
    form.grid.SetFixedRows(1);
    form.grid.SetFixedCols(1);
    form.grid.SetRow(2);
    form.grid.SetCol(1);
    Pump();
    QAccessibleInterface* table = Accessible(form.grid);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->role(), QAccessible::Table);
    QAccessibleTableInterface* t = table->tableInterface();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rowCount(), 4);
    EXPECT_EQ(t->columnCount(), 3);
    EXPECT_EQ(table->childCount(), 12);
    EXPECT_EQ(t->columnDescription(1), "Name");

    QAccessibleInterface* cell = t->cellAt(2, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), "Motor current");
    EXPECT_EQ(cell->role(), QAccessible::Cell);
    EXPECT_EQ(cell->parent(), table);
    EXPECT_EQ(table->indexOfChild(cell), 2 * 3 + 1);
    EXPECT_EQ(table->child(7), cell);
    EXPECT_EQ(t->cellAt(2, 1), cell);  // one interface per cell
    EXPECT_EQ(t->cellAt(0, 1)->role(), QAccessible::ColumnHeader);
    EXPECT_EQ(t->cellAt(2, 0)->role(), QAccessible::RowHeader);
    // A heading is its column's header, where the desktop's bridge looks for it.
    EXPECT_EQ(t->cellAt(0, 1)->tableCellInterface()->columnHeaderCells(),
              QList<QAccessibleInterface*>{t->cellAt(0, 1)});
    ASSERT_NE(t->cellAt(4, 0), nullptr);  // outside: no cell (below)
    EXPECT_FALSE(t->cellAt(4, 0)->isValid());
    QAccessibleTableCellInterface* ci = cell->tableCellInterface();
    ASSERT_NE(ci, nullptr);
    EXPECT_EQ(ci->rowIndex(), 2);
    EXPECT_EQ(ci->columnIndex(), 1);
    EXPECT_TRUE(ci->isSelected());
    EXPECT_EQ(ci->columnHeaderCells().value(0)->text(QAccessible::Name), "Name");
    EXPECT_EQ(t->selectedCellCount(), 1);
    EXPECT_EQ(table->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);

    form.grid.Cells[1][2] = "Motor voltage";  // the table reads the model, never a copy
    form.grid.SetRowCount(2);
    EXPECT_EQ(cell->text(QAccessible::Name), "");
    EXPECT_FALSE(cell->isValid());
    EXPECT_EQ(t->rowCount(), 2);
    // A cell the grid no longer holds names no headers (and no missing ones).
    QAccessibleTableCellInterface* last = t->cellAt(1, 2)->tableCellInterface();
    form.grid.SetColCount(2);
    EXPECT_TRUE(last->columnHeaderCells().isEmpty());
    EXPECT_TRUE(last->rowHeaderCells().isEmpty());
}

// A screen reader speaks the cell that has the focus: while the grid has the focus its selected
// cell is the focused one (row heading, column heading, text), at every move and after a change
// of its text, and the grid gives Tab and Shift+Tab back to the window unless its options keep
// them. (The events the desktop's bridge sends at each move are heard by the programs' screen
// reader tests.)
TEST_F(QtAccessibilityTest, AGridSpeaksTheCellAtEveryMoveAndLetsTabGo) {
    form.grid.SetFixedRows(1);
    form.grid.SetFixedCols(1);
    form.grid.Cells[2][0] = "Value";
    form.grid.Cells[0][1] = "1";
    form.grid.Cells[1][1] = "Acceleration";
    form.grid.Cells[2][1] = "12 s";
    form.grid.Cells[2][2] = "3 A";
    form.grid.SetRow(1);
    form.grid.SetCol(1);
    Pump();
    QWidget* grid = binding.WidgetOf(form.grid);
    QAccessibleInterface* table = Accessible(form.grid);
    const auto focused = [] { return QApplication::focusWidget(); };
    QApplication::setActiveWindow(grid->window());
    grid->setFocus(Qt::TabFocusReason);
    Pump();
    EXPECT_EQ(qttest::SpokenWithTheFocus(), "1 Name Acceleration");
    const std::vector<std::pair<Qt::Key, std::string>> moves = {
        {Qt::Key_Right, "1 Value 12 s"}, {Qt::Key_Down, "2 Value 3 A"},
        {Qt::Key_Down, "Value"},         {Qt::Key_Down, "Value"},  // the last row, no heading
        {Qt::Key_Home, "Name"},
    };
    for (const auto& [key, spoken] : moves) {
        QTest::keyClick(grid, key);
        Pump();
        EXPECT_EQ(qttest::SpokenWithTheFocus(), spoken) << int(key);
        ASSERT_NE(table->focusChild(), nullptr);
        EXPECT_TRUE(table->focusChild()->state().focused);
        EXPECT_EQ(table->focusChild(),
                  table->tableInterface()->cellAt(form.grid.Row(), form.grid.Col()));
    }
    // An editor wrote the current cell: it is read with its new text.
    QAccessibleInterface* cell = table->focusChild();
    form.grid.Cells[1][3] = "Deceleration";
    Pump();
    EXPECT_EQ(qttest::SpokenWithTheFocus(), "Name Deceleration");

    // Tab goes on to the next control and Shift+Tab comes back; the selection stays.
    QTest::keyClick(grid, Qt::Key_Tab);
    Pump();
    EXPECT_NE(focused(), grid);
    EXPECT_FALSE(cell->state().focused);
    EXPECT_EQ(table->focusChild(), nullptr);
    QTest::keyClick(focused(), Qt::Key_Backtab);
    Pump();
    EXPECT_EQ(focused(), grid);
    QTest::keyClick(grid, Qt::Key_Backtab);
    Pump();
    EXPECT_NE(focused(), grid);
    EXPECT_EQ(std::pair(form.grid.Col(), form.grid.Row()), std::pair(1, 3));

    // A grid whose options keep Tab moves from cell to cell with it, and the focus stays.
    form.grid.SetOptions(form.grid.Options() | ui::goTabs);
    grid->setFocus(Qt::TabFocusReason);
    Pump();
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_EQ(qttest::SpokenWithTheFocus(), "Value");
    QTest::keyClick(grid, Qt::Key_Tab);  // the last cell: it stays
    QTest::keyClick(grid, Qt::Key_Backtab);
    QTest::keyClick(grid, Qt::Key_Backtab);  // back to the end of the row before
    EXPECT_EQ(std::pair(form.grid.Col(), form.grid.Row()), std::pair(2, 2));
    EXPECT_EQ(focused(), grid);
}

// A value an assistive tool sets stands within the control's limits, a fraction at the nearest
// whole number, and one that is no number changes nothing; a slider read reversed reads and takes
// Min + Max - position.
TEST_F(QtAccessibilityTest, AValueSetFromOutsideItsLimitsStandsAtTheNearestLimit) {
    ui::TTrackBar slider{&form, "Slider", true};
    slider.SetBounds(330, 150, 30, 100);
    slider.SetRange(0, 1000);
    slider.SetPosition(1000);
    slider.SetReadReversed(true);
    form.unit.SetMinValue(1);
    form.unit.SetMaxValue(255);
    form.unit.SetValue(2);
    Pump();
    EXPECT_EQ(Accessible(slider)->valueInterface()->currentValue().toInt(), 0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double set;
        int unit;      // the spin edit's value after it
        int position;  // the slider's position after it
    };
    const std::vector<Case> cases = {
        {-1e12, 1, 1000}, {1e300, 255, 0}, {nan, 255, 0},   {250, 250, 750},
        {2.6, 3, 997},    {-7, 1, 1000},   {1e300, 255, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        ASSERT_TRUE(qttest::SetValueAsAnAssistiveTool(binding, form.unit, c.set));
        ASSERT_TRUE(qttest::SetValueAsAnAssistiveTool(binding, slider, c.set));
        EXPECT_EQ(form.unit.Value(), c.unit);
        EXPECT_EQ(slider.Position(), c.position);
        EXPECT_EQ(Accessible(slider)->valueInterface()->currentValue().toInt(), 1000 - c.position);
    }
}

// An editable combo box with no text reads an empty value: its text field has no name of its
// own (a screen reader reads an empty field's name as its text) and is labelled by its combo box.
TEST_F(QtAccessibilityTest, AnEmptyEditableComboBoxReadsNoValue) {
    ui::TComboBox port{&form, "Port2", ui::TComboStyle::DropDown};
    port.SetBounds(300, 270, 90, 21);
    port.SetAccessibleName("Port channel 2");
    Pump();
    EXPECT_EQ(qttest::Spoken(binding, port), "Port channel 2 combo box");
    port.SetText("Com2");
    Pump();
    EXPECT_EQ(qttest::Spoken(binding, port), "Port channel 2 combo box Com2");
    QAccessibleInterface* field = Accessible(port)->child(1);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(QAccessible::Name), "");
    const auto labels = field->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0].first->text(QAccessible::Name), "Port channel 2");
}

// A text asked at offsets far outside it answers at once: nothing is built for an offset
// outside the text, so the extents of the largest range, which the desktop's bridge asks offset
// by offset, build the text only for the offsets inside it.
TEST_F(QtAccessibilityTest, ATextBuildsNothingForOffsetsOutsideIt) {
    class CountingText : public qtp::LineFieldText {
      public:
        explicit CountingText(QLineEdit* edit) : edit_(edit) {}
        int built = 0;

      protected:
        QLineEdit* Field() const override { return edit_; }
        QString Shown() const override {
            ++const_cast<CountingText*>(this)->built;
            return LineFieldText::Shown();
        }

      private:
        QLineEdit* edit_;
    };
    form.ip.SetText("30001");
    Pump();
    CountingText text(Widget<QLineEdit>(form.ip));
    constexpr int lowest = std::numeric_limits<int>::min();
    constexpr int highest = std::numeric_limits<int>::max();
    // The bridge's walk over a range, as far as a test can go, then the farthest offsets.
    QRect extents;
    for (int offset = -(1 << 20); offset <= (1 << 20); ++offset)
        extents |= text.characterRect(offset);
    for (int offset : {lowest, lowest + 1, -2, -1, 5, qtp::kLongestLine, highest - 1, highest})
        extents |= text.characterRect(offset);
    EXPECT_EQ(text.built, 5);  // once for each character
    EXPECT_FALSE(extents.isEmpty());
    text.built = 0;
    int start = 0;
    int end = 0;
    EXPECT_EQ(text.text(lowest, highest), "30001");
    EXPECT_EQ(text.textAtOffset(lowest, QAccessible::WordBoundary, &start, &end), "");
    EXPECT_EQ(text.textAfterOffset(highest, QAccessible::LineBoundary, &start, &end), "");
    text.attributes(highest, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(0, 5));
    EXPECT_LE(text.built, 4);  // once per query at most
}

// Lists, the lists of combo boxes and grids are tables that answer every row and column the
// desktop's bridge asks for: their items as cells, and outside them (the row after the last, -1,
// any position of an empty list) a cell that is no cell, of no row or column, spanning nothing
// and not selected, which the bridge asks for its extents, selection and headers without looking
// whether there is one.
// A screen reader speaks a focused object's description after it: an entry of a list (a list
// box's, a combo box's) is described by its place in the list, and a grid's cell by what its
// window says of the cell's row (a group heading's state), so a move onto it is heard with it.
TEST_F(QtAccessibilityTest, EntriesAreDescribedByTheirPlaceAndCellsByTheirRowsState) {
    ui::TListBox list{&form, "List"};
    list.SetBounds(300, 120, 90, 60);
    list.SetItems({"Curve 1", "Curve 2", "Curve 3"});
    form.grid.OnSpokenDescription = [](int, int row) {
        return row == 2 ? std::string("collapsed") : std::string();
    };
    Pump();
    const auto description = [](QAccessibleInterface* table, int row, int col) {
        return table->tableInterface()->cellAt(row, col)->text(QAccessible::Description);
    };
    QAccessibleInterface* combo = Accessible(form.portList)->child(0);
    EXPECT_EQ(description(Accessible(list), 0, 0), "1 of 3");
    EXPECT_EQ(description(Accessible(list), 2, 0), "3 of 3");
    EXPECT_EQ(description(combo, 1, 0), "2 of 2");
    EXPECT_EQ(description(Accessible(form.grid), 2, 1), "collapsed");
    EXPECT_EQ(description(Accessible(form.grid), 1, 1), "");
}

TEST_F(QtAccessibilityTest, EveryListAndGridAnswersEveryPositionAsTheBridgeAsks) {
    ui::TListBox list{&form, "List"};
    ui::TListBox emptyList{&form, "EmptyList"};
    ui::TComboBox emptyCombo{&form, "EmptyCombo", ui::TComboStyle::DropDownList};
    list.SetBounds(300, 120, 90, 60);
    list.SetItems({"Curve 1", "Curve 2", "Curve 3"});
    emptyList.SetBounds(300, 190, 90, 40);
    emptyCombo.SetBounds(300, 240, 90, 21);
    Pump();
    const auto comboList = [this](const ui::TControl& combo) {
        return Accessible(combo)->child(0);
    };
    struct Case {
        const char* what;
        QAccessibleInterface* table;
        QStringList items;  // the first column's cells, row by row
        QAccessible::Role itemRole;
    };
    const std::vector<Case> cases = {
        {"list box", Accessible(list), {"Curve 1", "Curve 2", "Curve 3"}, QAccessible::ListItem},
        {"empty list box", Accessible(emptyList), {}, QAccessible::ListItem},
        {"combo box list", comboList(form.portList), {"Com1", "Com2"}, QAccessible::ListItem},
        {"empty combo box list", comboList(emptyCombo), {}, QAccessible::ListItem},
        {"grid", Accessible(form.grid), {"Nr", "", "2", ""}, QAccessible::ColumnHeader},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.table, nullptr);
        QAccessibleTableInterface* t = c.table->tableInterface();
        ASSERT_NE(t, nullptr);
        const int rows = t->rowCount();
        const int cols = t->columnCount();
        EXPECT_EQ(rows, c.items.size());
        EXPECT_EQ(c.table->childCount(), rows * cols);
        for (int row = 0; row < rows; ++row) {
            QAccessibleInterface* cell = t->cellAt(row, 0);
            ASSERT_TRUE(cell && cell->isValid() && cell->tableCellInterface());
            EXPECT_EQ(cell->text(QAccessible::Name), c.items[row]);
            EXPECT_EQ(cell->tableCellInterface()->rowIndex(), row);
            EXPECT_EQ(cell->tableCellInterface()->rowExtent(), 1);
            EXPECT_EQ(c.table->child(row * cols), cell);
            EXPECT_EQ(c.table->indexOfChild(cell), row * cols);
            EXPECT_EQ(cell->parent(), c.table);
        }
        if (rows > 0) {
            EXPECT_EQ(t->cellAt(0, 0)->role(), c.itemRole);
        }
        for (const auto& [row, col] : {std::pair{rows, 0}, std::pair{-1, 0}, std::pair{0, -1},
                                       std::pair{0, cols}, std::pair{rows, cols}}) {
            SCOPED_TRACE(std::to_string(row) + ", " + std::to_string(col));
            QAccessibleInterface* none = t->cellAt(row, col);
            ASSERT_NE(none, nullptr);
            QAccessibleTableCellInterface* cell = none->tableCellInterface();
            ASSERT_NE(cell, nullptr);
            EXPECT_FALSE(none->isValid());
            EXPECT_EQ(std::vector({cell->rowIndex(), cell->columnIndex(), cell->rowExtent(),
                                   cell->columnExtent()}),
                      std::vector({-1, -1, 0, 0}));
            EXPECT_FALSE(cell->isSelected());
            EXPECT_TRUE(cell->rowHeaderCells().isEmpty());
            EXPECT_TRUE(cell->columnHeaderCells().isEmpty());
            EXPECT_EQ(cell->table(), c.table);
            EXPECT_EQ(c.table->indexOfChild(none), -1);
        }
        EXPECT_EQ(c.table->child(-1), nullptr);
        EXPECT_EQ(c.table->child(rows * cols), nullptr);
    }
    // The in-process reader asks the same of every table it meets (names are not checked here).
    for (const std::string& fault : qttest::ReadLikeAScreenReader(binding, form))
        if (fault.find("cell") != std::string::npos || fault.find("child") != std::string::npos)
            ADD_FAILURE() << fault;

    // A row chosen through the bus is the list's choice, as a click makes it.
    QAccessibleTableInterface* t = Accessible(list)->tableInterface();
    EXPECT_TRUE(t->selectRow(1));
    Pump();
    EXPECT_EQ(list.ItemIndex(), 1);
    EXPECT_TRUE(t->cellAt(1, 0)->tableCellInterface()->isSelected());
    EXPECT_EQ(t->selectedRows(), QList<int>{1});
    EXPECT_FALSE(t->selectRow(3));
}

// What a screen reader speaks when the focus comes to a field: a combo box with the value it
// shows (the text it reads for a combo box without a text field), a field with all of its text
// (one run of text attributes covers it; a reader speaks a line run by run), and "selected"
// when all of it is selected.
TEST_F(QtAccessibilityTest, AFieldIsSpokenWithItsWholeValue) {
    form.portList.SetItemIndex(1);
    form.ip.SetText("30001");
    Pump();
    EXPECT_EQ(qttest::Spoken(binding, form.portList), "Port combo box Com2");
    EXPECT_EQ(qttest::Spoken(binding, form.ip), "IP address text 30001");
    QAccessibleTextInterface* text = Accessible(form.ip)->textInterface();
    ASSERT_NE(text, nullptr);
    for (int offset = 0; offset <= 5; ++offset) {
        int start = -1;
        int end = -1;
        text->attributes(offset, &start, &end);
        EXPECT_EQ(std::pair(start, end), std::pair(0, 5)) << offset;
    }
    QAccessibleTextInterface* combo = Accessible(form.portList)->textInterface();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->text(0, -1), "Com2");
    EXPECT_EQ(Accessible(form.portList)->editableTextInterface(), nullptr);

    form.ip.SetText("1");
    Pump();
    QWidget* field = binding.WidgetOf(form.ip);
    QApplication::setActiveWindow(window);
    field->setFocus(Qt::TabFocusReason);
    Pump();
    EXPECT_EQ(qttest::SpokenWithTheFocus(), "IP address text 1 selected");
}

// A field's description (its range) is said after it, and gone when the window clears it.
TEST_F(QtAccessibilityTest, AFieldIsDescribedByWhatItsWindowSaysOfIt) {
    form.ip.SetAccessibleDescription("0,0 to 500,0");
    Pump();
    EXPECT_EQ(Accessible(form.ip)->text(QAccessible::Description), "0,0 to 500,0");
    QApplication::setActiveWindow(window);
    binding.WidgetOf(form.ip)->setFocus();
    Pump();
    EXPECT_EQ(qttest::DescribedWithTheFocus(), "0,0 to 500,0");
    form.ip.SetAccessibleDescription("");
    Pump();
    EXPECT_EQ(qttest::DescribedWithTheFocus(), "");
}

TEST_F(QtAccessibilityTest, DisabledControlsLookDisabledWhateverTheirColours) {
    gfx::TFont font = form.stop.Font();
    font.Color = gfx::clRed;
    for (ui::TControl* c : std::vector<ui::TControl*>{&form.stop, &form.ip, &form.port}) {
        c->SetFont(font);
        c->SetColor(gfx::clWhite);
        c->SetEnabled(false);
    }
    Pump();
    const QColor red = gfx::ToQColor(gfx::clRed);
    const std::vector<std::pair<const ui::TControl*, QPalette::ColorRole>> roles = {
        {&form.stop, QPalette::ButtonText},
        {&form.ip, QPalette::Text},
        {&form.port, QPalette::WindowText},
    };
    for (const auto& [control, role] : roles) {
        const QPalette pal = binding.WidgetOf(*control)->palette();
        EXPECT_EQ(pal.color(QPalette::Active, role), red) << control->Name();
        EXPECT_NE(pal.color(QPalette::Disabled, role), red) << control->Name();
        EXPECT_EQ(pal.color(QPalette::Disabled, role),
                  QApplication::palette().color(QPalette::Disabled, role))
            << control->Name();
    }
    EXPECT_NE(binding.WidgetOf(form.ip)->palette().color(QPalette::Disabled, QPalette::Base),
              gfx::ToQColor(gfx::clWhite));
}

}  // namespace
