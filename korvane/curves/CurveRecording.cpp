// The recording pass of the curve window: preparation, trigger, the passes with repeat and stop,
// and the live drawing of every sample.
#include <cstdio>
#include <cstring>

#include "korvane/curves/CurvePlot.h"
#include "korvane/curves/DerivedQuantities.h"
#include "korvane/curves/TIKFenster.h"
#include "korvane/drive/SystemSettings.h"
#include "korvane/drive/TSprache.h"
#include "platform/runtime/EventLoop.h"
#include "platform/runtime/MessageBoxStyle.h"
#include "platform/runtime/UserInteraction.h"

namespace korvane {

namespace {

// Text numbers for the record button's caption when idle and while a pass runs; kTriggerPollMs is
// the wait between trigger checks.
constexpr int kRecordText = 13351, kStopText = 13352;
constexpr int kTriggerPollMs = 10;

}  // namespace

void TIKFenster::SetMenusEnabled(bool enabled) {
    // An item is enabled only when enabling is asked for and its command's own state allows it;
    // disabling turns every item off.
    for (const auto& [item, command] : menu_->Commands())
        item->SetEnabled(enabled && CommandState(command).Enabled());
}

bool TIKFenster::DefaultStopRequested() {
    // Lets the message loop run so a click on the record button can set stopClicked_ before the
    // flag is read.
    clock_.ProcessMessages();
    return stopClicked_;
}

bool TIKFenster::PassStopRequested() {
    if (stopClicked_)
        return true;
    // When StopRequested reports a stop that no click has set yet, one pending click is counted.
    // RecordCurves then swallows that later click instead of starting a new pass.
    if (!StopRequested())
        return false;
    // The click that stopped the pass is still to come when it was seen as a mouse state.
    if (!stopClicked_)
        pendingStopClicks_ = 1;
    return true;
}

void TIKFenster::PrepareRecording() {
    ClearSamples();
    recordingSaved_ = false;
    // At most kMaxCurves curves get colour index 2k+1, scale, middle and a resolved address,
    // matching the slots of addresses_.
    const int curves = std::min(setup_.CurveCount(), kMaxCurves);
    for (int k = 0; k < curves; ++k) {
        CurveSlot& curve = *setup_.Curve(k);
        curve.CurveColour = 2 * k + 1;
        curve.CurveScale = ComputeCurveScale(curve, plotHeight_);
        curve.CurveMid = ComputeCurveMid(curve);
        addresses_[static_cast<std::size_t>(k)] = VariableDesignator{curve.Address};
    }
    // Resetting live_ makes the next live segment start afresh for every curve.
    live_ = {};
    PaintAll();
}

bool TIKFenster::ReadCurve(int k, std::int32_t* value) {
    const CurveSlot* curve = setup_.Curve(k);
    if (!curve || !drive_)
        return false;
    // A formula curve is computed from several variable reads, with the drive's five special
    // values as scaling; it succeeds when ComputeDerivedQuantities returns a positive count.
    if (!curve->Formula.empty()) {
        const auto& w = drive_->SpecialValues();
        const ScalingWords scaling{w[0], w[1], w[2], w[3], w[4]};
        const CurveReader read = [this](const std::string& address, std::int32_t* word) {
            VariableDesignator designator{address};
            return drive_->ReadVariable(designator, word).value;
        };
        return ComputeDerivedQuantities(*curve, Series207x(), scaling, read, value) > 0;
    }
    // A plain curve reads its resolved address, and only the result 2 counts as success.
    return drive_->ReadVariable(addresses_[static_cast<std::size_t>(k)], value) == 2;
}

void TIKFenster::ShowIoStatus() {
    if (!drive_)
        return;
    const std::string text = ReadIoStatus([this](const std::string& address, std::int32_t* word) {
        VariableDesignator designator{address};
        return drive_->ReadVariable(designator, word).value;
    });
    // An empty text leaves the last status on screen.
    if (!text.empty())
        ioStatus_.SetCaption(text);
}

void TIKFenster::StoreSample(int elapsedMs, StoreMode mode,
                             const std::array<std::int32_t, kMaxCurves>& values) {
    // kEndOfPass only resets the live state; no sample is stored.
    if (mode == kEndOfPass) {
        live_ = {};
        return;
    }
    const int x = LiveSampleX(elapsedMs, pixelsPerMs_);
    // While recording, a sample beyond the plot width is dropped and the line restarts: the count
    // and the last y values are reset, lastX stays. Loading never drops.
    if (mode == kRecording && x > plotWidth_) {
        live_.count = 0;
        live_.lastY = {};
        return;
    }
    nPktStruct sample;
    // Seconds as float: 1234 ms gives 1.234.
    sample.Time = static_cast<float>(elapsedMs * 0.001);
    int k = 0;
    for (int d = 0; d < setup_.DiagramCount(); ++d) {
        DiagramCurves& diagram = setup_.Diagrams[static_cast<std::size_t>(d)];
        const TIKDiagramm* window = Diagram(d);
        // Half the diagram window's height is its middle line; without a window, 0 is used.
        const int originY = window ? window->Height() / 2 : 0;
        // k runs across all diagrams, so it stays the sample's slot and palette index; curves past
        // kMaxCurves are skipped.
        for (int c = 0; c < diagram.CurveCount && k < kMaxCurves; ++c, ++k) {
            const CurveSlot& curve = diagram.Slots[static_cast<std::size_t>(c)];
            const std::size_t slot = static_cast<std::size_t>(k);
            gfx::TCanvas& canvas = Canvas(d);
            canvas.Pen = {PaletteColour(2 * k + 1), 1, gfx::PenStyle::Solid};
            canvas.MoveTo(live_.lastX, live_.lastY[slot] + originY);
            const int y = SampleY(curve, values[slot], Series207x());
            canvas.LineTo(x, ClampToInt(static_cast<double>(y) + originY));
            live_.lastY[slot] = y;
            sample.Value[slot] = values[slot];
            // Only a live recording writes the current value into the value panel; loading draws
            // the curves alone.
            if (mode != kRecording)
                continue;
            char text[64];
            // 208x values show as floats with three decimals. 207x formula values are scaled by
            // the display factor with one decimal, and plain 207x values show as integers; each is
            // eleven wide.
            if (!Series207x())
                std::snprintf(text, sizeof text, "% 11.3f ",
                              static_cast<double>(ValueAsFloat(values[slot])));
            else if (!curve.Formula.empty())
                std::snprintf(text, sizeof text, "% 11.1f ",
                              values[slot] * LimitValue(curve.DisplayFactor));
            else
                std::snprintf(text, sizeof text, "% 11d ", values[slot]);
            gfx::TCanvas& panel = Canvas(-1);
            // The solid white brush paints over the previous number at the same place.
            panel.Brush = {gfx::clWhite, gfx::BrushStyle::Solid};
            panel.Font.Color = PaletteColour(2 * k + 1);
            const gfx::TPoint at = valuePos_[slot];
            panel.TextOut(at.X, static_cast<int>(0.25 * textHeight_) + at.Y, text);
        }
    }
    samples_.push_back(sample);
    ++live_.count;
    live_.lastX = x;
}

bool TIKFenster::WaitForTrigger() {
    // One spare byte lets the block be terminated after a full 512-byte fetch. The first byte is
    // cleared so the search sees an empty text when nothing arrives.
    char block[513];
    for (;;) {
        block[0] = '\0';
        drive_->FetchReceived(block, 512);
        block[512] = '\0';
        // A ')' anywhere in the received text counts as the trigger.
        if (std::strchr(block, ')'))
            return true;
        if (PassStopRequested())
            return false;
        clock_.Sleep(kTriggerPollMs);
    }
}

void TIKFenster::RecordCurves() {
    // While recording_ is set, a click only sets the flag that the running pass polls.
    if (recording_) {
        // A click on the record button while a pass runs stops it.
        stopClicked_ = true;
        return;
    }
    // A click counted by PassStopRequested is consumed here: it re-enables the menus and starts no
    // pass.
    if (pendingStopClicks_ > 0) {
        --pendingStopClicks_;
        SetMenusEnabled(true);
        return;
    }
    if (!drive_)
        return;
    recording_ = true;
    bool firstPass = true;
    // A failed priority raise is reported once per window, and recording still goes ahead.
    bool raised = RaisePriority();
    if (!raised && !priorityReported_) {
        priorityReported_ = true;
        language_.Services().MessageBox("Fehler beim Setzen der Priorität!", "Fehler", rt::MB_OK);
    }
    for (;;) {
        SetMenusEnabled(false);
        repeat_.SetEnabled(false);
        trigger_.SetEnabled(false);
        fileName_.clear();
        record_.SetCaption(language_.Text(kStopText));
        PrepareRecording();
        const int durationMs = ClampToInt(static_cast<double>(setup_.Messdauer) * 1000);
        pixelsPerMs_ = PixelsPerMs(plotWidth_, durationMs);
        // The trigger is awaited only before the first pass, only on 207x and only when checked. A
        // stop during the wait ends recording without a pass.
        if (firstPass && trigger_.Checked() && Series207x() && !WaitForTrigger())
            break;
        firstPass = false;
        PassCalls calls;
        // BeforeFirstSample refreshes the special values that ReadCurve uses as scaling for
        // formula curves.
        calls.BeforeFirstSample = [this] { drive_->ReadSpecialValues(); };
        calls.ReadCurve = [this](int k, std::int32_t* value) { return ReadCurve(k, value); };
        calls.StopRequested = [this] { return PassStopRequested(); };
        calls.BeforeSample = [this] {
            if (ioDisplay_)
                ShowIoStatus();
        };
        calls.Store = [this](int elapsedMs, const std::array<std::int32_t, kMaxCurves>& values) {
            StoreSample(elapsedMs, kRecording, values);
        };
        const PassEnd end =
            RunRecordingPass(clock_, durationMs, setup_.Messintervall, setup_.CurveCount(), calls);
        StoreSample(0, kEndOfPass, {});
        // Another pass follows only if this one ran to its end, repeat is checked and no stop is
        // pending.
        if (end == PassEnd::Stopped || !repeat_.Checked() || PassStopRequested())
            break;
    }
    // This cleanup runs on every exit from the loop; the trigger option stays enabled only on
    // 207x.
    RestorePriority();
    SetMenusEnabled(true);
    record_.SetCaption(language_.Text(kRecordText));
    repeat_.SetEnabled(true);
    trigger_.SetEnabled(Series207x());
    recording_ = false;
    // Clearing stopClicked_ last keeps a click from this pass from stopping the next recording.
    stopClicked_ = false;
}

}  // namespace korvane
