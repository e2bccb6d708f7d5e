// The program entry of Pultrix: the Qt frame (application, window thread's loop, dialogs), the
// nine windows and the message loop, which returns 0 (1 when no display was found). Options of
// its own: "--set-password advanced|expert" stores a new user-level password and ends without a
// window;
// "--test-panel" also shows the Modbus test panel.

#include <unistd.h>

#include <exception>
#include <iostream>
#include <string_view>

#include "platform/qt/QtProgram.h"
#include "platform/runtime/ErrorGuard.h"
#include "platform/runtime/UserInteraction.h"
#include "pultrix/shell/PasswordOption.h"
#include "pultrix/shell/PultrixProgram.h"

int main(int argc, char** argv) {
    if (auto status = pultrix::RunPasswordOption(argc, argv, std::cin, std::cerr, STDIN_FILENO))
        return *status;
    qtp::QtProgram frame(argc, argv, "Pultrix");
    try {
        pultrix::PultrixProgram program(frame.Loop());
        frame.Binding().Attach(program.FormMain);
        frame.Binding().Attach(program.FormPas);
        frame.Binding().Attach(program.AboutBox);
        program.FormMain.Show();
        for (int i = 1; i < argc; ++i) {
            if (std::string_view(argv[i]) == "--test-panel")
                program.FormTest.Show();
        }
        frame.Run();
    } catch (const std::exception& error) {
        rt::ShowMessage(rt::ErrorReportText(error.what()));
    }
    return 0;
}
