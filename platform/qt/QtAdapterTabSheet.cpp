// Tab sheet: one page of a page control. Its caption is the tab's text; the page control shows
// and hides it.
#include <QTabWidget>

#include "platform/gfx/QtAnsiText.h"
#include "platform/qt/QtControlAdapter.h"
#include "platform/ui/TabControls.h"

namespace qtp {
namespace {

// The page control's widget holds its pages in an inner stack.
QTabWidget* TabsOf(QWidget& page) {
    QWidget* stack = page.parentWidget();
    return qobject_cast<QTabWidget*>(stack ? stack->parentWidget() : nullptr);
}

class TabSheetAdapter : public AdapterOf<ui::TTabSheet, QWidget> {
    QWidget* Make(ui::TTabSheet& sheet, QWidget* parent, AdapterHost& host) const override {
        auto* page = new QWidget;
        if (auto* tabs = qobject_cast<QTabWidget*>(parent)) {
            tabs->addTab(page, gfx::AnsiToQString(sheet.Caption()));
            // The first tab added becomes the current one, whichever page the model shows.
            host.Resync(sheet.Parent(), ui::Change::State);
        } else {
            page->setParent(parent);
        }
        return page;
    }
    void Show(ui::TTabSheet& sheet, QWidget& page, ui::Change change, AdapterHost&) const override {
        if (change != ui::Change::Text)
            return;
        if (QTabWidget* tabs = TabsOf(page)) {
            const int index = tabs->indexOf(&page);
            if (index >= 0)
                tabs->setTabText(index, gfx::AnsiToQString(sheet.Caption()));
        }
    }
    bool OwnsVisibility() const override { return true; }
};

[[maybe_unused]] const bool registered =
    RegisterAdapter<ui::TTabSheet>(std::make_unique<TabSheetAdapter>());

}  // namespace
}  // namespace qtp
