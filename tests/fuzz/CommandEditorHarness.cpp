// The command editor's reading of a command file's program part (CsEditFile, block -3): the part
// file is read whole, and the text shown is what a reader written here from the editor's rules
// leaves of it: everything up to and including the first line after the first that begins with
// "=P" (in either case) is left out, then the first line after the first that begins with the
// command-file marker line; nothing else is changed, no byte dropped nor added. Written back
// (WriteTextFile), the part file holds the text shown, a line end after a last line without one,
// and the marker line of a written file; read again it is that, whole.
//
// The input: the part file's bytes.

#include <algorithm>
#include <string>

#include "korvane/core/MdiWindowState.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/windows/CsEditFile.h"
#include "platform/ui/Form.h"
#include "tests/fuzz/FuzzHarness.h"
#include "tests/fuzz/KorvaneLanguage.h"

namespace {

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The position of the line break before the first line (not the text's first) that begins with
// `what` in either case; npos when there is none.
std::size_t LineStarting(const std::string& text, const std::string& what) {
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
        const std::size_t start = at + 1;
        if (text.size() - start >= what.size() &&
            std::equal(what.begin(), what.end(), text.begin() + static_cast<long>(start),
                       [](char a, char b) { return Upper(a) == Upper(b); }))
            return at;
    }
    return std::string::npos;
}

std::string Shown(std::string text, const std::string& marker) {
    const std::size_t part = LineStarting(text, "=P");
    if (part != std::string::npos) {
        const std::size_t end = text.find('\n', part + 1);
        text.erase(0, end == std::string::npos ? text.size() : end + 1);
    }
    const std::size_t line = LineStarting(text, marker);
    if (line != std::string::npos) {
        const std::size_t end = text.find('\n', line + 1);
        text.erase(line + 1, end == std::string::npos ? std::string::npos : end - line);
    }
    return text;
}

std::string Visible(const std::string& text) {
    std::string shown;
    for (char c : text) {
        if (c == '\r')
            shown += "\\r";
        else if (c == '\n')
            shown += "\\n\n";
        else if (c == '\0')
            shown += "\\0";
        else
            shown += c;
    }
    return shown;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(fuzz::Text(data, size));
    const std::string path = fuzz::WriteScratchFile("part.tmp", bytes).string();
    korvane::TSprache& language = fuzz::KorvaneLanguage();
    korvane::TSystemSettings settings;
    korvane::MdiWindowState state;
    state.CommandFileOpen = 1;
    state.ProgramPartPath = path;
    korvane::CommandEditorContext context;
    context.language = &language;
    context.settings = &settings;
    ui::TForm frame("CsMdiChild", ui::TFormStyle::MdiChild, nullptr);
    korvane::CsEditFile editor(frame, korvane::CsEditFile::kProgramPart, state, context,
                               (fuzz::ScratchFolder() / "lift.kom").string());
    editor.SetupWindow();

    const std::string expected = Shown(bytes, language.Text(13050));
    const std::string shown = editor.Control().Text();
    FUZZ_CHECK(shown == expected, "the program part shows\n" + Visible(shown) +
                                      "\nthe editor's rules leave\n" + Visible(expected));

    FUZZ_CHECK(editor.WriteTextFile(), "the program part was not written");
    std::string written = expected;
    if (!written.empty() && written.back() != '\n')
        written += "\r\n";
    written += language.Text(13051) + "\r\n";
    const std::string file = fuzz::ReadWholeFile(path).value_or("(no file)");
    FUZZ_CHECK(file == written, "the program part was written as\n" + Visible(file) + "\nnot as\n" +
                                    Visible(written));
    FUZZ_CHECK(editor.ReadTextFile() && editor.Control().Text() == written,
               "the written part reads back as\n" + Visible(editor.Control().Text()));
    return 0;
}
