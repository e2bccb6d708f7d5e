#pragma once
// The walk over the source tree that the source scans share: every C++ source and header
// outside build and hidden folders, with the quoted and angled includes of each.

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>

namespace layering {

namespace fs = std::filesystem;

struct Include {
    fs::path file;        // the including file, relative to the top of the tree
    std::string name;     // as written between the quotes or angle brackets
    bool quoted = false;  // "..." rather than <...>
    std::string line;     // the whole line
};

inline bool IsSourceFile(const fs::path& path) {
    const std::string ext = path.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc";
}

// Calls `visit` with every source file below `top` (relative to `top`) and a stream of its
// text; `skip` leaves out a folder or a file (relative to `top`). Build folders and hidden
// folders are never scanned.
inline void ForEachSourceFile(const fs::path& top, const std::function<bool(const fs::path&)>& skip,
                              const std::function<void(const fs::path&, std::istream&)>& visit) {
    for (auto it = fs::recursive_directory_iterator(top); it != fs::recursive_directory_iterator();
         ++it) {
        const fs::path relative = fs::relative(it->path(), top);
        const std::string first = relative.begin()->string();
        const bool excluded =
            first.rfind("build", 0) == 0 || first.rfind(".", 0) == 0 || skip(relative);
        if (it->is_directory()) {
            if (excluded)
                it.disable_recursion_pending();
            continue;
        }
        if (excluded || !IsSourceFile(it->path()))
            continue;
        std::ifstream in(it->path());
        visit(relative, in);
    }
}

// Calls `visit` for every include of every source file that ForEachSourceFile walks.
inline void ScanIncludes(const fs::path& top, const std::function<bool(const fs::path&)>& skip,
                         const std::function<void(const Include&)>& visit) {
    const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    ForEachSourceFile(top, skip, [&](const fs::path& relative, std::istream& in) {
        std::string line;
        while (std::getline(in, line)) {
            std::smatch m;
            if (std::regex_search(line, m, include))
                visit(Include{relative, m[2], m[1] == "\"", line});
        }
    });
}

}  // namespace layering
