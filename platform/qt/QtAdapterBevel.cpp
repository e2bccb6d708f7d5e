// Bevel: a sunken frame beneath its sibling controls, or a raised one over them.
#include <QFrame>

#include "platform/qt/QtControlAdapter.h"
#include "platform/ui/StdControls.h"

namespace qtp {
namespace {

class BevelAdapter : public AdapterOf<ui::TBevel, QFrame> {
    QFrame* Make(ui::TBevel&, QWidget* parent, AdapterHost&) const override {
        auto* frame = new QFrame(parent);
        frame->setFrameShape(QFrame::Box);
        return frame;
    }
    void Show(ui::TBevel& model, QFrame& frame, ui::Change change, AdapterHost&) const override {
        if (change != ui::Change::Style)
            return;
        frame.setFrameShadow(model.Style() == ui::TBevelKind::Raised ? QFrame::Raised
                                                                     : QFrame::Sunken);
        Background(model, frame);
    }
    // A raised bevel is a frame only: what lies beneath shows through it.
    void Background(ui::TBevel& model, QFrame& frame) const override {
        if (model.Style() == ui::TBevelKind::Raised)
            frame.setAutoFillBackground(false);
        else
            FillBackground(frame, model.Color());
    }
    // A lowered bevel lies beneath the controls it frames, whichever was made first.
    bool BeneathSiblings(const ui::TControl& control) const override {
        return static_cast<const ui::TBevel&>(control).Style() != ui::TBevelKind::Raised;
    }
};

[[maybe_unused]] const bool registered =
    RegisterAdapter<ui::TBevel>(std::make_unique<BevelAdapter>());

}  // namespace
}  // namespace qtp
