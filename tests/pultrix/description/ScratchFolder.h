#pragma once
// A fresh folder under the build tree for one test, with a helper that writes files byte-exact.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace pultrix::testing {

inline std::filesystem::path MakeScratchFolder(const std::string& suite) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto folder = std::filesystem::path(SUITE_BINARY_DIR) / suite / info->name();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace pultrix::testing
