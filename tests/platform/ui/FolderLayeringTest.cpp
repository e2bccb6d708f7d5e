// The allowed dependencies between the folders of the tree, as one table, checked against every
// include. The platform layers build upward from text; the programs and the library use the
// platform and, where the table says so, each other's public parts; the tools use what they
// simulate; tests and benchmarks may use anything. A folder missing from the table fails the
// test, so a new folder states its place here.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/platform/ui/IncludeScan.h"

namespace fs = std::filesystem;

namespace {

using Uses = std::vector<std::string>;

Uses Plus(Uses base, const Uses& more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

const Uses kPlatform = {"platform/text", "platform/os", "platform/runtime",
                        "platform/gfx",  "platform/ui", "platform/qt"};
const Uses kAnything = {"*"};

// Folder -> the folders (or single public headers) its files may include besides its own.
const std::map<std::string, Uses>& LayeringTable() {
    static const std::map<std::string, Uses> table = {
        // The platform layers, lowest first.
        {"platform/text", {}},
        {"platform/os", {"platform/text"}},
        {"platform/runtime", {"platform/text"}},
        {"platform/gfx", {"platform/text"}},
        {"platform/ui", {"platform/text", "platform/runtime", "platform/gfx"}},
        {"platform/qt",
         {"platform/text", "platform/os", "platform/runtime", "platform/gfx", "platform/ui"}},
        // The Modbus link both programs use: the CRC, the serial port, the TCP link, the master.
        {"modbuslink", {"platform/text", "platform/os", "platform/runtime"}},
        // Pultrix.
        {"pultrix/description", {"platform/text"}},
        {"pultrix/parameters", Plus(kPlatform, {"pultrix/description"})},
        {"pultrix/comm",
         {"platform/text", "platform/os", "platform/runtime", "modbuslink", "pultrix/description"}},
        {"pultrix/recorder",
         Plus(kPlatform, {"pultrix/description", "pultrix/parameters", "pultrix/comm"})},
        {"pultrix/plot", Plus(kPlatform, {"pultrix/description", "pultrix/recorder"})},
        {"pultrix/shell",
         Plus(kPlatform, {"modbuslink", "pultrix/description", "pultrix/parameters", "pultrix/comm",
                          "pultrix/recorder", "pultrix/plot"})},
        // The flash utility: its firmware files, the flashing run on the Modbus link (no
        // user interface), and the windows and program entry over both; nothing of Pultrix.
        {"flash/files", {"platform/text"}},
        {"flash/run",
         {"platform/text", "platform/os", "platform/runtime", "modbuslink", "flash/files"}},
        {"flash", Plus(kPlatform, {"modbuslink", "flash/files", "flash/run"})},
        // The interface-device library and the lift drive program.
        {"qlt2082", {"platform/text", "platform/os", "platform/runtime"}},
        // Korvane: the drive, file and text code sees no window layer, only the plain data of
        // the window templates its language files carry; the core (start-up, application object,
        // frame and shared dialogs) sees neither the windows nor the curve recorder; the
        // recorder opens the terminal; the program entry joins them. The language files are
        // data.
        {"korvane/drive",
         {"platform/text", "platform/os", "platform/runtime", "platform/gfx",
          "platform/ui/ResourceTemplates.h", "qlt2082/Qlt2082Com.h"}},
        {"korvane/core", Plus(kPlatform, {"korvane/drive"})},
        {"korvane/windows",
         Plus(kPlatform, {"qlt2082/Qlt2082Com.h", "korvane/drive", "korvane/core"})},
        {"korvane/curves",
         Plus(kPlatform, {"korvane/drive", "korvane/core", "korvane/windows/TTerminal.h"})},
        {"korvane/languages", {}},
        {"korvane",
         Plus(kPlatform, {"korvane/drive", "korvane/core", "korvane/windows", "korvane/curves"})},
        // The tools, on what they simulate.
        // drivesim reads description files with a reader of its own, so a fault in the
        // program's parsers cannot be copied by the drive the tests talk to.
        {"tools/drivesim", {"platform/text", "platform/os", "platform/runtime"}},
        {"tools/fwimage", {"flash/files"}},
        // bootsim takes Flash's block frames apart by their layout, not with Flash's code.
        {"tools/bootsim",
         {"platform/text", "platform/os", "platform/runtime", "tools/drivesim/RtuFrameReader.h",
          "flash/run/BlockLayout.h"}},
        // qltsim and sim207x write their write logs as drivesim does.
        {"tools/qltsim",
         {"platform/text", "platform/os", "platform/runtime", "qlt2082",
          "tools/drivesim/WriteLog.h"}},
        {"tools/sim207x",
         {"platform/text", "platform/os", "platform/runtime", "tools/drivesim/WriteLog.h"}},
        // Tests and benchmarks.
        {"tests", kAnything},
        {"bench", kAnything},
    };
    return table;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

// The table's folder of a path relative to the top; "" for files outside every folder (the
// top's own files, demo data, scripts).
std::string FolderOf(const std::string& path) {
    for (const char* family : {"platform/", "pultrix/", "tools/", "korvane/", "flash/"}) {
        if (!StartsWith(path, family))
            continue;
        const std::size_t end = path.find('/', std::string(family).size());
        if (end != std::string::npos)
            return path.substr(0, end);
        // Korvane's and Flash's own top files (windows and program entry) form a folder of
        // their own.
        const std::string name(family);
        return name == "korvane/" || name == "flash/" ? name.substr(0, name.size() - 1) : "";
    }
    for (const char* folder : {"modbuslink", "qlt2082", "tests", "bench"})
        if (StartsWith(path, std::string(folder) + "/"))
            return folder;
    return "";
}

bool Allows(const Uses& uses, const std::string& target) {
    for (const std::string& use : uses)
        if (use == "*" || target == use || StartsWith(target, use + "/"))
            return true;
    return false;
}

// The included file relative to the top: a quoted name is looked up next to the including file
// first, then from the top (the include root of the tree). "" when it is no file of the tree.
std::string Resolve(const fs::path& top, const layering::Include& include) {
    if (!include.quoted)
        return FolderOf(include.name).empty() ? "" : include.name;
    const fs::path beside = (include.file.parent_path() / include.name).lexically_normal();
    if (fs::exists(top / beside))
        return beside.generic_string();
    return fs::exists(top / include.name) ? include.name : "";
}

}  // namespace

TEST(FolderLayering, EveryIncludeIsAllowedByTheTable) {
    const fs::path top = SUITE_SOURCE_DIR;
    std::set<std::string> unlisted;
    std::vector<std::string> offenders;
    layering::ScanIncludes(
        top, [](const fs::path&) { return false; },
        [&](const layering::Include& include) {
            const std::string from = FolderOf(include.file.generic_string());
            if (from.empty())
                return;
            const auto row = LayeringTable().find(from);
            if (row == LayeringTable().end()) {
                unlisted.insert(from);
                return;
            }
            const std::string target = Resolve(top, include);
            if (target.empty() || FolderOf(target) == from || Allows(row->second, target))
                return;
            offenders.push_back(include.file.generic_string() + ": " + include.line);
        });
    EXPECT_TRUE(unlisted.empty()) << "folders missing from the layering table: " << [&] {
        std::string all;
        for (const auto& u : unlisted)
            all += u + " ";
        return all;
    }();
    EXPECT_TRUE(offenders.empty()) << [&] {
        std::string all;
        for (const auto& o : offenders)
            all += o + "\n";
        return all;
    }();
}

TEST(FolderLayering, TheTableHasNoCycle) {
    // Depth-first search over the folders the entries name; "*" rows (tests, benchmarks) are
    // leaves that nothing else may use.
    std::map<std::string, int> state;  // 0 unseen, 1 on the path, 2 done
    std::vector<std::string> cycle;
    std::function<bool(const std::string&)> visit = [&](const std::string& folder) {
        if (state[folder] == 1) {
            cycle.push_back(folder);
            return false;
        }
        if (state[folder] == 2)
            return true;
        state[folder] = 1;
        const auto row = LayeringTable().find(folder);
        if (row != LayeringTable().end()) {
            for (const std::string& use : row->second) {
                if (use == "*")
                    continue;
                if (!visit(FolderOf(use + "/"))) {
                    cycle.push_back(folder);
                    return false;
                }
            }
        }
        state[folder] = 2;
        return true;
    };
    for (const auto& [folder, uses] : LayeringTable())
        EXPECT_TRUE(visit(folder)) << "cycle through " << folder;
    for (const auto& [folder, uses] : LayeringTable())
        for (const std::string& use : uses)
            EXPECT_FALSE(use != "*" && LayeringTable().at(FolderOf(use + "/")) == kAnything)
                << folder << " uses " << use;
}
