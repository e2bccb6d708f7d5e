#include "platform/qt/QtLineText.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <vector>

namespace qtp {

namespace {

// The room a line edit keeps free beside its text, on each side.
constexpr int kTextMargin = 2;

struct Span {
    int from = 0;
    int to = 0;
};

// The text cut into the pieces `boundary` marks off, in order, together covering it.
std::vector<Span> PiecesOf(const QString& text, QAccessible::TextBoundaryType boundary) {
    const int length = int(text.size());
    std::vector<Span> pieces;
    if (length == 0)
        return pieces;
    switch (boundary) {
        case QAccessible::CharBoundary:
        case QAccessible::WordBoundary:
        case QAccessible::SentenceBoundary: {
            QTextBoundaryFinder finder(
                boundary == QAccessible::WordBoundary       ? QTextBoundaryFinder::Word
                : boundary == QAccessible::SentenceBoundary ? QTextBoundaryFinder::Sentence
                                                            : QTextBoundaryFinder::Grapheme,
                text);
            int from = 0;
            // A boundary lies further on at every step; the count only bounds the walk.
            for (int step = 0; step <= length && from < length; ++step) {
                const qsizetype next = finder.toNextBoundary();
                if (next <= from || next > length)
                    break;
                pieces.push_back({from, int(next)});
                from = int(next);
            }
            if (from < length)
                pieces.push_back({from, length});
            break;
        }
        case QAccessible::LineBoundary:
        case QAccessible::ParagraphBoundary:
        case QAccessible::NoBoundary:
            pieces.push_back({0, length});
            break;
    }
    return pieces;
}

}  // namespace

bool LineFieldText::Editable() const {
    const QLineEdit* field = Field();
    return field && !field->isReadOnly();
}

QString LineFieldText::Shown() const {
    const QLineEdit* field = Field();
    if (!field || field->echoMode() == QLineEdit::NoEcho)
        return {};
    return field->displayText();
}

int LineFieldText::Within(int offset) const {
    return std::clamp(offset, 0, characterCount());
}

void LineFieldText::selection(int index, int* start, int* end) const {
    *start = 0;
    *end = 0;
    if (const QLineEdit* field = Field(); field && index == 0 && field->hasSelectedText()) {
        *start = field->selectionStart();
        *end = field->selectionEnd();
    }
}

int LineFieldText::selectionCount() const {
    const QLineEdit* field = Field();
    return field && field->hasSelectedText() ? 1 : 0;
}

void LineFieldText::addSelection(int start, int end) {
    setSelection(0, start, end);
}

void LineFieldText::removeSelection(int index) {
    if (QLineEdit* field = Field(); field && index == 0)
        field->deselect();
}

void LineFieldText::setSelection(int index, int start, int end) {
    QLineEdit* field = Field();
    if (!field || index != 0)
        return;
    start = Within(start);
    end = Within(end);
    field->setSelection(start, end - start);
}

void* LineFieldText::TextInterfaceCast(QAccessible::InterfaceType type) {
    switch (type) {
        case QAccessible::TextInterface:
            return static_cast<QAccessibleTextInterface*>(this);
        case QAccessible::EditableTextInterface:
            return static_cast<QAccessibleEditableTextInterface*>(this);
        default:
            return nullptr;
    }
}

int LineFieldText::cursorPosition() const {
    const QLineEdit* field = Field();
    return field ? field->cursorPosition() : 0;
}

void LineFieldText::setCursorPosition(int position) {
    if (QLineEdit* field = Field())
        field->setCursorPosition(Within(position));
}

QString LineFieldText::text(int start, int end) const {
    const QString shown = Shown();
    if (end < 0 || end > shown.size())
        end = int(shown.size());
    start = std::clamp(start, 0, end);
    return shown.mid(start, end - start);
}

// The piece of the text at `offset`, or `step` pieces before or after it. At the end of the
// text no piece lies at the offset, and the piece before it is the last one.
QString LineFieldText::Piece(int offset, QAccessible::TextBoundaryType boundary, int step,
                             int* start, int* end) const {
    *start = *end = -1;
    const QString shown = Shown();
    const int length = int(shown.size());
    if (offset == -2)
        offset = cursorPosition();
    else if (offset == -1)
        offset = length;
    if (offset < 0 || offset > length)
        return {};
    const std::vector<Span> pieces = PiecesOf(shown, boundary);
    const auto holding = std::find_if(pieces.begin(), pieces.end(),
                                      [offset](const Span& s) { return s.to > offset; });
    const long at = holding - pieces.begin() + step;
    if (at < 0 || at >= long(pieces.size())) {
        if (step == 0)
            *start = *end = offset;
        return {};
    }
    const Span& piece = pieces[std::size_t(at)];
    *start = piece.from;
    *end = piece.to;
    return shown.mid(piece.from, piece.to - piece.from);
}

QString LineFieldText::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary,
                                        int* start, int* end) const {
    return Piece(offset, boundary, -1, start, end);
}

