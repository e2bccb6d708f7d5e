// Controls that show a text and overlap on their window, found on the real widgets.

#include "platform/qt/QtTextFit.h"

#include <string>
#include <vector>

#include "platform/ui/StdControls.h"
#include "tests/platform/qt/QtWindowTest.h"

namespace {

class QtTextFitTest : public qttest::QtWindowTest {};

TEST_F(QtTextFitTest, OverlapsOfShownSiblingsWithACaptionAreFound) {
    struct Case {
        const char* what;
        ui::TRect second;  // the second button's bounds; the first stands at 8, 8, 100 x 25
        bool shown;
        std::vector<std::string> expected;  // "first/second width x height"
    };
    const Case cases[] = {
        {"apart", {120, 8, 200, 33}, true, {}},
        {"edge on edge: one shared pixel column", {107, 8, 200, 33}, true, {}},
        {"one shared pixel row", {8, 32, 108, 57}, true, {}},
        {"across the first", {90, 20, 200, 45}, true, {"First/Second 18 x 13"}},
        {"across the first, hidden", {90, 20, 200, 45}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::TForm form("FormSample");
        form.SetBounds(10, 10, 400, 200);
        ui::TButton first(&form, "First", "First");
        first.SetBounds(8, 8, 100, 25);
        ui::TButton second(&form, "Second", "Second");
        second.SetBounds(c.second.Left, c.second.Top, c.second.Width(), c.second.Height());
        second.SetVisible(c.shown);
        // A group's own controls stand on the group, not beside the form's.
        ui::TGroupBox group(&form, "Group", "Group");
        group.SetBounds(8, 100, 300, 80);
        ui::TLabel inside(&group, "Inside", "Inside");
        inside.SetBounds(8, 8, 100, 13);
        ui::TEdit field(&form, "Field", "no caption");  // over the group: not a caption
        field.SetBounds(20, 110, 100, 21);
        binding.Attach(form);
        form.Show();
        qttest::Pump();
        std::vector<std::string> found;
        for (const qtp::Overlap& overlap : qtp::OverlappingControls(binding, form)) {
            const auto name = [](const std::string& where) {
                return where.substr(where.find('/') + 1);
            };
            found.push_back(name(overlap.first) + "/" + name(overlap.second) + " " +
                            std::to_string(overlap.width) + " x " + std::to_string(overlap.height));
        }
        EXPECT_EQ(found, c.expected);
    }
}

}  // namespace
