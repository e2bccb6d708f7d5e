#include "tests/platform/qt/ScreenReader.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "platform/qt/QtProgram.h"
#include "platform/ui/StdControls.h"

namespace qttest {

namespace {

// While it lives, the toolkit's complaints about queries its own interfaces answer anyway (a
// caret before the start of a text area, an index a list view does not know) stay out of the
// test's output; every other message passes on.
class QuietToolkit {
  public:
    QuietToolkit() : previous_(qInstallMessageHandler(&QuietToolkit::Pass)) {
        previous() = previous_;
    }
    ~QuietToolkit() { qInstallMessageHandler(previous_); }
    QuietToolkit(const QuietToolkit&) = delete;
    QuietToolkit& operator=(const QuietToolkit&) = delete;

  private:
    static QtMessageHandler& previous() {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void Pass(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        for (const char* known :
             {"QTextCursor::setPosition", "QAccessibleTable::", "WARNING QAccessibleTable::"})
            if (text.startsWith(QLatin1String(known)))
                return;
        if (previous())
            previous()(type, context, text);
    }
    QtMessageHandler previous_;
};

// Of an interface with many children (a table's cells), the first ones and the last are asked.
constexpr int kChildrenAsked = 40;
constexpr int kDepth = 40;

std::string Utf8(const QString& text) {
    return text.toStdString();
}

// Asks interfaces everything they offer, each once; notes the answers no client can use.
class Asker {
  public:
    explicit Asker(std::vector<std::string>& faults) : faults_(faults) {}

    // The interface and everything below it, as a screen reader walks a window.
    void Walk(QAccessibleInterface* iface, int depth = 0) {
        if (!iface || depth > kDepth || !seen_.insert(iface).second)
            return;
        Ask(*iface);
        const int count = iface->childCount();
        for (int i = 0; i < count; ++i) {
            if (i == kChildrenAsked && count > kChildrenAsked + 1)
                i = count - 1;
            Walk(iface->child(i), depth + 1);
        }
    }

    // Every query of every interface `iface` offers.
    void Ask(QAccessibleInterface& iface) {
        if (!iface.isValid())
            return;
        const std::string who = Who(iface);
        iface.object();
        iface.window();
        iface.role();
        iface.state();
        iface.rect();
        iface.foregroundColor();
        iface.backgroundColor();
        for (QAccessible::Text t :
             {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help,
              QAccessible::Accelerator, QAccessible::UserText})
            iface.text(t);
        for (const auto& [other, relation] : iface.relations(QAccessible::AllRelations)) {
            if (!other)
                Fault(who, "a relation names no object");
            else
                other->text(QAccessible::Name);
        }
        if (QAccessibleInterface* focus = iface.focusChild())
            focus->text(QAccessible::Name);
        if (QAccessibleInterface* parent = iface.parent())
            parent->indexOfChild(&iface);
        AskChildren(iface, who);
        if (auto* text = iface.textInterface())
            AskText(*text);
        if (auto* editable = iface.editableTextInterface()) {
            // Edits that change nothing: the field keeps its text.
            const int caret = iface.textInterface() ? iface.textInterface()->cursorPosition() : 0;
            editable->insertText(caret, QString());
            editable->deleteText(caret, caret);
        }
        if (auto* value = iface.valueInterface()) {
            const QVariant current = value->currentValue();
            value->maximumValue();
            value->minimumValue();
            value->minimumStepSize();
            value->setCurrentValue(current);
        }
        if (auto* action = iface.actionInterface()) {
            for (const QString& name : action->actionNames()) {
                action->localizedActionName(name);
                action->localizedActionDescription(name);
                action->keyBindingsForAction(name);
            }
        }
        if (auto* table = iface.tableInterface())
            AskTable(iface, *table, who);
        if (auto* cell = iface.tableCellInterface())
            AskCell(*cell, who);
        if (auto* image = iface.imageInterface()) {
            image->imageDescription();
            image->imageSize();
            image->imagePosition();
        }
    }

