#pragma once
// The frame of a desktop program on Qt: the application object, the window thread's Qt loop,
// the Qt dialogs and the binding that shows forms. A program's entry creates one, builds its
// forms, attaches them and runs; nothing outside this folder needs a Qt Widgets header.

#include <memory>
#include <string>

#include "platform/qt/QtBinding.h"
#include "platform/runtime/EventLoop.h"
#include "platform/ui/Form.h"

class QApplication;

namespace qtp {

class QtEventLoop;
class QtServices;

class QtProgram {
  public:
    // Creates the application object unless one exists, resets the numeric C locale that Qt takes
    // from the environment, and installs the Qt loop and dialogs for the window thread. Where no
    // display can be opened, says so and how to run the program, and ends the process with
    // `noDisplayStatus` (CreateApplicationOrExit).
    QtProgram(int& argc, char** argv, const std::string& title, int noDisplayStatus = 1);
    ~QtProgram();
    QtProgram(const QtProgram&) = delete;
    QtProgram& operator=(const QtProgram&) = delete;

    qtp::QtBinding& Binding() { return *binding_; }
    // The state the program's main window was asked to start in (StartWindowStateOf).
    ui::TWindowState StartWindowState() const { return startState_; }
    // The window thread's loop.
    rt::EventLoop& Loop();
    // Runs the message loop until the program ends.
    void Run();

  private:
    std::unique_ptr<QApplication> ownedApplication_;
    std::unique_ptr<QtEventLoop> loop_;
    std::unique_ptr<QtServices> services_;
    std::unique_ptr<qtp::QtBinding> binding_;
    ui::TWindowState startState_ = ui::TWindowState::Normal;
};

// The start state a program's command line asks for: minimised with the X toolkit's option
// "-iconic", else normal.
ui::TWindowState StartWindowStateOf(int argc, const char* const* argv);

// Creates the application object for the rest of the process unless one exists (tests that show
// forms offscreen), and resets the numeric C locale.
void EnsureApplication();

// Lets Qt show pending changes (a few rounds of event processing) without blocking.
void ProcessPendingEvents();

// Saves what the window of an attached form shows as a PNG file. Returns false when the form
// has no window or the file cannot be written.
bool SaveWindowPicture(const qtp::QtBinding& binding, const ui::TForm& form,
                       const std::string& path);

// The caption the window of an attached form shows, in Windows-1252.
std::string WindowTitle(const qtp::QtBinding& binding, const ui::TForm& form);

}  // namespace qtp
