/*
 * Checks that ShowSourceGrid always hides the cell editors and then shows only the checked
 * source's grid, hiding the other one; with no source checked, both grids keep their visibility.
 */
#include <gtest/gtest.h>

#include "pultrix/parameters/ShowSourceGrid.h"

namespace pultrix {
namespace {

struct FakeGridView : ParameterGridView {
    SourceChoice checked = SourceChoice::None;
    bool editorsHidden = false;
    // Both grids start visible, so the None case passes only if ShowSourceGrid changes neither of
    // them.
    bool connectedVisible = true;
    bool fileVisible = true;

    void HideCellEditors() override { editorsHidden = true; }
    SourceChoice CheckedSource() const override { return checked; }
    void SetConnectedGridVisible(bool visible) override { connectedVisible = visible; }
    void SetFileGridVisible(bool visible) override { fileVisible = visible; }
};

TEST(ShowSourceGrid, ShowsTheCheckedSourcesTableOnly) {
    const struct {
        SourceChoice checked;
        bool connectedVisible;
        bool fileVisible;
    } cases[] = {
        {SourceChoice::File, false, true},
        {SourceChoice::ConnectedUnit, true, false},
        {SourceChoice::None, true, true},  // both stay as they were
    };
    for (const auto& c : cases) {
        // Each case gets a fresh view, so a grid hidden in one case cannot carry into the next.
        FakeGridView view;
        view.checked = c.checked;
        ShowSourceGrid(view);
        EXPECT_TRUE(view.editorsHidden);
        EXPECT_EQ(view.connectedVisible, c.connectedVisible);
        EXPECT_EQ(view.fileVisible, c.fileVisible);
    }
}

}  // namespace
}  // namespace pultrix
