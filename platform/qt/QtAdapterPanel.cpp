// Panel: a raised or lowered area with its caption in the middle.
#include <QLabel>

#include "platform/gfx/QtAnsiText.h"
#include "platform/qt/QtControlAdapter.h"
#include "platform/ui/StdControls.h"

namespace qtp {
namespace {

// Maps the model's outer bevel to a QFrame shape and shadow; None falls through to no frame.
int FrameStyleOf(ui::TBevelKind bevel) {
    switch (bevel) {
        case ui::TBevelKind::Lowered:
            return QFrame::Panel | QFrame::Sunken;
        case ui::TBevelKind::Raised:
            return QFrame::Panel | QFrame::Raised;
        case ui::TBevelKind::None:
            break;
    }
    return QFrame::NoFrame;
}

class PanelAdapter : public AdapterOf<ui::TPanel, QLabel> {
    QLabel* Make(ui::TPanel&, QWidget* parent, AdapterHost&) const override {
        auto* panel = new QLabel(parent);
        // The caption sits centred both ways in the panel.
        panel->setAlignment(Qt::AlignCenter);
        return panel;
    }
    void Show(ui::TPanel& panel, QLabel& widget, ui::Change change, AdapterHost&) const override {
        // A Text change sets the caption and a Style change the frame; the bevel is read only from
        // BevelOuter, so any inner bevel the model has is not shown.
        if (change == ui::Change::Text)
            widget.setText(gfx::AnsiToQString(panel.Caption()));
        else if (change == ui::Change::Style)
            widget.setFrameStyle(FrameStyleOf(panel.BevelOuter()));
    }
};

[[maybe_unused]] const bool registered =
    RegisterAdapter<ui::TPanel>(std::make_unique<PanelAdapter>());

}  // namespace
}  // namespace qtp
