// Label (and static text): caption, alignment, word wrap, border; transparent unless told.
// Assistive tools read a label by its accessible name alone (its own text), even an empty one:
// the toolkit's own interface reads an empty label by the title of the group it lies in.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

#include "platform/gfx/QtAnsiText.h"
#include "platform/qt/QtAccessibleFactory.h"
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

class LabelWidget : public QLabel, public OwnAccessible {
  public:
    using QLabel::QLabel;
    QAccessibleInterface* MakeAccessible() override;
};

class LabelAccessible : public QAccessibleWidget {
  public:
    explicit LabelAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return widget()->accessibleName();
        return QAccessibleWidget::text(t);
    }
    // A label tells the field it is the buddy of that it labels it.
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        auto found = QAccessibleWidget::relations(match);
        QWidget* buddy = static_cast<QLabel*>(widget())->buddy();
        if ((match & QAccessible::Labelled) && buddy)
            if (QAccessibleInterface* field = QAccessible::queryAccessibleInterface(buddy))
                found.append({field, QAccessible::Labelled});
        return found;
    }
};

QAccessibleInterface* LabelWidget::MakeAccessible() {
    return new LabelAccessible(this);
}

class LabelAdapter : public AdapterOf<ui::TLabel, QLabel> {
    QLabel* Make(ui::TLabel&, QWidget* parent, AdapterHost&) const override {
        return new LabelWidget(parent);
    }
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
