#pragma once
// What each user level shows, hides and sizes across the windows: one column per level
// (Standard, Advanced, Expert), applied when the user-level dialog switches. The program starts
// at Standard without applying its column, so until the first switch every window keeps its
// initial layout.

namespace pultrix {

class PultrixProgram;

struct LevelColumn {
    // Parameter window: outer size, both tables' width and the width of their format columns
    // 8 to 11 (0 hides them), "Internal Data", "Factory values" (hidden also unticks it).
    int parameterWidth;
    int parameterHeight;
    int parameterGridWidth;
    int formatColumnWidth;
    bool internalData;
    bool factoryValues;
    // Oscilloscope window: the "->" button and the recorder's read plan with its block row.
    bool oscilloscopeExpand;
    bool readPlan;
    // Main window menu items.
    bool internalVariables;
    bool pebbViewerItem;
    // Control panel: the "->" button.
    bool panelExtra;
    // Setup window height.
    int setupHeight;
    // PEBB viewer: width of the register grids' columns other than value, unit, min and max.
    int pebbColumnWidth;
    // Oscilloscope window: the "PEBB view" tick and the height of "Start" and "Stop". With
    // `onlyWithModules` they change only when power modules are known.
    bool pebbView;
    int startStopHeight;
    bool onlyWithModules;
};

// The column of `level` (0 Standard, 1 Advanced, 2 Expert); other values give Standard.
const LevelColumn& LevelColumnFor(int level);

// The register grid columns of the PEBB viewer that the level sizes.
inline constexpr int kLevelPebbColumns[] = {0, 1, 3, 5, 6, 7, 8, 9, 10, 13, 14, 15};
// The parameter tables' format columns (the values of the sets A to D).
inline constexpr int kFormatColumnFirst = 8;
inline constexpr int kFormatColumnLast = 11;

// Applies the column of `level` to the program's windows and hides the user-level dialog.
void ApplyUserLevel(PultrixProgram& program, int level);

}  // namespace pultrix
