// Creating the widget of each kind of control and mirroring model changes into it.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <climits>

#include "platform/gfx/QtAnsiText.h"
#include "platform/gfx/QtFont.h"
#include "platform/qt/QtBinding.h"
#include "platform/qt/QtControlWidgets.h"
#include "platform/ui/Image.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/TabControls.h"
#include "platform/ui/ValueControls.h"

namespace qtp {

namespace {
using gfx::AnsiToQString;

constexpr int kTabBarHeight = 22;
constexpr int kRadioHeight = 17;
constexpr int kGroupCaptionHeight = 16;

// Guards a write into widgets: signals it causes are not user input.
class SyncScope {
  public:
    explicit SyncScope(int& counter) : counter_(counter) { ++counter_; }
    ~SyncScope() { --counter_; }

  private:
    int& counter_;
};

void SetRole(QWidget* w, QPalette::ColorRole role, const QColor& color) {
    QPalette pal = w->palette();
    pal.setColor(role, color);
    w->setPalette(pal);
}

// The radio buttons of a radio group lie in rows and columns inside the group's frame.
void LayoutRadioGroup(QGroupBox* box, const ui::TRadioGroup& group) {
    const auto buttons = box->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
    const int n = static_cast<int>(buttons.size());
    if (n == 0)
        return;
    const int cols = group.Columns();
    const int rows = (n + cols - 1) / cols;
    const int innerW = std::max(1, group.Width() - 16);
    const int innerH = std::max(1, group.Height() - kGroupCaptionHeight - 4);
    const int rowStep = std::max(kRadioHeight, innerH / std::max(rows, 1));
    for (int i = 0; i < n; ++i) {
        const int col = i / rows;
        const int row = i % rows;
        buttons[i]->setGeometry(8 + col * innerW / cols, kGroupCaptionHeight + row * rowStep,
                                innerW / cols, kRadioHeight);
    }
}
}  // namespace

QtBinding::Entry QtBinding::MakeWidget(ui::TControl& control, QWidget* parent) {
    Entry e;
    e.control = &control;
    QWidget* w = nullptr;
    if (dynamic_cast<ui::TButton*>(&control)) {
        w = new QPushButton(parent);
    } else if (dynamic_cast<ui::TCheckBox*>(&control)) {
        w = new QCheckBox(parent);
    } else if (dynamic_cast<ui::TRadioButton*>(&control)) {
        auto* radio = new QRadioButton(parent);
        radio->setAutoExclusive(false);  // the model keeps one choice per parent
        w = radio;
    } else if (dynamic_cast<ui::TLabel*>(&control)) {
        w = new QLabel(parent);
    } else if (dynamic_cast<ui::TEdit*>(&control)) {
        w = new QLineEdit(parent);
    } else if (auto* combo = dynamic_cast<ui::TComboBox*>(&control)) {
        w = new DropDownCombo(parent, [this, combo] {
            combo->UserDropDown();
            if (auto it = entries_.find(combo); it != entries_.end())
                SyncItems(it->second);
        });
    } else if (dynamic_cast<ui::TListBox*>(&control)) {
        w = new QListWidget(parent);
    } else if (dynamic_cast<ui::TRadioGroup*>(&control)) {
        w = new QGroupBox(parent);
    } else if (dynamic_cast<ui::TTabSheet*>(&control)) {
        w = new QWidget;
        if (auto* tabs = qobject_cast<QTabWidget*>(parent)) {
            SyncScope scope(syncing_);
            tabs->addTab(w, AnsiToQString(static_cast<ui::TTabSheet&>(control).Caption()));
        } else {
            w->setParent(parent);
        }
    } else if (dynamic_cast<ui::TGroupBox*>(&control)) {
        w = new QGroupBox(parent);
    } else if (dynamic_cast<ui::TPanel*>(&control)) {
        auto* panel = new QLabel(parent);
        panel->setAlignment(Qt::AlignCenter);
        w = panel;
    } else if (dynamic_cast<ui::TBevel*>(&control)) {
        auto* frame = new QFrame(parent);
        frame->setFrameShape(QFrame::Box);
        frame->setFrameShadow(QFrame::Sunken);
        w = frame;
    } else if (dynamic_cast<ui::TSpinEdit*>(&control)) {
        w = new QSpinBox(parent);
    } else if (dynamic_cast<ui::TGauge*>(&control)) {
        auto* bar = new QProgressBar(parent);
        bar->setRange(0, 100);
        w = bar;
    } else if (dynamic_cast<ui::TTabControl*>(&control)) {
        w = new QWidget(parent);
        auto* bar = new QTabBar(w);
        bar->setObjectName(AnsiToQString(control.Name() + "Tabs"));
        e.tabBar = bar;
    } else if (dynamic_cast<ui::TPageControl*>(&control)) {
        w = new QTabWidget(parent);
    } else if (auto* image = dynamic_cast<ui::TImage*>(&control)) {
        w = new ImageWidget(*image, parent);
    } else if (auto* grid = dynamic_cast<ui::TStringGrid*>(&control)) {
        w = new GridWidget(*grid, parent);
    } else {
        w = new QWidget(parent);
    }
    e.widget = w;
    e.client = w;
    return e;
}

void QtBinding::ConnectSignals(Entry& e) {
    ui::TControl* c = e.control;
    QWidget* w = e.widget;
    if (auto* button = dynamic_cast<ui::TButton*>(c)) {
        connect(static_cast<QPushButton*>(w), &QPushButton::clicked, this, [this, button] {
            if (!syncing_)
                button->UserClick();
        });
    } else if (auto* check = dynamic_cast<ui::TCheckBox*>(c)) {
        connect(static_cast<QCheckBox*>(w), &QCheckBox::clicked, this, [this, check] {
            if (!syncing_)
                check->UserClick();
        });
    } else if (auto* radio = dynamic_cast<ui::TRadioButton*>(c)) {
        connect(static_cast<QRadioButton*>(w), &QRadioButton::clicked, this, [this, radio] {
            if (!syncing_)
                radio->UserClick();
        });
    } else if (auto* edit = dynamic_cast<ui::TEdit*>(c)) {
        connect(static_cast<QLineEdit*>(w), &QLineEdit::textEdited, this,
                [this, edit](const QString& text) {
                    if (!syncing_)
                        edit->UserSetText(gfx::QStringToAnsi(text));
                });
    } else if (auto* combo = dynamic_cast<ui::TComboBox*>(c)) {
        auto* box = static_cast<QComboBox*>(w);
        connect(box, &QComboBox::activated, this, [this, combo](int index) {
            if (!syncing_)
                combo->UserSelect(index);
        });
        connect(box, &QComboBox::editTextChanged, this, [this, combo, box](const QString& text) {
            if (!syncing_ && box->isEditable())
                combo->UserSetText(gfx::QStringToAnsi(text));
        });
    } else if (auto* list = dynamic_cast<ui::TListBox*>(c)) {
        connect(static_cast<QListWidget*>(w), &QListWidget::currentRowChanged, this,
                [this, list](int row) {
                    if (!syncing_)
                        list->UserSelect(row);
                });
    } else if (auto* spin = dynamic_cast<ui::TSpinEdit*>(c)) {
        connect(static_cast<QSpinBox*>(w), &QSpinBox::valueChanged, this, [this, spin](int value) {
            if (!syncing_)
                spin->UserSetValue(value);
        });
    } else if (auto* tabs = dynamic_cast<ui::TTabControl*>(c)) {
        connect(static_cast<QTabBar*>(e.tabBar.data()), &QTabBar::currentChanged, this,
                [this, tabs](int index) {
                    if (!syncing_)
                        tabs->UserSelectTab(index);
                });
    } else if (auto* pages = dynamic_cast<ui::TPageControl*>(c)) {
        connect(static_cast<QTabWidget*>(w), &QTabWidget::currentChanged, this,
                [this, pages](int index) {
                    if (!syncing_)
                        pages->UserSelectPage(index);
                });
    }
}

void QtBinding::SyncAll(Entry& e) {
    SyncScope scope(syncing_);
    SyncStyle(e);
    SyncItems(e);
    SyncText(e);
    SyncState(e);
    SyncColors(e);
    SyncBounds(e);
    if (e.widget)
        e.widget->setEnabled(e.control->Enabled());
    if (!dynamic_cast<ui::TForm*>(e.control))
        SyncVisible(e);
}

void QtBinding::Sync(Entry& e, ui::Change change) {
    if (!e.widget)
        return;
    SyncScope scope(syncing_);
    switch (change) {
        case ui::Change::Bounds:
            SyncBounds(e);
            if (auto* group = dynamic_cast<ui::TRadioGroup*>(e.control))
                LayoutRadioGroup(static_cast<QGroupBox*>(e.widget.data()), *group);
            break;
        case ui::Change::Visible:
            SyncVisible(e);
            break;
        case ui::Change::Enabled:
            e.widget->setEnabled(e.control->Enabled());
            break;
        case ui::Change::Text:
            SyncText(e);
            break;
        case ui::Change::Color:
        case ui::Change::Font:
            SyncColors(e);
            break;
        case ui::Change::Items:
            SyncItems(e);
            if (auto* form = dynamic_cast<ui::TForm*>(e.control))
                SyncMenu(*form);
            break;
        case ui::Change::State:
            SyncState(e);
            break;
        case ui::Change::Cells:
        case ui::Change::Picture:
            e.widget->update();
            break;
        case ui::Change::Children:
            CreateChildren(*e.control);
            if (auto* form = dynamic_cast<ui::TForm*>(e.control)) {
                for (ui::TForm* child : form->MdiChildren())
                    if (!entries_.count(child))
                        CreateForm(*child);
            }
            break;
        case ui::Change::Order:
            SyncOrder(e);
            break;
        case ui::Change::Focus:
            if (e.control->Focused() && !e.widget->hasFocus())
                e.widget->setFocus();
            break;
        case ui::Change::Style:
            SyncStyle(e);
            break;
    }
}

void QtBinding::SyncBounds(Entry& e) {
    ui::TControl& c = *e.control;
    QWidget* w = e.widget;
    if (!w)
        return;
    if (auto* form = dynamic_cast<ui::TForm*>(&c)) {
        if (form->WindowState() != ui::TWindowState::Normal)
            return;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
            sub->setGeometry(c.Left(), c.Top(), c.Width(), c.Height());
        } else {
            auto* window = static_cast<QMainWindow*>(w);
            const int menuH = window->menuWidget() && form->Menu()
                                  ? window->menuWidget()->sizeHint().height()
                                  : 0;
            window->move(c.Left(), c.Top());
            window->resize(form->ClientWidth(), form->ClientHeight() + menuH);
        }
        if (e.mdiArea)
            e.mdiArea->setGeometry(e.client->rect());
        return;
    }
    w->setGeometry(c.Left(), c.Top(), c.Width(), c.Height());
    if (e.tabBar)
        e.tabBar->setGeometry(0, 0, c.Width(), kTabBarHeight);
}

