#pragma once
// The actual-value curve window: up to five stacked diagrams (TIKDiagramm) showing up to six
// curves, the record button with its repeat and trigger boxes, the time base panel and the
// input/output status line. A recording pass samples the drive on the window thread and draws
// each sample at once; the samples can be saved to and loaded from curve files and printed.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "korvane/curves/CurveData.h"
#include "korvane/curves/RecordingPass.h"
#include "korvane/drive/TQLT.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/CommandRouting.h"
#include "platform/ui/Form.h"
#include "platform/ui/Image.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/TemplateMenu.h"

namespace rt {
class EventLoop;
}
namespace gfx {
class TPrinter;
}
namespace ui {
class TDialog;
}

namespace korvane {

class TQLT;
class TSprache;
struct TSystemSettings;
class TTerminal;

inline constexpr int kCurveMenu = 10200;

// One diagram: an image child of the curve window that keeps what is drawn on it.
class TIKDiagramm : public ui::TImage {
  public:
    TIKDiagramm(ui::TControl* frame, int index);
};

class TIKFenster : public ui::TForm {
  public:
    static constexpr int kCmLoad = 10201, kCmSave = 10202, kCmPrint = 10207, kCmPrint2 = 11845,
                         kCmExit = 10208, kCmDiagramCount = 10211, kCmTimeBase = 10212,
                         kCmFirstDiagram = 10214, kCmTerminal = 10221, kCmRecord = 10284,
                         kCmRepeat = 10299, kCmTrigger = 10298, kCmIoStatus = 11843;

    // `drive` null: off line. The window takes `mainWindow`'s position and size.
    // The curve settings are kept in the file `settings` names.
    TIKFenster(ui::TForm* mainWindow, TSprache& language, TSystemSettings& settings, TQLT* drive,
               rt::EventLoop& clock);
    ~TIKFenster() override;

    // Lays out the window for its client size, reads the curve settings and builds the
    // diagrams; the program calls it once after construction.
    void SetupWindow();

    // Commands.
    void RecordCurves();
    void LoadCurveFile();
    void SaveCurveFile();
    void PrintCurves();
    void ExitCurveWindow();
    void SetDiagramCount();
    void EditTimeBase();
    void EditDiagramCurves(int diagram);
    void ToggleIoStatus();
    void OpenTerminal();
    bool Execute(int command);
    // The command's state (enabled, checked) as its menu item shows it.
    ui::TCommandEnabler CommandState(int command) const;

    // Reads the settings section of the current model series again.
    void LoadCurveSettings();
    void SaveCurveSettings();
    // Repaints every diagram and the bottom panel.
    void PaintAll();

    CurveSetup& Setup() { return setup_; }
    const std::vector<nPktStruct>& Samples() const { return samples_; }
    bool RecordingSaved() const { return recordingSaved_; }
    const std::string& FileName() const { return fileName_; }
    bool Recording() const { return recording_; }
    int PlotWidth() const { return plotWidth_; }
    int PlotHeight() const { return plotHeight_; }
    ui::TButton& RecordButton() { return record_; }
    ui::TCheckBox& RepeatBox() { return repeat_; }
    ui::TCheckBox& TriggerBox() { return trigger_; }
    ui::TLabel& IoStatus() { return ioStatus_; }
    TIKDiagramm* Diagram(int d) const;
    TTerminal* Terminal() const { return terminal_.get(); }

    // Seams. The canvas a diagram (0..4) or the bottom panel (-1) is drawn on.
    std::function<gfx::TCanvas&(int diagram)> CanvasOf;
    // True when the user asks a running pass to stop; by default the window's messages are
    // processed and a click on the record button asks for it.
    std::function<bool()> StopRequested;
    // Runs a modal dialog; the tests answer it in place of the user.
    std::function<int(ui::TDialog&)> RunModal;
    // Whether the raised priority was granted (reported once per recording when refused).
    std::function<bool()> RaisePriority;
    std::function<void()> RestorePriority;

  private:
    struct LiveLineState {
        int count = 0;
        int lastX = 0;
        std::array<int, kMaxCurves> lastY{};
    };
    enum StoreMode { kRecording = 0, kLoading = 1, kEndOfPass = 2 };

    // The construction's steps: the curve menu of the language file (an empty one without it),
    // the commands and their enablers, the hooks' own behaviour, and on a connected drive the
    // 207x receive text emptied or the 208x frequency scale read.
    void SetUpMenu();
    void BindCommands();
    void SetUpHooks();
    void PrepareDrive();
    void LayoutFrame();
    void ArrangeDiagrams();
    void PrepareDiagramDCs();
    void PrepareRecording();
    bool WaitForTrigger();
    void StoreSample(int elapsedMs, StoreMode mode,
                     const std::array<std::int32_t, kMaxCurves>& values);
    bool ReadCurve(int curve, std::int32_t* value);
    void ShowIoStatus();
    void PaintPanel();
    void PaintDiagram(int d);
    void SetMenusEnabled(bool enabled);
    void EndRecording();
    bool Series207x() const;
    int Ask(int number, int textId);
    void ClearSamples();
    gfx::TCanvas& Canvas(int diagram);
    bool DefaultStopRequested();
    bool PassStopRequested();
    void AskToSaveOnClose(bool& canClose);

    TSprache& language_;
    TSystemSettings& settings_;
    TQLT* drive_;
    rt::EventLoop& clock_;
    std::unique_ptr<ui::TemplateMenu> menu_;
    ui::CommandTarget commands_;
    ui::TButton record_;
    ui::TCheckBox repeat_;
    ui::TCheckBox trigger_;
    ui::TLabel ioStatus_;
    ui::TImage panel_;
    std::vector<std::unique_ptr<TIKDiagramm>> diagrams_;
    std::unique_ptr<TTerminal> terminal_;
    std::uint8_t terminalOpen_ = 0;

    CurveSetup setup_;
    std::vector<nPktStruct> samples_;
    std::array<VariableDesignator, kMaxCurves> addresses_{};
    bool recordingSaved_ = true;
    std::string fileName_;
    int pendingStopClicks_ = 0;
    bool ioDisplay_ = false;
    bool recording_ = false;
    bool stopClicked_ = false;
    bool exiting_ = false;
    bool priorityReported_ = false;

    int clientWidth_ = 0, clientHeight_ = 0, textHeight_ = 13, panelHeight_ = 0;
    int plotWidth_ = 0, plotHeight_ = 0;
    std::array<gfx::TPoint, kMaxCurves> valuePos_{};
    double pixelsPerMs_ = 0.0;
    LiveLineState live_;
};

}  // namespace korvane
