/*
 * Each test gets its own folder under the system temporary directory, named from the process id
 * and the test name. That folder becomes the working directory and holds the registry folder that
 * SUITE_REGISTRY_DIR points to. SetUp installs the fixture's loop, its scripted dialogs and an
 * error reporter that collects messages into reported. TearDown destroys the program first,
 * removes those hooks in reverse order, restores the old working directory and deletes the folder.
 * The file helpers resolve every name against the same folder.
 */
#pragma once
// A program directory in a scratch folder, the manual loop, the scripted dialogs and the
// registry folder, with helpers to start Pultrix there and to write its files.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/Registry.h"
#include "platform/runtime/ErrorGuard.h"
#include "platform/runtime/ManualLoop.h"
#include "platform/runtime/ScriptedInteraction.h"
#include "pultrix/shell/PultrixProgram.h"

namespace shelltest {

// Reads a file from the suite's shell fixture folder as raw bytes; an unopened stream inserts
// nothing, so a missing file yields an empty string.
inline std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(SUITE_FIXTURES) + "/shell/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Only the first occurrence is replaced, and an absent from leaves the text unchanged; for
// example, Replace("a;a", "a", "b") gives "b;a".
inline std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// The manual loop, whose end request a test can take back to start the program again.
struct TestLoop : rt::ManualLoop {
    void ClearQuitForTest() { ClearQuit(); }
};

class ShellFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("pultrix_shell_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removes what an earlier run with the same process id and test name left behind, so each
        // test starts from an empty folder.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "registry");
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        ::setenv("SUITE_REGISTRY_DIR", (dir_ / "registry").c_str(), 1);
        rt::SetApplication(&loop);
        rt::SetUserInteraction(&dialogs);
        rt::SetErrorReporter([this](const std::string& m) { reported.push_back(m); });
    }
    void TearDown() override {
        // The program is destroyed while the loop, dialogs and reporter it was created with are
        // still installed.
        program.reset();
        rt::SetErrorReporter(nullptr);
        rt::SetUserInteraction(nullptr);
        rt::SetApplication(nullptr);
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(dir_);
    }

    void WriteFile(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    std::vector<std::string> FileLines(const std::string& name) {
        std::ifstream in(dir_ / name, std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            // Strips one trailing carriage return so CRLF files compare line by line like LF ones.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
    std::string FileBytes(const std::string& name) {
        std::ifstream in(dir_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists(const std::string& name) { return std::filesystem::exists(dir_ / name); }
    std::string Path(const std::string& name) { return (dir_ / name).string(); }

    // Creates the windows and lets TimerInit run the start-up.
    pultrix::PultrixProgram& Start() {
        program = std::make_unique<pultrix::PultrixProgram>(loop);
        loop.Advance(500);
        return *program;
    }
    pultrix::TFormMain& Main() { return program->FormMain; }

    TestLoop loop;
    rt::ScriptedInteraction dialogs;
    std::vector<std::string> reported;
    std::unique_ptr<pultrix::PultrixProgram> program;

  private:
    std::filesystem::path dir_;
    std::filesystem::path previous_;
};

}  // namespace shelltest
