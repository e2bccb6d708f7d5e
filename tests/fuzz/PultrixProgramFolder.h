#pragma once
// Pultrix's program folder for the harnesses that run the program: a folder in the scratch
// folder, with a settings store of its own, as the working directory; the manual loop and the
// scripted dialogs the program runs on. One per process.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/runtime/ErrorGuard.h"
#include "platform/runtime/ManualLoop.h"
#include "platform/runtime/ScriptedInteraction.h"
#include "pultrix/shell/PultrixProgram.h"
#include "tests/fuzz/FuzzHarness.h"

namespace fuzz {

struct PultrixProgramFolder {
    std::filesystem::path folder = ScratchFolder() / "program";
    rt::ManualLoop loop;
    rt::ScriptedInteraction dialogs;

    PultrixProgramFolder() {
        std::filesystem::create_directories(folder / "registry");
        ::setenv("SUITE_REGISTRY_DIR", (folder / "registry").c_str(), 1);
        std::filesystem::current_path(folder);
        rt::SetApplication(&loop);
        rt::SetUserInteraction(&dialogs);
        rt::SetErrorReporter([](const std::string&) {});
    }

    // Creates the windows and lets the start-up run.
    std::unique_ptr<pultrix::PultrixProgram> Start() {
        dialogs.Clear();
        auto program = std::make_unique<pultrix::PultrixProgram>(loop);
        loop.Advance(500);
        return program;
    }
};

inline PultrixProgramFolder& ThePultrixProgramFolder() {
    static PultrixProgramFolder folder;
    return folder;
}

}  // namespace fuzz
