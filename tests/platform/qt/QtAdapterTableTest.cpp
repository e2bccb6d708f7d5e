// Every control kind through its adapter: a change of the model shows in the widget, and the
// user's action on the widget reaches the model. One row per kind; a new kind adds a row.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/TabControls.h"
#include "platform/ui/ValueControls.h"
#include "tests/platform/qt/QtWindowTest.h"

namespace {

using Log = std::vector<std::string>;

using qttest::Click;
using qttest::PartOf;
using qttest::Pump;
using qttest::ScrollBarOf;
using qttest::Wheel;

// Sends a key press and its release straight to the widget with no modifiers, then pumps so the
// adapter's reaction settles. The text argument carries the typed characters; navigation keys such
// as Up leave it empty.
void Key(QWidget& w, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&w, &press);
    QApplication::sendEvent(&w, &release);
    Pump();
}

// A double click as the window system sends it: press, release, the second press as a double
// click, release.
void DoubleClick(QWidget* w, QPoint at) {
    // The first press and release are an ordinary click, so the model sees a click before the
    // double click. The ListBox row depends on this when it expects "click:1" ahead of "double:1".
    Click(w, at);
    // The second press reports the left button as both cause and held. The release that follows
    // has no button held, because that button has just been let go.
    QMouseEvent again(QEvent::MouseButtonDblClick, at, w->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &again);
    QApplication::sendEvent(w, &release);
    Pump();
}

// The left edge of the text drawn in line `row` of a list, in the viewport's pixels.
int FirstInkX(QListWidget& list, int row) {
    // Scans the grabbed viewport column by column from the line's left edge, so the smallest x
    // with ink wins. Ink means a lightness differing from the list background by more than 80 on
    // Qt's 0–255 scale, which filters out faint shading. It returns -1 when the line has no ink.
    const QImage image = list.viewport()->grab().toImage();
    const QRect line = list.visualItemRect(list.item(row));
    const QColor background = list.palette().color(QPalette::Base);
    for (int x = line.left(); x <= line.right(); ++x)
        for (int y = line.top(); y <= line.bottom(); ++y)
            if (std::abs(image.pixelColor(x, y).lightness() - background.lightness()) > 80)
                return x;
    return -1;
}

// Ignores the button and logs only the position, as "down:x,y". The log is captured by reference,
// so it must outlive any event that reaches the handler.
std::function<void(ui::TMouseButton, int, int)> LogMouseDown(Log& log) {
    return [&log](ui::TMouseButton, int x, int y) {
        log.push_back("down:" + std::to_string(x) + "," + std::to_string(y));
    };
}

// A page control with its two sheets, as a window class declares them.
struct TwoPages : ui::TPageControl {
    // The sheets are members, so they are built after the page control and register with it in
    // declaration order. That puts General at tab 0 and Serial at tab 1, as the PageControl and
    // TabSheet rows expect.
    explicit TwoPages(ui::TControl* parent) : ui::TPageControl(parent, "PageControl1") {}
    ui::TTabSheet general{this, "TabSheet1", "General"};
    ui::TTabSheet serial{this, "TabSheet2", "Serial"};
};

// A control of a kind without an adapter of its own: shown as a plain filled area.
struct PlainControl : ui::TControl {
    using ui::TControl::TControl;
};

// One row of the table, with its types erased. kind names the row in failure traces and is the
// default control name. make builds the control on a parent. The two checks take base types, and
// Row turns them back into the concrete model and widget.
struct KindRow {
    std::string kind;
    std::function<std::unique_ptr<ui::TControl>(ui::TControl& parent)> make;
    std::function<void(ui::TControl&, QWidget&)> modelToWidget;
    std::function<void(ui::TControl&, QWidget&, Log&)> widgetToModel;
};

