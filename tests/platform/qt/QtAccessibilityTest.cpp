// What assistive tools and test robots see: every way of changing a control reaches its model,
// accessible names are what a user reads, fields are labelled by their labels, password fields
// mask with their own character, radio buttons are radio buttons, grids are tables, and disabled
// controls look disabled whatever colours they were given.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/QtFont.h"
#include "platform/qt/QtAccessibleName.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/ValueControls.h"
#include "tests/platform/qt/QtWindowTest.h"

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
    EXPECT_EQ(t->cellAt(4, 0), nullptr);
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
