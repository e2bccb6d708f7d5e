#pragma once
// The text of a one-line field as assistive tools read and edit it: its characters as shown (a
// password field's mask characters), the caret, the selection, the pieces of text around an
// offset, one run of text attributes over the whole text, and edits that reach the field as
// typed text does. Every query is answered, whatever
// the field holds: the toolkit's own answer for the word or sentence at the end of a line edit's
// text never returns, which would stop the program under a screen reader.
#include <QAccessibleInterface>

class QLineEdit;

namespace qtp {

// The most characters a one-line field holds (a line edit's own limit, the one it is given when
// its model sets none).
constexpr int kLongestLine = 32767;

class LineFieldText : public QAccessibleTextInterface, public QAccessibleEditableTextInterface {
  public:
    void selection(int index, int* start, int* end) const override;
    int selectionCount() const override;
    void addSelection(int start, int end) override;
    void removeSelection(int index) override;
    void setSelection(int index, int start, int end) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    // An end of -1 is the end of the text.
    QString text(int start, int end) const override;
    // An offset of -1 is the end of the text, -2 the caret.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                             int* end) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                            int* end) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                         int* end) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int start, int end) override;
    // The text has one look throughout: one run covers all of it, at every offset (a screen
    // reader speaks the text run by run).
    QString attributes(int offset, int* start, int* end) const override;

    // A read-only field takes no edits.
    void deleteText(int start, int end) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int start, int end, const QString& text) override;

  protected:
    // This object as the text or editable text interface, null for any other kind (for an
    // accessible interface's interface_cast).
    void* TextInterfaceCast(QAccessible::InterfaceType type);
    // The field read; null for none (every query then answers as for an empty field).
    virtual QLineEdit* Field() const = 0;
    // Whether the field takes edits.
    virtual bool Editable() const;
    // The text read: the field's text as shown (a password field's mask characters).
    virtual QString Shown() const;

  private:
    int Within(int offset) const;
    QString Piece(int offset, QAccessible::TextBoundaryType boundary, int step, int* start,
                  int* end) const;
};

}  // namespace qtp
