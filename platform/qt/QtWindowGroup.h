#pragma once
// The program's whole window group as a window that a top-level window can be transient for.
// X11 window managers minimise a window together with the window it is transient for, and some
// offer a minimise button whatever the window asks for; a window transient for the root window
// is transient for its program's group instead: it stays in front of the program's windows and
// is minimised on its own.

#include <memory>

class QWindow;

namespace qtp {

// The root window as a foreign window on X11; null on any other window system (offscreen too).
std::unique_ptr<QWindow> ProgramGroupWindow();

}  // namespace qtp
