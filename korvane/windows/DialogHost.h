#pragma once
// The one place where the core's messages become numbered message boxes and its progress
// displays become progress dialogs, in the loaded language, owned by the main window.
#include "korvane/drive/MessageBoxHost.h"

namespace korvane {

class DialogHost : public MessageBoxHost {
  public:
    using MessageBoxHost::MessageBoxHost;

    // Without a loaded language a progress display is null.
    std::unique_ptr<ProgressSink> OpenProgress(ui::TForm* parent, bool shown) override;
};

}  // namespace korvane
