#pragma once
// The descriptions a program's resources give of its windows: dialog templates (controls by
// numeric id, geometry in dialog units), menus with command ids and accelerator tables. They are
// plain data; the lift tool reads them from its language files, and Dialog.h and TemplateMenu.h
// build control models from them.

#include <string>
#include <vector>

#include "platform/gfx/Font.h"
#include "platform/gfx/Geometry.h"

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

// The size of one horizontal and one vertical dialog unit times 4 and 8: the average character
// width and the line height of the dialog's font, in pixels of a 96-dpi screen.
struct DialogBaseUnits {
    int x = 6;
    int y = 13;
};
DialogBaseUnits BaseUnitsOf(const std::string& fontName, int pointSize);

// A rectangle in dialog units converted to pixels.
gfx::TRect DialogUnitsToPixels(const DialogBaseUnits& units, int x, int y, int width, int height);

}  // namespace ui
