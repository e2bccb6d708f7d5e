// Tab control: a row of tabs along one edge of an area whose contents the model's handler
// switches.
#include <QTabBar>

#include "platform/gfx/QtAnsiText.h"
#include "platform/qt/QtControlAdapter.h"
#include "platform/ui/TabControls.h"

namespace qtp {
namespace {

// How far the tabs reach into the area from their edge.
constexpr int kTabBarThickness = 22;

QTabBar::Shape ShapeOf(ui::TTabPosition position) {
    switch (position) {
        case ui::TTabPosition::Bottom:
            return QTabBar::RoundedSouth;
        case ui::TTabPosition::Left:
            return QTabBar::RoundedWest;
        case ui::TTabPosition::Right:
            return QTabBar::RoundedEast;
        case ui::TTabPosition::Top:
            break;
    }
    return QTabBar::RoundedNorth;
}

// A tab bar whose tabs may all have one length along their edge.
class TabRow : public QTabBar {
  public:
    using QTabBar::QTabBar;
    int tabLength = 0;

  protected:
    QSize tabSizeHint(int index) const override {
        QSize size = QTabBar::tabSizeHint(index);
        if (tabLength > 0) {
            const bool vertical =
                shape() == QTabBar::RoundedEast || shape() == QTabBar::RoundedWest;
            (vertical ? size.rheight() : size.rwidth()) = tabLength;
        }
        return size;
    }
};

// The area, with the tab bar along one of its edges.
class TabArea : public QWidget {
  public:
    explicit TabArea(QWidget* parent) : QWidget(parent), bar(new TabRow(this)) {}
    TabRow* const bar;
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
                ShowTabs(tabs, area);
                break;
            case ui::Change::State:
                area.bar->setCurrentIndex(tabs.TabIndex());
                break;
            case ui::Change::Style:
                area.bar->setShape(ShapeOf(tabs.TabPosition()));
                area.bar->tabLength = tabs.TabWidth();
                // Tabs of one length keep it instead of sharing out the bar's length.
                area.bar->setExpanding(tabs.TabWidth() == 0);
                // The tabs take their new sizes when they are laid out again.
                ShowTabs(tabs, area);
                PlaceBar(tabs, area);
                break;
            case ui::Change::Bounds:
                PlaceBar(tabs, area);
                break;
            default:
                break;
        }
    }
    static void ShowTabs(const ui::TTabControl& tabs, TabArea& area) {
        while (area.bar->count() > 0)
            area.bar->removeTab(0);
        for (const auto& t : tabs.Tabs())
            area.bar->addTab(gfx::AnsiToQString(t));
        area.bar->setCurrentIndex(tabs.TabIndex());
    }
    static void PlaceBar(const ui::TTabControl& tabs, TabArea& area) {
        const int w = tabs.Width();
        const int h = tabs.Height();
        switch (tabs.TabPosition()) {
            case ui::TTabPosition::Top:
                area.bar->setGeometry(0, 0, w, kTabBarThickness);
                break;
            case ui::TTabPosition::Bottom:
                area.bar->setGeometry(0, h - kTabBarThickness, w, kTabBarThickness);
                break;
            case ui::TTabPosition::Left:
                area.bar->setGeometry(0, 0, kTabBarThickness, h);
                break;
            case ui::TTabPosition::Right:
                area.bar->setGeometry(w - kTabBarThickness, 0, kTabBarThickness, h);
                break;
        }
    }
};

[[maybe_unused]] const bool registered =
    RegisterAdapter<ui::TTabControl>(std::make_unique<TabControlAdapter>());

}  // namespace
}  // namespace qtp
