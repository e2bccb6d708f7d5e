#pragma once
// The geometry of the oscilloscope window: its smallest outer size, the columns of the channel
// tables in the narrow and the wide view, and the widths the visible columns scale to.

#include <array>

namespace pultrix {

inline constexpr int kOscMinWidth = 997;
inline constexpr int kOscMinHeight = 802;
// How much the window shrinks when the overview strip is collapsed.
inline constexpr int kOverviewHeight = 130;
inline constexpr int kNarrowTableWidth = 295;
inline constexpr int kWideTableWidth = 570;
// The narrow/wide button is 19 wide, so that its arrow fits in the tab control's fixed-pitch
// font, and stands that far inside the tab control's right edge.
inline constexpr int kExtendButtonWidth = 19;
inline constexpr int kExtendButtonInset = 20;
// It stands in the column of the tab buttons (Tops 0 to 168, 57 high) and the plot-height
// buttons (Tops 240 and 280, 33 high), below all of them.
inline constexpr int kExtendButtonTop = 320;

struct ColumnWidth {
    int column;
    int width;
};

// The columns the narrow view shows and their widths in a table 295 pixels wide: Description,
// Value, Unit Prefix, Unit, Min and Max.
inline constexpr std::array<ColumnWidth, 6> kNarrowColumns{
    {{1, 100}, {2, 70}, {3, 10}, {4, 30}, {11, 30}, {12, 45}}};
// The columns the narrow view hides (width 0), the heading row with them.
inline constexpr std::array<int, 10> kNarrowHiddenColumns{0, 5, 6, 7, 8, 9, 10, 13, 14, 15};
// The widths the wide view gives; the other columns keep theirs.
inline constexpr std::array<ColumnWidth, 10> kWideColumns{
    {{0, 50}, {4, 20}, {5, 40}, {6, 30}, {7, 20}, {8, 20}, {9, 20}, {10, 20}, {13, 30}, {14, 30}}};

// The narrow view's columns scaled to a table `tableWidth` wide (integer division).
std::array<ColumnWidth, 6> ScaledNarrowColumns(int tableWidth);

struct OscSize {
    int width;
    int height;
};
// The outer size a resize keeps: at least 997 wide and 802 high (672 with the overview strip
// collapsed).
OscSize CorrectedOscSize(OscSize asked, bool overviewCollapsed);

}  // namespace pultrix
