// Bevel: a sunken frame beneath its sibling controls.
#include <QFrame>

#include "platform/qt/QtControlAdapter.h"
#include "platform/ui/StdControls.h"

namespace qtp {
namespace {

class BevelAdapter : public AdapterOf<ui::TBevel, QFrame> {
    QFrame* Make(ui::TBevel&, QWidget* parent, AdapterHost&) const override {
        auto* frame = new QFrame(parent);
        frame->setFrameShape(QFrame::Box);
        frame->setFrameShadow(QFrame::Sunken);
        return frame;
    }
    // A bevel lies beneath the controls it frames, whichever was made first.
    bool BeneathSiblings() const override { return true; }
};

[[maybe_unused]] const bool registered =
    RegisterAdapter<ui::TBevel>(std::make_unique<BevelAdapter>());

}  // namespace
}  // namespace qtp
