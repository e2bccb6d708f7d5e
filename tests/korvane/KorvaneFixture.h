#pragma once
// A program folder in a temporary directory, a manual loop, scripted dialogs and one application
// object whose settings record points into the folder. The shipped language files are used from
// the source tree.

#include <memory>
#include <string>
#include <vector>

#include "ProgramFolderFixture.h"
#include "korvane/core/CsApplication.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/windows/DialogHost.h"
#include "platform/os/ProfileFile.h"
#include "platform/runtime/ErrorGuard.h"
#include "platform/runtime/ManualLoop.h"
#include "platform/runtime/ScriptedInteraction.h"

class KorvaneTest : public ProgramFolderTest {
  protected:
    // The application object is there before the fixtures' members are made, so that they can
    // be given its settings record.
    KorvaneTest() {
        korvane::TSystemSettings settings;
        settings.Profile.UseSettingsFile(Path("Korvane.ini"));
        settings.Profile.DataFilePath.Set(Path("Korvane.dat"));
        settings.Profile.HelpPath.Set(Path("englisch.hlp"));
        app = std::make_unique<korvane::CsApplication>(loop, services, WithHost({}), settings);
    }
    void SetUp() override {
        ProgramFolderTest::SetUp();
        rt::SetApplication(&loop);
        rt::SetErrorReporter([this](const std::string& m) { reported.push_back(m); });
    }
    void TearDown() override {
        app.reset();
        rt::SetErrorReporter(nullptr);
        rt::SetApplication(nullptr);
        ProgramFolderTest::TearDown();
    }

    // A new application object with `hooks` in place of the current one; it takes over the
    // current settings record.
    korvane::CsApplication& MakeApplication(korvane::CsApplication::Hooks hooks = {}) {
        korvane::TSystemSettings settings = app->Settings();
        app.reset();
        app = std::make_unique<korvane::CsApplication>(loop, services, WithHost(std::move(hooks)),
                                                       settings);
        return *app;
    }
    // `hooks` reporting through the program's dialog host unless they name a host.
    static korvane::CsApplication::Hooks WithHost(korvane::CsApplication::Hooks hooks) {
        if (!hooks.host)
            hooks.host = [](korvane::CsApplication& application) {
                return std::make_shared<korvane::DialogHost>(
                    [&application] { return application.Language(); });
            };
        return hooks;
    }
    korvane::TSystemSettings& Settings() { return app->Settings(); }

    // Names a language file in the settings, as a chosen language is stored.
    void UseLanguage(const std::string& path) const {
        os::WriteProfileString(app->Settings().Profile.IniPath, "System", "SprachDll", path);
    }
    std::string Ini(const std::string& key) const {
        return os::ReadProfileString(app->Settings().Profile.IniPath, "System", key, "<none>");
    }

    rt::ManualLoop loop;
    rt::ScriptedInteraction services;
    std::vector<std::string> reported;
    std::unique_ptr<korvane::CsApplication> app;
};
