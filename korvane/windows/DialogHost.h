#pragma once
// The one place where the core's messages become numbered message boxes and its progress
// displays become progress dialogs, in the loaded language, owned by the main window.
#include "korvane/core/CoreHost.h"

namespace korvane {

class DialogHost : public CoreHost {
  public:
    // Without a loaded language nothing is shown: a message answers rt::IDOK, a progress
    // display is null.
    int Report(const CoreMessage& message) override;
    int Report(TSprache& language, const CoreMessage& message) override;
    std::unique_ptr<ProgressSink> OpenProgress(ui::TForm* parent, bool shown) override;
};

}  // namespace korvane
