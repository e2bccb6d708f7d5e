#include "platform/qt/QtWindowGroup.h"

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QWindow>

#if QT_CONFIG(xcb)
// Last: its macros (None, Bool, KeyPress, ...) would clash with names in the Qt headers.
#include <X11/Xlib.h>
#endif

namespace qtp {

std::unique_ptr<QWindow> ProgramGroupWindow() {
#if QT_CONFIG(xcb)
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 && x11->display())
        return std::unique_ptr<QWindow>(QWindow::fromWinId(DefaultRootWindow(x11->display())));
#endif
    return nullptr;
}

}  // namespace qtp
