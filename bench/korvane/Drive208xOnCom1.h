#pragma once
// A 208x drive object linked to the simulated interface device on a pseudo-terminal that port
// "Com1" names, in a settings store of the bench's own (a folder under the temporary directory,
// removed at the end), for the 208x link benches.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "korvane/core/CsApplication.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TQLT.h"
#include "platform/os/PortNames.h"
#include "platform/os/Registry.h"
#include "platform/runtime/ScriptedInteraction.h"
#include "tests/korvane/DriveChoice.h"
#include "tests/pultrix/comm/PtyPair.h"
#include "tools/qltsim/LineServer.h"

struct Drive208xOnCom1 {
    Drive208xOnCom1(rt::EventLoop& loop, const std::string& storeName)
        : folder(std::filesystem::temp_directory_path() / storeName), application(loop, services) {
        std::filesystem::create_directories(folder);
        setenv("SUITE_REGISTRY_DIR", folder.c_str(), 1);
        {
            os::TRegistry registry(os::HKEY_LOCAL_MACHINE);
            registry.OpenKey(os::kPortTableKey, true);
            registry.WriteString("Com1", pty.DevicePath());
        }
        ChooseDrive(application.Settings().Session, 1, 2082);
        qlt = std::make_unique<korvane::TQLT>(application.Settings(), nullptr,
                                              korvane::TQLT::MakeComThread(application.Settings()),
                                              loop);
    }
    ~Drive208xOnCom1() {
        qlt->Close();
        qlt.reset();
        std::filesystem::remove_all(folder);
    }
    Drive208xOnCom1(const Drive208xOnCom1&) = delete;
    Drive208xOnCom1& operator=(const Drive208xOnCom1&) = delete;

    std::filesystem::path folder;
    PtyPair pty;
    qltsim::InterfaceDevice device;
    qltsim::LineServer server{pty.Master(), device};
    rt::ScriptedInteraction services;
    korvane::CsApplication application;
    std::unique_ptr<korvane::TQLT> qlt;
};
