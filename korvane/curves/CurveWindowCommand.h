#pragma once
// The application's command that opens a curve window (10032). Every command opens a new
// window; the windows belong to the main window and a closed one is deleted at the next open.

#include <memory>
#include <vector>

#include "korvane/curves/TIKFenster.h"

namespace korvane {

class CsApplication;

class CurveWindowCommand {
  public:
    static constexpr int kCmOpenCurveWindow = 10032;

    // Binds the command into the application's response table.
    explicit CurveWindowCommand(CsApplication& application);
    ~CurveWindowCommand();

    TIKFenster& OpenCurveWindow();
    const std::vector<std::unique_ptr<TIKFenster>>& Windows() const { return windows_; }

  private:
    CsApplication& application_;
    std::vector<std::unique_ptr<TIKFenster>> windows_;
};

}  // namespace korvane
