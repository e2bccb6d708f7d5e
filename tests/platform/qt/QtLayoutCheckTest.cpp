// The layout check on real widgets: overlapping controls (beyond a shared border line), controls
// on a group's frame line or caption, and tabs that controls in front of them cover, except by a
// button that shows the tab's own text. A titled group's frame line runs through the middle of
// its caption, so a control placed a little below the caption lies inside the frame.
#include <functional>
#include <string>
#include <vector>

#include "platform/qt/QtLayoutCheck.h"
#include "platform/ui/Form.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/TabControls.h"
#include "tests/platform/qt/QtWindowTest.h"

namespace {

class LayoutForm : public ui::TForm {
  public:
    LayoutForm() : ui::TForm("Form") {
        SetBounds(0, 0, 600, 400);
        a.SetBounds(8, 8, 57, 25);
        b.SetBounds(72, 8, 57, 25);
        group.SetBounds(8, 48, 257, 60);
        inGroup.SetBounds(8, 16, 57, 17);
        plain.SetBounds(280, 48, 150, 49);
        inPlain.SetBounds(8, 16, 41, 25);
        tabs.SetBounds(0, 120, 350, 260);
        tabs.SetTabs({"1", "2"});
        // The tabs down the right edge, under the buttons of their texts.
        tabs.SetTabPosition(ui::TTabPosition::Right);
        tabs.SetTabWidth(56);
        grid.SetBounds(24, 8, 295, 240);
        tab1.SetBounds(327, 0, 24, 57);
        tab2.SetBounds(327, 56, 20, 57);
    }
    ui::TButton a{this, "A", "Start"};
    ui::TButton b{this, "B", "Stop"};
    ui::TGroupBox group{this, "Group", " Record "};
    ui::TButton inGroup{&group, "InGroup", "Start"};
    ui::TGroupBox plain{this, "Plain"};
    ui::TButton inPlain{&plain, "InPlain", "In"};
    ui::TTabControl tabs{this, "Tabs"};
    ui::TStringGrid grid{&tabs, "Grid"};
    ui::TButton tab1{&tabs, "Tab1", "1"};
    ui::TButton tab2{&tabs, "Tab2", "2"};
};

class QtLayoutCheckTest : public qttest::QtWindowTest {};

TEST_F(QtLayoutCheckTest, FindsControlsInEachOthersWay) {
    struct Case {
        const char* name;
        std::function<void(LayoutForm&)> arrange;
        std::vector<std::string> faults;  // where each one is
    };
    const Case cases[] = {
        {"apart", [](LayoutForm&) {}, {}},
        {"two buttons overlap", [](LayoutForm& f) { f.b.SetLeft(60); }, {"Form: A, B"}},
        {"two buttons share a border line", [](LayoutForm& f) { f.b.SetLeft(64); }, {}},
        {"the one in front is hidden",
         [](LayoutForm& f) {
             f.b.SetLeft(20);
             f.b.Hide();
         },
         {}},
        {"a button in a titled group on its caption",
         [](LayoutForm& f) { f.inGroup.SetTop(2); },
         {"Group: InGroup"}},
        {"a button in a titled group just below the frame line",
         [](LayoutForm& f) { f.inGroup.SetTop(8); },
         {}},
        {"a button at an untitled group's top edge",
         [](LayoutForm& f) { f.inPlain.SetTop(0); },
         {"Plain: InPlain"}},
        {"tabs along the top under the grid",
         [](LayoutForm& f) { f.tabs.SetTabPosition(ui::TTabPosition::Top); },
         {"Tabs: tab \"1\", Grid", "Tabs: tab \"2\", Grid"}},
        {"tabs on the right under buttons of other texts",
         [](LayoutForm& f) { f.tab1.SetCaption("2"); },
         {"Tabs: tab \"1\", Tab1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutForm form;
        c.arrange(form);
        qtp::QtBinding shown;
        shown.Attach(form);
        form.Show();
        qttest::Pump();
        std::vector<std::string> found;
        for (const qtp::LayoutFault& fault : qtp::LayoutFaults(shown, form))
            found.push_back(fault.where);
        EXPECT_EQ(found, c.faults);
    }
    EXPECT_TRUE(reported.empty());
}

}  // namespace
