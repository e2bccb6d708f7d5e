#pragma once
// The MDI client's record of its open document windows: each window marks itself while it is
// open; the paths of an open command file and its two part files; and the flags of the close
// hand-shake of that file's editor pair.

#include <cstdint>
#include <string>

namespace korvane {

struct MdiWindowState {
    std::uint8_t CommandFileOpen = 0;
    std::uint8_t ParFileEditorOpen = 0;
    std::uint8_t ParFileReadOnly = 0;
    std::uint8_t DriveEditorOpen = 0;
    std::uint8_t TerminalOpen = 0;
    std::int32_t CommandEditorCount = 0;
    std::string CommandFilePath;
    std::string ParamPartPath;
    std::string ProgramPartPath;
    std::uint8_t PolicyWarned = 0;
    std::uint8_t ParamPartSaved = 0;
    std::uint8_t ProgramPartSaved = 0;
    std::uint8_t ParamEditorAnswered = 0;
    std::uint8_t ProgramEditorAnswered = 0;
    std::uint8_t ParamEditorClosed = 0;
    std::uint8_t PairClosing = 0;
    std::uint8_t ParamPartModified = 0;
    std::int32_t PresetCloseAnswer = -1;

    // Whether any document window is open.
    bool AnyOpen() const {
        return CommandEditorCount > 0 || CommandFileOpen || ParFileEditorOpen || DriveEditorOpen ||
               TerminalOpen;
    }
    // 1 exactly when no document window is open: the application's drive transfers need it.
    // Derived from the marks above, so it follows every window that opens or closes.
    std::uint8_t EditorFlag() const { return AnyOpen() ? 0 : 1; }
};

}  // namespace korvane
