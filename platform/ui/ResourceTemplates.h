#pragma once
// The descriptions a program's resources give of its windows: dialog templates (controls by
// numeric id, geometry in dialog units), menus with command ids and accelerator tables. They are
// plain data; the lift tool reads them from its language files, and Dialog.h and TemplateMenu.h
// build control models from them (DialogUnits.h places them in pixels).

#include <string>
#include <vector>

namespace ui {

enum class TemplateControlKind {
    PushButton,
    DefPushButton,
    Edit,
    Static,
    GroupBox,
    CheckBox,
    RadioButton,
    ListBox,
    ComboBox,
    Icon,
    Gauge,
    TrackBar,    // vertical when higher than wide
    Memo,        // multi-line text
    TabControl,  // a row of tabs; the dialog shows the pages' controls itself
};

struct TemplateControl {
    TemplateControlKind kind = TemplateControlKind::Static;
    int id = 0;
    int x = 0, y = 0, width = 0, height = 0;  // dialog units
    std::string text;                         // caption; for an icon the icon's resource id
};

struct DialogTemplate {
    int id = 0;
    std::string caption;
    int width = 0, height = 0;  // dialog units
    std::string fontName = "MS Sans Serif";
    int fontSize = 8;
    std::vector<TemplateControl> controls;
};

// A menu entry: a popup with items, a command item, or a separator.
struct MenuTemplate {
    std::string caption;
    int command = 0;  // 0 for a popup or a separator
    bool separator = false;
    std::vector<MenuTemplate> items;
};

struct AcceleratorEntry {
    std::string key;  // "Ctrl+O", "F3", "Shift+Del"
    int command = 0;
};

}  // namespace ui
