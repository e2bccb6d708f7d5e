// Tab control: a row of tabs over one area whose contents the model's handler switches.
#include <QTabBar>

#include "platform/gfx/QtAnsiText.h"
#include "platform/qt/QtControlAdapter.h"
#include "platform/ui/TabControls.h"

namespace qtp {
namespace {

constexpr int kTabBarHeight = 22;

// The area, with the tab bar along its top edge.
class TabArea : public QWidget {
  public:
    explicit TabArea(QWidget* parent) : QWidget(parent), bar(new QTabBar(this)) {}
    QTabBar* const bar;
};

class TabControlAdapter : public AdapterOf<ui::TTabControl, TabArea> {
    TabArea* Make(ui::TTabControl& tabs, QWidget* parent, AdapterHost&) const override {
        auto* area = new TabArea(parent);
        area->bar->setObjectName(gfx::AnsiToQString(tabs.Name() + "Tabs"));
        return area;
    }
    void Hook(ui::TTabControl& tabs, TabArea& area, AdapterHost& host) const override {
        QObject::connect(area.bar, &QTabBar::currentChanged, &host.Receiver(),
                         [&tabs, &host](int index) {
                             host.UserInput(&tabs, [&] { tabs.UserSelectTab(index); });
                         });
    }
    void Show(ui::TTabControl& tabs, TabArea& area, ui::Change change,
              AdapterHost&) const override {
        switch (change) {
            case ui::Change::Items:
                while (area.bar->count() > 0)
                    area.bar->removeTab(0);
                for (const auto& t : tabs.Tabs())
                    area.bar->addTab(gfx::AnsiToQString(t));
                area.bar->setCurrentIndex(tabs.TabIndex());
                break;
            case ui::Change::State:
                area.bar->setCurrentIndex(tabs.TabIndex());
                break;
            case ui::Change::Bounds:
                area.bar->setGeometry(0, 0, tabs.Width(), kTabBarHeight);
                break;
            default:
                break;
        }
    }
};

[[maybe_unused]] const bool registered =
    RegisterAdapter<ui::TTabControl>(std::make_unique<TabControlAdapter>());

}  // namespace
}  // namespace qtp