void QtBinding::SyncVisible(Entry& e) {
    ui::TControl& c = *e.control;
    QWidget* w = e.widget;
    if (!w)
        return;
    auto* form = dynamic_cast<ui::TForm*>(&c);
    if (!form) {
        // A page's visibility is its tab's business.
        if (!dynamic_cast<ui::TTabSheet*>(&c))
            w->setVisible(c.Visible());
        return;
    }
    if (!form->Visible()) {
        w->hide();
        return;
    }
    w->setWindowModality(form->Modal() ? Qt::ApplicationModal : Qt::NonModal);
    switch (form->WindowState()) {
        case ui::TWindowState::Minimized:
            w->showMinimized();
            break;
        case ui::TWindowState::Maximized:
            // Without a window manager a top-level window is not maximised by the request alone.
            if (w->isWindow() && w->screen())
                w->setGeometry(w->screen()->availableGeometry());
            w->showMaximized();
            break;
        case ui::TWindowState::Normal:
            w->showNormal();
            SyncBounds(e);
            break;
    }
}

void QtBinding::SyncText(Entry& e) {
    ui::TControl* c = e.control;
    QWidget* w = e.widget;
    if (!w)
        return;
    if (auto* form = dynamic_cast<ui::TForm*>(c)) {
        w->setWindowTitle(AnsiToQString(form->Caption()));
    } else if (auto* button = dynamic_cast<ui::TButton*>(c)) {
        static_cast<QPushButton*>(w)->setText(AnsiToQString(button->Caption()));
    } else if (auto* check = dynamic_cast<ui::TCheckBox*>(c)) {
        static_cast<QCheckBox*>(w)->setText(AnsiToQString(check->Caption()));
    } else if (auto* radio = dynamic_cast<ui::TRadioButton*>(c)) {
        static_cast<QRadioButton*>(w)->setText(AnsiToQString(radio->Caption()));
    } else if (auto* label = dynamic_cast<ui::TLabel*>(c)) {
        static_cast<QLabel*>(w)->setText(AnsiToQString(label->Caption()));
    } else if (auto* edit = dynamic_cast<ui::TEdit*>(c)) {
        auto* line = static_cast<QLineEdit*>(w);
        const QString text = AnsiToQString(edit->Text());
        if (line->text() != text)
            line->setText(text);
    } else if (auto* combo = dynamic_cast<ui::TComboBox*>(c)) {
        auto* box = static_cast<QComboBox*>(w);
        if (box->isEditable())
            box->setEditText(AnsiToQString(combo->Text()));
        else
            box->setCurrentIndex(combo->ItemIndex());
    } else if (auto* group = dynamic_cast<ui::TRadioGroup*>(c)) {
        static_cast<QGroupBox*>(w)->setTitle(AnsiToQString(group->Caption()));
    } else if (auto* sheet = dynamic_cast<ui::TTabSheet*>(c)) {
        if (auto* tabs = qobject_cast<QTabWidget*>(
                w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr)) {
            const int index = tabs->indexOf(w);
            if (index >= 0)
                tabs->setTabText(index, AnsiToQString(sheet->Caption()));
        }
    } else if (auto* box = dynamic_cast<ui::TGroupBox*>(c)) {
        static_cast<QGroupBox*>(w)->setTitle(AnsiToQString(box->Caption()));
    } else if (auto* panel = dynamic_cast<ui::TPanel*>(c)) {
        static_cast<QLabel*>(w)->setText(AnsiToQString(panel->Caption()));
    }
    SyncAccessibleName(e);
}

