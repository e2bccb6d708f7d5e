#pragma once
// Catches the forms shown while no window system is bound, so that a test can act in a modal
// dialog that a command creates and runs itself.
#include <vector>

#include "platform/ui/Form.h"

struct ShownForms : ui::FormBinder {
    ShownForms() { ui::SetFormBinder(this); }
    ~ShownForms() override { ui::SetFormBinder(nullptr); }
    ShownForms(const ShownForms&) = delete;
    ShownForms& operator=(const ShownForms&) = delete;
    void BindForm(ui::TForm& form) override { forms.push_back(&form); }
    std::vector<ui::TForm*> forms;
};
