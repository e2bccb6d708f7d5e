#include "korvane/windows/ProgramHooks.h"

#include "korvane/core/SystemSettings.h"
#include "korvane/core/TQLT.h"
#include "korvane/windows/TStartMeldungDialog.h"

namespace korvane {

CsApplication::Hooks ProgramHooks(rt::EventLoop& loop, FileOperations files) {
    CsApplication::Hooks hooks;
    hooks.startDialog = [files](CsApplication& application) {
        TStartMeldungDialog dialog(&application.Frame(), *TheLanguage, files);
        return dialog.Execute() == 1 ? 1 : 0;
    };
    hooks.createDrive = [&loop] { return std::make_unique<TQLT>(TQLT::MakeComThread(), loop); };
    return hooks;
}

}  // namespace korvane
