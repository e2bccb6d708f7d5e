#include "platform/qt/QtTextFit.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include "platform/gfx/QtAnsiText.h"

namespace qtp {

namespace {

// Room a push button's frame takes from its text, on each side.
constexpr int kButtonFrame = 3;
// Room a group box's frame takes from its caption, on each side.
constexpr int kGroupFrame = 8;
// Room a window frame's title bar takes beside the caption: the icon, minimise, maximise and
// close buttons and the gaps between them.
constexpr int kTitleBarButtons = 100;

// The text a button shows: mnemonic marks are not drawn, "&&" is one "&".
QString WithoutMnemonics(QString text) {
    return text.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
        .remove('&')
        .replace('\x01', '&');
}

int Advance(const QWidget& w, const QString& text) {
    return QFontMetrics(w.font()).horizontalAdvance(text);
}

}  // namespace

std::vector<CutText> CutTexts(const QtBinding& binding, const ui::TForm& form) {
    std::vector<CutText> cuts;
    QWidget* window = binding.WidgetOf(form);
    if (!window)
        return cuts;
    auto check = [&cuts](const QWidget& w, const QString& text, int need, int room) {
        if (text.isEmpty() || need <= room)
            return;
        const QWidget* parent = w.parentWidget();
        cuts.push_back({(parent ? parent->objectName().toStdString() + "/" : std::string()) +
                            w.objectName().toStdString(),
                        gfx::QStringToAnsi(text), need, room});
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // A tick or choice needs its mark, the gap after it and the text, as the style lays
        // them out.
        if (auto* tick = qobject_cast<QCheckBox*>(w)) {
            check(*w, tick->text(), w->sizeHint().width(), w->width());
        } else if (auto* choice = qobject_cast<QRadioButton*>(w)) {
            check(*w, choice->text(), w->sizeHint().width(), w->width());
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            check(*w, button->text(),
                  Advance(*w, WithoutMnemonics(button->text())) + 2 * kButtonFrame, w->width());
        } else if (auto* label = qobject_cast<QLabel*>(w); label && !label->wordWrap()) {
            check(*w, label->text(), Advance(*w, label->text()), label->contentsRect().width());
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            check(*w, group->title(), Advance(*w, group->title()) + 2 * kGroupFrame, w->width());
        }
    }
    return cuts;
}

int TitleRoom(const QWidget& window, const QString& title) {
    QFont bold = window.font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(title) * 11 / 10 + kTitleBarButtons;
}

std::vector<CutText> CutTitle(const QtBinding& binding, const ui::TForm& form) {
    const QWidget* window = binding.WidgetOf(form);
    if (!window || window->windowTitle().isEmpty())
        return {};
    const int need = TitleRoom(*window, window->windowTitle());
    if (need <= window->width())
        return {};
    return {{window->objectName().toStdString(), gfx::QStringToAnsi(window->windowTitle()), need,
             window->width()}};
}

}  // namespace qtp
