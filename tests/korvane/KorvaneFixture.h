#pragma once
// A program folder in a temporary directory with the settings record pointing into it, a manual
// loop and scripted dialogs. The shipped language files are used from the source tree.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "korvane/core/SystemSettings.h"
#include "platform/os/ProfileFile.h"
#include "platform/runtime/ErrorGuard.h"
#include "platform/runtime/ManualLoop.h"
#include "platform/runtime/ScriptedInteraction.h"

class KorvaneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("korvane-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        rt::SetApplication(&loop);
        rt::SetErrorReporter([this](const std::string& m) { reported.push_back(m); });
        korvane::SystemSettings = korvane::TSystemSettings{};
        korvane::SystemSettings.IniPath = Path("Korvane.ini");
        korvane::SystemSettings.DataFilePath = Path("Korvane.dat");
        korvane::SystemSettings.HelpPath = Path("englisch.hlp");
    }
    void TearDown() override {
        rt::SetErrorReporter(nullptr);
        rt::SetApplication(nullptr);
        std::filesystem::remove_all(dir_);
    }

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
        os::WriteProfileString(korvane::SystemSettings.IniPath, "System", "SprachDll", path);
    }
    std::string Ini(const std::string& key) const {
        return os::ReadProfileString(korvane::SystemSettings.IniPath, "System", key, "<none>");
    }

    std::filesystem::path dir_;
    rt::ManualLoop loop;
    rt::ScriptedInteraction services;
    std::vector<std::string> reported;
};
