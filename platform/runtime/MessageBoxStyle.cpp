/*
 * Decodes a message box style word field by field: the low four bits choose the buttons, the next
 * four the icon, and bits 8 to 11 the zero-based position of the default button.
 */
#include "MessageBoxStyle.h"

namespace rt {

MessageBoxLayout DecodeMessageBoxStyle(unsigned style) {
    MessageBoxLayout layout;
    switch (style & 0xF) {
        case MB_OKCANCEL:
            layout.buttons = {IDOK, IDCANCEL};
            break;
        case MB_ABORTRETRYIGNORE:
            layout.buttons = {IDABORT, IDRETRY, IDIGNORE};
            break;
        case MB_YESNOCANCEL:
            layout.buttons = {IDYES, IDNO, IDCANCEL};
            break;
        case MB_YESNO:
            layout.buttons = {IDYES, IDNO};
            break;
        case MB_RETRYCANCEL:
            layout.buttons = {IDRETRY, IDCANCEL};
            break;
        default:
            layout.buttons = {IDOK};
            break;
    }
    // MB_YESNO | MB_DEFBUTTON2 (0x104) gives index 1, so Enter answers IDNO; MB_DEFBUTTON3 with
    // two buttons falls back to the first.
    const unsigned defaultIndex = (style & 0xF00) >> 8;
    layout.defaultButton =
        defaultIndex < layout.buttons.size() ? layout.buttons[defaultIndex] : layout.buttons[0];
    // Escape answers Cancel where there is one, and OK where OK is the only button.
    for (int button : layout.buttons) {
        if (button == IDCANCEL)
            layout.escapeResult = IDCANCEL;
    }
    // A set that has no Cancel and more than one button, such as Yes/No or Abort/Retry/Ignore,
    // keeps escapeResult at 0.
    if (layout.buttons.size() == 1)
        layout.escapeResult = IDOK;
    // Any icon value other than the four listed, 0 included, gives no icon.
    switch (style & 0xF0) {
        case MB_ICONHAND:
            layout.icon = MessageIcon::Stop;
            break;
        case MB_ICONQUESTION:
            layout.icon = MessageIcon::Question;
            break;
        case MB_ICONEXCLAMATION:
            layout.icon = MessageIcon::Exclamation;
            break;
        case MB_ICONASTERISK:
            layout.icon = MessageIcon::Information;
            break;
        default:
            layout.icon = MessageIcon::None;
            break;
    }
    return layout;
}

}  // namespace rt
