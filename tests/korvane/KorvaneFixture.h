#pragma once
// A program folder in a temporary directory, a manual loop, scripted dialogs and one application
// object whose settings record points into the folder. The shipped language files are used from
// the source tree.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "korvane/core/CsApplication.h"
#include "korvane/drive/DescriptionText.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/windows/DialogHost.h"
#include "platform/os/ProfileFile.h"
#include "platform/runtime/ErrorGuard.h"
#include "platform/runtime/ManualLoop.h"
#include "platform/runtime/ScriptedInteraction.h"

class KorvaneTest : public ::testing::Test {
  protected:
    // The application object is there before the fixtures' members are made, so that they can
    // be given its settings record.
    KorvaneTest()
        : dir_(std::filesystem::temp_directory_path() /
               ("korvane-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        korvane::TSystemSettings settings;
        settings.IniPath = Path("Korvane.ini");
        settings.DataFilePath = Path("Korvane.dat");
        settings.HelpPath = Path("englisch.hlp");
        app = std::make_unique<korvane::CsApplication>(loop, services, WithHost({}), settings);
    }
    void SetUp() override {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        rt::SetApplication(&loop);
        rt::SetErrorReporter([this](const std::string& m) { reported.push_back(m); });
    }
    void TearDown() override {
        app.reset();
        rt::SetErrorReporter(nullptr);
        rt::SetApplication(nullptr);
        std::filesystem::remove_all(dir_);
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

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    void Write(const std::string& name, const std::string& content) const {
        std::ofstream out(dir_ / name, std::ios::binary);
        out << content;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }
    static std::string ShippedLanguage(const std::string& name) {
        return std::string(KORVANE_LANGUAGES) + "/" + name;
    }
    // Names a language file in the settings, as a chosen language is stored.
    void UseLanguage(const std::string& path) const {
        os::WriteProfileString(app->Settings().IniPath, "System", "SprachDll", path);
    }
    std::string Ini(const std::string& key) const {
        return os::ReadProfileString(app->Settings().IniPath, "System", key, "<none>");
    }

    std::filesystem::path dir_;
    rt::ManualLoop loop;
    rt::ScriptedInteraction services;
    std::vector<std::string> reported;
    std::unique_ptr<korvane::CsApplication> app;
};

namespace korvane {

// The description check on the settings record the program globals point at, for the tests
// that still set the record through them.
inline bool CheckCnfFile(const char* path) {
    return CheckCnfFile(*SystemSettings, path);
}

}  // namespace korvane