  private:
    static std::string Who(QAccessibleInterface& iface) {
        const QObject* object = iface.object();
        const std::string name = object ? Utf8(object->objectName()) : std::string("(part)");
        return name + " \"" + Utf8(iface.text(QAccessible::Name)) + "\"";
    }
    void Fault(const std::string& who, const std::string& what) {
        faults_.push_back(who + ": " + what);
    }
    void NoneMissing(const QList<QAccessibleInterface*>& list, const std::string& who,
                     const char* what) {
        for (QAccessibleInterface* entry : list) {
            if (!entry)
                Fault(who, std::string("a missing object among the ") + what);
            else
                entry->text(QAccessible::Name);
        }
    }

    void AskChildren(QAccessibleInterface& iface, const std::string& who) {
        const int count = iface.childCount();
        for (int i = 0; i < count; ++i) {
            if (i == kChildrenAsked && count > kChildrenAsked + 1)
                i = count - 1;
            QAccessibleInterface* child = iface.child(i);
            if (!child) {
                Fault(who, "child " + std::to_string(i) + " of " + std::to_string(count) +
                               " is missing");
                continue;
            }
            iface.indexOfChild(child);
            const QPoint centre = child->rect().center();
            iface.childAt(centre.x(), centre.y());
        }
    }

    static void AskText(QAccessibleTextInterface& text) {
        const int count = text.characterCount();
        const int caret = text.cursorPosition();
        const int selections = text.selectionCount();
        for (int i = 0; i < selections; ++i) {
            int start = 0;
            int end = 0;
            text.selection(i, &start, &end);
        }
        text.text(0, count);
        const int offsets[] = {0, count / 2, std::max(0, count - 1), count,
                               std::clamp(caret, 0, count)};
        for (int offset : offsets) {
            for (QAccessible::TextBoundaryType boundary :
                 {QAccessible::CharBoundary, QAccessible::WordBoundary,
                  QAccessible::SentenceBoundary, QAccessible::ParagraphBoundary,
                  QAccessible::LineBoundary, QAccessible::NoBoundary}) {
                int start = 0;
                int end = 0;
                text.textAtOffset(offset, boundary, &start, &end);
                text.textBeforeOffset(offset, boundary, &start, &end);
                text.textAfterOffset(offset, boundary, &start, &end);
            }
            text.characterRect(offset);
            int start = 0;
            int end = 0;
            text.attributes(offset, &start, &end);
        }
        text.offsetAtPoint(QPoint(0, 0));
        // A screen reader puts the caret where it reads.
        text.setCursorPosition(std::clamp(caret, 0, count));
    }

    void AskTable(QAccessibleInterface& owner, QAccessibleTableInterface& table,
                  const std::string& who) {
        const int rows = table.rowCount();
        const int cols = table.columnCount();
        table.caption();
        table.summary();
        for (int col = 0; col < std::min(cols, kChildrenAsked); ++col) {
            table.columnDescription(col);
            table.isColumnSelected(col);
        }
        for (int row = 0; row < std::min(rows, kChildrenAsked); ++row) {
            table.rowDescription(row);
            table.isRowSelected(row);
        }
        NoneMissing(table.selectedCells(), who, "selected cells");
        table.selectedCellCount();
        table.selectedRows();
        table.selectedRowCount();
        table.selectedColumns();
        table.selectedColumnCount();
        if (rows > 0 && cols > 0) {
            for (const auto& [row, col] : {std::pair{0, 0}, std::pair{rows - 1, cols - 1}}) {
                if (QAccessibleInterface* cell = table.cellAt(row, col))
                    Ask(*cell);
                else
                    Fault(who, "a missing cell inside the table");
            }
        }
        // The desktop's bridge asks for the cell at any row and column a client names, also
        // outside the table and on an empty one, and asks that cell for its extents, selection
        // and headers without looking whether there is one.
        for (const auto& [row, col] :
             {std::pair{rows, 0}, std::pair{-1, 0}, std::pair{0, -1}, std::pair{0, cols},
              std::pair{rows, cols}, std::pair{0, 0}, std::pair{rows - 1, 0}}) {
            QAccessibleInterface* cell = table.cellAt(row, col);
            QAccessibleTableCellInterface* asked = cell ? cell->tableCellInterface() : nullptr;
            if (!asked) {
                Fault(who, "no cell answers row " + std::to_string(row) + ", column " +
                               std::to_string(col) + " of " + std::to_string(rows) + " x " +
                               std::to_string(cols));
                continue;
            }
            AskCell(*asked, who);
            owner.indexOfChild(cell);
        }
    }

