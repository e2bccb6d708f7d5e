/*
 * Defines the no-cell's hidden, read-only state, the cast to the cell interface shared by every
 * cell, and the release of a table's cells: each cached cell and the lazily made no-cell are
 * deleted through the toolkit's registry.
 */
#include "platform/qt/QtTableCells.h"

namespace qtp {

QAccessible::State NoCell::state() const {
    QAccessible::State s;
    s.invisible = true;
    s.readOnly = true;
    return s;
}

void* TableCell::interface_cast(QAccessible::InterfaceType type) {
    return type == QAccessible::TableCellInterface
               ? static_cast<QAccessibleTableCellInterface*>(this)
               : nullptr;
}

TableCells::~TableCells() {
    for (QAccessible::Id id : cells_)
        QAccessible::deleteAccessibleInterface(id);
    if (none_)
        QAccessible::deleteAccessibleInterface(none_);
}

QAccessibleInterface* TableCells::None(QAccessibleInterface& table) {
    // The no-cell is made and registered once, on first need; later calls look it up by its id.
    if (!none_)
        none_ = QAccessible::registerAccessibleInterface(new NoCell(table));
    return QAccessible::accessibleInterface(none_);
}

}  // namespace qtp
