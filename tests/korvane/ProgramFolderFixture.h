#pragma once
// A program folder in a temporary directory named for the running test, made before each test
// and removed after it, and the shipped language files from the source tree.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class ProgramFolderTest : public ::testing::Test {
  protected:
    ProgramFolderTest()
        : dir_(std::filesystem::temp_directory_path() /
               ("korvane-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())) {}
    void SetUp() override {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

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

    std::filesystem::path dir_;
};
