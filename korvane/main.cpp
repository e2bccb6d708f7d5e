// The program entry of Korvane: the Qt frame (application, window thread's loop, dialogs), then
// the start-up checks and settings, the main window and the message loop. Its exit code is 0
// after a normal end or a cancelled start, and not 0 when the start failed.

#include <exception>

#include "korvane/core/CsApplication.h"
#include "korvane/core/ProgramMain.h"
#include "platform/qt/QtProgram.h"
#include "platform/runtime/ErrorGuard.h"
#include "platform/runtime/EventLoop.h"
#include "platform/runtime/UserInteraction.h"

int main(int argc, char** argv) {
    qtp::QtProgram program(argc, argv, "Korvane");
    rt::EventLoop& loop = rt::Application();
    rt::UserInteraction& services = rt::Interaction();
    try {
        return korvane::ProgramMain(korvane::CurrentStartEnvironment(), services, [&] {
            korvane::CsApplication application(loop, services);
            // Attached before it is built, so the dialogs it owns (the language choice comes
            // first) appear through the binding.
            program.Binding().Attach(application.Frame());
            if (const auto failed = application.BuildMainWindow())
                return *failed;
            application.Frame().Show();
            program.Run();
            return application.TermInstance(0);
        });
    } catch (const std::exception& error) {
        rt::ShowMessage(rt::ErrorReportText(error.what()));
        return 1;
    }
}