void QtBinding::SyncAccessibleName(Entry& e) {
    if (!e.widget)
        return;
    std::string name = e.control->AccessibleText();
    if (name.empty())
        name = e.control->Name();
    e.widget->setAccessibleName(AnsiToQString(name));
}

void QtBinding::SyncColors(Entry& e) {
    ui::TControl* c = e.control;
    QWidget* w = e.widget;
    if (!w)
        return;
    w->setFont(gfx::ToQFont(c->Font()));
    const QColor text = gfx::ToQColor(c->Font().Color);
    SetRole(w, QPalette::WindowText, text);
    SetRole(w, QPalette::Text, text);
    SetRole(w, QPalette::ButtonText, text);
    const QColor back = gfx::ToQColor(c->Color());
    if (auto* form = dynamic_cast<ui::TForm*>(c)) {
        if (e.mdiArea) {
            e.mdiArea->setBackground(back);
        } else if (e.client) {
            e.client->setAutoFillBackground(true);
            SetRole(e.client, QPalette::Window, back);
        }
        (void)form;
        return;
    }
    if (dynamic_cast<ui::TEdit*>(c) || dynamic_cast<ui::TListControl*>(c) ||
        dynamic_cast<ui::TSpinEdit*>(c)) {
        SetRole(w, QPalette::Base, back);
        return;
    }
    if (auto* gauge = dynamic_cast<ui::TGauge*>(c)) {
        SetRole(w, QPalette::Highlight, gfx::ToQColor(gauge->ForeColor()));
        SetRole(w, QPalette::Base, gfx::ToQColor(gauge->BackColor()));
        return;
    }
    if (auto* label = dynamic_cast<ui::TLabel*>(c); label && label->Transparent()) {
        w->setAutoFillBackground(false);
        return;
    }
    if (dynamic_cast<ui::TButton*>(c)) {
        SetRole(w, QPalette::Button, back);
        return;
    }
    if (dynamic_cast<ui::TStringGrid*>(c) || dynamic_cast<ui::TImage*>(c)) {
        w->update();
        return;
    }
    w->setAutoFillBackground(true);
    SetRole(w, QPalette::Window, back);
}

