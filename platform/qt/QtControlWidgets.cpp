/*
 * Paints the string grid and the image control straight from their models, runs a callback before
 * a combo box opens its list, and maps Qt key codes to virtual key codes. The grid walks every row
 * and column, asking the model for each cell's rectangle, text and line options, and hands each
 * drawn cell to the model's PaintCell. The image is stretched, centred or drawn at the top-left
 * corner, as its model says.
 */
#include "platform/qt/QtControlWidgets.h"

#include <QPainter>

#include "platform/gfx/QtAnsiText.h"
#include "platform/gfx/QtCanvas.h"
#include "platform/gfx/QtFont.h"

namespace qtp {

GridWidget::GridWidget(ui::TStringGrid& grid, QWidget* parent) : QWidget(parent), grid_(grid) {
    // StrongFocus lets the grid take focus from both Tab and a click.
    setFocusPolicy(Qt::StrongFocus);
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
            // A cell without width or height is hidden or scrolled away: it is not drawn and does
            // not count toward anyShown.
            if (r.Width() <= 0 || r.Height() <= 0)
                continue;
            anyShown = true;
            const QRect cell(r.Left, r.Top, r.Width(), r.Height());
            const bool fixed = col < grid_.FixedCols() || row < grid_.FixedRows();
            // With goRowSelect, every non-fixed cell of the current row is highlighted; otherwise
            // only the one in the current column is. Fixed cells never are.
            const bool selected =
                !fixed && row == grid_.Row() && (col == grid_.Col() || (options & ui::goRowSelect));
            if (fixed)
                p.fillRect(cell, fixedColor);
            else if (selected)
                p.fillRect(cell, highlight);
            p.setPen(selected ? highlightText : textColor);
            // The text is inset 2 pixels from each side edge and centred vertically.
            p.drawText(cell.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       gfx::AnsiToQString(grid_.Cell(col, row)));
            if (line > 0) {
                const bool vert =
                    fixed ? (options & ui::goFixedVertLine) : (options & ui::goVertLine);
                const bool horz =
                    fixed ? (options & ui::goFixedHorzLine) : (options & ui::goHorzLine);
                // Each strip is extended by the line width so the lines meet where they cross:
                // with a line of 1, a 64-wide cell gets a horizontal strip 65 wide.
                if (vert)
                    p.fillRect(QRect(r.Right, r.Top, line, r.Height() + line), lineColor);
                if (horz)
                    p.fillRect(QRect(r.Left, r.Bottom, r.Width() + line, line), lineColor);
            }
            // Called after the default drawing, so whatever the model paints lies on top of it.
            grid_.PaintCell(col, row, r);
        }
        // A shown, scrollable row without a visible cell lies below the widget: stop there.
        if (!anyShown && row >= grid_.FixedRows() && row >= grid_.TopRow() &&
            grid_.RowHeight(row) > 0)
            break;
    }
}

ImageWidget::ImageWidget(ui::TImage& image, QWidget* parent) : QWidget(parent), image_(image) {}

void ImageWidget::paintEvent(QPaintEvent*) {
    const gfx::Bitmap& picture = image_.Picture();
    if (picture.Empty())
        return;
    QPainter p(this);
    const QImage img = gfx::ImageOf(picture);
    if (image_.Stretch())
        p.drawImage(rect(), img);
    else if (image_.Center())
        p.drawImage((width() - img.width()) / 2, (height() - img.height()) / 2, img);
    else
        p.drawImage(0, 0, img);
}

void DropDownCombo::showPopup() {
    // The callback may be empty, and it runs before the list is shown.
    if (beforePopup_)
        beforePopup_();
    QComboBox::showPopup();
}

int VirtualKeyOf(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return ui::keys::Return;
        case Qt::Key_Escape:
            return ui::keys::Escape;
        case Qt::Key_Tab:
            return ui::keys::Tab;
        case Qt::Key_Backspace:
            return ui::keys::Back;
        case Qt::Key_Delete:
            return ui::keys::Delete;
        case Qt::Key_Left:
            return ui::keys::Left;
        case Qt::Key_Right:
            return ui::keys::Right;
        case Qt::Key_Up:
            return ui::keys::Up;
        case Qt::Key_Down:
            return ui::keys::Down;
        case Qt::Key_PageUp:
            return ui::keys::Prior;
        case Qt::Key_PageDown:
            return ui::keys::Next;
        case Qt::Key_Home:
            return ui::keys::Home;
        case Qt::Key_End:
            return ui::keys::End;
        default:
            break;
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return 0x70 + (qtKey - Qt::Key_F1);
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return qtKey;
    if (qtKey == Qt::Key_Space)
        return 0x20;
    return 0;
}

}  // namespace qtp