QString LineFieldText::textAfterOffset(int offset, QAccessible::TextBoundaryType boundary,
                                       int* start, int* end) const {
    return Piece(offset, boundary, 1, start, end);
}

QString LineFieldText::textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                                    int* end) const {
    return Piece(offset, boundary, 0, start, end);
}

int LineFieldText::characterCount() const {
    return int(Shown().size());
}

// The desktop's bridge answers the extents of a range by asking every offset of it, however far
// outside the text the range reaches: an offset outside the text is answered before anything is
// built, so that the largest range costs no more than the bridge's own walk.
QRect LineFieldText::characterRect(int offset) const {
    if (offset < 0 || offset >= kLongestLine)
        return {};
    const QLineEdit* field = Field();
    // The length of the text as shown, without building it (a line edit shows each of its
    // characters, or none).
    if (!field || offset >= (field->echoMode() == QLineEdit::NoEcho ? 0 : field->text().size()))
        return {};
    const QString shown = Shown();
    if (offset >= shown.size())
        return {};
    const QFontMetrics metrics(field->font());
    const int frame =
        field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
    const QRect room = field->rect().adjusted(frame + kTextMargin, 0, -frame - kTextMargin, 0);
    const int width = metrics.horizontalAdvance(shown);
    int left = room.left();
    if (field->alignment() & Qt::AlignRight)
        left = room.right() + 1 - width;
    else if (field->alignment() & Qt::AlignHCenter)
        left = room.left() + (room.width() - width) / 2;
    const QRect character(left + metrics.horizontalAdvance(shown.left(offset)),
                          (field->height() - metrics.height()) / 2,
                          metrics.horizontalAdvance(shown.at(offset)), metrics.height());
    return QRect(field->mapToGlobal(character.topLeft()), character.size());
}

int LineFieldText::offsetAtPoint(const QPoint& point) const {
    QLineEdit* field = Field();
    if (!field || !field->rect().contains(field->mapFromGlobal(point)))
        return -1;
    return field->cursorPositionAt(field->mapFromGlobal(point));
}

// A one-line field scrolls its text by the caret; nothing to do for the reader.
void LineFieldText::scrollToSubstring(int, int) {}

QString LineFieldText::attributes(int, int* start, int* end) const {
    *start = 0;
    *end = characterCount();
    return {};
}

void LineFieldText::deleteText(int start, int end) {
    replaceText(start, end, {});
}

void LineFieldText::insertText(int offset, const QString& text) {
    replaceText(offset, offset, text);
}

// The text goes in as the user's typing does (a selection replaced), so the field's own
// reactions and its model's follow.
void LineFieldText::replaceText(int start, int end, const QString& text) {
    QLineEdit* field = Field();
    if (!field || !Editable())
        return;
    const int length = int(field->text().size());
    start = std::clamp(start, 0, length);
    end = std::clamp(end, start, length);
    if (start == end && text.isEmpty())
        return;
    field->setSelection(start, end - start);
    field->insert(text);
}

}  // namespace qtp