// Model and Widget are given explicitly at each call, so the generic lambdas convert to the
// std::function parameters. Deduction from a lambda would fail.
template <typename Model, typename Widget>
KindRow Row(std::string kind, std::function<void(Model&, Widget&)> modelToWidget,
            std::function<void(Model&, Widget&, Log&)> widgetToModel,
            std::function<std::unique_ptr<Model>(ui::TControl&)> make = nullptr) {
    // if constexpr keeps the default factory from being instantiated for models without a (parent,
    // name) constructor, such as TwoPages. Those rows must pass make; otherwise it stays empty and
    // calling it throws std::bad_function_call.
    if constexpr (std::is_constructible_v<Model, ui::TControl*, std::string>) {
        if (!make)
            make = [kind](ui::TControl& parent) { return std::make_unique<Model>(&parent, kind); };
    }
    // Checks the widget's dynamic type before use. A different Qt class fails the row with the
    // kind and the actual class name, rather than reaching a bad cast.
    auto typed = [kind](QWidget& w) -> Widget& {
        auto* widget = dynamic_cast<Widget*>(&w);
        if (!widget)
            throw std::runtime_error(kind + ": unexpected widget " + w.metaObject()->className());
        return *widget;
    };
    // The lambdas capture by value, so they outlive Row's parameters. The static_cast to Model&
    // holds because the same row's make built the control as a Model.
    return {kind,
            [make](ui::TControl& parent) -> std::unique_ptr<ui::TControl> { return make(parent); },
            [=](ui::TControl& c, QWidget& w) { modelToWidget(static_cast<Model&>(c), typed(w)); },
            [=](ui::TControl& c, QWidget& w, Log& log) {
                widgetToModel(static_cast<Model&>(c), typed(w), log);
            }};
}

