// Nothing outside platform/qt includes a Qt Widgets header: the system's code and the lower
// layers must build and run without widgets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// Header names of the QtWidgets module, plus the module header itself, and the print dialogs,
// which need widgets although they live in the print support module.
std::set<std::string> WidgetHeaders() {
    std::set<std::string> names = {"QtWidgets", "QPrintDialog", "QPageSetupDialog",
                                   "QPrintPreviewDialog", "QPrintPreviewWidget"};
    const fs::path dir = QT_WIDGETS_HEADER_DIR;
    if (!dir.empty() && fs::is_directory(dir))
        for (const auto& entry : fs::directory_iterator(dir))
            names.insert(entry.path().filename().string());
    return names;
}

// Build folders, hidden folders, the Qt layer and the Qt layer's own tests.
bool IsExcluded(const fs::path& relative) {
    const std::string first = relative.begin()->string();
    if (first.rfind("build", 0) == 0 || first.rfind(".", 0) == 0)
        return true;
    const std::string text = relative.generic_string() + "/";
    return text.rfind("platform/qt/", 0) == 0 || text.rfind("tests/platform/qt/", 0) == 0;
}

}  // namespace

TEST(WidgetsInclude, OnlyPlatformQtIncludesQtWidgetsHeaders) {
    const auto headers = WidgetHeaders();
    ASSERT_GT(headers.size(), 50u) << "QtWidgets headers not found in " << QT_WIDGETS_HEADER_DIR;
    const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    const fs::path top = SUITE_SOURCE_DIR;
    std::vector<std::string> offenders;
    for (auto it = fs::recursive_directory_iterator(top); it != fs::recursive_directory_iterator();
         ++it) {
        const fs::path relative = fs::relative(it->path(), top);
        if (it->is_directory()) {
            if (IsExcluded(relative))
                it.disable_recursion_pending();
            continue;
        }
        if (IsExcluded(relative))
            continue;
        const std::string ext = it->path().extension().string();
        if (ext != ".h" && ext != ".hpp" && ext != ".cpp" && ext != ".cc")
            continue;
        std::ifstream in(it->path());
        std::string line;
        while (std::getline(in, line)) {
            std::smatch m;
            if (!std::regex_search(line, m, include))
                continue;
            std::string name = m[1];
            if (name.rfind("QtWidgets/", 0) == 0)
                name = name.substr(10);
            if (name.rfind("QtPrintSupport/", 0) == 0)
                name = name.substr(15);
            if (headers.count(name))
                offenders.push_back(relative.generic_string() + ": " + line);
        }
    }
    EXPECT_TRUE(offenders.empty()) << [&] {
        std::string all;
        for (const auto& o : offenders)
            all += o + "\n";
        return all;
    }();
}
