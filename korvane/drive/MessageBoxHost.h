#pragma once
// The core's messages as numbered message boxes in the loaded language. The program's host adds
// the progress dialog to it; code and tests that run without windows give progress displays of
// their own.
#include <functional>

#include "korvane/drive/CoreHost.h"

namespace korvane {

class TSprache;

class MessageBoxHost : public CoreHost {
  public:
    // `language` is asked at every message: the host is made before the language is loaded, and
    // the language can change while the program runs.
    explicit MessageBoxHost(std::function<TSprache*()> language);

    // Without a loaded language nothing is shown and a message answers rt::IDOK.
    int Report(const CoreMessage& message) override;
    int Report(TSprache& language, const CoreMessage& message) override;

    // The loaded language; null while there is none.
    TSprache* Language() const override;

  private:
    std::function<TSprache*()> language_;
};

}  // namespace korvane