// Both checks of a row run on one control, modelToWidget first. widgetToModel therefore starts
// from the state the first left behind, such as the check box checked, the edit holding "250" or
// the list combo at index 2.
std::vector<KindRow> Rows() {
    std::vector<KindRow> rows;
    rows.push_back(Row<ui::TButton, QPushButton>(
        "Button",
        [](auto& m, auto& w) {
            m.SetCaption("Start");
            // A default button in the model becomes QPushButton's default flag.
            m.SetDefault(true);
            EXPECT_EQ(w.text(), "Start");
            EXPECT_TRUE(w.isDefault());
        },
        [](auto& m, auto& w, Log& log) {
            // (5,5) lies inside the button, and a single click must reach OnClick exactly once.
            m.OnClick = [&log] { log.push_back("click"); };
            Click(&w, QPoint(5, 5));
            EXPECT_EQ(log, Log{"click"});
        }));
    rows.push_back(Row<ui::TCheckBox, QCheckBox>(
        "CheckBox",
        [](auto& m, auto& w) {
            m.SetCaption("Activate");
            m.SetChecked(true);
            EXPECT_EQ(w.text(), "Activate");
            EXPECT_TRUE(w.isChecked());
            // The adapter expresses LeftJustify, caption to the left of the box, as a
            // right-to-left layout direction.
            m.SetAlignment(ui::TAlignment::LeftJustify);
            EXPECT_EQ(w.layoutDirection(), Qt::RightToLeft);
        },
        [](auto& m, auto& w, Log& log) {
            // The box is still checked from the previous check, so this click unchecks it. Logging
            // 0 shows the model already holds the new state when OnClick runs.
            m.OnClick = [&] { log.push_back("click:" + std::to_string(m.Checked())); };
            w.click();
            EXPECT_EQ(log, Log{"click:0"});
            EXPECT_FALSE(w.isChecked());
        }));
    rows.push_back(Row<ui::TRadioButton, QRadioButton>(
        "RadioButton",
        [](auto& m, auto& w) {
            m.SetCaption("Com1");
            m.SetChecked(true);
            EXPECT_EQ(w.text(), "Com1");
            EXPECT_TRUE(w.isChecked());
            m.SetChecked(false);
            EXPECT_FALSE(w.isChecked());
        },
        [](auto& m, auto& w, Log& log) {
            m.OnClick = [&log] { log.push_back("click"); };
            w.click();
            w.click();  // on the checked button: it stays checked, no second click event
            // The model agrees with the widget after the repeated click.
            EXPECT_TRUE(m.Checked());
            EXPECT_TRUE(w.isChecked());
            EXPECT_EQ(log, Log{"click"});
        }));
    rows.push_back(Row<ui::TLabel, QLabel>(
        "Label",
        [](auto& m, auto& w) {
            m.SetCaption("Speed");
            m.SetAlignment(ui::TAlignment::RightJustify);
            // An opaque label turns on background filling, which is what lets the yellow colour
            // show.
            m.SetTransparent(false);
            m.SetColor(gfx::clYellow);
            EXPECT_EQ(w.text(), "Speed");
            EXPECT_TRUE(w.alignment() & Qt::AlignRight);
            EXPECT_TRUE(w.autoFillBackground());
            EXPECT_EQ(w.palette().color(QPalette::Window), QColor(Qt::yellow));
        },
        [](auto& m, auto& w, Log& log) {
            m.OnClick = [&log] { log.push_back("click"); };
            Click(&w, QPoint(2, 2));
            EXPECT_EQ(log, Log{"click"});
        }));
    rows.push_back(Row<ui::TEdit, QLineEdit>(
        "Edit",
        [](auto& m, auto& w) {
            m.SetText("250");
            m.SetMaxLength(4);
            // Any password character switches the line edit to Password echo mode.
            m.SetPasswordChar('*');
            EXPECT_EQ(w.text(), "250");
            EXPECT_EQ(w.maxLength(), 4);
            EXPECT_EQ(w.echoMode(), QLineEdit::Password);
        },
        [](auto& m, auto& w, Log& log) {
            // Reading Text inside the handler shows that each keystroke fires once with the text
            // already updated: "1", then "12".
            m.OnChange = [&] { log.push_back("change:" + m.Text()); };
            w.setFocus();
            // Selecting all lets the first key replace the "250" left from the model check. "12"
            // still fits the length limit of 4.
            w.selectAll();
            Key(w, Qt::Key_1, "1");
            Key(w, Qt::Key_2, "2");
            EXPECT_EQ(m.Text(), "12");
            EXPECT_EQ(log, (Log{"change:1", "change:12"}));
        }));
    rows.push_back(Row<ui::TRichEdit, QPlainTextEdit>(
        "RichEdit",
        [](auto& m, auto& w) {
            // The model's CRLF line ends reach the widget as LF. Typing Return later comes back to
            // the model as CRLF.
            m.SetText("X1\r\nA2\r\n");
            m.SetReadOnly(true);
            EXPECT_EQ(w.toPlainText(), "X1\nA2\n");
            EXPECT_TRUE(w.isReadOnly());
            EXPECT_FALSE(m.Modified());  // text from code is no change by the user
        },
        [](auto& m, auto& w, Log& log) {
            // Read-only is cleared first, or the keys would be ignored. The handler is installed
            // after SetText, so the log holds only the two keystrokes.
            m.SetReadOnly(false);
            m.SetText("X1");
            m.OnChange = [&] { log.push_back("change"); };
            w.setFocus();
            w.moveCursor(QTextCursor::End);
            Key(w, Qt::Key_Return, "\r");
            Key(w, Qt::Key_B, "B");
            // "X1" plus Return plus B reads back as "X1\r\nB", and user typing sets Modified.
            EXPECT_EQ(m.Text(), "X1\r\nB");
            EXPECT_TRUE(m.Modified());
            EXPECT_EQ(log, (Log{"change", "change"}));
        }));
    rows.push_back(Row<ui::TComboBox, QComboBox>(
        "ComboBox (list)",
        [](auto& m, auto& w) {
            // This row passes a factory to get the DropDownList style, which yields a non-editable
            // combo. Index 2 selects "9600".
            m.SetItems({"2400", "4800", "9600"});
            m.SetItemIndex(2);
            EXPECT_EQ(w.count(), 3);
            EXPECT_EQ(w.currentText(), "9600");
            EXPECT_FALSE(w.isEditable());
        },
        [](auto& m, auto& w, Log& log) {
            m.OnChange = [&] { log.push_back("change:" + m.Text()); };
            // Up moves from index 2 to 1 ("4800") and fires one change.
            Key(w, Qt::Key_Up);
            EXPECT_EQ(m.ItemIndex(), 1);
            // The handler rebuilds the list before it opens.
            m.OnDropDown = [&] { m.SetItems({"19200", "38400"}); };
            // showPopup runs OnDropDown, whose new items replace the old three. The log afterwards
            // holds only the Up key's change, so replacing items from code adds no change entry.
            w.showPopup();
            w.hidePopup();
            EXPECT_EQ(w.count(), 2);
            EXPECT_EQ(w.itemText(1), "38400");
            EXPECT_EQ(log, Log{"change:4800"});
        },
        [](ui::TControl& parent) {
            // The name still equals kind, so the object-name check in the test holds for this row
            // too.
            return std::make_unique<ui::TComboBox>(&parent, "ComboBox (list)",
                                                   ui::TComboStyle::DropDownList);
        }));
    rows.push_back(Row<ui::TComboBox, QComboBox>(
        "ComboBox (text)",
        [](auto& m, auto& w) {
            // The default-style combo built by the two-argument factory is editable. It shows text
            // that is not one of its items.
            m.SetItems({"9600", "19200"});
            m.SetText("115200");
            EXPECT_TRUE(w.isEditable());
            EXPECT_EQ(w.currentText(), "115200");
        },
        [](auto& m, auto& w, Log& log) {
            m.OnChange = [&] { log.push_back("change:" + m.Text()); };
            // Keys go to the combo's inner line edit. Selecting all first makes "5" replace
            // "115200", giving one change.
            w.lineEdit()->selectAll();
            Key(*w.lineEdit(), Qt::Key_5, "5");
            EXPECT_EQ(m.Text(), "5");
            EXPECT_EQ(log, Log{"change:5"});
        }));
    rows.push_back(Row<ui::TListBox, QListWidget>(
        "ListBox",
        [](auto& m, auto& w) {
            m.SetItems({"\tPar1", "Par2", "Par3"});
            m.SetItemIndex(2);
            EXPECT_EQ(w.count(), 3);
            EXPECT_EQ(w.currentRow(), 2);
            // The text after the TAB starts at the stop: 100 units of 8 points are 150 pixels.
            const int plain = FirstInkX(w, 1);
            m.SetTabStops({100});
            // Lets the list apply the new stop before it is grabbed again.
            Pump();
            EXPECT_EQ(FirstInkX(w, 1), plain);
            EXPECT_GE(FirstInkX(w, 0) - plain, 150);
            // The window of 150 to 154 pixels leaves a little room for where the first glyph's ink
            // begins after the stop.
            EXPECT_LT(FirstInkX(w, 0) - plain, 155);
        },
        [](auto& m, auto& w, Log& log) {
            m.OnClick = [&] { log.push_back("click:" + std::to_string(m.ItemIndex())); };
            m.OnMouseDown = LogMouseDown(log);
            m.OnDblClick = [&] { log.push_back("double:" + std::to_string(m.ItemIndex())); };
            // Mouse events go to the viewport, where the list receives them. A single click logs
            // only "click:0".
            Click(w.viewport(), w.visualItemRect(w.item(0)).center());
            EXPECT_EQ(m.ItemIndex(), 0);
            EXPECT_EQ(log, Log{"click:0"});
            const QPoint at = w.visualItemRect(w.item(1)).center();
            // The down position is expected in the list widget's coordinates, not the viewport's,
            // so the point is mapped before comparing.
            const QPoint inList = w.viewport()->mapTo(&w, at);
            DoubleClick(w.viewport(), at);
            // The double click adds the first half's click on row 1, then the press reported as a
            // mouse down, then the double click.
            EXPECT_EQ(log,
                      (Log{"click:0", "click:1",
                           "down:" + std::to_string(inList.x()) + "," + std::to_string(inList.y()),
                           "double:1"}));
        }));
    rows.push_back(Row<ui::TRadioGroup, QGroupBox>(
        "RadioGroup",
        [](auto& m, auto& w) {
            m.SetCaption("Protocol");
            m.SetItems({"RTU", "TCP"});
            m.SetItemIndex(1);
            // w's type is a lambda template parameter, so the member template call needs the
            // template keyword. The buttons come back in item order, so index 1 is "TCP".
            const auto buttons = w.template findChildren<QRadioButton*>();
            ASSERT_EQ(buttons.size(), 2);
            EXPECT_EQ(w.title(), "Protocol");
            EXPECT_EQ(buttons[1]->text(), "TCP");
            EXPECT_FALSE(buttons[0]->isChecked());
            EXPECT_TRUE(buttons[1]->isChecked());
            // The choices lie inside the frame, below its top line.
            m.SetBounds(0, 0, 129, 81);
            m.SetCaption("Output Format");
            for (QRadioButton* button : buttons) {
                EXPECT_GE(button->geometry().top(), w.contentsRect().top());
                EXPECT_LE(button->geometry().bottom(), w.contentsRect().bottom());
            }
        },
        [](auto& m, auto& w, Log& log) {
            m.OnClick = [&] { log.push_back("click:" + std::to_string(m.ItemIndex())); };
            const auto buttons = w.template findChildren<QRadioButton*>();
            ASSERT_EQ(buttons.size(), 2);
            // Clicking item 0 moves the check from item 1, since the buttons are exclusive. It
            // logs one click with the new index.
            buttons[0]->click();
            buttons[0]->click();  // the checked item stays checked
            EXPECT_EQ(m.ItemIndex(), 0);
            EXPECT_TRUE(buttons[0]->isChecked());
            EXPECT_FALSE(buttons[1]->isChecked());
            EXPECT_EQ(log, Log{"click:0"});
        }));
    rows.push_back(Row<ui::TGroupBox, QGroupBox>(
        "GroupBox",
        [](auto& m, auto& w) {
            m.SetCaption("Port");
            EXPECT_EQ(w.title(), "Port");
        },
        [](auto& m, auto& w, Log& log) {
            m.OnMouseDown = LogMouseDown(log);
            // The group box passes the press on in its own coordinates, so (3,4) arrives
            // unchanged.
            Click(&w, QPoint(3, 4));
            EXPECT_EQ(log, Log{"down:3,4"});
        }));
    rows.push_back(Row<ui::TPanel, QLabel>(
        "Panel",
        [](auto& m, auto& w) {
            m.SetCaption("Ready");
            // A panel is a label, and a lowered outer bevel becomes a sunken frame shadow.
            m.SetBevelOuter(ui::TBevelKind::Lowered);
            EXPECT_EQ(w.text(), "Ready");
            EXPECT_EQ(w.frameShadow(), QFrame::Sunken);
        },
        [](auto& m, auto& w, Log& log) {
            m.OnClick = [&log] { log.push_back("click"); };
            Click(&w, QPoint(3, 4));
            EXPECT_EQ(log, Log{"click"});
        }));
    rows.push_back(Row<ui::TBevel, QFrame>(
        "Bevel",
        [](auto& m, auto& w) {
            // Bounds are written to the widget geometry unchanged, replacing the 10,10 bounds set
            // by the test loop.
            m.SetBounds(5, 6, 70, 30);
            m.SetVisible(false);
            EXPECT_EQ(w.geometry(), QRect(5, 6, 70, 30));
            EXPECT_TRUE(w.isHidden());
            m.SetVisible(true);
            EXPECT_FALSE(w.isHidden());
            // The default bevel style shows as sunken before SetStyle changes it.
            EXPECT_EQ(w.frameShadow(), QFrame::Sunken);
            m.SetStyle(ui::TBevelKind::Raised);
            EXPECT_EQ(w.frameShadow(), QFrame::Raised);
            EXPECT_FALSE(w.autoFillBackground());  // the band shows what lies beneath
        },
        [](auto& m, auto& w, Log& log) {
            m.OnMouseDown = LogMouseDown(log);
            Click(&w, QPoint(3, 4));
            EXPECT_EQ(log, Log{"down:3,4"});
        }));
    rows.push_back(Row<ui::TSpinEdit, QSpinBox>(
        "SpinEdit",
        [](auto& m, auto& w) {
            // The maximum is set before the value, so 20 lies within range. Up then steps by one,
            // to 21, with a single change.
            m.SetMaxValue(50);
            m.SetValue(20);
            EXPECT_EQ(w.maximum(), 50);
            EXPECT_EQ(w.value(), 20);
        },
        [](auto& m, auto& w, Log& log) {
            m.OnChange = [&] { log.push_back("change:" + std::to_string(m.Value())); };
            Key(w, Qt::Key_Up);
            EXPECT_EQ(m.Value(), 21);
            EXPECT_EQ(log, Log{"change:21"});
        }));
    rows.push_back(Row<ui::TGauge, QProgressBar>(
        "Gauge",
        [](auto& m, auto& w) {
            m.SetMaxValue(200);
            m.SetProgress(50);
            m.SetShowText(false);
            // The bar shows a percentage: 50 of 200 is 50 × 100 / 200 = 25.
            EXPECT_EQ(w.value(), 25);
            EXPECT_FALSE(w.isTextVisible());
        },
        [](auto& m, auto& w, Log& log) {
            m.OnMouseDown = LogMouseDown(log);
            Click(&w, QPoint(3, 4));
            EXPECT_EQ(log, Log{"down:3,4"});
        }));
    rows.push_back(Row<ui::TTabControl, QWidget>(
        "TabControl",
        [](auto& m, auto& w) {
            m.SetTabs({"Drive", "Motor", "Lift"});
            m.SetTabIndex(2);
            // A tab control is a plain widget that holds a QTabBar, found by type.
            auto* bar = w.template findChild<QTabBar*>();
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(bar->count(), 3);
            EXPECT_EQ(bar->tabText(1), "Motor");
            EXPECT_EQ(bar->currentIndex(), 2);
            // Tabs of one length down the right edge.
            m.SetTabPosition(ui::TTabPosition::Right);
            // With tabs on the right, the tab width runs along the vertical bar, so tab i starts
            // at 56 × i: 0, 56 and 112. The bar sits flush with the widget's right edge and top,
            // and the texts and the current index survive the change of shape.
            m.SetTabWidth(56);
            EXPECT_EQ(bar->shape(), QTabBar::RoundedEast);
            EXPECT_EQ(bar->geometry().right(), w.width() - 1);
            EXPECT_EQ(bar->geometry().top(), 0);
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(bar->tabRect(i).top(), 56 * i);
                EXPECT_EQ(bar->tabRect(i).height(), 56);
            }
            EXPECT_EQ(bar->tabText(1), "Motor");
            EXPECT_EQ(bar->currentIndex(), 2);
        },
        [](auto& m, auto& w, Log& log) {
            m.OnChange = [&] { log.push_back("change:" + std::to_string(m.TabIndex())); };
            auto* bar = w.template findChild<QTabBar*>();
            ASSERT_NE(bar, nullptr);
            // Clicking tab 0 while tab 2 is current fires one change with the model already at 0.
            Click(bar, bar->tabRect(0).center());
            EXPECT_EQ(m.TabIndex(), 0);
            EXPECT_EQ(log, Log{"change:0"});
        }));
    rows.push_back(Row<TwoPages, QTabWidget>(
        "PageControl",
        [](auto& m, auto& w) {
            EXPECT_EQ(w.count(), 2);
            EXPECT_EQ(w.currentIndex(), 1);  // chosen before the widget existed
            m.SetActivePageIndex(0);
            EXPECT_EQ(w.currentIndex(), 0);
        },
        [](auto& m, auto& w, Log& log) {
            m.OnChange = [&] { log.push_back("change:" + std::to_string(m.ActivePageIndex())); };
            auto* bar = w.template findChild<QTabBar*>();
            ASSERT_NE(bar, nullptr);
            Click(bar, bar->tabRect(1).center());
            EXPECT_EQ(m.ActivePageIndex(), 1);
            EXPECT_EQ(log, Log{"change:1"});
        },
        [](ui::TControl& parent) {
            // The active page is set before the test pumps the new control into a widget, so the
            // adapter must carry it over when it creates the QTabWidget.
            auto pages = std::make_unique<TwoPages>(&parent);
            pages->SetActivePageIndex(1);
            return pages;
        }));
    rows.push_back(Row<TwoPages, QTabWidget>(
        "TabSheet",
        [](auto& m, auto& w) {
            // Renaming a sheet renames its tab, and each page widget takes its sheet's object
            // name.
            m.serial.SetCaption("Port");
            EXPECT_EQ(w.tabText(0), "General");
            EXPECT_EQ(w.tabText(1), "Port");
            EXPECT_EQ(w.widget(1)->objectName(), "TabSheet2");
        },
        [](auto& m, auto& w, Log& log) {
            m.general.OnMouseDown = LogMouseDown(log);
            // A press on a page widget reaches that sheet's OnMouseDown in the page's own
            // coordinates.
            Click(w.widget(0), QPoint(3, 4));
            EXPECT_EQ(log, Log{"down:3,4"});
        },
        [](ui::TControl& parent) { return std::make_unique<TwoPages>(&parent); }));
    rows.push_back(Row<ui::TImage, QWidget>(
        "Image",
        [](auto& m, auto& w) {
            const QImage before = w.grab().toImage();
            m.Canvas().Brush.Color = gfx::clRed;
            // The canvas maps to the widget from its origin, so pixel (5,5) lies inside the red 20
            // by 20 square once a pump has repainted it.
            m.Canvas().FillRect(gfx::TRect{0, 0, 20, 20});
            Pump();
            const QImage after = w.grab().toImage();
            EXPECT_NE(after, before);
            EXPECT_EQ(after.pixelColor(5, 5), QColor(Qt::red));
        },
        [](auto& m, auto& w, Log& log) {
            m.OnClick = [&log] { log.push_back("click"); };
            Click(&w, QPoint(3, 4));
            EXPECT_EQ(log, Log{"click"});
            // A drag: press, moves (also outside while the button is held), release.
            log.clear();
            m.OnMouseDown = LogMouseDown(log);
            m.OnMouseMove = [&log](int x, int y) {
                log.push_back("move:" + std::to_string(x) + "," + std::to_string(y));
            };
            m.OnMouseUp = [&log](ui::TMouseButton, int x, int y) {
                log.push_back("up:" + std::to_string(x) + "," + std::to_string(y));
            };
            const auto send = [&w](QEvent::Type type, QPoint at, Qt::MouseButton button,
                                   Qt::MouseButtons held) {
                QMouseEvent event(type, at, w.mapToGlobal(at), button, held, Qt::NoModifier);
                QApplication::sendEvent(&w, &event);
            };
            send(QEvent::MouseButtonPress, QPoint(3, 4), Qt::LeftButton, Qt::LeftButton);
            send(QEvent::MouseMove, QPoint(9, 4), Qt::NoButton, Qt::LeftButton);
            // The second move lies outside the widget and is still reported with negative
            // coordinates, because the button is held.
            send(QEvent::MouseMove, QPoint(-7, 40), Qt::NoButton, Qt::LeftButton);
            send(QEvent::MouseButtonRelease, QPoint(-7, 40), Qt::LeftButton, Qt::NoButton);
            Pump();
            // The click is logged right after the press, ahead of the moves and the release.
            EXPECT_EQ(log, (Log{"down:3,4", "click", "move:9,4", "move:-7,40", "up:-7,40"}));
            // Moves without a held button are asked for only by a control with a handler.
            QEvent enter(QEvent::Enter);
            // Mouse tracking is set on Enter: it is on while OnMouseMove has a handler and off
            // once the handler is cleared.
            QApplication::sendEvent(&w, &enter);
            EXPECT_TRUE(w.hasMouseTracking());
            m.OnMouseMove = nullptr;
            QApplication::sendEvent(&w, &enter);
            EXPECT_FALSE(w.hasMouseTracking());
            // A widget's own tracking is left alone.
            w.setMouseTracking(true);
            QApplication::sendEvent(&w, &enter);
            EXPECT_TRUE(w.hasMouseTracking());
        }));
    rows.push_back(Row<ui::TStringGrid, QWidget>(
        "StringGrid",
        [](auto& m, auto& w) {
            m.SetColCount(3);
            m.SetRowCount(6);
            const QImage before = w.grab().toImage();
            // Filling one cell must change the grabbed picture after a pump.
            m.Cells[1][2] = "1500 rpm";
            Pump();
            EXPECT_NE(w.grab().toImage(), before);
        },
        [](auto& m, auto& w, Log& log) {
            // The handler leaves its bool argument untouched, and each selection logs column then
            // row.
            m.OnSelectCell = [&log](int c, int r, bool&) {
                log.push_back("select:" + std::to_string(c) + "," + std::to_string(r));
            };
            const gfx::TRect cell = m.CellRect(2, 3);
            // The point sits 3 pixels inside cell (2,3). Down then moves to row 4, and one wheel
            // notch up (120 eighths of a degree) moves the selection back to row 3 rather than
            // only scrolling.
            Click(&w, QPoint(cell.Left + 3, cell.Top + 3));
            Key(w, Qt::Key_Down);
            Wheel(w, QPoint(0, 120));  // up
            EXPECT_EQ(log, (Log{"select:2,3", "select:2,4", "select:2,3"}));
            EXPECT_EQ(m.Row(), 3);
        }));
    rows.push_back(Row<ui::TStringGrid, QWidget>(
        "StringGrid (scroll bars)",
        [](auto& m, auto& w) {
            // Forty rows and eight columns with row 30 and column 7 selected force scrolling, so
            // both bars appear with nonzero positions.
            m.SetRowCount(40);
            m.SetColCount(8);
            m.SetRow(30);
            m.SetCol(7);
            QScrollBar* vert = ScrollBarOf(w, Qt::Vertical);
            QScrollBar* horz = ScrollBarOf(w, Qt::Horizontal);
            ASSERT_TRUE(vert && horz);
            EXPECT_TRUE(vert->isVisible());
            EXPECT_TRUE(horz->isVisible());
            // Beside and below the cells, not over them.
            const int size = ui::TStringGrid::kScrollBarSize;
            // The client area stops where the bars begin: the vertical bar starts at x =
            // ClientWidth and the horizontal one at y = ClientHeight.
            EXPECT_EQ(vert->geometry(), QRect(m.ClientWidth(), 0, size, m.ClientHeight()));
            EXPECT_EQ(horz->geometry(), QRect(0, m.ClientHeight(), m.ClientWidth(), size));
            EXPECT_GT(vert->value(), 0);
            EXPECT_EQ(vert->value(), m.ScrollBar(ui::TGridAxis::Rows).position);
            EXPECT_GT(horz->value(), 0);
            EXPECT_EQ(horz->value(), m.ScrollBar(ui::TGridAxis::Cols).position);
        },
        [](auto& m, auto& w, Log& log) {
            m.OnSelectCell = [&log](int c, int r, bool&) {
                log.push_back("select:" + std::to_string(c) + "," + std::to_string(r));
            };
            QScrollBar* vert = ScrollBarOf(w, Qt::Vertical);
            QScrollBar* horz = ScrollBarOf(w, Qt::Horizontal);
            ASSERT_TRUE(vert && horz);
            const int top = m.TopRow();
            const int left = m.LeftCol();
            // A page up on the vertical bar lowers TopRow by one page. A line left on the
            // horizontal bar lowers LeftCol by one.
            Click(vert, PartOf(*vert, QStyle::SC_ScrollBarSubPage).center());
            Click(horz, PartOf(*horz, QStyle::SC_ScrollBarSubLine).center());
            EXPECT_EQ(m.TopRow(), top - m.ScrollBar(ui::TGridAxis::Rows).page);
            EXPECT_EQ(m.LeftCol(), left - 1);
            EXPECT_EQ(vert->value(), m.ScrollBar(ui::TGridAxis::Rows).position);
            // Scrolling leaves the selection where it is.
            EXPECT_EQ(m.Row(), 30);
            EXPECT_EQ(log, Log{});
        }));
    rows.push_back(Row<PlainControl, QWidget>(
        "Control without an adapter",
        [](auto& m, auto& w) {
            m.SetColor(gfx::clRed);
            m.SetEnabled(false);
            // A control without its own adapter still maps colour to a filled background and
            // Enabled to the widget.
            EXPECT_TRUE(w.autoFillBackground());
            EXPECT_EQ(w.palette().color(QPalette::Window), QColor(Qt::red));
            EXPECT_FALSE(w.isEnabled());
        },
        [](auto& m, auto& w, Log& log) {
            m.OnMouseDown = LogMouseDown(log);
            Click(&w, QPoint(3, 4));
            EXPECT_EQ(log, Log{"down:3,4"});
        }));
    return rows;
}