void QtBinding::SyncItems(Entry& e) {
    ui::TControl* c = e.control;
    QWidget* w = e.widget;
    if (!w)
        return;
    SyncScope scope(syncing_);
    auto toList = [](const ui::TStrings& items) {
        QStringList list;
        for (const auto& s : items)
            list << AnsiToQString(s);
        return list;
    };
    if (auto* combo = dynamic_cast<ui::TComboBox*>(c)) {
        auto* box = static_cast<QComboBox*>(w);
        box->clear();
        box->addItems(toList(combo->Items()));
        SyncText(e);
    } else if (auto* list = dynamic_cast<ui::TListBox*>(c)) {
        auto* lw = static_cast<QListWidget*>(w);
        lw->clear();
        lw->addItems(toList(list->Items()));
        SyncState(e);
    } else if (auto* group = dynamic_cast<ui::TRadioGroup*>(c)) {
        auto* box = static_cast<QGroupBox*>(w);
        qDeleteAll(box->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly));
        for (int i = 0; i < group->Count(); ++i) {
            auto* radio = new QRadioButton(AnsiToQString(group->Item(i)), box);
            radio->setAutoExclusive(false);
            radio->setObjectName(AnsiToQString(group->Name() + "Item" + std::to_string(i)));
            radio->setAccessibleName(AnsiToQString(group->Item(i)));
            radio->show();
            connect(radio, &QRadioButton::clicked, this, [this, group, i] {
                if (!syncing_)
                    group->UserSelect(i);
                if (auto it = entries_.find(group); it != entries_.end()) {
                    SyncScope inner(syncing_);
                    SyncState(it->second);
                }
            });
        }
        LayoutRadioGroup(box, *group);
        SyncState(e);
    } else if (auto* tabs = dynamic_cast<ui::TTabControl*>(c)) {
        auto* bar = static_cast<QTabBar*>(e.tabBar.data());
        while (bar->count() > 0)
            bar->removeTab(0);
        for (const auto& t : tabs->Tabs())
            bar->addTab(AnsiToQString(t));
        SyncState(e);
    }
}

