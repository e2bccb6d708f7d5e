/*
 * Keeps the adapter registry and the palette and radio helpers adapters share. Registration adds a
 * type test to a list and fills an exact-type cache. A lookup tries the cache, then the first
 * matching test in registration order, then a plain widget adapter, and caches the answer for the
 * type.
 */
#include "platform/qt/QtControlAdapter.h"

#include <QAbstractButton>
#include <QRadioButton>
#include <QWidget>
#include <initializer_list>
#include <unordered_map>
#include <vector>

#include "platform/gfx/QtAnsiText.h"
#include "platform/gfx/QtFont.h"

namespace qtp {

namespace {

struct Registered {
    bool (*matches)(const ui::TControl&);
    std::unique_ptr<ControlAdapter> adapter;
};

struct Registry {
    std::vector<Registered> adapters;
    // By exact type: the registered types, then each derived type the first time it is met.
    std::unordered_map<std::type_index, const ControlAdapter*> byType;
};

Registry& Adapters() {
    // A function-local static, so registrations run by other files' static initialisers find it
    // built whatever their order.
    static Registry registry;
    return registry;
}

}  // namespace

namespace detail {
void AddAdapter(std::type_index type, bool (*matches)(const ui::TControl&),
                std::unique_ptr<ControlAdapter> adapter) {
    Registry& r = Adapters();
    // Registering a type again replaces its cached entry, while both adapters stay in the list.
    r.byType[type] = adapter.get();
    r.adapters.push_back({matches, std::move(adapter)});
}
}  // namespace detail

const ControlAdapter& AdapterFor(const ui::TControl& control) {
    // Static, so the pointer to it that the cache keeps stays valid.
    static const AdapterOf<ui::TControl, QWidget> plain;
    Registry& r = Adapters();
    const std::type_index type(typeid(control));
    if (auto it = r.byType.find(type); it != r.byType.end())
        return *it->second;
    const ControlAdapter* found = &plain;
    // First match wins: a control derived from two registered types gets the one registered
    // earlier.
    for (const Registered& entry : r.adapters) {
        if (entry.matches(control)) {
            found = entry.adapter.get();
            break;
        }
    }
    // The scan's answer is cached too, so later controls of this type skip it.
    r.byType[type] = found;
    return *found;
}

namespace {
void SetGroups(QWidget& widget, QPalette::ColorRole role, const QColor& color,
               std::initializer_list<QPalette::ColorGroup> groups) {
    QPalette pal = widget.palette();
    for (QPalette::ColorGroup group : groups)
        pal.setColor(group, role, color);
    widget.setPalette(pal);
}
}  // namespace

void SetRole(QWidget& widget, QPalette::ColorRole role, const QColor& color) {
    SetGroups(widget, role, color, {QPalette::Active, QPalette::Inactive});
}

void FillBackground(QWidget& widget, gfx::TColor color) {
    widget.setAutoFillBackground(true);
    // Tick boxes and radio buttons fill with the button role, other widgets with the window's.
    for (QPalette::ColorRole role : {QPalette::Window, widget.backgroundRole()})
        SetGroups(widget, role, gfx::ToQColor(color),
                  {QPalette::Active, QPalette::Inactive, QPalette::Disabled});
}

void ShowRadioChecked(QAbstractButton& radio, bool checked) {
    if (radio.isChecked() == checked)
        return;
    // An auto-exclusive button cannot be unchecked, so exclusivity is off around the write.
    radio.setAutoExclusive(false);
    radio.setChecked(checked);
    radio.setAutoExclusive(true);
}

void ShowRadioTabStop(QWidget& parent) {
    const auto radios = parent.findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
    QRadioButton* stop = nullptr;
    // A checked button wins at once; until one is met, the first button not hidden is kept. Hidden
    // A, shown B and checked C give C; with none checked, B.
    for (QRadioButton* radio : radios) {
        if (radio->isChecked()) {
            stop = radio;
            break;
        }
        if (!stop && !radio->isHidden())
            stop = radio;
    }
    for (QRadioButton* radio : radios)
        radio->setFocusPolicy(radio == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

QStringList ToQStringList(const std::vector<std::string>& items) {
    QStringList list;
    for (const auto& s : items)
        list << gfx::AnsiToQString(s);
    return list;
}

}  // namespace qtp
