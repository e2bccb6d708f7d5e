/*
 * Maps toolkit key codes and mouse buttons to the models' virtual keys and buttons. Keypad digits
 * are checked before anything else so that they get codes of their own.
 */
#include "platform/qt/QtKeys.h"

namespace qtp {

int VirtualKeyOf(int qtKey, bool keypad) {
    // Key_5 with keypad gives Numpad0 + 5; without keypad it reaches the digit range below and
    // keeps its own code.
    if (keypad && qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return ui::keys::Numpad0 + (qtKey - Qt::Key_0);
    switch (qtKey) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return ui::keys::Return;
        case Qt::Key_Escape:
            return ui::keys::Escape;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:  // Shift+Tab: the Tab key with Shift held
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
        case Qt::Key_Shift:
            return ui::keys::Shift;
        case Qt::Key_Control:
            return ui::keys::Control;
        case Qt::Key_Alt:
            return ui::keys::Menu;
        default:
            break;
    }
    // The offset from F1 carries over, so Key_F5 gives F1 + 4.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return ui::keys::F1 + (qtKey - Qt::Key_F1);
    // Digits and letters keep the toolkit's code unchanged as the virtual key.
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return qtKey;
    if (qtKey == Qt::Key_Space)
        return 0x20;
    // Every key not named above, apart from space, gives 0.
    return 0;
}

ui::TMouseButton MouseButtonOf(Qt::MouseButton button) {
    // Anything other than right and middle, including no button or an extra button, counts as
    // Left.
    return button == Qt::RightButton    ? ui::TMouseButton::Right
           : button == Qt::MiddleButton ? ui::TMouseButton::Middle
                                        : ui::TMouseButton::Left;
}

}  // namespace qtp
