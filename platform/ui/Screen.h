#pragma once
// The size of the screen that forms are centred on and maximised to. The binding sets it from
// the real screen; headless it keeps the default.

namespace ui {

struct ScreenMetrics {
    int Width = 1280;
    int Height = 1024;
};

ScreenMetrics& Screen();

}  // namespace ui
