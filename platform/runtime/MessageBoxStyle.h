#pragma once
// Message box styles and results with the old numbers, which callers store and compare. The
// style word combines a button set, an icon and the default button.

#include <vector>

namespace rt {

// Button sets.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_RETRYCANCEL = 0x5;
// Icons.
constexpr unsigned MB_ICONHAND = 0x10;
constexpr unsigned MB_ICONSTOP = MB_ICONHAND;
constexpr unsigned MB_ICONERROR = MB_ICONHAND;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONEXCLAMATION = 0x30;
constexpr unsigned MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr unsigned MB_ICONASTERISK = 0x40;
constexpr unsigned MB_ICONINFORMATION = MB_ICONASTERISK;
// Default button.
constexpr unsigned MB_DEFBUTTON1 = 0x000;
constexpr unsigned MB_DEFBUTTON2 = 0x100;
constexpr unsigned MB_DEFBUTTON3 = 0x200;
// Modality (every box here is modal to the application).
constexpr unsigned MB_APPLMODAL = 0x0000;
constexpr unsigned MB_SYSTEMMODAL = 0x1000;
constexpr unsigned MB_TASKMODAL = 0x2000;

// Results.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

enum class MessageIcon { None, Stop, Question, Exclamation, Information };

// What a style word asks for, decoded in this one place for every implementation.
struct MessageBoxLayout {
    std::vector<int> buttons;  // results of the buttons, left to right
    int defaultButton = IDOK;  // the result of Enter
    int escapeResult = 0;      // the result of Escape or closing the box; 0 when neither is allowed
    MessageIcon icon = MessageIcon::None;
};

// An unknown button set is shown as OK alone; a default-button number beyond the set picks the
// first button.
MessageBoxLayout DecodeMessageBoxStyle(unsigned style);

}  // namespace rt