    void AskCell(QAccessibleTableCellInterface& cell, const std::string& who) {
        if (QAccessibleInterface* table = cell.table()) {
            // The children the table counts, and the ones just outside them.
            const int count = table->childCount();
            for (int index : {-1, count})
                if (table->child(index))
                    Fault(who, "a child outside the " + std::to_string(count) + " children");
        }
        cell.rowIndex();
        cell.columnIndex();
        cell.rowExtent();
        cell.columnExtent();
        cell.isSelected();
        NoneMissing(cell.columnHeaderCells(), who, "column headers");
        NoneMissing(cell.rowHeaderCells(), who, "row headers");
        if (!cell.table())
            Fault(who, "a cell of no table");
    }

    std::vector<std::string>& faults_;
    std::set<QAccessibleInterface*> seen_;
};

// Whether the widgets around `widget` inside its window's client area `client` leave nothing of
// it on screen. (Where the window itself lies is the window system's business.)
bool ClippedAway(const QWidget& widget, const QWidget* client) {
    QRect shown = widget.rect();
    for (const QWidget* at = &widget; at && at != client && !at->isWindow() && at->parentWidget();
         at = at->parentWidget()) {
        shown = shown.translated(at->pos()) & at->parentWidget()->rect();
        if (shown.isEmpty())
            return true;
    }
    return false;
}

// What the user works with and must hear the name of. (A table is read by its column headings.)
bool IsInput(QAccessible::Role role) {
    switch (role) {
        case QAccessible::EditableText:
        case QAccessible::SpinBox:
        case QAccessible::ComboBox:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::Button:
        case QAccessible::ButtonMenu:
        case QAccessible::ButtonDropDown:
        case QAccessible::Slider:
        case QAccessible::List:
            return true;
        default:
            return false;
    }
}

void ForEachControl(const ui::TControl& parent,
                    const std::function<void(const ui::TControl&)>& visit) {
    for (const ui::TControl* child : parent.Controls()) {
        visit(*child);
        ForEachControl(*child, visit);
    }
}

// The naming rules for one control of the form.
void CheckControl(const qtp::QtBinding& binding, const ui::TForm& form, const ui::TControl& control,
                  const std::vector<std::pair<const ui::TControl*, QString>>& values,
                  std::vector<std::string>& faults) {
    QWidget* widget = binding.WidgetOf(control);
    QAccessibleInterface* iface = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    if (!iface)
        return;
    const QString name = iface->text(QAccessible::Name);
    const std::string who = control.Name() + " \"" + Utf8(name) + "\"";
    const auto fault = [&](const std::string& what) { faults.push_back(who + ": " + what); };
    const QAccessible::State state = iface->state();
    const bool showing = !state.invisible && !state.offscreen;

    // The window named it itself (a tick captioned only "1" under its heading).
    const bool named = !control.AccessibleName().empty() || control.AccessibleLabel();

    if (name.contains('&'))
        fault("the name reads the '&' of a keyboard mnemonic");
    const bool isLabel = dynamic_cast<const ui::TLabel*>(&control) != nullptr;
    if (auto* label = qobject_cast<QLabel*>(widget);
        label && isLabel && !named && name != label->text())
        fault("a label is named by its own text \"" + Utf8(label->text()) + "\"");
    // A field without a caption of its own is named by its label, never by what another control
    // shows.
    QList<QAccessibleInterface*> labels;
    for (const auto& [other, relation] : iface->relations(QAccessible::Label))
        labels << other;
    const bool field = !named && control.AccessibleText().empty() && !isLabel;
    for (const auto& [other, value] : values) {
        QAccessibleInterface* source =
            QAccessible::queryAccessibleInterface(binding.WidgetOf(*other));
        if (showing && field && other != &control && !name.isEmpty() && name == value &&
            !labels.contains(source))
            fault("named by what " + other->Name() + " shows");
    }
    if (showing && !state.disabled && IsInput(iface->role()) && name.trimmed().isEmpty())
        fault("an input without a name");
    if (showing && ClippedAway(*widget, binding.ClientOf(form)))
        fault("reported as showing, but lies outside what the widgets around it show");
}

// Moves the focus into fields, presses keys there and reads the focused field after each, as a
// screen reader that follows the caret reads the object with the focus at every caret move.
class CaretFollower {
  public:
    void Visit(QWidget& field) {
        QApplication::setActiveWindow(field.window());
        field.setFocus(Qt::TabFocusReason);
        qtp::ProcessPendingEvents();
        ReadFocus();
        for (Qt::Key key :
             {Qt::Key_End, Qt::Key_Home, Qt::Key_Right, Qt::Key_Left, Qt::Key_Up, Qt::Key_Down}) {
            QWidget* target = QApplication::focusWidget();
            QTest::keyClick(target ? target : &field, key);
            qtp::ProcessPendingEvents();
            ReadFocus();
        }
    }

