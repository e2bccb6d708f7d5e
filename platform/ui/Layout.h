#pragma once
// A form's layout and hook-ups as data: a placement table gives each control its bounds in one
// row, and a hook table says which of the form's handlers each event calls.

#include <functional>
#include <initializer_list>

#include "platform/ui/Control.h"

namespace ui {

struct Placement {
    TControl& control;
    int left;
    int top;
    int width;
    int height;
};

// Sets the bounds of every control in `table`, moved down by `down` (a repeated row's offset).
inline void Place(std::initializer_list<Placement> table, int down = 0) {
    for (const Placement& row : table)
        row.control.SetBounds(row.left, row.top + down, row.width, row.height);
}

// An event of a control and the handler of `Form` it calls, with the arguments `Args`.
template <class Form, class... Args>
struct Hook {
    std::function<void()>& event;
    void (Form::*handler)(Args...);
};

// Lets each event in `hooks` call its handler on `form`, passing `args` (a channel number, say).
template <class Form, class... Args>
void Wire(Form& form, std::initializer_list<Hook<Form, Args...>> hooks, Args... args) {
    for (const auto& hook : hooks)
        hook.event = [&form, handler = hook.handler, args...] { (form.*handler)(args...); };
}

}  // namespace ui
