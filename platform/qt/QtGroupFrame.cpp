/*
 * Paints a group box itself. When there is a title, the shaded frame starts half a font line down,
 * so its top line runs through the middle of the caption. For example, a 14-pixel font puts the
 * line at row 7. The caption is drawn at a fixed inset, and the frame's line is clipped away
 * behind it.
 */
#include "platform/qt/QtGroupFrame.h"

#include <qdrawutil.h>
#include <QPainter>
#include <QStyle>

namespace qtp {

namespace {

// How far the caption stands in from the frame's left edge.
constexpr int kCaptionLeft = 8;

}  // namespace

int GroupFrame::FrameLine() const {
    return title().isEmpty() ? 0 : fontMetrics().height() / 2;
}

QRect GroupFrame::CaptionRect() const {
    if (title().isEmpty())
        return {};
    const QRect room(kCaptionLeft, 0, std::max(0, width() - 2 * kCaptionLeft),
                     fontMetrics().height());
    // The text's own rectangle, cut to the room, so the gap in the line is as wide as the caption
    // rather than the whole row.
    return style()->itemTextRect(fontMetrics(), room, Qt::AlignLeft | Qt::AlignTop, isEnabled(),
                                 title()) &
           room;
}

void GroupFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect caption = CaptionRect();
    painter.save();
    // The line stops on either side of the caption.
    if (!caption.isEmpty())
        painter.setClipRegion(QRegion(rect()).subtracted(caption));
    // An empty title gives FrameLine 0, so the frame fills the whole box.
    qDrawShadeRect(&painter, rect().adjusted(0, FrameLine(), 0, 0), palette(), true, 1, 0);
    painter.restore();
    if (!caption.isEmpty())
        style()->drawItemText(&painter, caption,
                              Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, palette(),
                              isEnabled(), title(), QPalette::WindowText);
}

}  // namespace qtp
