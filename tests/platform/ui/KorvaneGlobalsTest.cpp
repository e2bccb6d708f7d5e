// Korvane's program globals (plain pointers to the application object, its settings record, its
// language and its drive) are set by CsApplication::ShareGlobals alone. Everything else reaches
// those objects through the application object or is given them: the scan reads every source
// file of the tree and fails on any other line that names one of the globals.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/platform/ui/IncludeScan.h"

namespace fs = std::filesystem;

namespace {

// The files that declare and define the globals, and this scan.
const std::set<std::string> kDeclaringFiles = {"korvane/drive/SystemSettings.h",
                                               "korvane/drive/SystemSettings.cpp",
                                               "tests/platform/ui/KorvaneGlobalsTest.cpp"};
// The file of the one function that sets them, and the line that begins its definition; its
// body ends at the first line that is a closing brace alone.
const std::string kSetterFile = "korvane/core/CsApplication.cpp";
const std::string kSetterStart = "void CsApplication::ShareGlobals(";

bool IsWordCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Whether `line` names one of the globals as a whole word outside an include directive.
bool NamesAGlobal(const std::string& line) {
    static const std::regex include(R"(^\s*#\s*include\b)");
    for (const std::string name : {"SystemSettings", "TheApplication", "TheLanguage", "TheDrive"}) {
        for (auto at = line.find(name); at != std::string::npos; at = line.find(name, at + 1)) {
            const std::size_t end = at + name.size();
            if ((at == 0 || !IsWordCharacter(line[at - 1])) &&
                (end == line.size() || !IsWordCharacter(line[end])))
                return !std::regex_search(line, include);
        }
    }
    return false;
}

}  // namespace

TEST(KorvaneGlobals, OnlyTheApplicationObjectSetsThemAndNothingElseNamesThem) {
    std::vector<std::string> offenders;
    bool setterSeen = false;
    layering::ForEachSourceFile(
        SUITE_SOURCE_DIR, [](const fs::path&) { return false; },
        [&](const fs::path& relative, std::istream& in) {
            const std::string file = relative.generic_string();
            if (kDeclaringFiles.count(file))
                return;
            bool inSetter = false;
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                if (file == kSetterFile && line.rfind(kSetterStart, 0) == 0)
                    setterSeen = inSetter = true;
                else if (inSetter && line == "}")
                    inSetter = false;
                if (!inSetter && NamesAGlobal(line))
                    offenders.push_back(file + ":" + std::to_string(number) + ": " + line);
            }
        });
    EXPECT_TRUE(setterSeen) << kSetterStart << " not found in " << kSetterFile;
    EXPECT_TRUE(offenders.empty()) << [&] {
        std::string all;
        for (const auto& o : offenders)
            all += o + "\n";
        return all;
    }();
}