void QtBinding::SyncState(Entry& e) {
    ui::TControl* c = e.control;
    QWidget* w = e.widget;
    if (!w)
        return;
    if (auto* form = dynamic_cast<ui::TForm*>(c)) {
        SyncVisible(e);
        (void)form;
    } else if (auto* check = dynamic_cast<ui::TCheckBox*>(c)) {
        static_cast<QCheckBox*>(w)->setChecked(check->Checked());
    } else if (auto* radio = dynamic_cast<ui::TRadioButton*>(c)) {
        static_cast<QRadioButton*>(w)->setChecked(radio->Checked());
    } else if (auto* combo = dynamic_cast<ui::TComboBox*>(c)) {
        auto* box = static_cast<QComboBox*>(w);
        if (!box->isEditable())
            box->setCurrentIndex(combo->ItemIndex());
    } else if (auto* list = dynamic_cast<ui::TListBox*>(c)) {
        auto* lw = static_cast<QListWidget*>(w);
        lw->setCurrentRow(list->ItemIndex());
        if (list->TopIndex() < lw->count())
            lw->scrollToItem(lw->item(list->TopIndex()), QAbstractItemView::PositionAtTop);
    } else if (auto* group = dynamic_cast<ui::TRadioGroup*>(c)) {
        const auto buttons = w->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
        for (int i = 0; i < static_cast<int>(buttons.size()); ++i)
            buttons[i]->setChecked(i == group->ItemIndex());
    } else if (auto* spin = dynamic_cast<ui::TSpinEdit*>(c)) {
        static_cast<QSpinBox*>(w)->setValue(spin->Value());
        SyncAccessibleName(e);
    } else if (auto* gauge = dynamic_cast<ui::TGauge*>(c)) {
        static_cast<QProgressBar*>(w)->setValue(gauge->PercentDone());
        SyncAccessibleName(e);
    } else if (auto* tabs = dynamic_cast<ui::TTabControl*>(c)) {
        static_cast<QTabBar*>(e.tabBar.data())->setCurrentIndex(tabs->TabIndex());
    } else if (auto* pages = dynamic_cast<ui::TPageControl*>(c)) {
        static_cast<QTabWidget*>(w)->setCurrentIndex(pages->ActivePageIndex());
    } else if (dynamic_cast<ui::TStringGrid*>(c)) {
        w->update();
    }
}

