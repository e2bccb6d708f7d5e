// String grid: painted straight from the model. Keys, clicks and the wheel go to the model only;
// the binding's key and mouse handling has passed them on before the widget sees them. The
// scroll bars are the model's: shown, placed and set as it says, and moving one scrolls the model.
// Assistive tools read it as a table (QtGridAccessible.h) whose selected cell has the focus while
// the grid has it: every move of the selection and every change of its text is told to them.
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>
#include <functional>
#include <string>

#include "platform/gfx/QtAnsiText.h"
#include "platform/gfx/QtFont.h"
#include "platform/qt/QtAccessibleFactory.h"
#include "platform/qt/QtBridgeEvents.h"
#include "platform/qt/QtControlAdapter.h"
#include "platform/qt/QtGridAccessible.h"
#include "platform/ui/StringGrid.h"

namespace qtp {
namespace {

// A wheel turn that a bar at its end cannot follow stays with the bar: passed on to the grid, it
// would move the selection.
class GridScrollBar : public QScrollBar {
  public:
    GridScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {
        hide();
    }

  protected:
    void wheelEvent(QWheelEvent* event) override {
        QScrollBar::wheelEvent(event);
        event->accept();
    }
};

class GridWidget : public QWidget, public OwnAccessible {
  public:
    GridWidget(ui::TStringGrid& grid, QWidget* parent) : QWidget(parent), grid_(grid) {
        setFocusPolicy(Qt::StrongFocus);
    }
    QAccessibleInterface* MakeAccessible() override;
    QScrollBar& Bar(ui::TGridAxis axis) const {
        return axis == ui::TGridAxis::Rows ? *vert_ : *horz_;
    }
    // Shows, places and sets the scroll bars as the model has them.
    void ShowScrollBars();
    // Where Tab and Shift+Tab go when the grid keeps them (goTabs).
    std::function<void(bool backwards)> onTab;
    // Tells assistive tools about the selected cell when it moved or its text changed while the
    // grid has the focus: a screen reader speaks the cell that has the focus.
    void SayCurrentCell();

  protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::KeyPress)
            return KeyPress(*static_cast<QKeyEvent*>(event));
        return QWidget::event(event);
    }
    void focusInEvent(QFocusEvent* event) override {
        QWidget::focusInEvent(event);
        // After the toolkit has told of the grid's focus, the cell the focus came to.
        focusRow_ = grid_.Row();
        focusCol_ = grid_.Col();
        cellToTell_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (cellToTell_)
                    SayFocusedCell();
            },
            Qt::QueuedConnection);
    }
    void mousePressEvent(QMouseEvent* event) override {
        // The model has seen the press already; a selection handler that gave the focus to an
        // editor keeps it there.
        if (grid_.Focused())
            setFocus();
        event->accept();
    }
    void wheelEvent(QWheelEvent* event) override {
        const QPoint delta = event->angleDelta();
        if (delta.y() != 0)
            grid_.UserMouseWheel(delta.y() < 0);
        else if (delta.x() != 0 && horz_->isVisible())
            QApplication::sendEvent(horz_, event);  // a sideways turn scrolls the columns
        event->accept();
    }
    void paintEvent(QPaintEvent* event) override;

  private:
    bool KeyPress(QKeyEvent& key);
    void SayFocusedCell();
    void SayCell(int row, int col);
    // Tells of the selected cell's `kind` (name or description) when it is no longer `said`.
    void SayChanged(QAccessible::Event kind, std::string& said, const std::string& now);

    ui::TStringGrid& grid_;
    GridScrollBar* vert_ = new GridScrollBar(Qt::Vertical, this);
    GridScrollBar* horz_ = new GridScrollBar(Qt::Horizontal, this);
    // The cell and text a screen reader was last told of.
    int saidRow_ = -1;
    int saidCol_ = -1;
    std::string saidText_;
    std::string saidDescription_;
    // The cell the focus came to, until it is told: a move of the selection before its turn
    // (a window that gives the grid the focus and then moves on, as Tab out of a cell editor
    // does) tells it first, with the text it has by then, so the cell just written is heard.
    int focusRow_ = -1;
    int focusCol_ = -1;
    bool cellToTell_ = false;
};

