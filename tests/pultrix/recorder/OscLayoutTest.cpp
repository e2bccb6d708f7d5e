// The oscilloscope window's size limits and the narrow view's column scaling.

#include <gtest/gtest.h>

#include "pultrix/recorder/OscLayout.h"

namespace {

// Keeps only each column's width, in the order ScaledNarrowColumns returns them, so one vector
// compares a whole case.
std::vector<int> Widths(int tableWidth) {
    std::vector<int> widths;
    for (const pultrix::ColumnWidth& c : pultrix::ScaledNarrowColumns(tableWidth))
        widths.push_back(c.width);
    return widths;
}

TEST(OscLayoutTest, VisibleColumnsScaleWithTheTableWidth) {
    EXPECT_EQ(Widths(295), (std::vector<int>{100, 70, 10, 30, 30, 45}));
    // Doubling the table width from 295 to 590 doubles every column exactly, with nothing lost to
    // truncation.
    EXPECT_EQ(Widths(590), (std::vector<int>{200, 140, 20, 60, 60, 90}));
    // Integer division truncates: 300 x 10 / 295 is 10, 300 x 45 / 295 is 45.
    EXPECT_EQ(Widths(300), (std::vector<int>{101, 71, 10, 30, 30, 45}));
}

TEST(OscLayoutTest, SizeIsKeptAboveTheMinimumOfEachStripState) {
    struct Case {
        pultrix::OscSize asked;
        bool collapsed;
        pultrix::OscSize kept;
    };
    // Traced through the cases: a width under 997 becomes 997 in both strip states; the height is
    // raised to 802 when expanded and to 672 when collapsed, so 700 stays when collapsed and 801
    // expanded becomes 802.
    const Case cases[] = {{{900, 700}, false, {997, 802}},
                          {{900, 700}, true, {997, 700}},
                          {{1200, 600}, true, {1200, 672}},
                          {{1200, 900}, false, {1200, 900}},
                          {{997, 801}, false, {997, 802}}};
    for (const Case& c : cases) {
        const pultrix::OscSize kept = pultrix::CorrectedOscSize(c.asked, c.collapsed);
        EXPECT_EQ(kept.width, c.kept.width);
        EXPECT_EQ(kept.height, c.kept.height);
    }
}

}  // namespace
