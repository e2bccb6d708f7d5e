#pragma once
// The user's keys and clicks on the widgets the binding shows for control models, through
// QtTest, for tests of programs' windows that must not include Qt Widgets headers themselves.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <string>

#include "platform/gfx/QtAnsiText.h"
#include "platform/qt/QtBinding.h"

namespace userplay {

// Types `text` into the field shown for `control`, in place of what it holds. False when the
// control has no field.
inline bool Type(const qtp::QtBinding& binding, const ui::TControl& control,
                 const std::string& text) {
    auto* field = qobject_cast<QLineEdit*>(binding.WidgetOf(control));
    if (!field)
        return false;
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, gfx::AnsiToQString(text));
    return true;
}

// A key pressed and released on the widget of `control`. False when it has none.
inline bool Press(const qtp::QtBinding& binding, const ui::TControl& control, Qt::Key key) {
    QWidget* widget = binding.WidgetOf(control);
    if (!widget)
        return false;
    QTest::keyClick(widget, key);
    return true;
}

// A left click in the middle of the widget of `control`. False when it has none.
inline bool Click(const qtp::QtBinding& binding, const ui::TControl& control) {
    QWidget* widget = binding.WidgetOf(control);
    if (!widget)
        return false;
    QTest::mouseClick(widget, Qt::LeftButton);
    return true;
}

// Whether a modal window is up.
inline bool ModalWindowShown() {
    return QApplication::activeModalWidget() != nullptr;
}

// A key pressed and released on the modal window that is up. False when none is.
inline bool PressOnModalWindow(Qt::Key key) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return false;
    QTest::keyClick(modal, key);
    return true;
}

// Asks the modal window that is up to close, as its close box does.
inline void CloseModalWindow() {
    if (QWidget* modal = QApplication::activeModalWidget())
        modal->close();
}

// The text the field shown for `control` holds, in Windows-1252.
inline std::string FieldText(const qtp::QtBinding& binding, const ui::TControl& control) {
    auto* field = qobject_cast<QLineEdit*>(binding.WidgetOf(control));
    return field ? gfx::QStringToAnsi(field->text()) : std::string();
}

}  // namespace userplay
