// The program entry of Pultrix: the Qt frame (application, window thread's loop, dialogs), the
// nine windows and the message loop. It takes no arguments of its own and returns 0.

#include <exception>

#include "platform/qt/QtProgram.h"
#include "platform/runtime/ErrorGuard.h"
#include "platform/runtime/UserInteraction.h"
#include "pultrix/shell/PultrixProgram.h"

int main(int argc, char** argv) {
    qtp::QtProgram frame(argc, argv, "Pultrix");
    try {
        pultrix::PultrixProgram program(frame.Loop());
        frame.Binding().Attach(program.FormMain);
        frame.Binding().Attach(program.FormPas);
        frame.Binding().Attach(program.AboutBox);
        program.FormMain.Show();
        frame.Run();
    } catch (const std::exception& error) {
        rt::ShowMessage(rt::ErrorReportText(error.what()));
    }
    return 0;
}
