// The command editor's reading of a command file's program part (CsEditFile, block -3): the part
// file is read whole, and the text shown is what a reader written here from the editor's rules
// leaves of it: everything up to and including the first line after the first that begins with
// "=P" (in either case) is left out, then the first line after the first that begins with the
// command-file marker line; nothing else is changed, no byte dropped nor added. Written back
// (WriteTextFile), the part file holds the text shown, a line end after a last line without one,
// and one marker line of a written file; opened again it shows the text written.
//
// The input: the part file's bytes.

#include <algorithm>
#include <memory>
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

// The editor of the program part at `path`, as the pair opens it.
std::unique_ptr<korvane::CsEditFile> Editor(const std::string& path, korvane::TSprache& language,
                                            korvane::TSystemSettings& settings,
                                            korvane::MdiWindowState& state, ui::TForm& frame) {
    state.CommandFileOpen = 1;
    state.ProgramPartPath = path;
    korvane::CommandEditorContext context;
    context.language = &language;
    context.settings = &settings;
    return std::make_unique<korvane::CsEditFile>(frame, korvane::CsEditFile::kProgramPart, state,
                                                 context,
                                                 (fuzz::ScratchFolder() / "lift.kom").string());
}

// The text the editor shows of the program part at `path`.
std::string OpenedPart(const std::string& path, korvane::TSprache& language) {
    korvane::TSystemSettings settings;
    korvane::MdiWindowState state;
    ui::TForm frame("CsMdiChild", ui::TFormStyle::MdiChild, nullptr);
    auto editor = Editor(path, language, settings, state, frame);
    editor->SetupWindow();
    return editor->Control().Text();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(fuzz::Text(data, size));
    const std::string path = fuzz::WriteScratchFile("part.tmp", bytes).string();
    korvane::TSprache& language = fuzz::KorvaneLanguage();
    const std::string marker = language.Text(13050);
    const std::string expected = Shown(bytes, marker);
    const std::string shown = OpenedPart(path, language);
    FUZZ_CHECK(shown == expected, "the program part shows\n" + Visible(shown) +
                                      "\nthe editor's rules leave\n" + Visible(expected));

    // Written back: the text, a line end after a last line without one, and the marker line of a
    // written file (the marker and the time of the change).
    std::string text = expected;
    if (!text.empty() && text.back() != '\n')
        text += "\r\n";
    {
        korvane::TSystemSettings settings;
        korvane::MdiWindowState state;
        ui::TForm frame("CsMdiChild", ui::TFormStyle::MdiChild, nullptr);
        auto editor = Editor(path, language, settings, state, frame);
        editor->SetupWindow();
        FUZZ_CHECK(editor->WriteTextFile(), "the program part was not written");
    }
    const std::string file = fuzz::ReadWholeFile(path).value_or("(no file)");
    const std::string markerLine = file.substr(std::min(text.size(), file.size()));
    FUZZ_CHECK(file.starts_with(text) && markerLine.starts_with(marker) &&
                   markerLine.ends_with("\r\n") && markerLine.find('\n') == markerLine.size() - 1,
               "the program part was written as\n" + Visible(file));
    // Opened again it shows the text written, unless that holds a line the rules leave out (or
    // is empty: the marker line is then the first, which the rules keep).
    if (!text.empty() && LineStarting(text, "=P") == std::string::npos &&
        LineStarting(text, marker) == std::string::npos)
        FUZZ_CHECK(OpenedPart(path, language) == text,
                   "the written part opens as\n" + Visible(OpenedPart(path, language)));
    return 0;
}
