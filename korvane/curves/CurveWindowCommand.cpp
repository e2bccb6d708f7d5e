/*
 * Each command opens a new curve window after deleting the windows that are hidden and not
 * recording. windows_ owns every window, and each window is parented to the main frame and gets
 * the application's language, settings, drive and loop.
 */
#include "korvane/curves/CurveWindowCommand.h"

#include <algorithm>

#include "korvane/core/CsApplication.h"
#include "korvane/core/MainFrame.h"
#include "korvane/drive/SystemSettings.h"

namespace korvane {

CurveWindowCommand::CurveWindowCommand(CsApplication& application) : application_(application) {
    application_.Commands().Bind(kCmOpenCurveWindow, [this] { OpenCurveWindow(); });
}

CurveWindowCommand::~CurveWindowCommand() = default;

TIKFenster& CurveWindowCommand::OpenCurveWindow() {
    // A hidden window that is still recording is kept, so its running pass is not destroyed.
    std::erase_if(windows_, [](const std::unique_ptr<TIKFenster>& window) {
        return !window->Visible() && !window->Recording();
    });
    windows_.push_back(std::make_unique<TIKFenster>(&application_.Frame(), *application_.Language(),
                                                    application_.Settings(), application_.Drive(),
                                                    application_.Loop()));
    TIKFenster& window = *windows_.back();
    window.Show();
    window.SetupWindow();
    return window;
}

}  // namespace korvane
