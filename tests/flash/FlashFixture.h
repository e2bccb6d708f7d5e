#pragma once
// A scratch folder with its own settings store and a copy of the shipped key file, the manual
// loop and the scripted dialogs, with helpers to create Flash's main window and to write files.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ShownBoxes.h"
#include "flash/Unit1.h"
#include "platform/os/Registry.h"
#include "platform/runtime/ErrorGuard.h"
#include "platform/runtime/ManualLoop.h"
#include "platform/runtime/ScriptedInteraction.h"

namespace flashtest {

using Bytes = std::vector<std::uint8_t>;

class FlashFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("flash_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "registry");
        std::filesystem::copy_file(FLASH_KEY_FILE, dir_ / "container.key");
        ::setenv("SUITE_REGISTRY_DIR", (dir_ / "registry").c_str(), 1);
        rt::SetApplication(&loop);
        rt::SetErrorReporter([this](const std::string& m) { reported.push_back(m); });
    }
    void TearDown() override {
        form.reset();
        rt::SetErrorReporter(nullptr);
        rt::SetApplication(nullptr);
        std::filesystem::remove_all(dir_);
    }

    flash::TForm1& Create() {
        form = std::make_unique<flash::TForm1>(loop, dialogs, dir_.string());
        return *form;
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    std::string Write(const std::string& name, const Bytes& bytes) {
        std::ofstream(dir_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return Path(name);
    }
    // The message boxes shown so far, as "caption: text".
    std::vector<std::string> Boxes() const { return ShownBoxes(dialogs); }

    rt::ManualLoop loop;
    rt::ScriptedInteraction dialogs;
    std::vector<std::string> reported;
    std::unique_ptr<flash::TForm1> form;

  private:
    std::filesystem::path dir_;
};

}  // namespace flashtest
