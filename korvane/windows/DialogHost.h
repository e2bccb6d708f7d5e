#pragma once
// The one place where the core's messages become numbered message boxes and its progress
// displays become progress dialogs, in the loaded language, owned by the main window.
#include <functional>

#include "korvane/core/CoreHost.h"

namespace korvane {

class TSprache;

class DialogHost : public CoreHost {
  public:
    // `language` is asked at every message and progress display: the host is made before the
    // language is loaded, and the language can change while the program runs.
    explicit DialogHost(std::function<TSprache*()> language);

    // Without a loaded language nothing is shown: a message answers rt::IDOK, a progress
    // display is null.
    int Report(const CoreMessage& message) override;
    int Report(TSprache& language, const CoreMessage& message) override;
    std::unique_ptr<ProgressSink> OpenProgress(ui::TForm* parent, bool shown) override;
    TSprache* Language() const override;

  private:
    std::function<TSprache*()> language_;
};

}  // namespace korvane
