// The program entry of Flash: the Qt frame, the main window, the command line and the message
// loop; after an unattended run the exit status tells how it ended. The key file
// for encrypted containers is looked for beside the program unless the settings name another.

#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "flash/Unit1.h"
#include "platform/qt/QtProgram.h"
#include "platform/runtime/ErrorGuard.h"
#include "platform/runtime/UserInteraction.h"

namespace {

std::string ProgramFolder(const char* argv0) {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        self = std::filesystem::absolute(argv0, error);
    return self.parent_path().string();
}

}  // namespace

int main(int argc, char** argv) {
    // Without a display no run starts: the status of a run that did not start.
    qtp::QtProgram frame(argc, argv, "Flash", flash::UnattendedExitStatus(flash::RunOutcome::None));
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    try {
        flash::TForm1 form(frame.Loop(), rt::Interaction(), ProgramFolder(argv[0]));
        form.ReadCommandLine(arguments);
        form.CreateForm2();
        frame.Binding().Attach(form);
        form.Show();
        frame.Loop().Post([&form] { form.FormPaint(); });
        frame.Run();
        return form.ExitStatus;
    } catch (const std::exception& error) {
        rt::ShowMessage(rt::ErrorReportText(error.what()));
    }
    return flash::UnattendedExitStatus(flash::RunOutcome::None);
}
