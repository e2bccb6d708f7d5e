// Every numbered text that Korvane's code passes to its text, progress or message functions is
// in the used-text list (or is one of the built-in file-dialog filters), so the check of the
// shipped language files at load covers it. A text missing from the list would show "-" (or an
// unchecked format) on a technician's screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "korvane/drive/TextIds.h"

namespace fs = std::filesystem;

namespace {

// The language file's numbered texts; dialogs, menus and pictures have lower ids.
constexpr int kFirstText = 13000;
constexpr int kLastText = 13999;

// The argument list of the call whose '(' is at `open`, up to its matching ')'.
std::string Arguments(const std::string& code, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < code.size(); ++i) {
        if (code[i] == '(')
            ++depth;
        else if (code[i] == ')' && --depth == 0)
            return code.substr(open + 1, i - open - 1);
    }
    return code.substr(open + 1);
}

// "file: id" for each text id passed to a text or message function in `code`.
std::set<std::string> TextIdsPassed(const std::string& file, const std::string& code) {
    static const std::regex call(
        R"(\b(Text|LoadText|Format|NumberedMessageBox|ShowMessage|ShowTransferMessage|SetText|)"
        R"(SetCaption|Step|ShowProgress|ReplaceLeadingText|TXResId)\s*\()");
    static const std::regex number(R"(\b(1[0-9]{4})\b)");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(code.begin(), code.end(), call);
         it != std::sregex_iterator(); ++it) {
        const std::size_t open = static_cast<std::size_t>(it->position() + it->length() - 1);
        const std::string args = Arguments(code, open);
        for (auto n = std::sregex_iterator(args.begin(), args.end(), number);
             n != std::sregex_iterator(); ++n) {
            const int id = std::stoi((*n)[1]);
            if (id >= kFirstText && id <= kLastText)
                found.insert(file + ": " + std::to_string(id));
        }
    }
    return found;
}

TEST(UsedTextScan, EveryNumberedTextPassedIsInTheUsedTextList) {
    const fs::path top = fs::path(SUITE_SOURCE_DIR) / "korvane";
    std::set<std::string> missing;
    int scanned = 0;
    for (const auto& entry : fs::recursive_directory_iterator(top)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream code;
        code << in.rdbuf();
        const std::string file = fs::relative(entry.path(), top).generic_string();
        for (const std::string& use : TextIdsPassed(file, code.str())) {
            ++scanned;
            const int id = std::stoi(use.substr(use.rfind(' ') + 1));
            if (!korvane::FindTextUse(id) && !korvane::IsBuiltInText(id))
                missing.insert(use);
        }
    }
    EXPECT_GT(scanned, 0) << "the scan found no text ids";
    std::string all;
    for (const std::string& use : missing)
        all += use + "\n";
    EXPECT_TRUE(missing.empty()) << "texts passed but not in the used-text list:\n" << all;
}

TEST(UsedTextScan, FindsIdsInNestedAndMultiLineCalls) {
    const std::string code =
        "x = Format(13338, {block});\n"
        "Report(host, CoreMessage::Text(13952, 952,\n"
        "        13232, rt::MB_YESNO));\n"
        "SetText(Pick(13205)); Other(13999); Text(952);\n";
    const std::set<std::string> found = TextIdsPassed("f", code);
    EXPECT_EQ(found, (std::set<std::string>{"f: 13338", "f: 13952", "f: 13232", "f: 13205"}));
}

}  // namespace
