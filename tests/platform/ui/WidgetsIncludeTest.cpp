// Nothing outside platform/qt includes a Qt Widgets header: the system's code and the lower
// layers must build and run without widgets.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/platform/ui/IncludeScan.h"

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

// The Qt layer and the Qt layer's own tests.
bool IsExcluded(const fs::path& relative) {
    const std::string text = relative.generic_string() + "/";
    return text.rfind("platform/qt/", 0) == 0 || text.rfind("tests/platform/qt/", 0) == 0;
}

}  // namespace

TEST(WidgetsInclude, OnlyPlatformQtIncludesQtWidgetsHeaders) {
    const auto headers = WidgetHeaders();
    ASSERT_GT(headers.size(), 50u) << "QtWidgets headers not found in " << QT_WIDGETS_HEADER_DIR;
    std::vector<std::string> offenders;
    layering::ScanIncludes(SUITE_SOURCE_DIR, IsExcluded, [&](const layering::Include& include) {
        std::string name = include.name;
        if (name.rfind("QtWidgets/", 0) == 0)
            name = name.substr(10);
        if (name.rfind("QtPrintSupport/", 0) == 0)
            name = name.substr(15);
        if (headers.count(name))
            offenders.push_back(include.file.generic_string() + ": " + include.line);
    });
    EXPECT_TRUE(offenders.empty()) << [&] {
        std::string all;
        for (const auto& o : offenders)
            all += o + "\n";
        return all;
    }();
}
