#pragma once
// The cell interfaces a table hands out to assistive tools, and its answer for a position that
// holds no cell. The desktop's accessibility bridge asks a table for the cell at any row and
// column a client names (its extents, its selection, its row header) and uses the answer without
// looking whether there is one, so a table answers every position: outside its rows or columns,
// and on an empty table, with a cell that is no cell.
#include <QAccessibleInterface>
#include <QHash>

namespace qtp {

// What every cell of a table shares: a part of the table with no object or children of its own,
// at a row and column, one row and one column large, whose text is not edited through the bus.
class TableCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
  public:
    TableCell(QAccessibleInterface& table, int row, int col)
        : owner_(table), row_(row), col_(col) {}

    QObject* object() const override { return nullptr; }
    QAccessibleInterface* parent() const override { return &owner_; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}
    void* interface_cast(QAccessible::InterfaceType type) override;

    int columnIndex() const override { return col_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return &owner_; }

  private:
    QAccessibleInterface& owner_;
    int row_;
    int col_;
};

// What a table answers for a row and column it does not hold: no longer valid, of no row or
// column, spanning nothing, not selected, without headers, shown nowhere.
class NoCell : public TableCell {
  public:
    explicit NoCell(QAccessibleInterface& table) : TableCell(table, -1, -1) {}

    bool isValid() const override { return false; }
    QString text(QAccessible::Text) const override { return {}; }
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override;

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnExtent() const override { return 0; }
    int rowExtent() const override { return 0; }
};

// The cells of one table: each made once per position and registered with the toolkit, all
// deleted with the table (the owner of this object).
class TableCells {
  public:
    TableCells() = default;
    ~TableCells();
    TableCells(const TableCells&) = delete;
    TableCells& operator=(const TableCells&) = delete;

    // The cell at `row` and `col`, made by `make()` the first time it is asked for.
    template <typename Make>
    QAccessibleInterface* At(int row, int col, Make make) {
        const qint64 key = (qint64(row) << 32) | quint32(col);
        if (auto it = cells_.find(key); it != cells_.end())
            return QAccessible::accessibleInterface(*it);
        QAccessibleInterface* cell = make();
        cells_.insert(key, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }
    // The answer of `table` for a position it does not hold.
    QAccessibleInterface* None(QAccessibleInterface& table);

  private:
    QHash<qint64, QAccessible::Id> cells_;
    QAccessible::Id none_ = 0;
};

}  // namespace qtp
