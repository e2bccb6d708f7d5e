// Group box: a captioned frame around other controls.
#include "platform/gfx/QtAnsiText.h"
#include "platform/qt/QtControlAdapter.h"
#include "platform/qt/QtGroupFrame.h"
#include "platform/ui/StdControls.h"

namespace qtp {
namespace {

// Only a text change is shown: the model's caption, converted to a QString, becomes the frame's
// title, and every other change leaves the frame as it was.
class GroupBoxAdapter : public AdapterOf<ui::TGroupBox, GroupFrame> {
    void Show(ui::TGroupBox& group, GroupFrame& box, ui::Change change,
              AdapterHost&) const override {
        if (change == ui::Change::Text)
            box.setTitle(gfx::AnsiToQString(group.Caption()));
    }
};

[[maybe_unused]] const bool registered =
    RegisterAdapter<ui::TGroupBox>(std::make_unique<GroupBoxAdapter>());

}  // namespace
}  // namespace qtp
