#include "platform/qt/QtUnmatchedMnemonic.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace qtp {

namespace {

// A key press the toolkit hands to a widget has passed its shortcuts: no mnemonic took it.
bool UnmatchedMnemonic(const QKeyEvent& key) {
    const Qt::KeyboardModifiers held = key.modifiers();
    if (!(held & Qt::AltModifier) || (held & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    const QString text = key.text();
    return !text.isEmpty() && text.front().isPrint();
}

class MnemonicSwallow : public QObject {
  public:
    explicit MnemonicSwallow(QObject* owner) : QObject(owner) {
        QCoreApplication::instance()->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        // A menu bar or an open menu picks its items by their letters itself.
        if (qobject_cast<QMenu*>(watched) || qobject_cast<QMenuBar*>(watched))
            return false;
        return UnmatchedMnemonic(*static_cast<QKeyEvent*>(event));
    }
};

}  // namespace

void SwallowUnmatchedMnemonics(QObject* owner) {
    if (QCoreApplication::instance())
        new MnemonicSwallow(owner);
}

}  // namespace qtp
