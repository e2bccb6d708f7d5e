/*
 * Gives list and tree views an accessible table that reads the view and its model at every query
 * instead of keeping copies. Cells come from a TableCells store, which is handed a factory for a
 * new ItemAccessible. Each cell holds only its table and its position, and reads its text, place
 * and state back through the table's Holds and Index. The headings of a shown tree header are row
 * -1 and come first among the children. MakeItemViewAccessible picks the views that get this
 * table.
 */
#include "platform/qt/QtItemViewAccessible.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListView>
#include <QSet>
#include <QTreeView>
#include <algorithm>

#include "platform/qt/QtTableCells.h"

namespace qtp {

namespace {

// Declared ahead so the cell can hold a reference to its table; the cell's methods that call into
// the table are defined after the table.
class ItemViewAccessible;

// One item the view shows, or the heading of a column (row -1) of a view that shows headings.
class ItemAccessible : public TableCell {
  public:
    // Row -1 makes a heading. The position is not checked here but by isValid at each query, so a
    // cell whose row leaves the model turns invalid.
    ItemAccessible(ItemViewAccessible& table, int row, int col);

    bool isValid() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }

    const ItemViewAccessible& Table() const { return table_; }
    bool Heading() const { return row_ < 0; }

  private:
    QString Description(const QModelIndex& index) const;

    // The table the cell reads through; row and col are in the table's numbering, which for a list
    // differs from the model's column.
    ItemViewAccessible& table_;
    int row_;
    int col_;
};

// A list view is a table of one column, the model's column it shows; a tree view one of its
// top-level rows and the model's columns, with the headings of its header as a first row of
// children (the numbering the views use when they tell which child has the focus).
class ItemViewAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    // The role is fixed at construction. ItemAccessible reads it to choose TreeItem or ListItem
    // and to give list entries their place as a description.
    explicit ItemViewAccessible(QAbstractItemView* view)
        : QAccessibleWidget(view, Tree(view) ? QAccessible::Tree : QAccessible::List) {}