  private:
    // The focused widget and the widgets it is part of (the inner field of a spin box, the spin
    // box).
    void ReadFocus() {
        std::vector<std::string> ignored;
        Asker asker(ignored);
        for (QWidget* w = QApplication::focusWidget(); w && !w->isWindow(); w = w->parentWidget())
            if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w))
                asker.Ask(*iface);
    }
};

// A field the caret or a value moves in: what takes the focus and is no button, group or tab.
bool IsField(const QWidget& widget) {
    return widget.isVisible() && widget.isEnabled() && (widget.focusPolicy() & Qt::TabFocus) &&
           !qobject_cast<const QAbstractButton*>(&widget) &&
           !qobject_cast<const QGroupBox*>(&widget) && !qobject_cast<const QTabBar*>(&widget) &&
           !qobject_cast<const QTabWidget*>(&widget);
}

// The words of a role as the screen reader speaks them.
QString RoleWords(QAccessible::Role role) {
    switch (role) {
        case QAccessible::ComboBox:
            return "combo box";
        case QAccessible::SpinBox:
            return "spin button";
        case QAccessible::EditableText:
            return "text";
        case QAccessible::Slider:
            return "slider";
        case QAccessible::CheckBox:
            return "check box";
        case QAccessible::RadioButton:
            return "radio button";
        case QAccessible::Button:
            return "push button";
        case QAccessible::List:
            return "list";
        case QAccessible::Table:
            return "table";
        case QAccessible::StaticText:
            return "label";
        default:
            return {};
    }
}

// The texts of the labels the interface is labelled by.
QString LabelOf(QAccessibleInterface& iface) {
    QStringList labels;
    for (const auto& [other, relation] : iface.relations(QAccessible::Label))
        if (other)
            labels << other->text(QAccessible::Name);
    return labels.join(' ');
}

QStringList Words(const QString& text) {
    return QString(text).replace(QRegularExpression("[\\W_]"), " ").split(' ', Qt::SkipEmptyParts);
}

// The label, and the name where it holds a word the label does not.
QString LabelAndName(QAccessibleInterface& iface) {
    const QString label = LabelOf(iface);
    const QString name = iface.text(QAccessible::Name);
    if (label.isEmpty())
        return name;
    const QStringList labelWords = Words(label);
    for (const QString& word : Words(name))
        if (!labelWords.contains(word))
            return label + ' ' + name;
    return label;
}

QString LabelOrName(QAccessibleInterface& iface) {
    const QString label = LabelOf(iface);
    return label.isEmpty() ? iface.text(QAccessible::Name) : label;
}

// The text as the reader speaks it: the runs of text attributes from its start, joined, and
// only as far as the last run reaches (a reader speaks run by run).
QString TextByRuns(QAccessibleTextInterface& text) {
    const int count = text.characterCount();
    int first = -1;
    int last = 0;
    for (int offset = 0; offset < count;) {
        int start = 0;
        int end = 0;
        text.attributes(offset, &start, &end);
        if (first < 0)
            first = std::max(start, offset);
        last = end;
        offset = std::max(end, offset + 1);
    }
    if (first < 0)
        return {};
    return text.text(std::clamp(first, 0, count), std::clamp(last, 0, count));
}

QString AllSelected(QAccessibleTextInterface& text) {
    int start = 0;
    int end = 0;
    if (text.selectionCount() == 1) {
        text.selection(0, &start, &end);
        if (start == 0 && end == text.characterCount())
            return "selected";
    }
    return {};
}

QString Shown(QAccessibleInterface& iface) {
    QAccessibleTextInterface* text = iface.textInterface();
    return text ? text->text(0, text->characterCount()) : QString();
}

// A combo box's value: the text of its text field (the field's name when it is empty, as the
// screen reader takes it), else the text it shows.
QString ComboValue(QAccessibleInterface& combo) {
    for (int i = 0; i < combo.childCount(); ++i)
        if (QAccessibleInterface* child = combo.child(i);
            child && child->role() == QAccessible::EditableText && child->state().editable) {
            const QString shown = Shown(*child);
            return shown.isEmpty() ? child->text(QAccessible::Name) : shown;
        }
    return Shown(combo);
}

QString ValueText(QAccessibleInterface& iface) {
    QAccessibleValueInterface* value = iface.valueInterface();
    return value ? QString::number(value->currentValue().toDouble(), 'f', 0) : QString();
}

QString SpokenOf(QAccessibleInterface& iface) {
    const QAccessible::Role role = iface.role();
    const QAccessible::State state = iface.state();
    QStringList words;
    switch (role) {
        case QAccessible::ComboBox:
            words << LabelOrName(iface) << RoleWords(role) << ComboValue(iface);
            break;
        case QAccessible::SpinBox: {
            const QString shown = Shown(iface);
            words << LabelAndName(iface) << (shown.isEmpty() ? ValueText(iface) : shown)
                  << RoleWords(role);
            break;
        }
        case QAccessible::EditableText: {
            words << LabelOrName(iface) << (state.editable ? "" : "read only") << RoleWords(role);
            if (QAccessibleTextInterface* text = iface.textInterface())
                words << TextByRuns(*text) << AllSelected(*text);
            break;
        }
        case QAccessible::Slider:
            words << LabelOrName(iface) << RoleWords(role) << ValueText(iface);
            break;
        case QAccessible::CheckBox:
            words << LabelOrName(iface) << RoleWords(role)
                  << (state.checked ? "checked" : "not checked");
            break;
        case QAccessible::RadioButton: {
            const QString name = iface.text(QAccessible::Name);
            words << (name.isEmpty() ? LabelOf(iface) : name)
                  << (state.checked ? "selected" : "not selected") << RoleWords(role);
            break;
        }
        case QAccessible::Button:
            words << LabelAndName(iface) << RoleWords(role);
            break;
        case QAccessible::Cell:
            // A table's cell: its row's and its column's headings, then its text.
            if (QAccessibleTableCellInterface* cell = iface.tableCellInterface()) {
                for (const auto& headers : {cell->rowHeaderCells(), cell->columnHeaderCells()})
                    for (QAccessibleInterface* header : headers)
                        if (header != &iface)
                            words << header->text(QAccessible::Name);
            }
            words << iface.text(QAccessible::Name);
            break;
        default:
            words << LabelOrName(iface) << RoleWords(role);
            break;
    }
    words.removeAll(QString());
    return words.join(' ');
}

}  // namespace

