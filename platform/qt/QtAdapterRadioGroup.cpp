// Radio group: a framed group with one radio button per entry, in rows and columns.
#include <QGroupBox>
#include <QRadioButton>
#include <algorithm>

#include "platform/gfx/QtAnsiText.h"
#include "platform/gfx/QtFont.h"
#include "platform/qt/QtControlAdapter.h"
#include "platform/qt/QtGroupFrame.h"
#include "platform/ui/ListControls.h"

namespace qtp {
namespace {

constexpr int kRadioHeight = 17;
constexpr int kGroupCaptionHeight = 16;

QList<QRadioButton*> Buttons(QGroupBox& box) {
    return box.findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
}

// The radio buttons lie in columns inside the group's frame, filled top to bottom; the first row
// starts below the frame's top line, which the style may draw under the caption.
void Layout(QGroupBox& box, const ui::TRadioGroup& group) {
    const auto buttons = Buttons(box);
    const int n = static_cast<int>(buttons.size());
    if (n == 0)
        return;
    const int cols = group.Columns();
    const int rows = (n + cols - 1) / cols;
    const int innerW = std::max(1, group.Width() - 16);
    const int top = std::max(kGroupCaptionHeight, box.contentsRect().top());
    const int innerH = std::max(1, group.Height() - top - 4);
    const int rowStep = std::max(kRadioHeight, innerH / std::max(rows, 1));
    for (int i = 0; i < n; ++i) {
        const int col = i / rows;
        const int row = i % rows;
        buttons[i]->setGeometry(8 + col * innerW / cols, top + row * rowStep, innerW / cols,
                                kRadioHeight);
    }
}

class RadioGroupAdapter : public AdapterOf<ui::TRadioGroup, GroupFrame> {
    void Show(ui::TRadioGroup& group, GroupFrame& box, ui::Change change,
              AdapterHost& host) const override {
        switch (change) {
            case ui::Change::Items:
                MakeButtons(group, box, host);
                Layout(box, group);
                ShowChoice(group, box);
                break;
            case ui::Change::Text:
                box.setTitle(gfx::AnsiToQString(group.Caption()));
                Layout(box, group);  // the caption decides where the frame begins
                break;
            case ui::Change::State:
                ShowChoice(group, box);
                break;
            case ui::Change::Bounds:
            case ui::Change::Style:
                Layout(box, group);
                break;
            default:
                break;
        }
    }
    // The group's own colour fills it (the choices' marks keep the base colour).
    void Background(ui::TRadioGroup& group, GroupFrame& box) const override {
        box.setAutoFillBackground(true);
        SetRole(box, QPalette::Window, gfx::ToQColor(group.Color()));
        SetRole(box, QPalette::Base, gfx::ToQColor(group.Color()));
    }
    static void MakeButtons(ui::TRadioGroup& group, QGroupBox& box, AdapterHost& host) {
        qDeleteAll(Buttons(box));
        for (int i = 0; i < group.Count(); ++i) {
            auto* radio = new QRadioButton(gfx::AnsiToQString(group.Item(i)), &box);
            radio->setObjectName(gfx::AnsiToQString(group.Name() + "Item" + std::to_string(i)));
            radio->setAccessibleName(gfx::AnsiToQString(group.Item(i)));
            radio->show();
            QObject::connect(radio, &QRadioButton::toggled, &host.Receiver(),
                             [&group, &host, i](bool checked) {
                                 host.UserInput(&group, [&group, &host, i, checked] {
                                     if (checked)
                                         group.UserSelect(i);
                                     // The model may refuse, and a lone item may be unchecked.
                                     host.Resync(&group, ui::Change::State);
                                 });
                             });
        }
    }
    static void ShowChoice(ui::TRadioGroup& group, QGroupBox& box) {
        const auto buttons = Buttons(box);
        for (int i = 0; i < static_cast<int>(buttons.size()); ++i)
            ShowRadioChecked(*buttons[i], i == group.ItemIndex());
        ShowRadioTabStop(box);
    }
};

[[maybe_unused]] const bool registered =
    RegisterAdapter<ui::TRadioGroup>(std::make_unique<RadioGroupAdapter>());

}  // namespace
}  // namespace qtp