class QtAdapterTest : public qttest::QtWindowTest {};

// One attached form holds every row's control. Each control lives in a unique_ptr and is destroyed
// when its loop pass ends, so rows do not meet each other's widgets.
TEST_F(QtAdapterTest, EveryKindMirrorsItsModelAndPassesOnTheUsersAction) {
    ui::TForm form("FormKinds");
    form.SetBounds(0, 0, 640, 480);
    binding.Attach(form);
    form.Show();
    Pump();
    for (const KindRow& row : Rows()) {
        SCOPED_TRACE(row.kind);
        std::unique_ptr<ui::TControl> control = row.make(form);
        control->SetBounds(10, 10, 300, 200);
        // The pump lets the binding create the widget, which the lookup below needs.
        Pump();
        QWidget* widget = binding.WidgetOf(*control);
        // A missing widget ends the whole test, skipping the remaining rows.
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->objectName().toStdString(), control->Name());
        EXPECT_TRUE(widget->isVisible());
        control->BringToFront();
        row.modelToWidget(*control, *widget);
        Log log;
        row.widgetToModel(*control, *widget, log);
        // The fixture's reported list must stay empty after every row.
        EXPECT_EQ(reported, std::vector<std::string>{});
    }
}

TEST_F(QtAdapterTest, AFormShownWithoutAttachGetsItsWindow) {
    ui::TForm form("FormAbout");
    form.SetCaption("About");
    form.SetBounds(20, 20, 300, 200);
    // Before Show an unattached form has no widget; Show alone must create its window.
    ASSERT_EQ(binding.WidgetOf(form), nullptr);
    form.Show();
    Pump();
    QWidget* window = binding.WidgetOf(form);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "About");
}

