// Korvane's language files. A file is taken whole or refused with the number of one of its lines;
// whether it is a language file at all is decided alike by the quick look at its first line and by
// the reading. The texts of a file taken, written again with their escapes, read back as they
// were.

#include <string>

#include "korvane/drive/FileKinds.h"
#include "korvane/drive/LanguageFile.h"
#include "platform/text/TextFile.h"
#include "tests/fuzz/FuzzHarness.h"

namespace {

std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path =
        fuzz::WriteScratchFile("language.txt", fuzz::Text(data, size)).string();
    std::vector<std::string> lines;
    FUZZ_CHECK(!txt::ReadTextLines(path, korvane::kLanguageFiles, lines), "the file was not read");
    const korvane::LanguageLoad load = korvane::ReadLanguageFile(path);
    const bool notLanguage = load.error.starts_with("not a language file");
    FUZZ_CHECK(korvane::IsLanguageFile(path) == !notLanguage,
               "the look at the first line and the reading differ on: " + load.error);
    FUZZ_CHECK(load.data.has_value() == load.error.empty(), "taken and refused at once");
    if (!load.data) {
        if (notLanguage)
            return 0;
        FUZZ_CHECK(load.error.starts_with("line "), "a refusal names no line: " + load.error);
        const long line = std::strtol(load.error.c_str() + 5, nullptr, 10);
        FUZZ_CHECK(line >= 1 && line <= static_cast<long>(lines.size()),
                   "a refusal names a line the file lacks: " + load.error);
        return 0;
    }
    std::vector<std::string> written{korvane::kLanguageFileHeader, "[Strings]"};
    for (const auto& [id, text] : load.data->strings)
        written.push_back(std::to_string(id) + "=" + Escaped(text));
    const korvane::LanguageLoad reread = korvane::ParseLanguageFile(written);
    FUZZ_CHECK(reread.data.has_value(), "the texts written again are refused: " + reread.error);
    FUZZ_CHECK(reread.data->strings == load.data->strings, "the texts read back otherwise");
    return 0;
}