void QtBinding::SyncStyle(Entry& e) {
    ui::TControl* c = e.control;
    QWidget* w = e.widget;
    if (!w)
        return;
    w->setToolTip(AnsiToQString(c->Hint()));
    if (auto* form = dynamic_cast<ui::TForm*>(c)) {
        if (qobject_cast<QMainWindow*>(w)) {
            Qt::WindowFlags flags = Qt::Window;
            if (form->BorderStyle() == ui::TFormBorderStyle::None) {
                flags |= Qt::FramelessWindowHint;
            } else {
                flags |= Qt::WindowTitleHint | Qt::CustomizeWindowHint;
                if (form->BorderIcons() & ui::biSystemMenu)
                    flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
                if (form->BorderIcons() & ui::biMinimize)
                    flags |= Qt::WindowMinimizeButtonHint;
                if (form->BorderIcons() & ui::biMaximize)
                    flags |= Qt::WindowMaximizeButtonHint;
            }
            if (w->windowFlags() != flags && !w->isVisible())
                w->setWindowFlags(flags);
            if (form->BorderStyle() == ui::TFormBorderStyle::Sizeable)
                w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
        if (!w->isVisible())
            w->setWindowModality(form->Modal() ? Qt::ApplicationModal : Qt::NonModal);
        return;
    }
    if (auto* label = dynamic_cast<ui::TLabel*>(c)) {
        auto* l = static_cast<QLabel*>(w);
        const auto a = label->Alignment();
        l->setAlignment((a == ui::TAlignment::Center         ? Qt::AlignHCenter
                         : a == ui::TAlignment::RightJustify ? Qt::AlignRight
                                                             : Qt::AlignLeft) |
                        Qt::AlignTop);
        l->setWordWrap(label->WordWrap());
        switch (label->BorderKind()) {
            case ui::TBorderKind::None:
                l->setFrameStyle(QFrame::NoFrame);
                break;
            case ui::TBorderKind::Single:
                l->setFrameStyle(QFrame::Box | QFrame::Plain);
                break;
            case ui::TBorderKind::Sunken:
                l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
                break;
        }
        SyncColors(e);
    } else if (auto* panel = dynamic_cast<ui::TPanel*>(c)) {
        auto* l = static_cast<QLabel*>(w);
        switch (panel->BevelOuter()) {
            case ui::TBevelKind::None:
                l->setFrameStyle(QFrame::NoFrame);
                break;
            case ui::TBevelKind::Lowered:
                l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
                break;
            case ui::TBevelKind::Raised:
                l->setFrameStyle(QFrame::Panel | QFrame::Raised);
                break;
        }
    } else if (auto* edit = dynamic_cast<ui::TEdit*>(c)) {
        auto* line = static_cast<QLineEdit*>(w);
        line->setReadOnly(edit->ReadOnly());
        line->setMaxLength(edit->MaxLength() > 0 ? edit->MaxLength() : 32767);
        line->setEchoMode(edit->PasswordChar() ? QLineEdit::Password : QLineEdit::Normal);
    } else if (auto* combo = dynamic_cast<ui::TComboBox*>(c)) {
        auto* box = static_cast<QComboBox*>(w);
        const bool editable = combo->Style() == ui::TComboStyle::DropDown;
        if (box->isEditable() != editable) {
            box->setEditable(editable);
            if (editable)
                box->setInsertPolicy(QComboBox::NoInsert);
        }
    } else if (auto* button = dynamic_cast<ui::TButton*>(c)) {
        static_cast<QPushButton*>(w)->setDefault(button->Default());
    } else if (auto* spin = dynamic_cast<ui::TSpinEdit*>(c)) {
        auto* box = static_cast<QSpinBox*>(w);
        if (spin->MinValue() == spin->MaxValue())
            box->setRange(INT_MIN, INT_MAX);
        else
            box->setRange(std::min(spin->MinValue(), spin->MaxValue()),
                          std::max(spin->MinValue(), spin->MaxValue()));
        box->setSingleStep(spin->Increment());
        box->setValue(spin->Value());
    } else if (auto* gauge = dynamic_cast<ui::TGauge*>(c)) {
        static_cast<QProgressBar*>(w)->setTextVisible(gauge->ShowText());
    } else if (auto* group = dynamic_cast<ui::TRadioGroup*>(c)) {
        LayoutRadioGroup(static_cast<QGroupBox*>(w), *group);
    }
}

void QtBinding::SyncOrder(Entry& e) {
    QWidget* w = e.widget;
    if (!w)
        return;
    if (auto* form = dynamic_cast<ui::TForm*>(e.control)) {
        if (!form->Visible())
            return;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
            if (sub->mdiArea())
                sub->mdiArea()->setActiveSubWindow(sub);
        }
        w->raise();
        return;
    }
    // The model's order among siblings, last on top.
    if (ui::TControl* parent = e.control->Parent()) {
        for (ui::TControl* sibling : parent->Controls())
            if (auto it = entries_.find(sibling); it != entries_.end() && it->second.widget)
                it->second.widget->raise();
    }
}

