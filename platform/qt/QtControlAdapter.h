#pragma once
// One adapter per kind of control: it creates the kind's widget, connects the widget's user
// signals to the model and mirrors the kind's own part of one model change. The binding finds
// the adapter by the control's type and does what all kinds share (geometry, visibility, enabled
// state, font and text colour, hint, accessible name, order, focus).
//
// A new kind is one file: an adapter class and one `RegisterAdapter<Model>` line in it. The
// library's archive is linked whole, so every file's registration is part of the program.

#include <QColor>
#include <QPalette>
#include <QStringList>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>

#include "platform/ui/Control.h"

class QAbstractButton;
class QObject;
class QWidget;

namespace qtp {

// What an adapter needs from the binding.
class AdapterHost {
  public:
    virtual ~AdapterHost() = default;
    // Runs `input` (a model's User* call on `control`) unless the signal came from the
    // binding's own write into the widget or the control is gone (its widget may still be
    // waiting for deletion).
    virtual void UserInput(const ui::TControl* control, const std::function<void()>& input) = 0;
    // Mirrors `change` of `control` again, if the control still has a widget (its handler may
    // have destroyed it). Used where the widget's own reaction to the user differs from the
    // model's state.
    virtual void Resync(const ui::TControl* control, ui::Change change) = 0;
    // The receiver of the widgets' signals: the connections end with the binding, so a widget
    // still waiting for deletion never calls into a binding that is gone.
    virtual QObject& Receiver() = 0;
};

class ControlAdapter {
  public:
    virtual ~ControlAdapter() = default;
    // The widget for `control`, a child of `parent` (the parent control's client widget).
    virtual QWidget* Create(ui::TControl& control, QWidget* parent, AdapterHost& host) const = 0;
    // Turns the widget's user signals into the model's User* calls.
    virtual void Connect(ui::TControl& control, QWidget& widget, AdapterHost& host) const = 0;
    // Mirrors the kind's own part of `change` (for Color and Font: the background).
    virtual void Sync(ui::TControl& control, QWidget& widget, ui::Change change,
                      AdapterHost& host) const = 0;
    // Whether the kind shows and hides its widget itself instead of following Visible.
    virtual bool OwnsVisibility() const { return false; }
    // Whether the control's widget lies beneath its sibling controls whatever the model's order
    // (a frame drawn around controls).
    virtual bool BeneathSiblings(const ui::TControl&) const { return false; }
};

// Sets one colour role of the widget's palette for the enabled states. The disabled group keeps
// the style's colours, so a disabled control looks disabled whatever colours it was given.
void SetRole(QWidget& widget, QPalette::ColorRole role, const QColor& color);
// The usual background of a control: its colour filling the widget, enabled or not (a disabled
// panel keeps its colour; its text greys).
void FillBackground(QWidget& widget, gfx::TColor color);
// Shows the model's check on an auto-exclusive radio button, which by itself cannot be
// unchecked (the model may have no button checked). Auto-exclusive buttons are what assistive
// tools read as radio buttons, and a click on the checked one leaves it checked, as the model.
void ShowRadioChecked(QAbstractButton& radio, bool checked);
// Of the radio buttons of `parent` (one set of choices), only the checked one takes the focus by
// Tab, or the first shown one while none is checked: Tab enters the set at its choice and leaves
// it for the next control, and the arrow keys move between the choices, as a group of choices
// does on the platforms the programs were made for.
void ShowRadioTabStop(QWidget& parent);
// Entries of a list model as Qt texts.
QStringList ToQStringList(const std::vector<std::string>& items);

// An adapter for controls of type `Model` shown by a `Widget`: the typed hooks below get the
// model and the widget already cast.
template <typename Model, typename Widget>
class AdapterOf : public ControlAdapter {
  public:
    QWidget* Create(ui::TControl& control, QWidget* parent, AdapterHost& host) const final {
        return Make(static_cast<Model&>(control), parent, host);
    }
    void Connect(ui::TControl& control, QWidget& widget, AdapterHost& host) const final {
        Hook(static_cast<Model&>(control), static_cast<Widget&>(widget), host);
    }
    void Sync(ui::TControl& control, QWidget& widget, ui::Change change,
              AdapterHost& host) const final {
        auto& model = static_cast<Model&>(control);
        auto& typed = static_cast<Widget&>(widget);
        if (change == ui::Change::Color)
            Background(model, typed);
        else
            Show(model, typed, change, host);
    }

  protected:
    // A widget that paints from its model is made with the model, others with the parent only.
    virtual Widget* Make(Model& model, QWidget* parent, AdapterHost&) const {
        if constexpr (std::is_constructible_v<Widget, Model&, QWidget*>)
            return new Widget(model, parent);
        else
            return new Widget(parent);
    }
    virtual void Hook(Model&, Widget&, AdapterHost&) const {}
    // Text, Items, State, Style and the inner layout on Bounds; nothing by default.
    virtual void Show(Model&, Widget&, ui::Change, AdapterHost&) const {}
    virtual void Background(Model& model, Widget& widget) const {
        FillBackground(widget, model.Color());
    }
};

namespace detail {
void AddAdapter(std::type_index type, bool (*matches)(const ui::TControl&),
                std::unique_ptr<ControlAdapter> adapter);
}

// Registers the adapter of controls of type `Model` (and of classes derived from it that have
// no adapter of their own). Returns true, for use as a static initialiser.
template <typename Model>
bool RegisterAdapter(std::unique_ptr<ControlAdapter> adapter) {
    detail::AddAdapter(
        typeid(Model),
        [](const ui::TControl& c) { return dynamic_cast<const Model*>(&c) != nullptr; },
        std::move(adapter));
    return true;
}

// The adapter of `control`'s kind; a plain filled widget for kinds without one.
const ControlAdapter& AdapterFor(const ui::TControl& control);

}  // namespace qtp
