// List box: the user's click selects an entry in the model.
#include <QListWidget>

#include "platform/gfx/QtFont.h"
#include "platform/qt/QtControlAdapter.h"
#include "platform/ui/ListControls.h"

namespace qtp {
namespace {

class ListBoxAdapter : public AdapterOf<ui::TListBox, QListWidget> {
    void Hook(ui::TListBox& list, QListWidget& widget, AdapterHost& host) const override {
        QObject::connect(
            &widget, &QListWidget::currentRowChanged, &host.Receiver(),
            [&list, &host](int row) { host.UserInput(&list, [&] { list.UserSelect(row); }); });
    }
    void Show(ui::TListBox& list, QListWidget& widget, ui::Change change,
              AdapterHost&) const override {
        if (change == ui::Change::Items) {
            widget.clear();
            widget.addItems(ToQStringList(list.Items()));
            ShowSelection(list, widget);
        } else if (change == ui::Change::State) {
            ShowSelection(list, widget);
        }
    }
    void Background(ui::TListBox& list, QListWidget& widget) const override {
        SetRole(widget, QPalette::Base, gfx::ToQColor(list.Color()));
    }
    static void ShowSelection(ui::TListBox& list, QListWidget& widget) {
        widget.setCurrentRow(list.ItemIndex());
        if (list.TopIndex() < widget.count())
            widget.scrollToItem(widget.item(list.TopIndex()), QAbstractItemView::PositionAtTop);
    }
};

[[maybe_unused]] const bool registered =
    RegisterAdapter<ui::TListBox>(std::make_unique<ListBoxAdapter>());

}  // namespace
}  // namespace qtp