// A dialog nobody attached, shown modal: it gets its window, modal, and the user's OK button or
// close box ends the wait with the matching result.
TEST_F(QtAdapterTest, AModalFormWithoutAttachShowsAndTheUserEndsIt) {
    struct Case {
        const char* how;
        std::function<void(QWidget& window)> act;
        int result;
    };
    // A button whose modal result is mrOk ends the wait with mrOk. Closing the window gives
    // mrCancel.
    const Case cases[] = {
        {"OK button", [](QWidget& w) { w.findChild<QPushButton*>("ButtonOk")->click(); }, ui::mrOk},
        {"close box", [](QWidget& w) { w.close(); }, ui::mrCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Dialog and button are declared inside the loop, so each case gets a fresh dialog. The
        // button is found by the object name that comes from its model name.
        ui::TForm dialog("FormAsk");
        dialog.SetBounds(40, 40, 240, 120);
        ui::TButton ok(&dialog, "ButtonOk", "OK");
        ok.SetBounds(80, 50, 75, 25);
        ok.SetModalResult(ui::mrOk);
        bool shownModal = false;
        // Both tasks are posted before ShowModal, so they run from inside its wait. A failed
        // ASSERT only leaves this lambda, and shownModal stays false.
        loop.Post([&] {
            Pump();
            QWidget* window = binding.WidgetOf(dialog);
            ASSERT_NE(window, nullptr);
            shownModal = window->isVisible() && window->windowModality() == Qt::ApplicationModal;
            c.act(*window);
        });
        // Ends the wait should the user's action not reach the model.
        loop.Post([&] {
            if (dialog.ModalResult() == ui::mrNone)
                dialog.SetModalResult(ui::mrAbort);
        });
        EXPECT_EQ(dialog.ShowModal(), c.result);
        EXPECT_TRUE(shownModal);
        Pump();
        // After the wait returns, the binding still has the dialog's window, but it must be
        // hidden.
        EXPECT_FALSE(binding.WidgetOf(dialog)->isVisible());
    }
}

}  // namespace
