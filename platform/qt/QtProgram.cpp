/*
 * Sets up and tears down the Qt frame of a program: the application object, the event loop, the
 * dialog services, the printer opener and the binding, each registered where the runtime finds it.
 * A few free helpers serve programs and tests: making an application object when none exists,
 * letting pending events run, and reading a form's window as a picture or a caption.
 */
#include "platform/qt/QtProgram.h"

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <clocale>
#include <cstring>

#include "platform/gfx/QtAnsiText.h"
#include "platform/qt/QtEventLoop.h"
#include "platform/qt/QtNoDisplay.h"
#include "platform/qt/QtPrinter.h"
#include "platform/qt/QtServices.h"
#include "platform/runtime/UserInteraction.h"
#include "platform/ui/Printers.h"

namespace qtp {

QtProgram::QtProgram(int& argc, char** argv, const std::string& title, int noDisplayStatus) {
    // An existing application object is used but not owned, so it outlives this object.
    if (!QApplication::instance())
        ownedApplication_ = CreateApplicationOrExit(argc, argv, title, noDisplayStatus);
    // Qt sets the C library locale from the environment; number texts never follow it.
    std::setlocale(LC_NUMERIC, "C");
    loop_ = std::make_unique<QtEventLoop>();
    rt::SetApplication(loop_.get());
    services_ = std::make_unique<QtServices>();
    rt::SetUserInteraction(services_.get());
    rt::SetApplicationTitle(title);
    InstallQtPrinter();
    binding_ = std::make_unique<qtp::QtBinding>();
    // Reads the original argv: Qt removes the options it handles from argv when the application is
    // made here.
    startState_ = StartWindowStateOf(argc, argv);
}

ui::TWindowState StartWindowStateOf(int argc, const char* const* argv) {
    // Starts at 1 to skip the program name, and stops at a null entry even if argc counts further.
    for (int i = 1; i < argc && argv[i]; ++i)
        if (std::strcmp(argv[i], "-iconic") == 0)
            return ui::TWindowState::Minimized;
    return ui::TWindowState::Normal;
}

QtProgram::~QtProgram() {
    // Tears down in the reverse order of the constructor, unregistering each global before its
    // object goes; ownedApplication_ is declared first, so it is destroyed after all of them.
    binding_.reset();
    ui::SetPrinterOpener(nullptr);
    rt::SetUserInteraction(nullptr);
    services_.reset();
    rt::SetApplication(nullptr);
    loop_.reset();
}

rt::EventLoop& QtProgram::Loop() {
    return *loop_;
}

void QtProgram::Run() {
    loop_->Run();
}

void EnsureApplication() {
    // Static because QApplication keeps referring to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "program";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);  // lives as long as the process
    std::setlocale(LC_NUMERIC, "C");
}

void ProcessPendingEvents() {
    // A fixed five rounds, each handling what is already queued without waiting, so events posted
    // while one round runs still get handled.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

bool SaveWindowPicture(const qtp::QtBinding& binding, const ui::TForm& form,
                       const std::string& path) {
    QWidget* window = binding.WidgetOf(form);
    if (!window)
        return false;
    // Returns false both when the form has no window and when the PNG cannot be written.
    return window->grab().toImage().save(QString::fromStdString(path), "PNG");
}

std::string WindowTitle(const qtp::QtBinding& binding, const ui::TForm& form) {
    QWidget* window = binding.WidgetOf(form);
    return window ? gfx::QStringToAnsi(window->windowTitle()) : std::string();
}

}  // namespace qtp
