// Page control: one tab per sheet; the user's choice of tab selects the model's page.
#include <QTabWidget>

#include "platform/qt/QtControlAdapter.h"
#include "platform/ui/TabControls.h"

namespace qtp {
namespace {

class PageControlAdapter : public AdapterOf<ui::TPageControl, QTabWidget> {
    // currentChanged also fires when Show sets a different index, so that change reaches
    // UserSelectPage through host.UserInput too.
    void Hook(ui::TPageControl& pages, QTabWidget& widget, AdapterHost& host) const override {
        QObject::connect(&widget, &QTabWidget::currentChanged, &host.Receiver(),
                         [&pages, &host](int index) {
                             host.UserInput(&pages, [&] { pages.UserSelectPage(index); });
                         });
    }
    void Show(ui::TPageControl& pages, QTabWidget& widget, ui::Change change,
              AdapterHost&) const override {
        // Only a State change moves the tab; an index equal to the current one sends no
        // currentChanged.
        if (change == ui::Change::State)
            widget.setCurrentIndex(pages.ActivePageIndex());
    }
};

[[maybe_unused]] const bool registered =
    RegisterAdapter<ui::TPageControl>(std::make_unique<PageControlAdapter>());

}  // namespace
}  // namespace qtp
