// The program entry of Korvane: the Qt frame (application, window thread's loop, dialogs), then
// the start-up checks and settings, the main window and the message loop. Its exit code is 0
// after a normal end or a cancelled start, and not 0 when the start failed (1 when no display
// was found).

#include <exception>

#include "korvane/core/CsApplication.h"
#include "korvane/core/ProgramMain.h"
#include "korvane/curves/CurveWindowCommand.h"
#include "korvane/windows/ApplicationCommands.h"
#include "korvane/windows/ProgramHooks.h"
#include "platform/qt/QtProgram.h"
#include "platform/runtime/ErrorGuard.h"
#include "platform/runtime/EventLoop.h"
#include "platform/runtime/UserInteraction.h"

int main(int argc, char** argv) {
    qtp::QtProgram program(argc, argv, "Korvane");
    rt::EventLoop& loop = rt::Application();
    rt::UserInteraction& services = rt::Interaction();
    try {
        return korvane::ProgramMain(
            korvane::CurrentStartEnvironment(), services, [&](korvane::TSystemSettings settings) {
                // Dialogs shown while it is built (the language choice first) get their windows
                // from the binding when they appear.
                korvane::CsApplication application(
                    loop, services, korvane::ProgramHooks(loop, korvane::FileOperations::Default),
                    std::move(settings));
                korvane::ApplicationCommands commands(
                    application, korvane::FileOperations::Default(application));
                korvane::CurveWindowCommand curveWindows(application);
                if (const auto failed = application.BuildMainWindow(program.StartWindowState()))
                    return *failed;
                program.Binding().Attach(application.Frame());
                application.Frame().Show();
                program.Run();
                return application.TermInstance(0);
            });
    } catch (const std::exception& error) {
        rt::ShowMessage(rt::ErrorReportText(error.what()));
        return 1;
    }
}