// Menus: one QAction per item, updated in place, so a handler that changes the menu does not
// pull the action it was triggered from out from under Qt.
QAction* QtBinding::ActionFor(ui::TMenuItem& item) {
    auto it = actions_.find(&item);
    if (it != actions_.end() && it->second)
        return it->second;
    auto* action = new QAction(this);
    action->setObjectName(AnsiToQString(item.Name()));
    action->setProperty("menuItem", QVariant::fromValue(static_cast<void*>(&item)));
    connect(action, &QAction::triggered, this, [this, action] { MenuTriggered(action); });
    actions_[&item] = action;
    return action;
}

void QtBinding::SyncMenuItems(ui::TMenuItem& item, QMenu* menu, QWidget* bar) {
    QList<QAction*> wanted;
    for (ui::TMenuItem* child : item.Items()) {
        QAction* action = ActionFor(*child);
        action->setText(AnsiToQString(child->Caption()));
        action->setSeparator(child->IsSeparator());
        action->setVisible(child->Visible());
        action->setEnabled(child->Enabled());
        action->setCheckable(child->Checked() || child->RadioItem());
        action->setChecked(child->Checked());
        if (!child->ShortCut().empty())
            action->setShortcut(QKeySequence(AnsiToQString(child->ShortCut())));
        if (!child->Items().empty()) {
            QMenu* sub = action->menu();
            if (!sub) {
                sub = new QMenu(bar);
                sub->setObjectName(AnsiToQString(child->Name() + "Menu"));
                action->setMenu(sub);
            }
            SyncMenuItems(*child, sub, bar);
        }
        wanted << action;
    }
    QWidget* target = menu ? static_cast<QWidget*>(menu) : bar;
    if (target->actions() != wanted) {
        for (QAction* a : target->actions())
            target->removeAction(a);
        target->addActions(wanted);
    }
}

void QtBinding::SyncMenu(ui::TForm& form) {
    auto it = entries_.find(&form);
    if (it == entries_.end())
        return;
    auto* window = qobject_cast<QMainWindow*>(it->second.widget.data());
    if (!window)
        return;
    if (!form.Menu()) {
        if (window->menuWidget())
            window->menuBar()->clear();
        return;
    }
    SyncScope scope(syncing_);
    std::vector<ui::TMenuItem*> stack{form.Menu()};
    while (!stack.empty()) {
        ui::TMenuItem* i = stack.back();
        stack.pop_back();
        menuForm_[i] = &form;
        for (ui::TMenuItem* c : i->Items())
            stack.push_back(c);
    }
    QMenuBar* bar = window->menuBar();
    bar->setObjectName(AnsiToQString(form.Name() + "Menu"));
    SyncMenuItems(*form.Menu(), nullptr, bar);
}

}  // namespace qtp