    QAbstractItemView* View() const { return static_cast<QAbstractItemView*>(widget()); }
    static QTreeView* Tree(QAbstractItemView* view) { return qobject_cast<QTreeView*>(view); }
    // Only a tree view whose header is shown has a heading row; a list never has one.
    bool Headed() const {
        const QTreeView* tree = Tree(View());
        return tree && !tree->isHeaderHidden();
    }
    // The model's column shown in column `col`.
    int ModelColumn(int col) const {
        const auto* list = qobject_cast<const QListView*>(View());
        // A list's only column 0 maps to the column the list shows, for example modelColumn 2
        // gives 2. Any other list column gives -1, which hasIndex rejects. A tree's columns map
        // one to one.
        return list ? (col == 0 ? list->modelColumn() : -1) : col;
    }
    bool Holds(int row, int col) const {
        const QAbstractItemModel* model = View()->model();
        // The table's column range is checked before the model, so a list asked for column 1 fails
        // here even when the model has that column.
        return model && row >= 0 && col >= 0 && col < columnCount() &&
               model->hasIndex(row, ModelColumn(col), View()->rootIndex());
    }
    QModelIndex Index(int row, int col) const {
        return Holds(row, col) ? View()->model()->index(row, ModelColumn(col), View()->rootIndex())
                               : QModelIndex();
    }
    // The cell of an item of the view; null for an item it shows elsewhere (below another).
    QAccessibleInterface* CellOf(const QModelIndex& index) const {
        // Only direct children of the root are cells, so a tree's nested item gives null.
        if (!index.isValid() || index.parent() != View()->rootIndex())
            return nullptr;
        const auto* list = qobject_cast<const QListView*>(View());
        if (list && index.column() != list->modelColumn())
            return nullptr;
        // A list's item always sits in the table's column 0.
        return cellAt(index.row(), list ? 0 : index.column());
    }
    QAccessibleInterface* HeadingAt(int col) const {
        // The cells need a non-const table; the store is mutable so const queries can fill it.
        auto& self = const_cast<ItemViewAccessible&>(*this);
        // A column outside the header, or a view without headings, still gets the store's None
        // rather than null.
        if (!Headed() || col < 0 || col >= columnCount())
            return cells_.None(self);
        // Row -1 keeps the headings apart from the item cells in the same store.
        return cells_.At(-1, col, [&] { return new ItemAccessible(self, -1, col); });
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // Exposes the table interface besides what QAccessibleWidget offers, so clients reach
        // cellAt and the rest.
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        const auto mode = View()->selectionMode();
        // Single and no-selection modes leave multiSelectable false.
        s.multiSelectable = mode == QAbstractItemView::MultiSelection ||
                            mode == QAbstractItemView::ExtendedSelection ||
                            mode == QAbstractItemView::ContiguousSelection;
        return s;
    }
    // The list a combo box opens belongs to the combo box, not to the frame it pops up in.
    QAccessibleInterface* parent() const override {
        QWidget* frame = View()->parentWidget();
        // A combo box's popup list sits in a frame whose parent is the combo box. The check
        // against combo->view() keeps any other view in such a frame with its own parent.
        if (auto* combo = qobject_cast<QComboBox*>(frame ? frame->parentWidget() : nullptr);
            combo && combo->view() == View())
            return QAccessible::queryAccessibleInterface(combo);
        return QAccessibleWidget::parent();
    }
    // Example: a tree with 4 rows, 3 columns and a shown header has (4 + 1) * 3 = 15 children, the
    // 3 headings first.
    int childCount() const override { return (rowCount() + (Headed() ? 1 : 0)) * columnCount(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        const int cols = columnCount();
        // Continuing the example, child 4 lies in row 4 / 3 - 1 = 0, column 4 % 3 = 1; children 0
        // to 2 give row -1, the headings.
        const int row = index / cols - (Headed() ? 1 : 0);
        return row < 0 ? HeadingAt(index % cols) : cellAt(row, index % cols);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* item = dynamic_cast<const ItemAccessible*>(child);
        // Rejects cells of other tables and cells whose position has left the model.
        if (!item || &item->Table() != this || !item->isValid())
            return -1;
        // The inverse of child(): the cell's rowIndex and columnIndex give, for row 0, column 1 of
        // the example, (0 + 1) * 3 + 1 = 4.
        return (item->rowIndex() + (Headed() ? 1 : 0)) * columnCount() + item->columnIndex();
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // The header lies outside the viewport, so it is tested first; a point on it gives the
        // heading of the section's logical index.
        if (const QTreeView* tree = Tree(View()); tree && Headed()) {
            const QHeaderView* header = tree->header();
            const QPoint at = header->mapFromGlobal(QPoint(x, y));
            if (header->rect().contains(at))
                return HeadingAt(header->logicalIndexAt(at));
        }
        const QPoint at = View()->viewport()->mapFromGlobal(QPoint(x, y));
        // Points outside the viewport, such as on the scroll bars or the frame, give null.
        if (!View()->viewport()->rect().contains(at))
            return nullptr;
        // indexAt gives an invalid index on empty space, which CellOf turns into null.
        return CellOf(View()->indexAt(at));
    }
    QAccessibleInterface* focusChild() const override {
        // The current item is reported only while the view has the focus.
        return View()->hasFocus() ? CellOf(View()->currentIndex()) : nullptr;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    // Every position has an answer: the cell of an item, or no cell outside the items.
    QAccessibleInterface* cellAt(int row, int col) const override {
        auto& self = const_cast<ItemViewAccessible&>(*this);
        // Outside the model the store's None answers rather than null, since the bridge uses the
        // cell it is given at once.
        if (!Holds(row, col))
            return cells_.None(self);
        return cells_.At(row, col, [&] { return new ItemAccessible(self, row, col); });
    }
    int rowCount() const override {
        const QAbstractItemModel* model = View()->model();
        // Only the root's rows are counted, not a tree's nested ones.
        return model ? model->rowCount(View()->rootIndex()) : 0;
    }
    int columnCount() const override {
        const QAbstractItemModel* model = View()->model();
        if (!model)
            return 0;
        // A list shows one model column, however many the model has.
        if (qobject_cast<const QListView*>(View()))
            return 1;
        return model->columnCount(View()->rootIndex());
    }
    QString columnDescription(int col) const override {
        if (!Headed() || col < 0 || col >= columnCount())
            return {};
        // The heading text is the model's horizontal header data; for a tree the table's column
        // equals the model's.
        return View()->model()->headerData(col, Qt::Horizontal).toString();
    }
    QString rowDescription(int) const override { return {}; }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        // selectedIndexes can hold nested items and, for a list, other columns; CellOf drops
        // those.
        if (const QItemSelectionModel* selection = View()->selectionModel())
            for (const QModelIndex& index : selection->selectedIndexes())
                if (QAccessibleInterface* cell = CellOf(index))
                    cells << cell;
        return cells;
    }
    int selectedCellCount() const override { return int(selectedCells().size()); }
    QList<int> selectedRows() const override {
        // A row counts only when all its columns are selected; the set keeps each row once,
        // however many of its cells came up.
        QSet<int> rows;
        for (QAccessibleInterface* cell : selectedCells())
            if (isRowSelected(cell->tableCellInterface()->rowIndex()))
                rows.insert(cell->tableCellInterface()->rowIndex());
        QList<int> sorted(rows.begin(), rows.end());
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    bool isRowSelected(int row) const override {
        const QItemSelectionModel* selection = View()->selectionModel();
        // Holds(row, 0) checks the row's range once for all the columns.
        if (!selection || !Holds(row, 0))
            return false;
        for (int col = 0; col < columnCount(); ++col)
            if (!selection->isSelected(Index(row, col)))
                return false;
        return true;
    }
    // No column is ever reported selected, and none can be selected through the bus.
    QList<int> selectedColumns() const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    bool isColumnSelected(int) const override { return false; }
    // A row chosen through the bus becomes the view's current row, as a click makes it.
    bool selectRow(int row) override {
        // A row outside the model, or a view in NoSelection mode, gives false. Selecting goes
        // through the current index at column 0.
        if (!Holds(row, 0) || View()->selectionMode() == QAbstractItemView::NoSelection)
            return false;
        View()->setCurrentIndex(Index(row, 0));
        return true;
    }
    bool selectColumn(int) override { return false; }
    // Unselecting is not offered and reports false.
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // The table reads the model at every query: nothing to update.
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

  private:
    // Mutable so the const queries can add cells to it.
    mutable TableCells cells_;
};

ItemAccessible::ItemAccessible(ItemViewAccessible& table, int row, int col)
    : TableCell(table, row, col), table_(table), row_(row), col_(col) {}

bool ItemAccessible::isValid() const {
    // A heading stays valid while the header is shown and its column exists; an item stays valid
    // while the model still has its position.
    return Heading() ? table_.Headed() && col_ < table_.columnCount() : table_.Holds(row_, col_);
}

QString ItemAccessible::text(QAccessible::Text t) const {
    if (!isValid())
        return {};
    // A heading has only a name, the text of its column's heading.
    if (Heading())
        return t == QAccessible::Name ? table_.columnDescription(col_) : QString();
    const QModelIndex index = table_.Index(row_, col_);
    switch (t) {
        case QAccessible::Name:
            return index.data(Qt::DisplayRole).toString();
        case QAccessible::Description:
            return Description(index);
        default:
            return {};
    }
}

// An entry of a list is described by its place in the list ("3 of 5"), which a screen reader
// speaks after the entry as it moves there; an entry's own hint comes first.
QString ItemAccessible::Description(const QModelIndex& index) const {
    const QString hint = index.data(Qt::ToolTipRole).toString();
    // A hint comes first when present; outside a list the description is the hint, even when it is
    // empty.
    if (!hint.isEmpty() || table_.role() != QAccessible::List)
        return hint;
    // Example: row_ 2 of a list of 5 rows gives "3 of 5".
    return QStringLiteral("%1 of %2").arg(row_ + 1).arg(table_.rowCount());
}

QRect ItemAccessible::rect() const {
    if (!isValid())
        return {};
    const QAbstractItemView* view = table_.View();
    if (Heading()) {
        // isValid above ensures Headed, so the view is a tree and Tree() is not null here.
        const QHeaderView* header = ItemViewAccessible::Tree(table_.View())->header();
        // The section's place is in the header's viewport and is mapped to screen coordinates.
        const QRect section(header->sectionViewportPosition(col_), 0, header->sectionSize(col_),
                            header->height());
        return QRect(header->viewport()->mapToGlobal(section.topLeft()), section.size());
    }
    // visualRect is in viewport coordinates; an item scrolled away keeps a place outside the
    // viewport.
    const QRect item = view->visualRect(table_.Index(row_, col_));
    return QRect(view->viewport()->mapToGlobal(item.topLeft()), item.size());
}

QAccessible::Role ItemAccessible::role() const {
    if (Heading())
        return QAccessible::ColumnHeader;
    return table_.role() == QAccessible::Tree ? QAccessible::TreeItem : QAccessible::ListItem;
}

QAccessible::State ItemAccessible::state() const {
    QAccessible::State s;
    // A stale cell reports only invisible.
    if (!isValid()) {
        s.invisible = true;
        return s;
    }
    const QAbstractItemView* view = table_.View();
    s.invisible = !view->isVisible();
    if (Heading())
        return s;
    const QModelIndex index = table_.Index(row_, col_);
    const Qt::ItemFlags flags = index.flags();
    s.disabled = !(flags & Qt::ItemIsEnabled);
    s.selectable = bool(flags & Qt::ItemIsSelectable);
    s.selected = isSelected();
    s.focusable = true;
    // Focused only while the view itself has the focus, in line with focusChild.
    s.focused = view->hasFocus() && view->currentIndex() == index;
    // Example: an item scrolled past the bottom has a visualRect below the viewport's rectangle
    // and so is offscreen.
    s.offscreen = !view->viewport()->rect().intersects(view->visualRect(index));
    return s;
}

bool ItemAccessible::isSelected() const {
    const QItemSelectionModel* selection = table_.View()->selectionModel();
    // A heading is never selected.
    return !Heading() && isValid() && selection && selection->isSelected(table_.Index(row_, col_));
}

QList<QAccessibleInterface*> ItemAccessible::columnHeaderCells() const {
    if (Heading() || !isValid() || !table_.Headed())
        return {};
    // Gives the same interface that HeadingAt hands out for that column through child().
    return {table_.HeadingAt(col_)};
}

}  // namespace

QAccessibleInterface* MakeItemViewAccessible(QObject* object) {
    // List views are tried first and tree views next; any other object gives null.
    if (auto* list = qobject_cast<QListView*>(object))
        return new ItemViewAccessible(list);
    if (auto* tree = qobject_cast<QTreeView*>(object))
        return new ItemViewAccessible(tree);
    return nullptr;
}

}  // namespace qtp