std::string Spoken(const qtp::QtBinding& binding, const ui::TControl& control) {
    QWidget* widget = binding.WidgetOf(control);
    QAccessibleInterface* iface = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    return iface ? Utf8(SpokenOf(*iface)) : std::string();
}

std::string SpokenWithTheFocus() {
    QWidget* widget = QApplication::focusWidget();
    QAccessibleInterface* iface = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    if (QAccessibleInterface* focused = iface ? iface->focusChild() : nullptr)
        iface = focused;
    return iface ? Utf8(SpokenOf(*iface)) : std::string();
}

std::string DescribedWithTheFocus() {
    QWidget* widget = QApplication::focusWidget();
    QAccessibleInterface* iface = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    return iface ? Utf8(iface->text(QAccessible::Description)) : std::string();
}

bool SetValueAsAnAssistiveTool(const qtp::QtBinding& binding, const ui::TControl& control,
                               double value) {
    QWidget* widget = binding.WidgetOf(control);
    QAccessibleInterface* iface = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    QAccessibleValueInterface* values = iface ? iface->valueInterface() : nullptr;
    if (!values)
        return false;
    values->setCurrentValue(value);
    qtp::ProcessPendingEvents();
    return true;
}

std::vector<std::string> ReadLikeAScreenReader(const qtp::QtBinding& binding,
                                               const ui::TForm& form) {
    std::vector<std::string> faults;
    QWidget* window = binding.WidgetOf(form);
    if (!window) {
        faults.push_back(form.Name() + ": no window");
        return faults;
    }
    qtp::ProcessPendingEvents();
    const QuietToolkit quiet;
    Asker asker(faults);
    asker.Walk(QAccessible::queryAccessibleInterface(window->window()));
    asker.Walk(QAccessible::queryAccessibleInterface(window));
    for (QWidget* part : window->findChildren<QWidget*>())
        asker.Walk(QAccessible::queryAccessibleInterface(part));

    // What the fields and value displays show, against which no other control is named.
    std::vector<std::pair<const ui::TControl*, QString>> values;
    ForEachControl(form, [&](const ui::TControl& control) {
        QWidget* widget = binding.WidgetOf(control);
        QAccessibleInterface* iface =
            widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
        if (!iface || !control.Showing())
            return;
        // A list reports its own name as its value.
        QString shown = iface->text(QAccessible::Value);
        if (shown == iface->text(QAccessible::Name))
            shown.clear();
        if (auto* label = qobject_cast<QLabel*>(widget);
            label && label->frameShape() != QFrame::NoFrame)
            shown = label->text();
        if (!shown.trimmed().isEmpty())
            values.emplace_back(&control, shown);
    });
    ForEachControl(form, [&](const ui::TControl& control) {
        CheckControl(binding, form, control, values, faults);
    });
    // A button is found and pressed by what it is spoken as: two that sound alike cannot be
    // told apart.
    std::map<QString, const ui::TControl*> buttons;
    ForEachControl(form, [&](const ui::TControl& control) {
        QWidget* widget = binding.WidgetOf(control);
        QAccessibleInterface* iface =
            widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
        if (!iface || iface->role() != QAccessible::Button || iface->state().invisible ||
            iface->state().offscreen)
            return;
        const QString spoken = SpokenOf(*iface);
        if (const auto [first, added] = buttons.emplace(spoken, &control); !added)
            faults.push_back(control.Name() + " \"" + Utf8(spoken) + "\": spoken as " +
                             first->second->Name() + " is");
    });
    return faults;
}

void FollowTheCaretThroughEveryField(const qtp::QtBinding& binding, const ui::TForm& form) {
    const QuietToolkit quiet;
    CaretFollower follower;
    std::vector<QPointer<QWidget>> fields;
    ForEachControl(form, [&](const ui::TControl& control) {
        QWidget* widget = binding.WidgetOf(control);
        if (widget && control.Showing() && IsField(*widget))
            fields.emplace_back(widget);
    });
    for (const QPointer<QWidget>& field : fields) {
        // A key may hide or remove fields (an editor that closes when another takes the focus).
        if (field && IsField(*field))
            follower.Visit(*field);
    }
}

}  // namespace qttest
