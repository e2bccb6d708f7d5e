// Label (and static text): caption, alignment, word wrap, border; transparent unless told.
#include <QLabel>

#include "platform/gfx/QtAnsiText.h"
#include "platform/qt/QtControlAdapter.h"
#include "platform/ui/StdControls.h"

namespace qtp {
namespace {

Qt::Alignment HorizontalAlignment(ui::TAlignment a) {
    switch (a) {
        case ui::TAlignment::Center:
            return Qt::AlignHCenter;
        case ui::TAlignment::RightJustify:
            return Qt::AlignRight;
        case ui::TAlignment::LeftJustify:
            break;
    }
    return Qt::AlignLeft;
}

int FrameStyleOf(ui::TBorderKind border) {
    switch (border) {
        case ui::TBorderKind::Single:
            return QFrame::Box | QFrame::Plain;
        case ui::TBorderKind::Sunken:
            return QFrame::Panel | QFrame::Sunken;
        case ui::TBorderKind::None:
            break;
    }
    return QFrame::NoFrame;
}

class LabelAdapter : public AdapterOf<ui::TLabel, QLabel> {
    void Show(ui::TLabel& label, QLabel& widget, ui::Change change, AdapterHost&) const override {
        if (change == ui::Change::Text) {
            widget.setText(gfx::AnsiToQString(label.Caption()));
        } else if (change == ui::Change::Style) {
            widget.setAlignment(HorizontalAlignment(label.Alignment()) | Qt::AlignTop);
            widget.setWordWrap(label.WordWrap());
            widget.setFrameStyle(FrameStyleOf(label.BorderKind()));
            Background(label, widget);  // transparency is a style flag
        }
    }
    void Background(ui::TLabel& label, QLabel& widget) const override {
        if (label.Transparent())
            widget.setAutoFillBackground(false);
        else
            FillBackground(widget, label.Color());
    }
};

[[maybe_unused]] const bool registered =
    RegisterAdapter<ui::TLabel>(std::make_unique<LabelAdapter>());

}  // namespace
}  // namespace qtp