// The model has had the key already (the binding's key handling). The arrows and the other keys
// the grid moves with stay here; Tab and Shift+Tab move the focus on to the next control unless
// the grid keeps them (goTabs), and Enter and Escape go on to the window (its default and cancel
// buttons).
bool GridWidget::KeyPress(QKeyEvent& key) {
    const int code = key.key();
    const bool tab = (code == Qt::Key_Tab || code == Qt::Key_Backtab) &&
                     !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (tab && (grid_.Options() & ui::goTabs)) {
        if (onTab)
            onTab(code == Qt::Key_Backtab || (key.modifiers() & Qt::ShiftModifier));
        key.accept();
        return true;
    }
    if (tab || code == Qt::Key_Escape || code == Qt::Key_Return || code == Qt::Key_Enter)
        return QWidget::event(&key);
    key.accept();
    return true;
}

void GridWidget::SayCurrentCell() {
    if (!hasFocus() || !QAccessible::isActive())
        return;
    if (cellToTell_) {
        if (grid_.Row() == focusRow_ && grid_.Col() == focusCol_)
            return;  // told with its text when its turn comes
        SayCell(focusRow_, focusCol_);
    }
    if (grid_.Row() != saidRow_ || grid_.Col() != saidCol_) {
        SayFocusedCell();
    } else {
        SayChanged(QAccessible::NameChanged, saidText_, grid_.SpokenText(grid_.Col(), grid_.Row()));
        // A screen reader speaks a changed description of the cell it is on, with the text the
        // change tells, where it leaves a cell's changed name unsaid: a group row's new state is
        // heard so.
        SayChanged(QAccessible::DescriptionChanged, saidDescription_,
                   grid_.SpokenDescription(grid_.Col(), grid_.Row()));
    }
}

void GridWidget::SayChanged(QAccessible::Event kind, std::string& said, const std::string& now) {
    if (now == said)
        return;
    said = now;
    QAccessibleEvent changed(this, kind);
    changed.setChild(CellIndex(grid_, grid_.Row(), grid_.Col()));
    if (kind == QAccessible::DescriptionChanged)
        TellDescriptionChanged(changed);  // with its text, which the toolkit's bridge leaves out
    else
        QAccessible::updateAccessibility(&changed);
}

// Only a grid that has the focus asks its model: a detached grid's model may be gone already.
void GridWidget::SayFocusedCell() {
    cellToTell_ = false;
    if (hasFocus() && QAccessible::isActive())
        SayCell(grid_.Row(), grid_.Col());
}

void GridWidget::SayCell(int row, int col) {
    cellToTell_ = false;
    if (!hasFocus() || !QAccessible::isActive())
        return;
    if (row < 0 || col < 0 || row >= grid_.RowCount() || col >= grid_.ColCount())
        return;
    saidRow_ = row;
    saidCol_ = col;
    saidText_ = grid_.SpokenText(col, row);
    saidDescription_ = grid_.SpokenDescription(col, row);
    const int index = CellIndex(grid_, row, col);
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(index);
    QAccessible::updateAccessibility(&focus);
    QAccessibleEvent selection(this, QAccessible::Selection);
    selection.setChild(index);
    QAccessible::updateAccessibility(&selection);
}

void ShowScrollBar(QScrollBar& bar, const ui::TGridScrollBar& state, const QRect& area) {
    bar.setVisible(state.shown);
    if (!state.shown)
        return;
    bar.setGeometry(area);
    bar.setRange(0, state.max);
    bar.setPageStep(state.page);
    bar.setValue(state.position);
}

void GridWidget::ShowScrollBars() {
    const int size = ui::TStringGrid::kScrollBarSize;
    const int width = grid_.ClientWidth();
    const int height = grid_.ClientHeight();
    ShowScrollBar(*vert_, grid_.ScrollBar(ui::TGridAxis::Rows), QRect(width, 0, size, height));
    ShowScrollBar(*horz_, grid_.ScrollBar(ui::TGridAxis::Cols), QRect(0, height, width, size));
}

void GridWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), gfx::ToQColor(grid_.Color()));
    p.setFont(gfx::ToQFont(grid_.Font()));
    const unsigned options = grid_.Options();
    const QColor lineColor = gfx::ToQColor(gfx::clSilver);
    const QColor fixedColor = gfx::ToQColor(gfx::clBtnFace);
    const QColor textColor = gfx::ToQColor(grid_.Font().Color);
    const QColor highlight = gfx::ToQColor(gfx::clHighlight);
    const QColor highlightText = gfx::ToQColor(gfx::clHighlightText);
    const int line = grid_.GridLineWidth();
    for (int row = 0; row < grid_.RowCount(); ++row) {
        bool anyShown = false;
        for (int col = 0; col < grid_.ColCount(); ++col) {
            const gfx::TRect r = grid_.CellRect(col, row);
            if (r.Width() <= 0 || r.Height() <= 0)
                continue;
            anyShown = true;
            const QRect cell(r.Left, r.Top, r.Width(), r.Height());
            const bool fixed = col < grid_.FixedCols() || row < grid_.FixedRows();
            const bool selected =
                !fixed && row == grid_.Row() && (col == grid_.Col() || (options & ui::goRowSelect));
            if (fixed)
                p.fillRect(cell, fixedColor);
            else if (selected)
                p.fillRect(cell, highlight);
            p.setPen(selected ? highlightText : textColor);
            p.drawText(cell.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       gfx::AnsiToQString(grid_.Cell(col, row)));
            if (line > 0) {
                const bool vert =
                    fixed ? (options & ui::goFixedVertLine) : (options & ui::goVertLine);
                const bool horz =
                    fixed ? (options & ui::goFixedHorzLine) : (options & ui::goHorzLine);
                if (vert)
                    p.fillRect(QRect(r.Right, r.Top, line, r.Height() + line), lineColor);
                if (horz)
                    p.fillRect(QRect(r.Left, r.Bottom, r.Width() + line, line), lineColor);
            }
            grid_.PaintCell(col, row, r);
        }
        // A shown, scrollable row without a visible cell lies below the widget: stop there.
        if (!anyShown && row >= grid_.FixedRows() && row >= grid_.TopRow() &&
            grid_.RowHeight(row) > 0)
            break;
    }
    // The corner between two scroll bars.
    if (vert_->isVisibleTo(this) && horz_->isVisibleTo(this))
        p.fillRect(QRect(vert_->x(), horz_->y(), vert_->width(), horz_->height()), fixedColor);
}

QAccessibleInterface* GridWidget::MakeAccessible() {
    return MakeGridAccessible(this, grid_);
}

class StringGridAdapter : public AdapterOf<ui::TStringGrid, GridWidget> {
    GridWidget* Make(ui::TStringGrid& grid, QWidget* parent, AdapterHost&) const override {
        return new GridWidget(grid, parent);
    }
    void Hook(ui::TStringGrid& grid, GridWidget& widget, AdapterHost& host) const override {
        widget.onTab = [&grid, &host](bool backwards) {
            host.UserInput(&grid, [&] { grid.UserTab(backwards); });
        };
        for (const ui::TGridAxis axis : {ui::TGridAxis::Rows, ui::TGridAxis::Cols})
            QObject::connect(&widget.Bar(axis), &QScrollBar::valueChanged, &host.Receiver(),
                             [&grid, &host, axis](int position) {
                                 host.UserInput(&grid, [&] {
                                     grid.UserScroll(axis, position);
                                     // The bar shows where the model stopped.
                                     host.Resync(&grid, ui::Change::State);
                                 });
                             });
    }
    void Show(ui::TStringGrid&, GridWidget& widget, ui::Change change,
              AdapterHost&) const override {
        // The scroll position (State), the rows and columns (Cells) and the size decide the bars.
        if (change == ui::Change::State || change == ui::Change::Cells ||
            change == ui::Change::Bounds)
            widget.ShowScrollBars();
        if (change == ui::Change::State)  // selection and scroll position
            widget.update();
        if (change == ui::Change::State || change == ui::Change::Cells)
            widget.SayCurrentCell();
    }
    // The grid paints its own background.
    void Background(ui::TStringGrid&, GridWidget& widget) const override { widget.update(); }
};

[[maybe_unused]] const bool registered =
    RegisterAdapter<ui::TStringGrid>(std::make_unique<StringGridAdapter>());

}  // namespace
}  // namespace qtp
